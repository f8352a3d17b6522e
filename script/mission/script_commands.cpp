/*
 * Routes the commands that script functions build into the history chosen by the event of
 * gCurrentScriptInstance. AddScriptCommand first settles whether the command is presented, may
 * then fly the camera to the point GetCommandCameraFocus works out, and applies the command last,
 * since units may have moved by then. For InitialMOB and EndAITurn a clone follows into the
 * computer player's copy. Without a current instance nothing is recorded.
 */
#include "script/mission/script_commands.h"

#include "core/base/user_data/log.h"
#include "model/commands/command_types.h"
#include "model/commands/scripted/dumb_setup_cmd.h"
#include "model/commands/scripted/reinforcement_cmd.h"
#include "model/commands/turns/disclose_country_cmd.h"
#include "model/commands/units/bomb_cmd.h"
#include "model/commands/units/move_cmd.h"
#include "model/commands/units/setup_cmd.h"
#include "model/commands/units/transfer_cmd.h"
#include "model/countries/country.h"
#include "model/game_data.h"
#include "model/history/history.h"
#include "script/host/instances/lua_script_instance.h"
#include "script/mission/mission_screen.h"
#include "script/presentation/mob_state.h"
#include "script/scenario/lua_script_parser.h"
#include "script/scenario/scenario_events.h"
#include "script/scenario/scenario_properties.h"

namespace {

// Scenarios of this type fly the camera to the commands of their opening scene.
constexpr int32_t kCameraFlightScenarioType = 5;

// On failure out stays as it was, so callers chain the helpers with && and never blend a position
// that was not found.
bool UnitHex(const XGameData& game, int32_t unitId, XPOS& out) {
    const XUnit* unit = game.GetUnit(unitId);
    if (!unit) return false;
    out = unit->pos;
    return true;
}

// Here out is overwritten even on failure, with kNoPos.
bool ObjectHex(const XGameData& game, int32_t id, XPOS& out) {
    out = game.GetObjectPos(id);
    return out != kNoPos;
}

// (a x wa + b x wb) / (wa + wb) of the two hexes' world points.
bool Blend(XMissionScreen& screen, XPOS a, XPOS b, float wa, float wb, float out[3]) {
    float pa[3];
    float pb[3];
    if (!screen.HexToWorld(a, pa) || !screen.HexToWorld(b, pb)) return false;
    // Equal weights give the midpoint. The weights must not add up to 0, as their sum is the
    // divisor.
    for (int i = 0; i < 3; ++i) out[i] = (pa[i] * wa + pb[i] * wb) / (wa + wb);
    return true;
}

bool HexPoint(XMissionScreen& screen, XPOS hex, float out[3]) {
    return screen.HexToWorld(hex, out);
}

// The command stays in the history unless it was taken out while it applied.
bool IsStillIn(const XHistory& history, const XBasicCmd* command) {
    // Searches from the back, where a command just added is most likely to be. Only addresses are
    // compared, so the pointer is not followed and may belong to a command that is already gone.
    const XHistory::List& list = history.Commands();
    for (auto it = list.rbegin(); it != list.rend(); ++it)
        if (it->get() == command) return true;
    return false;
}

}  // namespace

