// The set-up event: new unit and capital models, fire arrows and capital links, and models that
// already stand in the world placed again or revived.
#include <cmath>
#include <cstring>

#include "ingame/view/event_playback.h"
#include "ingame/view/fire_arrow_key.h"
#include "ingame/view/view_hooks.h"
#include "ingame/view/view_scene.h"
#include "model/links/view_event.h"
#include "model/units/unit_desc.h"
#include "scene/commands/scene_command.h"
#include "scene/effect.h"
#include "scene/links/effects_factory_link.h"
#include "scene/motion/node_motion.h"
#include "scene/terrain/map.h"
#include "scene/transform.h"
#include "scene/world/world.h"

namespace gfx = plat::gfx;

namespace {

constexpr int32_t kSetupPlaceCommand = 11;
constexpr int32_t kSetupReplaceCommand = 19;
constexpr int32_t kSetupSimpleCommand = 17;
// The internal command that gives a model its hit points back.
constexpr int32_t kSetupRestoreLifeCommand = 38;
// The step that settles a fresh node in its place.
constexpr float kSetupSettleStep = 0.00001f;
// The world layer of unit models, updated while busy wherever they stand.
constexpr int32_t kCommandedModelLayer = 1;

float SetupAltitude(const XViewEvent& event) {
    float altitude = 0.0f;
    std::memcpy(&altitude, event.block.data(), sizeof altitude);
    return altitude;
}

// Puts the node on its point facing the other, standing on the terrain; a lifted node keeps the
// point's height (a transport hovering over the map).
void PlaceFacing(enTransform& node, const gfx::Vec3& at, const gfx::Vec3& facing, bool lifted) {
    node.setLocalPositionVector(at);
    alignToTerrain(node, &facing);
    if (lifted) {
        gfx::Vec3 p = node.getLocalPosition();
        p.y = at.y;
        node.setLocalPositionVector(p);
    }
}

// Holds the host's aim for one creation and gives it back afterwards, so that the host's command
// keeps no pointer to a node it does not hold.
class AimScope {
public:
    AimScope(enTransform& host, enTransform* target, int32_t key)
        : host_(host), target_(host.currentCommand.target), link_(host.currentCommand.fireLink) {
        host.currentCommand.target = target;
        host.currentCommand.fireLink = key;
    }
    ~AimScope() {
        host_.currentCommand.target = target_;
        host_.currentCommand.fireLink = link_;
    }
    AimScope(const AimScope&) = delete;
    AimScope& operator=(const AimScope&) = delete;

private:
    enTransform& host_;
    enTransform* target_;
    int32_t link_;
};

}  // namespace

int32_t SetupModelKind(int32_t model) {
    if (model >= kUnitTypeCount) return model;
    const UNIT* type = GetUnitDesc(model);
    return type ? static_cast<int32_t>(type->unit_res_id) : 0;
}

XEventPlayback::Outcome XEventPlayback::PlaySetup(XViewScene& scene, const XViewEvent& event,
                                                  enSceneCommand& command, enTransform* executor,
                                                  enTransform* target) {
    gfx::Vec3 at;
    scene.map->getHexCenter(&at, {event.column, event.row});
    const float altitude = SetupAltitude(event);
    const bool lifted = std::fabs(altitude) > kSetupAltitudeThreshold;
    if (lifted) at.y = altitude;
    gfx::Vec3 facing;
    scene.map->getHexCenter(&facing, {event.column2, event.row2});
    command.position = facing;
    command.command = kSetupPlaceCommand;

    if (event.unitType == kFireArrowModel || event.unitType == kCapitalLinkModel) {
        if (executor) return {true, executor};
        if (event.unitType == kFireArrowModel) {
            CreateArrow(scene, event.executor);
        } else {
            CreateCapitalLink(scene, event.executor);
        }
        return {false, nullptr};
    }
    if (executor) return ReplaceModel(scene, event, command, *executor, target, at, facing, lifted);
    return CreateModel(scene, event, command, at, facing, lifted);
}

