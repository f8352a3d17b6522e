// The header's turn indicators: the rules, and the screen's pictures they add and take off.
#include "ingame/network/turn_indicators.h"

#include "core/base/user_data/log.h"
#include "ingame/game_main.h"
#include "ingame/network/net_play.h"
#include "ingame/screen_mode.h"
#include "ingame/screen_widgets.h"
#include "model/game_data.h"
#include "model/game_phases.h"
#include "ui/controls/pictures/icon.h"

namespace {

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

XTurnIndicatorChanges NetworkTurnIndicators(bool localToMove, bool showMovement, bool godMode) {
    return ForActingSide(localToMove && !showMovement, godMode);
}

XTurnIndicatorChanges ReplayTurnIndicators(bool side1ToMove, bool godMode) {
    return ForActingSide(side1ToMove, godMode);
}

bool XGameMain::IsIndicatorShown(const XKeptWindow& indicator) const {
    return indicator && indicator->parent == this;
}

void XGameMain::ChangeIndicator(XKeptWindow& indicator, const char* picture, XIndicatorChange change) {
    if (change == XIndicatorChange::kLeave) return;
    if (change == XIndicatorChange::kHide) {
        if (IsIndicatorShown(indicator)) indicator->RemoveFromParent();
        return;
    }
    if (IsIndicatorShown(indicator)) return;
    if (!indicator) indicator.reset(new XIcon(picture, L""));
    AddChild(indicator.get(), true);
}

void XGameMain::ApplyTurnIndicators(const XTurnIndicatorChanges& changes) {
    ChangeIndicator(widgets.opponentTurnIndicator, kOpponentTurnPicture, changes.opponentTurn);
    ChangeIndicator(widgets.yourTurnIndicator, kYourTurnPicture, changes.yourTurn);
}

void XGameMain::UpdateWatchIndicator(int32_t presence) {
    if (!GetNetPlay().HasChat()) return;
    const bool shown = IsIndicatorShown(widgets.watchIndicator);
    if (presence == 2) {
        if (shown) return;
        ChangeIndicator(widgets.watchIndicator, kWatchPicture, XIndicatorChange::kShow);
        LogNotice("Opponent is started watching...");
        LayoutHeader();
    } else if (shown) {
        ChangeIndicator(widgets.watchIndicator, kWatchPicture, XIndicatorChange::kHide);
        LogNotice("Opponent finished watching...");
    }
}

void XGameMain::ReleaseIndicators() {
    widgets.yourTurnIndicator.reset();
    widgets.opponentTurnIndicator.reset();
    widgets.watchIndicator.reset();
}

void XGameMain::UpdateReplayIndicators() {
    if (!game || (game->GetModeFlags() & kModeReplay) == 0 || screenMode.watchMode) return;
    const bool side1ToMove =
        IsSideToMove(1, game->CountEndTurns(1, true, false), game->CountEndTurns(2, true, false));
    ApplyTurnIndicators(ReplayTurnIndicators(side1ToMove, game->GetGodMode() != 0));
}
