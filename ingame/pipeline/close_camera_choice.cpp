// The close camera of a deadly shot: which shots get one, the states it runs through (fly close
// or frame both units, show the shot, wait, fly back), and where the camera looks for any command.
#include <cmath>

#include "core/base/random.h"
#include "core/engine/frame_timer.h"
#include "ingame/pipeline/close_camera.h"
#include "ingame/pipeline/pipeline_room.h"
#include "ingame/pipeline/pipeline_selection.h"
#include "ingame/pipeline/pipeline_stage.h"
#include "ingame/view/battlefield_view.h"
#include "model/commands/command_types.h"
#include "model/commands/scripted/reinforcement_cmd.h"
#include "model/commands/turns/disclose_country_cmd.h"
#include "model/commands/units/bomb_cmd.h"
#include "model/commands/units/fire_cmd.h"
#include "model/commands/units/move_cmd.h"
#include "model/commands/units/setup_cmd.h"
#include "model/commands/units/transfer_cmd.h"
#include "model/countries/country.h"
#include "model/game_data.h"
#include "model/units/unit.h"
#include "model/units/unit_desc.h"

namespace {

constexpr float kCloseFlightSpeed = 400.0f;
constexpr float kFlyBackSpeed = 300.0f;
constexpr float kSlowPace = 0.5f;
constexpr float kSlowTransition = 0.2f;
constexpr float kPaceBackTransition = 1.0f;
// States of the camera word.
constexpr int32_t kCloseFlyClose = 1;
// ChooseCloseCamera starts a sequence with state 1 or 4; RunCloseCamera alone steps on to 2, 5 and
// 6. State 0 means that no close camera runs.
constexpr int32_t kCloseFollow = 2;
constexpr int32_t kCloseFrame = 4;
constexpr int32_t kCloseSlow = 5;
constexpr int32_t kCloseWait = 6;

// A type without a description counts as 0 hit points and so gets size 1, the ordinary unit.
int32_t CloseTypeSize(int32_t type) {
    const UNIT* desc = GetUnitDesc(type);
    return UnitTypeSize(desc ? desc->HP : 0);
}

// A negative coordinate stands for no place on the map and fails here, before the camera is asked
// to convert it.
bool HexPoint(XPOS hex, float out[3]) {
    if (hex.x < 0 || hex.y < 0) return false;
    return GetPlaybackCamera().HexToWorld(hex, out);
}

float PointDistance(const float a[3], const float b[3]) {
    const float dx = a[0] - b[0], dy = a[1] - b[1], dz = a[2] - b[2];
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

// The blend a x (1 - t) + b x t of two hexes' points, and their distance.
bool BlendHexes(XPOS a, XPOS b, float t, float point[3], float* distance) {
    float pa[3], pb[3];
    // Both hexes must convert before anything is written. The distance is the whole way from a to
    // b, wherever the blended point lies: t = 0.75 puts the point three quarters of the way to b
    // and leaves the distance as it is.
    if (!HexPoint(a, pa) || !HexPoint(b, pb)) return false;
    for (int i = 0; i < 3; ++i) point[i] = pa[i] * (1.0f - t) + pb[i] * t;
    *distance = PointDistance(pa, pb);
    return true;
}

// The shooter and target of a fire shown with a close camera; false for other commands.
bool ShotUnits(const XBasicCmd& cmd, int32_t* shooter, int32_t* target) {
    // The ids are written only when the answer is true, so callers set them to 0 first. kDumbFire
    // is not among the cases: it gets a camera target in GetCommandCameraTarget but no close
    // camera.
    switch (cmd.GetTypeId()) {
        case cmdtype::kFire:
        case cmdtype::kFire2:
            *shooter = cmd.GetActiveUnit();
            *target = cmd.GetPassiveUnit();
            return true;
        case cmdtype::kBomb: {
            const auto* bomb = dynamic_cast<const XBombCmd*>(&cmd);
            if (!bomb) return false;
            *shooter = bomb->Bomber();
            *target = bomb->Target();
            return true;
        }
        default:
            return false;
    }
}

}  // namespace

// Each case finds the point to look at and a near height; the far height is the near one plus
// range, 300 unless the case narrows it. The heights are written only on success, so a caller must
// not read them after false.
bool XPipelineRoom::GetCommandCameraTarget(float point[3], float* nearHeight, float* farHeight,
                                           const XBasicCmd* cmd) const {
    if (!cmd || !Game()) return false;
    float distance = 0.0f;
    float nearValue = 0.0f;
    float range = 300.0f;
    switch (cmd->GetTypeId()) {
        case cmdtype::kMove:
        case cmdtype::kDumbMove: {
            const auto* move = dynamic_cast<const XPathMoveCmd*>(cmd);
            const XUnit* unit = move ? Game()->GetUnit(move->UnitId()) : nullptr;
            if (!unit || !BlendHexes(move->From(), move->To(), 0.5f, point, &distance)) return false;
            // The camera starts higher the longer the move and lower the larger the unit. A unit
            // of size 2 moving a distance of 100 gives 100 + 270 - 40 = 330 near and 630 far.
            nearValue = distance + 270.0f - 20.0f * CloseTypeSize(unit->GetType());
            break;
        }
        case cmdtype::kFire:
        case cmdtype::kFire2:
        case cmdtype::kDumbFire: {
            const XUnit* shooter = Game()->GetUnit(cmd->GetActiveUnit());
            if (!shooter) return false;
            if (!BlendHexes(shooter->pos, Game()->GetObjectPos(cmd->GetPassiveUnit()), 0.5f, point,
                            &distance))
                return false;
            nearValue = distance + 270.0f - 20.0f * CloseTypeSize(shooter->GetType());
            break;
        }
        case cmdtype::kSetup: {
            const auto* setup = dynamic_cast<const XSetupCmd*>(cmd);
            if (!setup || !HexPoint(setup->Hex(), point)) return false;
            nearValue = 300.0f - 20.0f * CloseTypeSize(setup->UnitType());
            break;
        }
        case cmdtype::kBomb: {
            const auto* bomb = dynamic_cast<const XBombCmd*>(cmd);
            if (!bomb) return false;
            // The base is stored once the bomb is applied; before, it is the bomber's own.
            int32_t base = bomb->Base();
            if (base == 0)
                if (const XUnit* bomber = Game()->GetUnit(bomb->Bomber())) base = bomber->baseId;
            // The point lies three quarters of the way from the base to the target, so the view
            // favours the target while the height still covers the full distance.
            if (!BlendHexes(Game()->GetObjectPos(base), Game()->GetObjectPos(bomb->Target()), 0.75f, point,
                            &distance))
                return false;
            nearValue = distance + 250.0f;
            range = 200.0f;
            break;
        }
        case cmdtype::kTransfer: {
            const auto* transfer = dynamic_cast<const XTransferCmd*>(cmd);
            if (!transfer ||
                !BlendHexes(Game()->GetObjectPos(transfer->GetSourceBaseId()),
                            Game()->GetObjectPos(transfer->Destination()), 0.5f, point, &distance))
                return false;
            nearValue = distance + 250.0f;
            range = 200.0f;
            break;
        }
        case cmdtype::kLoad:
        case cmdtype::kUnload:
        case cmdtype::kReload: {
            const XUnit* active = Game()->GetUnit(cmd->GetActiveUnit());
            // The active unit must exist because its size sets the height, but the camera looks at
            // the position of the passive object.
            if (!active || !HexPoint(Game()->GetObjectPos(cmd->GetPassiveUnit()), point)) return false;
            nearValue = 270.0f - 20.0f * CloseTypeSize(active->GetType());
            range = 200.0f;
            break;
        }
        case cmdtype::kDiscloseCountry: {
            const auto* disclose = dynamic_cast<const XDiscloseCountryCmd*>(cmd);
            const XCountry* country = disclose ? Game()->GetCountry(disclose->CountryId()) : nullptr;
            if (!country || !HexPoint(country->capital, point)) return false;
            nearValue = 400.0f;
            range = 200.0f;
            break;
        }
        case cmdtype::kReinforcement: {
            const auto* reinforcement = dynamic_cast<const XReinforcementCmd*>(cmd);
            if (!reinforcement || !HexPoint(reinforcement->Hex(), point)) return false;
            nearValue = 800.0f;
            break;
        }
        default:
            return false;
    }
    *nearHeight = nearValue;
    *farHeight = nearValue + range;
    return true;
}

// Answers the state the camera should take and leaves storing it to the caller; a shot that does
// not qualify gets the current state back unchanged. Asking is not free of effects: it draws
// random numbers and, outside watch mode, marks the target as shown, so a second call for the same
// shot can answer differently.
int32_t XPipelineRoom::ChooseCloseCamera(const XBasicCmd& cmd) {
    if (!Game()) return CameraState();
    int32_t shooterId = 0, targetId = 0;
    if (!ShotUnits(cmd, &shooterId, &targetId)) return CameraState();
    const bool bomb = cmd.GetTypeId() == cmdtype::kBomb;
    const XUnit* shooter = Game()->GetUnit(shooterId);
    XUnit* target = Game()->GetUnit(targetId);
    if (!target) return CameraState();
    // A bomb keeps this value of 1, so it counts as deadly only for a target with exactly 1 hit
    // point left. For a fire it is replaced by the shooter's own damage.
    int32_t damage = 1;
    if (!bomb) {
        // A fire needs its shooter, both for the damage and for the hex check; a bomb goes on
        // without one. Units standing on a capital get no close camera, and the target is held to
        // the same rule below.
        if (!shooter || Game()->GetCapitalAt(shooter->pos.x, shooter->pos.y) != 0) return CameraState();
        // For a plain fire the cast gives null and the first weapon's damage counts; only an
        // XFire2Cmd with weapon 1 uses damage2.
        const auto* fire2 = dynamic_cast<const XFire2Cmd*>(&cmd);
        const bool second = fire2 && fire2->Weapon() == 1;
        damage = second ? shooter->damage2 : shooter->damage;
    }
    if (Game()->GetCapitalAt(target->pos.x, target->pos.y) != 0) return CameraState();
    // Only the shot that destroys the target.
    if (target->hitPoints <= 0 || target->hitPoints - damage >= 1) return CameraState();
    const int32_t size = CloseTypeSize(target->GetType());
    // In watch mode chance alone decides, and targets are neither checked nor marked as shown. The
    // second draw is made only when the first did not choose, so a large target under fire gets
    // the close flight about 10 times in 100 and the framed view about 18 times. A bomb on a
    // target of size 1 gets neither.
    if (screen_.stage.InWatchMode()) {
        if (size >= 2 && XRand() % 10 == 0) return kCloseFlyClose;
        if (!bomb && XRand() % 5 == 0) return kCloseFrame;
        return CameraState();
    }
    // In ordinary play a target is shown close at most once, and units of size 1 are left out.
    if (WasShownClose(targetId) || size <= 1) return CameraState();
    int32_t sameType = 0;
    for (const auto& [id, unit] : Game()->GetUnitStore().Units())
        if (unit && unit->side == target->side && unit->GetType() == target->GetType() && unit->hitPoints > 0)
            ++sameType;
    // The count includes the target itself, which still has hit points here. A size 2 target
    // therefore qualifies only as the last of its type on its side, a size 3 target when at most
    // two are left. A target carrying cargo qualifies whatever the count.
    if (size - 1 < sameType && target->GetCargoCount() == 0) return CameraState();
    MarkShownClose(targetId);
    return XRand() % 4 < 3 ? kCloseFrame : kCloseFlyClose;
}

// Takes one step of the sequence per call and answers 1, or 0 when there is no step to take, which
// includes the wait state. The paths are 1, 2, 6 and 4, 5, 6. The pending command is applied in
// the second step, after the opening flight has been started.
int XPipelineRoom::RunCloseCamera(const XBasicCmd& cmd) {
    int32_t shooterId = 0, targetId = 0;
    ShotUnits(cmd, &shooterId, &targetId);
    XCameraFlight flight;
    flight.object = targetId;
    switch (CameraState()) {
        case kCloseFlyClose:
            flight.kind = XCameraFlight::kFlyClose;
            flight.speed = kCloseFlightSpeed;
            GetPlaybackCamera().StartFlight(flight);
            SetCameraState(kCloseFollow);
            return 1;
        case kCloseFollow:
            flight.kind = XCameraFlight::kFollow;
            GetPlaybackCamera().StartFlight(flight);
            // The state moves on before the command is applied, so code run by the command already
            // finds the camera waiting and cannot repeat this step.
            SetCameraState(kCloseWait);
            ApplyPendingCommand();
            return 1;
        case kCloseFrame:
            flight.kind = XCameraFlight::kFrameTwo;
            flight.speed = kCloseFlightSpeed;
            flight.secondObject = shooterId;
            flight.flag = XRand() % 2;
            GetPlaybackCamera().StartFlight(flight);
            SetCameraState(kCloseSlow);
            return 1;
        case kCloseSlow:
            // Only the framed view slows the pace; FlyCameraBack sets it back.
            SetTimeScale(kSlowPace, kSlowTransition);
            SetCameraState(kCloseWait);
            ApplyPendingCommand();
            return 1;
        default:
            return 0;
    }
}

// Ends the close camera using the position, angles, pace and unit kept in CloseCameraOrigin, so
// these must have been stored before the sequence began.
void XPipelineRoom::FlyCameraBack() {
    const XPlaybackGlobals& origin = XPipelineRoom::CloseCameraOrigin();
    const bool replay = Game() && (Game()->GetModeFlags() & kModeReplay) != 0;
    // A replay gets neither the flight back nor the selection; the pace and the state are restored
    // in both cases.
    if (!replay) {
        XCameraFlight flight;
        flight.kind = XCameraFlight::kToStored;
        flight.speed = kFlyBackSpeed;
        for (int i = 0; i < 3; ++i) {
            flight.point[i] = origin.closeCameraPosition[i];
            flight.angles[i] = origin.closeCameraAngles[i];
        }
        GetPlaybackCamera().StartFlight(flight);
        // A stored unit of 0 means there is none to select again, and the selection is left as it
        // is.
        if (origin.closeCameraUnit != 0) screen_.selection.SelectUnit(origin.closeCameraUnit, 0);
    }
    SetTimeScale(origin.closeCameraPace, kPaceBackTransition);
    // Clearing the state makes RunCloseCamera answer 0 again until a new shot is chosen.
    SetCameraState(0);
}