XEventPlayback::Outcome XEventPlayback::ReplaceModel(XViewScene& scene, const XViewEvent& event,
                                                     enSceneCommand& command, enTransform& model,
                                                     enTransform* target, const gfx::Vec3& at,
                                                     const gfx::Vec3& facing, bool lifted) {
    model.detachFromOwner();
    if (event.scale > 0.0f) {
        if (!target) {
            PlaceFacing(model, at, facing, lifted);
            model.reinsertIntoWorld();
        }
        command.position = facing;
        command.command = kSetupReplaceCommand;
        model.executeCommandRecord(command);
        model.update(kSetupSettleStep);
        return {false, nullptr};
    }
    command.command = kSetupSimpleCommand;
    command.internalCommand = kSetupRestoreLifeCommand;
    command.target = nullptr;
    (void)scene;
    return {true, &model};
}

XEventPlayback::Outcome XEventPlayback::CreateModel(XViewScene& scene, const XViewEvent& event,
                                                    enSceneCommand& command, const gfx::Vec3& at,
                                                    const gfx::Vec3& facing, bool lifted) {
    const int32_t kind = SetupModelKind(event.unitType);
    enSceneEffectsFactory* factory = GetSceneEffectsFactory();
    enTransform* node = factory && kind > 0 ? factory->createEffect(kind, nullptr, nullptr) : nullptr;
    if (!node) return {true, nullptr};
    node->uid = event.executor;
    PlaceFacing(*node, at, facing, lifted);
    node->update(kSetupSettleStep);
    const bool flag = kind == kFirstCapitalFlagKind || kind == kSecondCapitalFlagKind;
    if (hooks_->UnitsShadingOn() && node->renderMode != 1 && !flag && node->item.material == 0) {
        node->item.vertexShader = kUnitShadingVertexProgram;
        node->item.pixelShader = kUnitShadingPixelProgram;
        if (enEffect* effect = node->asEffect()) {
            effect->setMaterial(kUnitShadingMaterial);
        } else {
            node->item.material = kUnitShadingMaterial;
        }
    }
    node->update(kSetupSettleStep);
    // A flag plays its set-up, raise and lower commands as the unit models do, so it goes into
    // their world layer, which the world updates while busy: in the animated geometry's own layer
    // a flag out of view would never end its command, and the end of combat and the scripted
    // waits, which wait until nothing is busy, would hold the game for ever.
    if (flag) {
        if (enEffect* effect = node->asEffect()) effect->setWorldLayer(kCommandedModelLayer);
    }
    scene.world->addTransform(node);
    node->Release();
    (void)command;
    return {true, node};
}

void XEventPlayback::CreateArrow(XViewScene& scene, int32_t key) {
    enTransform* host = scene.world->getTransformByUID(FireArrowShooter(key));
    if (!host) return;
    enTransform* aim = scene.world->getTransformByUID(FireArrowTarget(key));
    const AimScope scope(*host, aim, key);
    // The factory gives the arrow the key as its UID and stands it free in the world.
    createEffectOn(*host, kFireArrowModel, nullptr);
}

void XEventPlayback::CreateCapitalLink(XViewScene& scene, int32_t key) {
    enTransform* host = scene.world->getTransformByUID(FireArrowShooter(key));
    enTransform* aim = scene.world->getTransformByUID(FireArrowTarget(key));
    if (!host || !aim) return;
    enTransform* link = nullptr;
    {
        const AimScope scope(*host, aim, key);
        link = createEffectOn(*host, kCapitalLinkModel, nullptr);
    }
    if (!link) return;
    link->AddRef();
    link->detachFromOwner();
    link->uid = key;
    link->setLocalPositionVector(aim->getWorldPosition());
    link->update(kSetupSettleStep);
    link->reinsertIntoWorld();
    link->suspend();
    link->Release();
}
