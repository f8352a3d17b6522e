// The pipeline room's commands: a command enters the main history, the pending one
// is applied (and, in a network game, sent), the events of applied commands reach the 3D view
// and the scenario events they raise reach the scenario script.
#include <cstring>
#include <string>
#include <vector>

#include "core/base/streams/memory_stream.h"
#include "core/base/user_data/log.h"
#include "ingame/ingame_sounds.h"
#include "ingame/network/net_play.h"
#include "ingame/pipeline/pipeline_online.h"
#include "ingame/pipeline/pipeline_phases.h"
#include "ingame/pipeline/pipeline_room.h"
#include "ingame/pipeline/pipeline_selection.h"
#include "ingame/pipeline/pipeline_stage.h"
#include "ingame/pipeline/sound_variants.h"
#include "ingame/view/battlefield_view.h"
#include "ingame/waits/invisible_delay_dialog.h"
#include "ingame/waits/scene_dialogs.h"
#include "model/commands/command_types.h"
#include "model/game_data.h"
#include "script/scenario/lua_script_parser.h"
#include "script/scenario/scenario_events.h"
#include "ui/controls/dialogs/std_dialog.h"

namespace {

// A replayed message stays in its balloon this long.
constexpr uint32_t kReplayMessageMs = 4500;

// Yields null when the game has no scenario script or one of another type, so callers test the
// result before firing events.
XLuaScriptParser* ParserOf(const XGameData& game) {
    return dynamic_cast<XLuaScriptParser*>(game.GetScenarioScript());
}

// Turns each byte into one wide character of the same value. The step through unsigned char
// matters where char is signed: byte 0xE9 becomes 0x00E9 instead of a sign-extended value.
// Multi-byte encodings are not decoded.
std::wstring WidenMessage(const std::string& text) {
    std::wstring wide;
    for (char c : text) wide.push_back(static_cast<wchar_t>(static_cast<unsigned char>(c)));
    return wide;
}

}  // namespace

// Takes ownership of the command. A null command, a room without a game or a refusal below ends
// with the command discarded and no script event fired.
void XPipelineRoom::AddCommand(XBasicCmdPtr cmd) {
    if (!cmd || !Game()) return;
    // Applying and the scenario event may run nested loops whose ticks can make the screen leave.
    XWinRef self(&screen_.stage.Window());
    XHistory& history = Game()->GetMainHistory();
    // Outside the movement display one command at a time: a second one waits for nothing, it is
    // refused.
    if (Game()->GetPhase() != kPhaseShowMovement) {
        if (const XBasicCmd* existing = history.GetCurrent()) {
            LogError("AddToHistory FAILED! command = %d, active unit = %d, passive unit = %d, existing command = "
                     "%d,active unit = %d, passive unit = %d",
                     cmd->GetTypeId(), cmd->GetActiveUnit(), cmd->GetPassiveUnit(), existing->GetTypeId(),
                     existing->GetActiveUnit(), existing->GetPassiveUnit());
            return;
        }
    }
    // Both values are copied now because the move into the history leaves cmd empty, and they are
    // still needed for the script event and the selection.
    const int32_t type = cmd->GetTypeId();
    const int32_t activeUnit = cmd->GetActiveUnit();
    history.Append(std::move(cmd));

    // These three types take effect before the call returns. Other types stay pending until the
    // playback step, or a caller such as BeginCombatPhase, applies them.
    if (type == cmdtype::kSetup || type == cmdtype::kDiscloseCountry || type == cmdtype::kEndTurn)
        ApplyPendingCommand();

    // While earlier script handlers are still pending, the event for this command is not fired,
    // nor is it kept for later.
    if (GetPendingScriptHandlers().empty()) {
        if (XLuaScriptParser* parser = Game() ? ParserOf(*Game()) : nullptr) {
            SCENARIO_PROPERTIES& record = parser->GetScriptEventRecord();
            if (type == cmdtype::kEndPhase) {
                // nRegion has two meanings: the game's current phase for an end of phase, the
                // command type otherwise. The record must be filled before FireEvent.
                record.nRegion = Game()->GetPhase();
                parser->FireEvent(kEventEndPhase, true);
            } else {
                record.UnitID = activeUnit;
                record.nRegion = type;
                parser->FireEvent(kEventHexClicked, true);
            }
        }
    }

    screen_.selection.ForgetLastActor(activeUnit);
    if (XBattlefieldView* view = GetBattlefieldView()) view->UpdateHover();
}

