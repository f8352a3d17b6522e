// The builders' shared steps (placement, interpolators, child effects, render type) and the builders
// of the classes the scene has so far. Every builder reads the template of the kind it is given,
// so a kind built through createEffectFromParameters (801) uses the scratch template.
#include <algorithm>
#include <cmath>
#include <vector>

#include "core/base/user_data/log.h"
#include "effects/builder_support.h"
#include "effects/effects_factory.h"
#include "core/mesh/frame_animated_mesh.h"
#include "core/mesh/static_mesh.h"
#include "scene/camera/dummy_effect.h"
#include "scene/effects/builders/geometry_builders.h"
#include "scene/effects/geometry/geometry_animated_effect.h"
#include "scene/effects/geometry/geometry_dynamic_effect.h"
#include "scene/effects/geometry/geometry_effect.h"
#include "scene/models/mesh_instance.h"
#include "scene/effect.h"
#include "scene/effects/bounding_box.h"
#include "scene/transform.h"

namespace gfx = plat::gfx;
using effectsbank::BoxPoint;

namespace {

constexpr int32_t kAnchorOrigin = 0;
constexpr int32_t kAnchorBlock = 16;
constexpr int32_t kAnchorTargetSurface = 20;
// Farther from its anchor than this no effect is placed (maps are a few thousand units across).
constexpr float kFarthestPlacement = 1.0e6f;

// The class types whose templates are placed by their anchor.
bool IsPlacedClassType(int32_t classType) {
    return classType == 1 || classType == 2 || classType == 3 || classType == 9;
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
    // a number would spread through every matrix below the effect, and one far off every map would
    // grow with each nested child (and each curve that scales it) until it is no number either.
    if (!effectsbank::IsFinite(position) || std::fabs(position.x) > kFarthestPlacement ||
        std::fabs(position.y) > kFarthestPlacement || std::fabs(position.z) > kFarthestPlacement) {
        LogError(
            "createEffect: kind %d would be placed at a position that is not a number or far off any "
            "map; placed at its anchor's origin",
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
    if (entries.empty()) return;
    if (entries.size() > static_cast<size_t>(kMaxTemplateCurves))
        LogError("createEffect: kind %d lists %zu curves; only the first %d are bound", kind, entries.size(),
                 kMaxTemplateCurves);
    const gfx::Vec3 placed = effect.getLocalPosition();
    int32_t bound = 0;
    for (const enInterpolatorEntry& entry : entries) {
        if (bound++ == kMaxTemplateCurves) break;
        effect.attachInterpolator(entry.interpolator, entry.field, startTime);
    }
    // Curves that scale the position by the value they find compound one another: a list of them
    // can carry the effect beyond any number.
    const gfx::Vec3 now = effect.getLocalPosition();
    if (!effectsbank::IsFinite(now) || std::fabs(now.x) > kFarthestPlacement ||
        std::fabs(now.y) > kFarthestPlacement || std::fabs(now.z) > kFarthestPlacement) {
        LogError("createEffect: the curves of kind %d carry it far off any map; none is bound", kind);
        effect.removeAllInterpolators();
        effect.setLocalPositionVector(placed);
    }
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
        case kClassMeshInstance:
            object = new enMeshInstance(entry.FileName, {0, 0, 0}, -1, kind);
            break;
        case kClassAnimatedGeometry: {
            auto* animated = new enAnimatedGeometryEffect();
            if (enFrameAnimatedMesh* mesh =
                    effectsbank::FetchAs<enFrameAnimatedMesh>(entry.FileName, 0, "frame-animated mesh")) {
                animated->setMeshAndBounds(mesh);
                mesh->Release();
            }
            animated->addAnimationToQueue(1, 100000);
            object = animated;
            break;
        }
        case kClassGeometry:
            object = entry.Geometry.isInitAsRing ? createRing(kind, block) : createStaticGeometry(kind);
            if (!object) return nullptr;
            object->setWorldLayer(entry.ActivityType);
            break;
        case kClassDummy:
            object = new enDummyEffect();
            object->setWorldLayer(entry.ActivityType);
            break;
        case kClassDynamicGeometry:
            object = createTrail(kind, owner);
            object->setWorldLayer(entry.ActivityType);
            break;
        default:
            LogNotice("createEffect: kind %d names geometry class %d, which no builder makes", kind,
                      entry.ClassID);
            return nullptr;
    }
    finishGeometry(*object, kind, owner, block);
    return object;
}

enEffect* enEffectsFactory::createStaticGeometry(int32_t kind) {
    const enEffectsCreationParameters& entry = bank_[kind];
    auto* geometry = new enGeometryEffect();
    geometry->effectKind = kind;
    if (enStaticMesh* mesh = effectsbank::FetchAs<enStaticMesh>(entry.FileName, 0, "static mesh")) {
        geometry->setGeometry(mesh);
        mesh->Release();
    }
    if (entry.effectUsageType == 2) {
        // Vegetation and city blocks: every copy a little larger or smaller than the next.
        const float s = 0.85f + 0.3f * effectsbank::Random01();
        geometry->setScale(s, s, s);
    }
    return geometry;
}

enEffect* enEffectsFactory::createRing(int32_t kind, const enEffectParameters* block) {
    if (!block) {
        LogError("createEffect: ring kind %d takes its radius from a parameter block, and none was given", kind);
        return nullptr;
    }
    const enEffectsCreationParameters& entry = bank_[kind];
    auto* ring = new enGeometryEffect();
    ring->effectKind = kind;
    buildRingGeometry(*ring, block->radius(), entry.Geometry.ringWidth, entry.Geometry.segmentLength,
                      entry.Geometry.TextureSkinFileName.c_str(), entry.MaterialColors.emissive);
    // Laid on the terrain whenever it has moved.
    ring->drape = 1;
    return ring;
}

enEffect* enEffectsFactory::createTrail(int32_t kind, enTransform* owner) {
    const enDynamicGeometryCreationParams& p = bank_[kind].Geometry.DynamicGeometryParams;
    auto* trail = new enDynamicGeometryEffect();
    trail->setOwnerLink(owner);
    enDynamicGeometryEffect::TransparencyKey keys[enDynamicGeometryEffect::kMaxKeys];
    const int32_t keyCount = std::clamp(p.stepKeyCount, 0, enDynamicGeometryEffect::kMaxKeys);
    for (int32_t i = 0; i < keyCount; ++i) keys[i] = {p.stepKeys[i].time, p.stepKeys[i].value};
    const int32_t frameCount = std::clamp(p.animationFrameCount, 0, enDynamicGeometryEffect::kMaxStepFrames);
    trail->init(bank_[kind].Geometry.TextureSkinFileName.c_str(), p.StepLength, p.StepDistance, p.StepWidth, keys,
                keyCount, p.StepLifeTime, p.isAnimationDependent, p.animationFrames, frameCount,
                p.isEmitOnCreation != 0);
    return trail;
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
