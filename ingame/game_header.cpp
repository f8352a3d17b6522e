// The header of the game screen: the scenario's title (the strength balance in deathmatch
// games) at the right edge with the auxiliary line under it, and in the middle the versus line
// of deathmatch games, the turn banner, and the turn and watch pictures.
#include "core/base/texts/text_format.h"
#include "core/base/texts/text_table.h"
#include "ingame/front_end_link.h"
#include "ingame/game_main.h"
#include "ingame/header_layout.h"
#include "ingame/hud/hud_panels.h"
#include "ingame/network/network_room.h"
#include "ingame/screen_mode.h"
#include "ingame/screen_widgets.h"
#include "model/game_data.h"
#include "ui/controls/text/text_ctrl.h"
#include "ui/controls/text/text_ctrl_ex.h"
#include "ui/looks/ui_fonts.h"
#include "ui/window_tree.h"

namespace {

constexpr int32_t kHeaderMargin = 5;
constexpr uint32_t kHeaderColor = 0xFFFFFFFF;
// The free half widths keep this far from the minimap and from the version text.
constexpr int32_t kBandGap = 10;
constexpr int32_t kIndicatorGapUnderClock = 35;

// The turn indicator centred from top down, the watch picture under it.
void PlaceIndicators(const XNetworkRoom& network, int32_t centreX, int32_t top) {
    // The top moves down only past a shown turn indicator; without one the watch picture takes its
    // place.
    if (XWin* turn = network.ShownTurnIndicator()) {
        turn->MoveToInParent(centreX - turn->GetWidth() / 2, top);
        top += turn->GetHeight() + kHeaderMargin;
    }
    if (XWin* watch = network.ShownWatchIndicator())
        watch->MoveToInParent(centreX - watch->GetWidth() / 2, top);
}

}  // namespace

// The banner is centred, so the tighter side sets the room on both. Screen 1280, minimap 200,
// version text 300: half is 640, the sides leave 430 and 330, and the width is 660. When a side
// has no room left, the width is 0 rather than negative.
XHeaderBand HeaderBand(int32_t screenWidth, int32_t minimapWidth, int32_t versionTextWidth, int32_t quickMenuBottom) {
    const int32_t half = screenWidth / 2;
    const int32_t besideMinimap = half - (minimapWidth > 0 ? minimapWidth + kBandGap : kBandGap);
    const int32_t besideVersion = half - (versionTextWidth + kBandGap);
    const int32_t margin = besideMinimap < besideVersion ? besideMinimap : besideVersion;
    return XHeaderBand{half, margin > 0 ? 2 * margin : 0, quickMenuBottom};
}

// The pictures clear both what is above them and the clock. With aboveBottom 50 the top is 55
// without a clock; with one ending at 70 it is 85, and with one ending at 100 it is 105.
int32_t IndicatorTop(int32_t aboveBottom, bool clockShown, int32_t clockBottom) {
    if (!clockShown) return aboveBottom + kHeaderMargin;
    const int32_t top = aboveBottom + kIndicatorGapUnderClock;
    return top > clockBottom + kHeaderMargin ? top : clockBottom + kHeaderMargin;
}

