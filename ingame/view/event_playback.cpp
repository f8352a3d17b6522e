/*
 * Turns view events into scene commands on the objects of the 3D world. PlayEvent finds executor
 * and target by UID, fills one command from the event and passes it to PlayKind, which sets the
 * command number, adjusts the fields and names the node to start it on. Kinds that do their whole
 * work inside PlayKind answer with goOn false, and PlayEvent then stops. Otherwise the command is
 * recorded in the scene's lastCommand and started. Kinds with several participants start extra
 * copies first, so the order of assignments within a case matters.
 */
#include "ingame/view/event_playback.h"

#include <memory>
#include <vector>

#include "ingame/view/fire_arrow_key.h"
#include "ingame/view/view_hooks.h"
#include "ingame/view/view_scene.h"
#include "model/links/view_event.h"
#include "scene/camera/camera.h"
#include "scene/commands/scene_command.h"
#include "scene/effect_parameters.h"
#include "scene/models/mesh_instance.h"
#include "scene/terrain/map.h"
#include "scene/text/text_object.h"
#include "scene/transform.h"
#include "scene/world/world.h"

namespace gfx = plat::gfx;

namespace {

// Scene command numbers the unit models' and the camera's scripts play.
constexpr int32_t kCommandMove = 1;
constexpr int32_t kCommandFire = 2;
constexpr int32_t kCommandFireSecond = 3;
constexpr int32_t kCommandLoad = 4;
constexpr int32_t kCommandUnload = 5;
constexpr int32_t kCommandSelect = 6;
constexpr int32_t kCommandDeselect = 7;
constexpr int32_t kCommandSelectSecond = 10;
constexpr int32_t kCommandRegion = 12;
constexpr int32_t kCommandSimple = 17;
constexpr int32_t kCommandSelectThird = 18;
constexpr int32_t kCommandReload = 20;
constexpr int32_t kCommandBoard = 21;
constexpr int32_t kCameraFlyToObject = 1;

// The internal commands and effect kinds the simple command plays.
constexpr int32_t kMoneyMarkerKind = 227;
constexpr int32_t kMoneyLabelKind = 228;
constexpr int32_t kKillChildCommand = 30;
constexpr int32_t kShowNumberCommand = 280;

// The selection rings a deselect takes off the model.
constexpr int32_t kSelectionRingKinds[] = {301, 374, 386};
// The text label effects make on units (with Misc "ShowAI" only).
constexpr int32_t kUnitLabelKind = 75;
constexpr uint32_t kLabelGreen = 0x0000FF00u;
constexpr uint32_t kLabelYellow = 0x00FFFF00u;

gfx::Vec3 HexCentre(enMap& map, int32_t column, int32_t row) {
    gfx::Vec3 p;
    map.getHexCenter(&p, {column, row});
    return p;
}

// A copy of the record with another number started on the node.
void StartCopy(enTransform* node, const enSceneCommand& record, int32_t number) {
    // A null node is passed over, which lets a reload go on when the unit the cargo came from is
    // not in the world. The number is changed on a copy because the caller goes on to use its own
    // record.
    if (!node) return;
    enSceneCommand copy(record);
    copy.command = number;
    node->startCommand(copy, false, false);
}

// The block carries nothing but a kind; the simple command uses it to name the child effect it
// works on.
std::unique_ptr<enEffectParameters> BlockOfKind(int32_t kind) {
    auto block = std::make_unique<enEffectParameters>();
    block->setKind(kind);
    return block;
}

}  // namespace

XEventPlayback::XEventPlayback(XViewHooks* hooks) : hooks_(hooks ? hooks : &DefaultViewHooks()) {}

