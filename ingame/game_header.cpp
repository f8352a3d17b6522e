// The header of the game screen: the scenario's title (the strength balance in deathmatch
// games) at the right edge, and the auxiliary line under it. The versus line, the turn banner
// and the turn indicators belong to network and LAN play.
#include "core/base/text_format.h"
#include "core/base/text_table.h"
#include "ingame/front_end_link.h"
#include "ingame/game_main.h"
#include "ingame/hud/hud_panels.h"
#include "model/game_data.h"
#include "ui/controls/text/text_ctrl.h"
#include "ui/looks/ui_fonts.h"
#include "ui/window_tree.h"

namespace {

constexpr int32_t kHeaderMargin = 5;
constexpr uint32_t kHeaderColor = 0xFFFFFFFF;
// The chess clock stands between the banner and the turn indicator.
constexpr int32_t kIndicatorGapUnderClock = 35;

enum XHeaderText { kHeaderTitle = 0, kHeaderAuxiliary = 1, kHeaderVersus = 2, kHeaderBanner = 3 };

// The turn indicator centred under the banner (further down under a shown chess clock), the watch
// picture under it.
void PlaceIndicators(const XWin& screen, const XScreenWidgets& widgets, int32_t centreX,
                     int32_t bannerBottom) {
    auto shown = [&](const XKeptWindow& w) { return w && w->parent == &screen; };
    const bool clockShown = widgets.chessClockText && widgets.chessClockText->parent == &screen;
    int32_t top = bannerBottom + (clockShown ? kIndicatorGapUnderClock : kHeaderMargin);
    XWin* turn = shown(widgets.yourTurnIndicator)       ? widgets.yourTurnIndicator.get()
                 : shown(widgets.opponentTurnIndicator) ? widgets.opponentTurnIndicator.get()
                                                        : nullptr;
    if (turn) {
        turn->MoveToInParent(centreX - turn->GetWidth() / 2, top);
        top += turn->GetHeight() + kHeaderMargin;
    }
    if (shown(widgets.watchIndicator)) {
        XWin* watch = widgets.watchIndicator.get();
        watch->MoveToInParent(centreX - watch->GetWidth() / 2, top);
    }
}

}  // namespace

void XGameMain::LayoutHeader() {
    if (!game) return;
    if (screenMode.bothSidesMode || screenMode.watchMode) {
        for (XTextCtrl* text : widgets.headerTexts)
            if (text) text->SetText(std::wstring());
        return;
    }
    for (XTextCtrl*& text : widgets.headerTexts) {
        if (text) continue;
        text = new XTextCtrl(std::wstring(), kHeaderColor, gUIFonts[0], -1);
        AddChild(text, true);
    }

    std::wstring title;
    if (game->IsDeathmatch()) {
        const int32_t side = (game->GetModeFlags() & kModeReplay) ? 1 : game->GetLocalSide();
        title = FormatText(GetText("balance"), game->GetBalance(side));
    } else if (const XScenarioScript* script = game->GetScenarioScript()) {
        title = script->GetTitle();
    }
    if (title.empty() && !game->IsDeathmatch()) title = TextOfKeyOrValue(game->GetScenarioTitle());

    XTextCtrl* titleText = widgets.headerTexts[kHeaderTitle];
    titleText->SetText(title);
    const XScreenSize screen = GetScreenSize();
    const int32_t minimapHeight = hud->MinimapHeight();
    const int32_t top = minimapHeight > 0 ? minimapHeight + kHeaderMargin : 0;
    const int32_t titleLeft = screen.width - kHeaderMargin - titleText->GetWidth();
    titleText->MoveToInParent(titleLeft, top);

    if (!game->IsDeathmatch()) {
        XTextCtrl* aux = widgets.headerTexts[kHeaderAuxiliary];
        aux->SetText(widgets.auxiliaryText);
        const int32_t centre = titleLeft + titleText->GetWidth() / 2;
        aux->MoveToInParent(centre - aux->GetWidth() / 2, top + titleText->GetHeight() + kHeaderMargin);
    }
    XFrontEndLink* front = GetFrontEndLink();
    PlaceIndicators(*this, widgets, screen.width / 2, front ? front->QuickMenuBottom() : 0);
}
