// The header of the game screen: the scenario's title (the strength balance in deathmatch
// games) at the right edge with the auxiliary line under it, and in the middle the versus line
// of deathmatch games, the turn banner, and the turn and watch pictures.
#include "ingame/hud/room/header_layout.h"

#include "core/base/texts/text_format.h"
#include "core/base/texts/text_table.h"
#include "ingame/front_end_link.h"
#include "ingame/hud/hud_panels.h"
#include "ingame/hud/room/hud_room.h"
#include "ingame/hud/room/hud_screen.h"
#include "ingame/network/net_play.h"
#include "ingame/network/turn_banner.h"
#include "model/game_data.h"
#include "ui/controls/text/text_ctrl.h"
#include "ui/controls/text/text_ctrl_ex.h"
#include "ui/looks/ui_fonts.h"
#include "ui/window_tree.h"

namespace {

constexpr int32_t kHeaderMargin = 5;
constexpr uint32_t kHeaderColor = 0xFFFFFFFF;
// The header stands over the battlefield: on snow or surf white text alone does not read.
constexpr uint32_t kHeaderOutline = 0xE0000000;
// The free half widths keep this far from the minimap and from the version text.
constexpr int32_t kBandGap = 10;
constexpr int32_t kIndicatorGapUnderClock = 35;
constexpr uint32_t kBannerColour = 0xFFFFFF00;
constexpr int32_t kBannerHeight = 13;
// The chess clock stands this far under the banner text's bottom edge, counted from the versus
// line's top.
constexpr int32_t kClockUnderBanner = 18;

// The turn indicator centred from top down, the watch picture under it.
void PlaceIndicators(const XHudScreen& screen, int32_t centreX, int32_t top) {
    // Only a shown turn picture pushes the top down, by its height and 5 pixels; without one the
    // watch picture takes its place.
    if (XWin* turn = screen.ShownTurnIndicator()) {
        turn->MoveToInParent(centreX - turn->GetWidth() / 2, top);
        top += turn->GetHeight() + kHeaderMargin;
    }
    if (XWin* watch = screen.ShownWatchIndicator())
        watch->MoveToInParent(centreX - watch->GetWidth() / 2, top);
}

}  // namespace

// The band is centred on the screen, so both sides get the narrower half's width. With a screen of
// 1024, a minimap of 200 and a version text of 150, the halves leave 302 and 352, and the banner
// gets 604, from 210 to 814.
XHeaderBand HeaderBand(int32_t screenWidth, int32_t minimapWidth, int32_t versionTextWidth,
                       int32_t quickMenuBottom) {
    const int32_t half = screenWidth / 2;
    const int32_t besideMinimap = half - (minimapWidth > 0 ? minimapWidth + kBandGap : kBandGap);
    const int32_t besideVersion = half - (versionTextWidth + kBandGap);
    const int32_t margin = besideMinimap < besideVersion ? besideMinimap : besideVersion;
    // When the minimap or the version text reaches past the middle the margin is negative, and the
    // width becomes 0 instead.
    return XHeaderBand{half, margin > 0 ? 2 * margin : 0, quickMenuBottom};
}

// With aboveBottom 60 the answer is 65 without a clock. With a clock ending at 80 it is 95; with
// one ending at 100 the clock decides and it is 105.
int32_t IndicatorTop(int32_t aboveBottom, bool clockShown, int32_t clockBottom) {
    if (!clockShown) return aboveBottom + kHeaderMargin;
    const int32_t top = aboveBottom + kIndicatorGapUnderClock;
    return top > clockBottom + kHeaderMargin ? top : clockBottom + kHeaderMargin;
}