// Redoes the next command of the main history, rearms the playback's checks, then passes the
// command on to the opponent or an observer if it was made outside the movement display.
void XPipelineRoom::ApplyPendingCommand() {
    if (!Game()) return;
    XWinRef self(&screen_.stage.Window());
    XHistory& history = Game()->GetMainHistory();
    // Read before the redo, since applying a command may change the phase and an own command could
    // then pass for a shown one.
    const bool own = Game()->GetPhase() != kPhaseShowMovement;
    history.RedoNext(true);
    // The history reference came from the game, so it must not be touched once applying the
    // command has ended the game.
    if (!Game()) return;
    const int32_t flags = Game()->GetModeFlags();
    if (!(flags & kModeReplay)) screen_.selection.SelectUnit(screen_.selection.SelectedUnit(), 0);
    if (XBattlefieldView* view = GetBattlefieldView()) view->UpdateHover();
    screen_.phases.MarkPhaseBegun();
    // Together with the mark above, this lets the playback step run CheckVictoryAfterEvents and
    // EndCombatAutomatically again for the new state.
    SetVictoryChecked(false);

    // After the redo the command just applied lies behind the history's position, hence the
    // previous one and not the current one.
    const XBasicCmd* applied = history.GetPrevious();
    if (history.CountApplied() == 0 || !applied) return;
    LogDebug("command applied: type %d, unit %d, target %d, phase %d", applied->GetTypeId(),
             applied->GetActiveUnit(), applied->GetPassiveUnit(), Game()->GetPhase());

    if (own) {
        XNetPlay& net = GetNetPlay();
        // The opponent counts as present only in a network game with exactly two players online
        // that is not a persona game. An observer alone is also reason enough to send.
        const bool opponentPresent =
            (flags & kModeNetwork) && screen_.online.PlayersOnline() == 2 && !net.IsPersonaGame();
        if (opponentPresent || screen_.online.IsWatchedByObserver()) {
            XMemoryStream stream(kDefaultMemoryBlockSize);
            applied->Write(stream);
            std::vector<uint8_t> frames(static_cast<size_t>(stream.Size()));
            // Writing left the position at the end of the stream, so it goes back to the start
            // before the bytes are read out.
            stream.Seek(0, 0);
            if (!frames.empty()) stream.Read(frames.data(), static_cast<int32_t>(frames.size()));
            net.SendHistoryChunk(std::to_string(Game()->GetGameId()), frames, std::string());
        }
    } else if ((flags & kModeObserving) && applied->GetTypeId() == cmdtype::kEndTurn) {
        // An observer's finished turn is moved on here because ReachedEnd returns early for
        // observers, before its own AppendTo.
        history.AppendTo(Game()->GetPreviousHistory(), true, true);
        screen_.phases.TakePhaseSnapshot();
    }
}

