// The builders' shared steps (placement, interpolators, child effects, render type) and the builders
// of the classes the scene has so far. Every builder reads the template of the kind it is given,
// so a kind built through createEffectFromParameters (801) uses the scratch template.
#include <cmath>
#include <vector>

#include "core/base/log.h"
#include "effects/effects_factory.h"
#include "scene/camera/dummy_effect.h"
#include "scene/effect.h"
#include "scene/effects/bounding_box.h"
#include "scene/transform.h"

namespace gfx = plat::gfx;

namespace {

constexpr int32_t kAnchorOrigin = 0;
constexpr int32_t kAnchorBlock = 16;
constexpr int32_t kAnchorTargetSurface = 20;

// The class types whose templates are placed by their anchor.
bool IsPlacedClassType(int32_t classType) {
    return classType == 1 || classType == 2 || classType == 3 || classType == 9;
}

bool IsFinite(const gfx::Vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// The point of a node's own box for a point code, measured from a world point; the origin for a
// node without a box.
gfx::Vec3 BoxPoint(enTransform& node, int32_t code, const gfx::Vec3& from) {
    gfx::Vec3 point;
    if (node.localBox) node.localBox->getLocalPoint(&point, code, from);
    return point;
}

}  // namespace

void SetEffectRenderType(enEffect& effect, int32_t type) {
    effect.renderMode = type;
    if (type != 1 || effect.extraItems) return;
    effect.extraItems = std::make_unique<enRenderItem[]>(3);
    for (int i = 0; i < 3; ++i) {
        enRenderItem& copy = effect.extraItems[i];
        copy = effect.item;
        // Each copy poses its parts with matrices of its own.
        copy.allocatePalette(effect.item.paletteCount);
    }
}

// ---- Shared steps ---------------------------------------------------------------------------------

bool enEffectsFactory::canPlace(int32_t kind, const enTransform* owner, const enEffectParameters* block) {
    const enEffectsCreationParameters& entry = bank_[kind];
    if (!IsPlacedClassType(entry.EffectClassType)) return true;
    if (entry.RelativePosition == kAnchorBlock && !block) {
        LogError("createEffect: kind %d is placed by its parameter block, and none was given", kind);
        return false;
    }
    if (entry.RelativePosition == kAnchorTargetSurface && (!owner || !owner->currentCommand.target)) {
        LogError("createEffect: kind %d is placed on its owner's command target, and there is none", kind);
        return false;
    }
    return true;
}

bool enEffectsFactory::placeEffect(enTransform& effect, int32_t kind, const enEffectParameters* block) {
    const enEffectsCreationParameters& entry = bank_[kind];
    if (!IsPlacedClassType(entry.EffectClassType)) {
        effect.setLocalPositionVector({0, 0, 0});
        return true;
    }
    enTransform* owner = effect.getTransformOwner();
    if (!canPlace(kind, owner, block)) return false;

    gfx::Vec3 position;
    switch (entry.RelativePosition) {
        case kAnchorOrigin:
            position = entry.LocalPosition;
            break;
        case kAnchorBlock:
            position = block->position();
            break;
        case kAnchorTargetSurface:
            position =
                BoxPoint(*owner->currentCommand.target, kAnchorTargetSurface, owner->getWorldPosition()) +
                entry.LocalPosition;
            break;
        default:
            position =
                owner ? BoxPoint(*owner, entry.RelativePosition, owner->getWorldPosition()) : gfx::Vec3{};
            position = position + entry.LocalPosition;
            break;
    }
    // Templates and blocks come from scripts, which can write any number: a position that is not
    // a number would spread through every matrix below the effect.
    if (!IsFinite(position)) {
        LogError(
            "createEffect: kind %d would be placed at a position that is not a number; placed at its "
            "anchor's "
            "origin",
            kind);
        position = {0, 0, 0};
    }
    effect.setLocalPositionVector(position);
    return true;
}

void enEffectsFactory::attachTemplateInterpolators(enTransform& effect, int32_t kind, float startTime) {
    // A copy: a script run by an attached curve's field could not, but a child's onCreate could
    // replace the template's lists while they are walked.
    const std::vector<enInterpolatorEntry> entries = bank_[kind].interpolators;
    for (const enInterpolatorEntry& entry : entries)
        effect.attachInterpolator(entry.interpolator, entry.field, startTime);
}

void enEffectsFactory::createChildEffects(enTransform& effect, int32_t kind) {
    const std::vector<enChildEffectEntry> children = bank_[kind].childEffects;
    if (children.empty()) return;
    if (childDepth_ >= kMaxChildDepth) {
        LogError("createEffect: child effects of kind %d nest deeper than %d levels; not made", kind,
                 kMaxChildDepth);
        return;
    }
    if (childDepth_ == 0) childrenMade_ = 0;
    ++childDepth_;
    for (const enChildEffectEntry& child : children) {
        if (childrenMade_ >= kMaxChildrenPerCreation) {
            LogError("createEffect: more than %d child effects for one effect (kind %d); the rest not made",
                     kMaxChildrenPerCreation, kind);
            break;
        }
        ++childrenMade_;
        enTransform* made = createEffect(child.kind, &effect, &child.parameters);
        // The effect's child list holds the child; the creator's reference is not kept.
        if (made) made->Release();
    }
    --childDepth_;
}

// ---- Geometry (class type 2) ----------------------------------------------------------------------

enTransform* enEffectsFactory::createGeometry(int32_t kind, enTransform* owner,
                                              const enEffectParameters* block) {
    const enEffectsCreationParameters& entry = bank_[kind];
    if (!canPlace(kind, owner, block)) return nullptr;
    enEffect* object = nullptr;
    switch (entry.ClassID) {
        case kClassDummy:
            object = new enDummyEffect();
            object->setWorldLayer(entry.ActivityType);
            break;
        case kClassMeshInstance:
        case kClassAnimatedGeometry:
        case kClassGeometry:
        case kClassDynamicGeometry:
            LogNotice("createEffect: kind %d of geometry class %d: no builder for that class yet", kind,
                      entry.ClassID);
            return nullptr;
        default:
            LogNotice("createEffect: kind %d names geometry class %d, which no builder makes", kind,
                      entry.ClassID);
            return nullptr;
    }
    finishGeometry(*object, kind, owner, block);
    return object;
}

void enEffectsFactory::finishGeometry(enEffect& object, int32_t kind, enTransform* owner,
                                      const enEffectParameters* block) {
    const enEffectsCreationParameters& entry = bank_[kind];
    object.setMaterial(entry.Material);
    object.setMaterialColors(entry.MaterialColors);
    SetEffectRenderType(object, entry.RenderType);
    object.effectKind = kind;
    object.setOwnerLink(owner);
    object.setScriptSet(entry.ScriptSet);
    if (entry.ClassID != kClassMeshInstance) object.moveType = entry.MoveType;
    placeEffect(object, kind, block);
    if (owner) object.update(kFirstStep);
    attachTemplateInterpolators(object, kind, 0.0f);
    createChildEffects(object, kind);

    if (owner) {
        // Aircraft models (158, 159) play the command of the carrier that holds their owner.
        enTransform* source = owner;
        if (kind == 158 || kind == 159) source = owner->getTransformOwner();
        if (source) {
            object.setCommandRecord(source->currentCommand);
            // The source's command holds its target by a reference of its own; the copy starts
            // its command and takes its own reference there.
            object.currentCommand.heldTarget = nullptr;
            object.currentCommand.command = entry.Geometry.Command;
            object.startCommand(object.currentCommand, false, false);
        } else {
            LogNotice("createEffect: kind %d plays the command of its owner's owner, and its owner has none",
                      kind);
        }
    }
    if (entry.effectUsageType == 1) object.setWorldLayer(1);
    object.solid = entry.Geometry.isCollisionable;
}