// The order matters: each text is set before its width or height is read, the auxiliary line hangs
// from the placed title, and the pictures come last because they stand under the banner and the
// clock.
void XHudRoom::LayoutHeader() {
    const XGameData* game = screen_.GetGame();
    if (!game) return;
    XWin& window = screen_.Window();
    // Here the labels stay but are emptied, and the pictures and the clock are not moved.
    if (screen_.ShowsBothSides() || screen_.InWatchMode()) {
        for (XTextCtrl* text : headerTexts_)
            if (text) text->SetText(std::wstring());
        SetTurnBannerText(std::wstring(), 0);
        return;
    }
    // The loop takes the pointers by reference so that new labels land in the array. Only empty
    // slots are filled, so this does work on the first layout and again after DestroyHeader.
    for (XTextCtrl*& text : headerTexts_) {
        if (text) continue;
        text = new XTextCtrl(std::wstring(), kHeaderColor, gUIFonts[0], -1);
        text->SetOutline(kHeaderOutline);
        window.AddChild(text, true);
    }
    if (!turnBanner_) {
        turnBanner_ = new XTextCtrlEx(std::wstring(), kHeaderColor, 0, 0, gUIFonts[0], kTextCentreLines);
        window.AddChild(turnBanner_, true);
    }

    std::wstring title;
    if (game->IsDeathmatch()) {
        // A replay gives the balance as side 1 sees it, whoever the local side is.
        const int32_t side = (game->GetModeFlags() & kModeReplay) ? 1 : game->GetLocalSide();
        title = FormatText(GetText("balance"), game->GetBalance(side));
    } else if (const XScenarioScript* script = game->GetScenarioScript()) {
        title = script->GetTitle();
    }
    // Reached when there is no script or its title is empty; a deathmatch game keeps its balance
    // text.
    if (title.empty() && !game->IsDeathmatch()) title = TextOfKeyOrValue(game->GetScenarioTitle());

    XTextCtrl* titleText = headerTexts_[kHeaderTitle];
    titleText->SetText(title);
    const XScreenSize screen = GetScreenSize();
    const int32_t minimapHeight = screen_.Panels().MinimapHeight();
    const int32_t top = minimapHeight > 0 ? minimapHeight + kHeaderMargin : 0;
    // The right edge is fixed, so a longer title grows to the left.
    const int32_t titleLeft = screen.width - kHeaderMargin - titleText->GetWidth();
    titleText->MoveToInParent(titleLeft, top);

    XFrontEndLink* front = GetFrontEndLink();
    const XHeaderBand band =
        HeaderBand(screen.width, screen_.Panels().MinimapWidth(), front ? front->VersionTextWidth() : 0,
                   front ? front->QuickMenuBottom() : 0);
    bool bannerShown = false;
    int32_t bannerTop = band.top;
    // If the game is a deathmatch as well, the banner is placed again below, under the versus
    // line, and that second place holds.
    if (game->GetModeFlags() & kModesNoComputerCopy) {
        UpdateTurnBanner(band.centreX, band.bannerWidth, bannerTop);
        bannerShown = true;
    }
    XTextCtrl* versus = headerTexts_[kHeaderVersus];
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
        versus->SetText(std::wstring());
        XTextCtrl* aux = headerTexts_[kHeaderAuxiliary];
        aux->SetText(auxiliaryText_);
        const int32_t centre = titleLeft + titleText->GetWidth() / 2;
        aux->MoveToInParent(centre - aux->GetWidth() / 2, top + titleText->GetHeight() + kHeaderMargin);
    }
    if (!bannerShown) SetTurnBannerText(std::wstring(), 0);

    // Without a banner the pictures stand under the quick menu.
    const int32_t above = bannerShown ? bannerTop + turnBanner_->GetHeight() : band.top;
    // The clock counts only while it hangs in this window and has text. Its bottom is read after
    // UpdateTurnBanner has moved it, and the window's top is subtracted to make it relative to the
    // window like the other heights.
    const XTextCtrl* clock = screen_.ChessClockLabel();
    const bool clockShown = clock && clock->parent == &window && !clock->GetText().empty();
    PlaceIndicators(screen_, band.centreX,
                    IndicatorTop(above, clockShown, clockShown ? clock->rect.bottom - window.rect.top : 0));
}

void XHudRoom::UpdateTurnBanner(int32_t centreX, int32_t width, int32_t y) {
    const XGameData* game = screen_.GetGame();
    if (!game || !turnBanner_) return;
    const XTurnBannerFacts facts =
        TurnBannerFactsOf(*game, GetNetPlay().IsPersonaGame(), playerGenders_[0], playerGenders_[1]);
    // The leading :: picks the free function; the class's own TurnBannerText() would hide it.
    SetTurnBannerText(::TurnBannerText(facts).text, width);
    XTextCtrlEx* banner = turnBanner_;
    banner->MoveToInParent(centreX - width / 2, y);

    XWin& window = screen_.Window();
    XTextCtrl* clock = screen_.ChessClockLabel();
    if (!clock || clock->parent != &window) return;
    const XTextCtrl* versus = headerTexts_[kHeaderVersus];
    const bool versusShown = versus && versus->parent == &window && !versus->GetText().empty();
    // The clock is measured from the versus line if one is shown, else from the banner's top. The
    // text height is read after the new text is set: a versus top of 40 and a text height of 26
    // put the clock at 84.
    const int32_t versusTop = versusShown ? versus->rect.top - window.rect.top : y;
    clock->MoveToInParent(centreX - clock->GetWidth() / 2,
                          versusTop + banner->GetTextHeight(false) + kClockUnderBanner);
}

// Does nothing before the first layout or after DestroyHeader, when there is no banner.
void XHudRoom::SetTurnBannerText(const std::wstring& text, int32_t width) {
    XTextCtrlEx* banner = turnBanner_;
    if (!banner) return;
    // Laid out again only when it changes: a layout makes a label a line.
    if (text == turnBannerText_ && width == banner->GetWidth()) return;
    turnBannerText_ = text;
    banner->SetSize(width, kBannerHeight);
    banner->WrapText(text, kBannerColour, -1);
}

void XHudRoom::ClearHeader() {
    for (XTextCtrl* text : headerTexts_)
        if (text) text->SetText(std::wstring());
    // The width of 0 also makes the next layout with a real width wrap the text anew, even if the
    // text is the same.
    SetTurnBannerText(std::wstring(), 0);
}

// The pointers are nulled after Destroy, so a later LayoutHeader builds new controls instead of
// using dead ones.
void XHudRoom::DestroyHeader() {
    for (XTextCtrl*& text : headerTexts_) {
        if (!text) continue;
        text->Destroy();
        text = nullptr;
    }
    if (turnBanner_) {
        turnBanner_->Destroy();
        turnBanner_ = nullptr;
    }
    // Must go with the banner: SetTurnBannerText compares against this copy, and a new banner
    // starts empty.
    turnBannerText_.clear();
}

// Only stores the values; the banner's wording follows at the next UpdateTurnBanner.
void XHudRoom::SetPlayerGenders(int32_t local, int32_t opponent) {
    playerGenders_[0] = local;
    playerGenders_[1] = opponent;
}