bool GetCommandCameraFocus(const XBasicCmd& command, const XGameData& game, float out[3]) {
    XMissionScreen* screen = GetMissionScreen();
    if (!screen) return false;
    XPOS a;
    XPOS b;
    // The casts below are unchecked: a type id may join a case only if its class is, or derives
    // from, the class cast to there.
    switch (command.GetTypeId()) {
        case cmdtype::kMove:
        case cmdtype::kDumbMove: {
            // Halfway between the unit's present hex and its destination. This works only before
            // the command is applied, while the unit still stands at its start.
            const auto& move = static_cast<const XPathMoveCmd&>(command);
            return UnitHex(game, command.GetActiveUnit(), a) && Blend(*screen, a, move.To(), 1, 1, out);
        }
        case cmdtype::kFire:
        case cmdtype::kFire2:
        case cmdtype::kDumbFire:
            return UnitHex(game, command.GetActiveUnit(), a) && UnitHex(game, command.GetPassiveUnit(), b) &&
                   Blend(*screen, a, b, 1, 1, out);
        case cmdtype::kSetup:
            return HexPoint(*screen, static_cast<const XSetupCmd&>(command).Hex(), out);
        case cmdtype::kDumbSetup:
            return HexPoint(*screen, static_cast<const XDumbSetupCmd&>(command).Hex(), out);
        case cmdtype::kBomb: {
            // The base is looked up as the command would: on a copy, so the command stays as built.
            auto copy = command.Clone();
            copy->SetOwner(const_cast<XGameData*>(&game));
            const int32_t base = static_cast<XBombCmd&>(*copy).GetBaseId();
            // Weights 1 and 3 put the point three quarters of the way from the base to the passive
            // unit: x values of 0 and 8 give (0 + 24) / 4 = 6.
            return ObjectHex(game, base, a) && UnitHex(game, command.GetPassiveUnit(), b) &&
                   Blend(*screen, a, b, 1, 3, out);
        }
        case cmdtype::kTransfer: {
            // The source base is asked of a clone with an owner set, for the same reason as with
            // the bomb above.
            auto copy = command.Clone();
            copy->SetOwner(const_cast<XGameData*>(&game));
            const auto& transfer = static_cast<const XTransferCmd&>(*copy);
            return ObjectHex(game, transfer.GetSourceBaseId(), a) &&
                   ObjectHex(game, transfer.Destination(), b) && Blend(*screen, a, b, 1, 1, out);
        }
        case cmdtype::kLoad:
        case cmdtype::kUnload:
        case cmdtype::kReload:
            return UnitHex(game, command.GetPassiveUnit(), a) && HexPoint(*screen, a, out);
        case cmdtype::kDiscloseCountry: {
            const XCountry* country =
                game.GetCountry(static_cast<const XDiscloseCountryCmd&>(command).CountryId());
            return country && HexPoint(*screen, country->capital, out);
        }
        case cmdtype::kReinforcement:
            return HexPoint(*screen, static_cast<const XReinforcementCmd&>(command).Hex(), out);
        default:
            return false;
    }
}

bool IsVisual() {
    const enLuaScriptInstance* instance = gCurrentScriptInstance;
    // Matches the first half of the show test in AddScriptCommand, so a change to one belongs in
    // the other. The end-of-phase exception there depends on the command and is not covered here.
    return instance && instance->eventNumber != kEventInitialSetup && !gMobSkip;
}

void AddScriptCommand(XBasicCmdPtr command) {
    const enLuaScriptInstance* instance = gCurrentScriptInstance;
    // A command that is turned away here, or by an event below, is destroyed on return, because
    // the pointer was passed by value.
    if (!instance || !command) return;
    const int32_t event = instance->eventNumber;
    // The message does not stop the command; it is still routed by its event.
    if (event != kEventInitialSetup && !gMobInstance) LogErrorOnScreen("Adding To history out of MOB!");
    const bool show =
        (event != kEventInitialSetup && !gMobSkip) || command->GetTypeId() == cmdtype::kEndPhase;

    XMissionScreen* screen = GetMissionScreen();
    XGameData* running = screen ? screen->GetRunningGame() : nullptr;
    // A non-null running also proves that screen is non-null, so it must be tested before
    // IsUnitOnScreen is called. The camera stays put when the active unit is already in view or
    // its id is 0.
    if (show && event == kEventInitialMOB && gScriptProperties.ScenarioType == kCameraFlightScenarioType &&
        running && command->GetActiveUnit() != 0 && !screen->IsUnitOnScreen(command->GetActiveUnit())) {
        float focus[3];
        if (GetCommandCameraFocus(*command, *running, focus)) screen->FlyCameraTo(focus);
    }

    switch (event) {
        case kEventInitialMOB:
        case kEventEndAITurn: {
            if (!running) return;
            XHistory& main = running->GetMainHistory();
            // The move below empties command, so the raw pointer is kept to find it again.
            // IsStillIn has to confirm that the history still holds it before Clone follows the
            // pointer.
            const XBasicCmd* added = command.get();
            main.AddAndApply(std::move(command), show);
            // The clone is taken after the apply, so that ids and weapons chosen then travel too.
            XGameData* copy = screen->GetComputerGame();
            if (copy && IsStillIn(main, added)) copy->GetPreviousHistory().Append(added->Clone());
            return;
        }
        case kEventEndTurn:
            if (running) running->GetMainHistory().AddAndApply(std::move(command), show);
            return;
        case kEventInitialSetup:
            // Needs no screen: the setup goes into the game being built, and is dropped if there
            // is none.
            if (gScriptGame) gScriptGame->GetPreviousHistory().AddAndApply(std::move(command), show);
            return;
        default:
            // Region handlers and every other event change nothing.
            return;
    }
}
