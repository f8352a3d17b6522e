/*
 * Reads the clock of the side to move against the server's now and shows a message box when it has
 * run out. The room gathers the input, the step decides and updates the flag, and the text is then
 * built for the side whose clock it was. The step keeps nothing itself, so the flag must live on
 * between calls for the box to show once.
 */
#include "ingame/network/chess_clock_warning.h"

#include "core/base/texts/text_format.h"
#include "core/base/texts/text_table.h"
#include "core/base/user_data/log.h"
#include "ingame/network/network_room.h"
#include "ingame/network/network_screen.h"
#include "model/game_data.h"
#include "model/game_phases.h"
#include "ui/controls/dialogs/message_box.h"
#include "ui/looks/duration_text.h"
#include "ui/modal_stack.h"

namespace {

constexpr int32_t kClockOutStatePlaying = 1;
// The warning box: one OK button; the value is the lobby's and the chat's box value.
constexpr uint32_t kClockOutBoxButtons = 4;
constexpr int32_t kClockOutBoxValue = 714;

}  // namespace

XClockOutWarning StepChessClockOutWarning(const XClockOutCheck& check, bool& warned) {
    if ((check.flags & kGameTypeChessClock) == 0) return XClockOutWarning::kNone;
    if (check.states.side1 != kClockOutStatePlaying || check.states.side2 != kClockOutStatePlaying)
        return XClockOutWarning::kNone;
    // Sides are 1 and 2, so 3 minus the local side is the other one: with side 1 local and the
    // opponent to move, 3 - 1 = 2 picks count2 and time2.
    const int32_t side = check.localToMove ? check.localSide : 3 - check.localSide;
    const bool side1 = side == 1;
    int64_t remaining = 0, allowanceLeft = 0;
    // The side to move is the one whose clock runs.
    if (ChessClockTimeLeft(side1 ? check.clock.count1 : check.clock.count2,
                           side1 ? check.clock.time1 : check.clock.time2, check.turnLimit, remaining,
                           allowanceLeft, true, check.serverNow)) {
        // Time left rearms the warning, so a clock that gains time and runs out again is reported
        // again.
        warned = false;
        return XClockOutWarning::kNone;
    }
    if (warned) return XClockOutWarning::kNone;
    warned = true;
    return check.localToMove ? XClockOutWarning::kLocal : XClockOutWarning::kOpponent;
}

std::wstring ChessClockOutText(XClockOutWarning warning, int32_t days) {
    const char* key =
        warning == XClockOutWarning::kLocal ? "ingame_chess_clock_out" : "ingame_chess_clock_out_opp";
    return FormatText(GetText(key), days, GetText(DayWordKey(days)));
}

void XNetworkRoom::WarnOfChessClockOut(const XNetGameTurns& record) {
    const XGameData* game = screen_.GetGame();
    if (!game) return;
    XClockOutCheck check;
    // The terms come from the stored record, but the clocks and the side to move come from the
    // running game.
    check.flags = record.flags;
    check.states = record.states;
    check.turnLimit = record.turnLimit;
    check.clock = game->chessClock;
    check.localSide = game->GetLocalSide();
    check.localToMove = game->IsLocalTurn();
    check.serverNow = GetNetPlay().ServerNow();
    // The flag is static, so a room built anew does not repeat a warning already given.
    const XClockOutWarning warning = StepChessClockOutWarning(check, clockOutWarned_);
    if (warning == XClockOutWarning::kNone) return;
    LogNotice("The chess clock of the %s ran out in game %d",
              warning == XClockOutWarning::kLocal ? "local side" : "opponent", game->GetGameId());
    // Not a nested loop: the clock and the time-out go on behind the box.
    PushModal(new XMessageBox(ChessClockOutText(warning, record.turnLimit.day), kClockOutBoxButtons, nullptr,
                              kClockOutBoxValue),
              false);
}
