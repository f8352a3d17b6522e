// Skipping the display of the opponent's moves: every model the game's commands made is taken out
// of the view (undo_history_models.cpp), the pending commands are applied silently and the view is
// built again.
#include "core/base/texts/text_table.h"
#include "core/base/user_data/log.h"
#include "core/base/user_data/settings.h"
#include "ingame/phases/movement_display.h"
#include "ingame/phases/movement_display_screen.h"
#include "ingame/pipeline/close_camera.h"
#include "model/commands/command_types.h"
#include "model/game_data.h"
#include "script/scenario/lua_script_parser.h"
#include "script/scenario/scenario_events.h"
#include "ui/controls/dialogs/std_dialog.h"
#include "ui/controls/dialogs/tip_host.h"
#include "ui/looks/wait_cursor.h"
#include "ui/win.h"

namespace {

// Fast-forwards the main history without playing it: the view is emptied, the pending commands are
// stepped through, and capitals, units and owners are drawn from the result. A step that fails
// ends in a report or a tip and in leaving the game. Applying commands can take the game away, so
// the pointer is fetched anew for each step and once more before the view is rebuilt.
constexpr int32_t kSkipProblemBroken = 3;
constexpr int32_t kSkipTipMessage = 1;

// The busy cursor of the skip, when no other one is shown.
class XSkipWaitCursor {
public:
    // A cursor that is already shown belongs to someone else and is left alone, both here and in
    // End.
    XSkipWaitCursor() {
        if (!gWaitCursor) {
            new XWaitCursor();  // becomes gWaitCursor
            own_ = true;
        }
    }
    ~XSkipWaitCursor() { End(); }
    // May be called more than once: the first call gives up ownership, so the destructor then does
    // nothing. The global is cleared before the cursor is destroyed, so it never points to a dead
    // one.
    void End() {
        if (!own_ || !gWaitCursor) return;
        own_ = false;
        XWaitCursor* cursor = gWaitCursor;
        gWaitCursor = nullptr;
        cursor->Destroy();
    }

private:
    bool own_ = false;
};

// False when no command has been applied yet.
bool SkipLastAppliedIsEndTurn(const XHistory& history) {
    const XBasicCmd* last = history.GetPrevious();
    return last && last->GetTypeId() == cmdtype::kEndTurn;
}

}  // namespace

XGameData* XMovementDisplay::Game() const {
    return screen_.Game();
}

int XMovementDisplay::SkipMovement() {
    XGameData* game = Game();
    if (!game) return 0;
    XHistory& history = game->GetMainHistory();
    // 1.
    if (!history.GetCurrent()) return 0;
    XWinRef self(&screen_.Window());
    // 2.
    const bool oldSkip = GetSettingInt("misc", "OldSkip", 0) != 0;
    LogNotice("onSkipMovement begin");
    XSkipWaitCursor cursor;
    screen_.SetCameraIdle();
    // 3.
    screen_.RemoveHistoryModels();
    screen_.ClearAllUnitModels();
    // 4.
    const int32_t flags = game->GetModeFlags();
    // Ends when nothing is pending or the game is gone; the check after the loop tells the two
    // apart.
    while ((game = Game()) && history.GetCurrent()) {
        // 0 means the step failed, and -1 goes straight on to the next step without the
        // end-of-turn check below.
        const int result = oldSkip ? history.RedoNextTillUndo(false) : history.StepTillUndo();
        if (result == 0) {
            if (flags & kModeNetwork) {
                screen_.ReportProblem(kSkipProblemBroken);
            } else if (screen_.ShowsDialogs()) {
                ShowTipDialog(kSkipTipMessage, GetText("warning_080").c_str(), nullptr);
            }
            XTipHost* host = GetTipHost();
            if (host && host->CommandLineReplayPlaying()) EndPlaybackProcess(2);
            // The busy cursor goes first, since Leave(false) may still put the menu question to
            // the player.
            cursor.End();
            screen_.Leave(false);
            return 0;
        }
        if (result == -1) continue;
        // An observer stops at each end of turn: the history is appended to the previous one and
        // the state becomes the snapshot, even if more commands are pending.
        if ((flags & kModeObserving) && SkipLastAppliedIsEndTurn(history)) {
            history.AppendTo(game->GetPreviousHistory(), true, true);
            screen_.TakePhaseSnapshot();
            break;
        }
    }
    if (!(game = Game())) return 0;
    // 5.
    screen_.RefreshAllCapitals();
    screen_.RefreshAllUnitViews();
    if (flags & kModeReplay) screen_.RefreshReplayBar();
    screen_.RefreshCountryOwners(true);
    cursor.End();
    // 6.
    if (game->GetOpponent().IsComputer() && game->GetPhase() == kPhaseShowMovement &&
        SkipLastAppliedIsEndTurn(history)) {
        // Scenario scripts of another kind get no event.
        if (auto* parser = dynamic_cast<XLuaScriptParser*>(game->GetScenarioScript()))
            parser->FireEvent(kEventEndAITurn, true);
    }
    // 7.
    LogNotice("onSkipMovement end");
    return 0;
}