// Can be run again at any time: controls are made on the first pass that needs them and then
// reused. Each text is set before its control is measured, because the positions below follow from
// the widths and heights.
void XGameMain::LayoutHeader() {
    if (!game) return;
    // These modes blank the header but keep its controls for a later layout; the slots may still
    // be null if none has run yet.
    if (screenMode.bothSidesMode || screenMode.watchMode) {
        for (XTextCtrl* text : widgets.headerTexts)
            if (text) text->SetText(std::wstring());
        SetTurnBannerText(std::wstring(), 0);
        return;
    }
    // Taken by reference so that the new control is stored in its slot.
    for (XTextCtrl*& text : widgets.headerTexts) {
        if (text) continue;
        text = new XTextCtrl(std::wstring(), kHeaderColor, gUIFonts[0], -1);
        AddChild(text, true);
    }
    if (!widgets.turnBanner) {
        widgets.turnBanner = new XTextCtrlEx(std::wstring(), kHeaderColor, 0, 0, gUIFonts[0], kTextCentreLines);
        AddChild(widgets.turnBanner, true);
    }

    std::wstring title;
    if (game->IsDeathmatch()) {
        // A replay shows the balance from side 1's view, whatever the local side is.
        const int32_t side = (game->GetModeFlags() & kModeReplay) ? 1 : game->GetLocalSide();
        title = FormatText(GetText("balance"), game->GetBalance(side));
    } else if (const XScenarioScript* script = game->GetScenarioScript()) {
        title = script->GetTitle();
    }
    // Covers both a game without a script and a script whose title is empty; a deathmatch keeps
    // its balance text.
    if (title.empty() && !game->IsDeathmatch()) title = TextOfKeyOrValue(game->GetScenarioTitle());

    XTextCtrl* titleText = widgets.headerTexts[kHeaderTitle];
    titleText->SetText(title);
    const XScreenSize screen = GetScreenSize();
    const int32_t minimapHeight = hud->MinimapHeight();
    // The title goes below the minimap when that has a height, else to the top edge.
    const int32_t top = minimapHeight > 0 ? minimapHeight + kHeaderMargin : 0;
    const int32_t titleLeft = screen.width - kHeaderMargin - titleText->GetWidth();
    titleText->MoveToInParent(titleLeft, top);

    XFrontEndLink* front = GetFrontEndLink();
    // Without a front end the version text and the quick menu count as 0, so only the minimap and
    // the gap narrow the band.
    const XHeaderBand band = HeaderBand(screen.width, hud->MinimapWidth(), front ? front->VersionTextWidth() : 0,
                                        front ? front->QuickMenuBottom() : 0);
    bool bannerShown = false;
    int32_t bannerTop = band.top;
    if (game->GetModeFlags() & kModesNoComputerCopy) {
        // In a deathmatch this placement is provisional: the versus line below takes the band's
        // top and the banner is placed again under it.
        UpdateTurnBanner(band.centreX, band.bannerWidth, bannerTop);
        bannerShown = true;
    }
    XTextCtrl* versus = widgets.headerTexts[kHeaderVersus];
    if (game->IsDeathmatch()) {
        const std::wstring& first = game->GetPlayerBySide(1).GetName();
        const std::wstring& second = game->GetPlayerBySide(2).GetName();
        const int32_t gameId = game->GetGameId();
        versus->SetText(gameId > 0 ? FormatText(GetText("ni_057"), gameId, first, second)
                                   : FormatText(GetText("ni_058"), first, second));
        versus->MoveToInParent(band.centreX - versus->GetWidth() / 2, band.top);
        bannerTop = band.top + versus->GetHeight();
        UpdateTurnBanner(band.centreX, band.bannerWidth, bannerTop);
        bannerShown = true;
    } else {
        // The versus control is emptied, not removed, so a line from an earlier deathmatch layout
        // does not stay on screen.
        versus->SetText(std::wstring());
        XTextCtrl* aux = widgets.headerTexts[kHeaderAuxiliary];
        aux->SetText(widgets.auxiliaryText);
        // The auxiliary line is centred on the title, not on the screen: with the title's left at
        // 1000 and its width 200, the centre is 1100.
        const int32_t centre = titleLeft + titleText->GetWidth() / 2;
        aux->MoveToInParent(centre - aux->GetWidth() / 2, top + titleText->GetHeight() + kHeaderMargin);
    }
    if (!bannerShown) SetTurnBannerText(std::wstring(), 0);

    // Without a banner the pictures stand under the quick menu.
    const int32_t above = bannerShown ? bannerTop + widgets.turnBanner->GetHeight() : band.top;
    const XTextCtrl* clock = networkRoom.ChessClockLabel();
    // The clock takes up room only while it is a child of this screen and has text; otherwise the
    // pictures ignore it.
    const bool clockShown = clock && clock->parent == this && !clock->GetText().empty();
    // Runs last, since it needs the banner's final top and height. The screen's own top is
    // subtracted from the clock's bottom to match the parent-relative positions used here.
    PlaceIndicators(networkRoom, band.centreX,
                    IndicatorTop(above, clockShown, clockShown ? clock->rect.bottom - rect.top : 0));
}