// Handles two message kinds itself, with camera and text, and hands the remaining events to the 3D
// view.
void XPipelineRoom::ShowEvent(const XViewEvent& ev) {
    if (!Game()) return;
    XWinRef self(&screen_.stage.Window());
    XBattlefieldView* view = GetBattlefieldView();
    const bool movement = Game()->GetPhase() == kPhaseShowMovement;
    const bool replay = (Game()->GetModeFlags() & kModeReplay) != 0;
    const bool tipsShown = screen_.stage.ShowsDialogs();

    if (ev.kind == 20) {
        if (!movement || replay) return;
        // The event carries copies of the message's camera point and direction.
        if (view) view->MoveCameraTo(&ev.cameraVectors[0], &ev.cameraVectors[3]);
        if (tipsShown) ShowTipDialog(1, WidenMessage(ev.text).c_str(), nullptr);
        return;
    }
    if (ev.kind == 162) {
        float camera[16];
        // Copies 16 floats, so the event's block must hold at least that many bytes.
        std::memcpy(camera, ev.block.data(), sizeof(camera));
        if (!replay) {
            if (!movement) return;
            if (view) view->SetCameraState(camera);
            if (tipsShown) ShowTipDialog(1, WidenMessage(ev.text).c_str(), nullptr);
            return;
        }
        if (screen_.stage.InWatchMode()) return;
        if (view) view->SetCameraState(camera);
        const int32_t side = Game()->GetMainHistory().GetSideToMove();
        const XPlayer& first = Game()->GetLocalPlayer();
        // The replayed message is signed by the player whose side is to move; if that is not the
        // local player, it is the opponent.
        const XPlayer& sender = first.GetSide() == side ? first : Game()->GetOpponent();
        XSceneDialogs& dialogs = GetSceneDialogs();
        // The balloon stays up while the modal delay below runs, 4500 ms, and is taken down when
        // it returns.
        dialogs.ShowBalloon(sender.GetName() + L": " + WidenMessage(ev.text));
        (new XInvisibleDelayDialog(kReplayMessageMs))->DoModal(true);
        dialogs.RemoveBalloon();
        return;
    }
    if (ev.kind == kViewEventUnitMessage && GetNetPlay().IsPersonaGame()) return;
    if (view) view->PlayEvent(ev);
}

// Queues the event for the notices, then fills the parser's shared record and fires the matching
// scenario event.
void XPipelineRoom::PostScriptEvent(const XScriptEvent& ev) {
    XWinRef self(&screen_.stage.Window());
    pendingEvents_.push_back(ev);
    // Made while a scripted scene played: shown later, but it fires nothing.
    if (ev.replay) return;
    XLuaScriptParser* parser = Game() ? ParserOf(*Game()) : nullptr;
    if (!parser) return;
    SCENARIO_PROPERTIES& record = parser->GetScriptEventRecord();
    // Set for every kind, even when the id names a unit or region; the country looked up next is
    // read only in the country and capital cases.
    record.country = ev.id;
    const XCountry* country = Game()->GetCountry(ev.id);
    int32_t event = -1;
    switch (ev.kind) {
        case kScriptEventCountryInvaded:
            record.color = country ? country->invaderSide : 0;
            event = kEventCountryInvaded;
            break;
        // Leaving and capturing raise the same scenario event, with the side worked out from the
        // grid's present state.
        case kScriptEventCountryLeft:
        case kScriptEventCountryCaptured:
            record.color = country ? country->GetCountryControl(Game()->GetGrid()) : 0;
            event = kEventCountryCaptured;
            break;
        case kScriptEventCapitalCaptured:
            record.color = country ? country->capitalOwnerSide : 0;
            event = kEventCapitalCaptured;
            break;
        case kScriptEventCountryDisclosed:
            record.color = country ? country->allianceSide : 0;
            event = kEventCountryDisclosed;
            break;
        case kScriptEventUnitDead:
            record.DeadUnitID = ev.id;
            event = kEventUnitDead;
            break;
        case kScriptEventRegion:
            record.nRegion = ev.id;
            event = kEventRegion;
            break;
        default:
            // Other kinds stay queued but reach no script, so the initial -1 is never fired.
            return;
    }
    parser->FireEvent(event, ev.show != 0);
}

// Returns the drawn variant even when there is no sound controller to queue it.
int32_t XPipelineRoom::PickSoundVariant(int32_t group) {
    const bool playback =
        Game() && ((Game()->GetModeFlags() & kModeReplay) || Game()->GetPhase() == kPhaseShowMovement);
    // Tested before the draw, so a group kept quiet in playback draws no variant at all.
    if (playback && IsQuietInPlayback(group)) return kNoSoundVariant;
    const int32_t kind = DrawSoundVariant(group);
    if (kind == kNoSoundVariant) return kind;
    LogNotice("Trying to load the sound %d", kind);
    XIngameSounds& sounds = GetIngameSounds();
    if (sounds.HasController()) sounds.QueueSound(kind);
    return kind;
}
