// The header's turn indicators: the rules, and the pictures the network room adds to the screen
// and takes off.
#include "ingame/network/turn_indicators.h"

#include "core/base/user_data/log.h"
#include "ingame/network/net_play.h"
#include "ingame/network/network_room.h"
#include "ingame/network/network_screen.h"
#include "model/game_data.h"
#include "model/game_phases.h"
#include "ui/controls/pictures/icon.h"

namespace {

// Whichever side acts, the other side's picture is hidden. In god mode the local picture is left
// as it is, neither added nor removed, while the opponent's is still hidden.
XTurnIndicatorChanges ForActingSide(bool localActs, bool godMode) {
    XTurnIndicatorChanges changes;
    if (localActs) {
        changes.opponentTurn = XIndicatorChange::kHide;
        changes.yourTurn = godMode ? XIndicatorChange::kLeave : XIndicatorChange::kShow;
    } else {
        changes.yourTurn = XIndicatorChange::kHide;
        changes.opponentTurn = XIndicatorChange::kShow;
    }
    return changes;
}

constexpr const char* kYourTurnPicture = "your_turn_indicator.dds";
constexpr const char* kOpponentTurnPicture = "opponent_turn_indicator.dds";
constexpr const char* kWatchPicture = "opponent_watching_indicator.dds";

}  // namespace

// While the opponent's movement is displayed the local side does not count as acting: localToMove
// and showMovement both true still show the opponent's picture.
XTurnIndicatorChanges NetworkTurnIndicators(bool localToMove, bool showMovement, bool godMode) {
    return ForActingSide(localToMove && !showMovement, godMode);
}

// A replay ties the "your turn" picture to side 1, whichever side is the local one.
XTurnIndicatorChanges ReplayTurnIndicators(bool side1ToMove, bool godMode) {
    return ForActingSide(side1ToMove, godMode);
}

const XKeptWindow& XNetworkRoom::Indicator(XIndicator which) const {
    switch (which) {
        case XIndicator::kYourTurn:
            return yourTurn_;
        case XIndicator::kOpponentTurn:
            return opponentTurn_;
        case XIndicator::kWatch:
            break;
    }
    return watch_;
}

bool XNetworkRoom::IsShown(XIndicator which) const {
    return IsIndicatorShown(Indicator(which));
}

// At most one of the two is on screen after ApplyTurnIndicators, since showing either goes with
// hiding the other.
XWin* XNetworkRoom::ShownTurnIndicator() const {
    if (IsIndicatorShown(yourTurn_)) return yourTurn_.get();
    return IsIndicatorShown(opponentTurn_) ? opponentTurn_.get() : nullptr;
}

XWin* XNetworkRoom::ShownWatchIndicator() const {
    return IsIndicatorShown(watch_) ? watch_.get() : nullptr;
}

// A kept picture may exist without being shown; what counts is that its parent is this screen's
// window.
bool XNetworkRoom::IsIndicatorShown(const XKeptWindow& indicator) const {
    return indicator && indicator->parent == &screen_.Window();
}

// The picture is created at its first showing and stays held by the room after hiding, so a later
// showing adds the same object again. Repeating a change that is already in effect does nothing,
// which lets the status tick call this freely.
void XNetworkRoom::ChangeIndicator(XKeptWindow& indicator, const char* picture, XIndicatorChange change) {
    if (change == XIndicatorChange::kLeave) return;
    if (change == XIndicatorChange::kHide) {
        if (IsIndicatorShown(indicator)) indicator->RemoveFromParent();
        return;
    }
    if (IsIndicatorShown(indicator)) return;
    if (!indicator) indicator.reset(new XIcon(picture, L""));
    screen_.Window().AddChild(indicator.get(), true);
}

void XNetworkRoom::ApplyTurnIndicators(const XTurnIndicatorChanges& changes) {
    ChangeIndicator(opponentTurn_, kOpponentTurnPicture, changes.opponentTurn);
    ChangeIndicator(yourTurn_, kYourTurnPicture, changes.yourTurn);
}

// Runs on the status tick, so the log lines and the relayout are tied to a change of state. Only
// presence 2 counts as watching, and without chat the picture stays as it is.
void XNetworkRoom::UpdateWatchIndicator(int32_t presence) {
    if (!GetNetPlay().HasChat()) return;
    const bool shown = IsIndicatorShown(watch_);
    if (presence == 2) {
        if (shown) return;
        ChangeIndicator(watch_, kWatchPicture, XIndicatorChange::kShow);
        LogNotice("Opponent is started watching...");
        // Comes after the picture was added, so that the layout already finds it in the window.
        screen_.RelayoutHeader();
    } else if (shown) {
        ChangeIndicator(watch_, kWatchPicture, XIndicatorChange::kHide);
        LogNotice("Opponent finished watching...");
    }
}

// Once the holds are dropped, the next showing creates a new picture.
void XNetworkRoom::ReleaseIndicators() {
    yourTurn_.reset();
    opponentTurn_.reset();
    watch_.reset();
}

void XNetworkRoom::UpdateReplayIndicators() {
    const XGameData* game = screen_.GetGame();
    if (!game || (game->GetModeFlags() & kModeReplay) == 0 || screen_.InWatchMode()) return;
    // The question is put for side 1, as ReplayTurnIndicators expects, from both sides' counts of
    // ended turns.
    const bool side1ToMove =
        IsSideToMove(1, game->CountEndTurns(1, true, false), game->CountEndTurns(2, true, false));
    ApplyTurnIndicators(ReplayTurnIndicators(side1ToMove, game->GetGodMode() != 0));
}