// Answers 0 on every path, so the result does not tell whether anything was played.
int XEventPlayback::PlayEvent(XViewScene& scene, const XViewEvent& event) {
    if (!scene.map || !scene.world) return 0;
    enTransform* executor = scene.world->getTransformByUID(event.executor);
    enTransform* target = scene.world->getTransformByUID(event.target);

    enSceneCommand command;
    command.position = HexCentre(*scene.map, event.column, event.row);
    command.life = event.scale;
    command.target = target;
    command.hitPoints = event.values[0];
    // Copies started inside PlayKind carry the executor here; the main command gets the node it
    // starts on instead, just before it is recorded.
    command.otherNode = executor;
    // Column and row are the default contents of these two fields; the fire kinds replace fireLink
    // with an arrow key.
    command.number = event.column;
    command.fireLink = event.row;

    LogEvent(scene, event, executor, target);
    // The cases in PlayKind use the executor without testing it and rely on this check. Only
    // set-up events pass with a null executor, which PlaySetup must therefore expect.
    if (!executor && event.kind != viewevent::kSetup) return 0;

    const Outcome outcome = PlayKind(scene, event, command, executor, target);
    if (!outcome.goOn) return 0;
    // startOn can be null, for example for a load whose carrier is not in the world: the command
    // is then still recorded as the last one, but not started.
    command.otherNode = outcome.startOn;
    if (scene.lastCommand) scene.lastCommand->assign(command);
    if (outcome.startOn) outcome.startOn->startCommand(command, false, false);
    return 0;
}

XEventPlayback::Outcome XEventPlayback::PlayKind(XViewScene& scene, const XViewEvent& event,
                                                 enSceneCommand& command, enTransform* executor,
                                                 enTransform* target) {
    Outcome go{true, executor};
    switch (event.kind) {
        case viewevent::kMove: {
            command.command = kCommandMove;
            // With a path, the position becomes the centre of its first hex; without one, it stays
            // at the event's own hex and no path is set.
            if (!event.points.empty()) {
                std::vector<gfx::Vec3> points;
                points.reserve(event.points.size());
                for (const XPOS& hex : event.points) points.push_back(HexCentre(*scene.map, hex.x, hex.y));
                command.position = points.front();
                command.setPath(points);
            }
            return go;
        }
        case viewevent::kSetup:
            return PlaySetup(scene, event, command, executor, target);
        case viewevent::kRemove: {
            // The extra reference keeps the object alive while its owner and the world let go of
            // it, since it is still used for stopCommand and setDamage. It must be released last.
            executor->AddRef();
            if (enTransform* owner = executor->getTransformOwner()) owner->removeEffect(executor);
            executor->stopCommand();
            scene.world->removeTransform(executor);
            if (executor->typeCode == kClassMeshInstance) {
                if (auto* model = dynamic_cast<enMeshInstance*>(executor)) model->setDamage(-1.0f);
            }
            executor->Release();
            return {false, nullptr};
        }
        case viewevent::kCapitalColour:
            // For this kind unitType carries the nation, not a unit type.
            if (auto* model = dynamic_cast<enMeshInstance*>(executor)) model->setNation(event.unitType);
            return {false, nullptr};
        case viewevent::kRegionEntered:
            command.command = kCommandRegion;
            return go;
        case viewevent::kLoad:
            // The carrier takes the unit aboard: the unit boards, the carrier loads it.
            command.target = executor;
            // Both commands need the executor as target, so that is set before the copy is made.
            // With unit 12 boarding carrier 30, 12 plays command 21 and 30 plays command 4, each
            // with 12 as its target.
            StartCopy(executor, command, kCommandBoard);
            command.command = kCommandLoad;
            return {true, target};
        case viewevent::kUnload:
            command.target = executor;
            // When executor and target are the same object there is no second participant: no
            // boarding copy is started, and the object plays the unload alone with no target.
            if (target == executor) {
                command.target = nullptr;
                command.command = kCommandUnload;
                return {true, executor};
            }
            StartCopy(executor, command, kCommandBoard);
            command.command = kCommandUnload;
            return {true, target};
        case viewevent::kReload: {
            // The cargo goes from the unit it came from (model field) to the target.
            enTransform* source = scene.world->getTransformByUID(event.unitType);
            // Target and second node are set before the copies, so that the source, the executor
            // and the target all get the same pair.
            command.target = executor;
            command.secondNode = source;
            StartCopy(source, command, kCommandBoard);
            StartCopy(executor, command, kCommandBoard);
            command.command = kCommandReload;
            return {true, target};
        }
        case viewevent::kSelect:
            // 0 gives command 6, 1 gives 10, and any other value gives 18.
            command.command = event.unitType == 0   ? kCommandSelect
                              : event.unitType == 1 ? kCommandSelectSecond
                                                    : kCommandSelectThird;
            return go;
        case viewevent::kDeselect:
            for (int32_t kind : kSelectionRingKinds) executor->killEffectsOfKind(kind, false);
            command.command = kCommandDeselect;
            return go;
        case viewevent::kFire:
        case viewevent::kFireSecond: {
            // The index both picks the command and goes into the arrow key together with the two
            // unit ids.
            const int32_t weapon = event.kind == viewevent::kFire ? 0 : 1;
            command.command = weapon == 0 ? kCommandFire : kCommandFireSecond;
            int32_t key = 0;
            // A shooter whose id does not fit the key shoots without an arrow.
            command.fireLink = PackFireArrowKey(weapon, event.executor, event.target, &key) ? key : 0;
            return go;
        }
        case viewevent::kUnitLabel:
            if (auto* label = dynamic_cast<enString*>(executor->findEffect(kUnitLabelKind, 0))) {
                label->setText(event.text);
                // Here target is a flag and not a UID: non-zero makes the label green, zero
                // yellow. Without an existing label the text is dropped.
                label->setColor(event.target != 0 ? kLabelGreen : kLabelYellow);
            }
            return {false, nullptr};
        case viewevent::kCameraToObject: {
            if (!scene.camera) return {false, nullptr};
            // The flight is a command of its own because it runs on the camera; as goOn is false,
            // lastCommand keeps its earlier content.
            enSceneCommand flight;
            flight.command = kCameraFlyToObject;
            flight.target = executor;
            flight.position = executor->getWorldPosition();
            scene.camera->startCommand(flight, false, false);
            return {false, nullptr};
        }
        case viewevent::kMoneyMarker: {
            // One box a country, showing its amount from the start. The purchase phases show a
            // country's money again at each refresh of the highlights; boxes made again stood over
            // the first, empty (the label writes into the first), and the clear takes one: an
            // empty box stayed over the capital through the combat and the opponent's turn.
            enSceneCommand step(command);
            // Three commands start on the executor in this order: remove the old box, make the new
            // one, then write the number, which PlayEvent starts last.
            step.command = kCommandSimple;
            step.internalCommand = kKillChildCommand;
            step.parameters = BlockOfKind(kMoneyMarkerKind);
            executor->startCommand(step, false, false);
            step.internalCommand = kMoneyMarkerKind;
            // The kill's parameter block is dropped so that it does not go along with the command
            // that makes the box.
            step.parameters.reset();
            executor->startCommand(step, false, false);
            command.command = kCommandSimple;
            command.internalCommand = kShowNumberCommand;
            command.parameters = BlockOfKind(kMoneyLabelKind);
            return go;
        }
        case viewevent::kMarkerCleared:
            command.command = kCommandSimple;
            command.internalCommand = kKillChildCommand;
            command.parameters = BlockOfKind(kMoneyMarkerKind);
            return go;
        case viewevent::kMoneyLabel:
            // The same command that ends kMoneyMarker, but without removing or making a box first.
            command.command = kCommandSimple;
            command.internalCommand = kShowNumberCommand;
            command.parameters = BlockOfKind(kMoneyLabelKind);
            return go;
        default:
            // A kind not listed still starts a command on the executor, with the command number
            // left as enSceneCommand was constructed.
            return go;
    }
}
