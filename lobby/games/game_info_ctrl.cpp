/*
 * Lays out the detail pane once and then refills it for the record to be shown. BuildPane creates
 * the panels and text view, plus the map frame and badge when wanted; the setters then swap the
 * map, set the badge and pass the description to ShowText. ShowText keeps the markup, so a screen
 * resize can lay the same text out again without the record. The map icon stays outside the window
 * tree, so the pane itself draws and destroys it.
 */
#include "lobby/games/game_info_ctrl.h"

#include <algorithm>
#include <cstring>

#include "core/base/texts/string_helpers.h"
#include "frontend/scenarios/net_map_icon.h"
#include "frontend/scenarios/race_logo_ctrl.h"
#include "lobby/games/game_info_text.h"
#include "lobby/games/game_list_rules.h"
#include "lobby/games/game_rows.h"
#include "ui/controls/lists/multi_line_ctrl.h"
#include "ui/controls/lists/scroll_bar.h"
#include "ui/controls/pictures/border_with_bg.h"
#include "ui/controls/pictures/small_map_icon.h"
#include "ui/controls/text/markup_text.h"
#include "ui/draw_target.h"
#include "ui/looks/load_sprite.h"
#include "ui/looks/progress_bar.h"
#include "ui/looks/tiled_win.h"
#include "ui/looks/ui_fonts.h"

namespace {

constexpr int32_t kMapFrameStyle = 4;
constexpr int32_t kPanelStyle = 2;
constexpr int32_t kBadgeX = 154;
constexpr int32_t kBadgeY = 2;
constexpr int32_t kMapX = 8;
constexpr int32_t kMapY = 8;
constexpr int32_t kPanelTop = 154;
constexpr int32_t kTextX = 15;
constexpr int32_t kTextY = 156;
constexpr int32_t kMessageTextWidth = 275;
constexpr int32_t kMessageTextX = 10;
constexpr int32_t kMessageTextY = 5;
constexpr int32_t kRightMargin = 20;

// The chapter name must be the one ShowText asks RenderChapter for; changing it in one place alone
// would leave the renderer without its chapter.
std::wstring Chapter(const std::wstring& text) {
    return L"[chapter xxx]" + text + L"[/chapter]";
}

}  // namespace

XGameInfoCtrl::XGameInfoCtrl(const XNetGameRecord& game, int32_t mode, int32_t height) {
    // The pane has to be built first, because the setter writes straight into the text view and
    // the markup object made here.
    BuildPane(height, true);
    SetGame(game, mode);
}

XGameInfoCtrl::XGameInfoCtrl(const XNetMessageRecord& message, int32_t height) {
    BuildPane(height, false);
    SetMessage(message);
}

XGameInfoCtrl::XGameInfoCtrl(const XChallengeRecord& challenge, int32_t height) {
    BuildPane(height, true);
    badge_->SetSide(0);
    SetChallenge(challenge);
}

XGameInfoCtrl::~XGameInfoCtrl() {
    // The icon is not a child window, so tearing down the tree does not reach it.
    DropMap();
}

// Without a map, mapFrame_ and badge_ stay null, which is why later code tests them. With a height
// of 500, the panels get 500 - 146 - 2 = 352 under the map, or the full 500 for a message.
void XGameInfoCtrl::BuildPane(int32_t height, bool withMap) {
    markup_ = std::make_unique<XMarkupText>(L"", true);
    const int32_t panelHeight = withMap ? height - kMapFrameSize - 2 : height;
    panel1_ = new XBorderWithBg(kTextWidth, panelHeight, kPanelStyle);
    panel2_ = new XBorderWithBg(kTextWidth, panelHeight, kPanelStyle);
    const int32_t panelTop = withMap ? kPanelTop : 0;
    AddChildAt(0, panelTop, panel1_, false);
    AddChildAt(0, panelTop, panel2_, false);
    if (withMap) {
        mapFrame_ = new XTiledWin(kMapFrameSize, kMapFrameSize, kMapFrameStyle);
        mapFrame_->rect.right = mapFrame_->rect.left + kMapFrameSize;
        mapFrame_->rect.bottom = mapFrame_->rect.top + kMapFrameSize;
        AddChildAt(0, 0, mapFrame_, false);
        badge_ = new XRaceLogoCtrl();
        AddChildAt(kBadgeX, kBadgeY, badge_, false);
        badge_->SetSide(1);
        textView_ = new XMultiLineCtrl(kTextWidth, height - kMapFrameSize - 6, gUIFonts[kSystemFont13], kScrollCompact);
        AddChildAt(kTextX, kTextY, textView_, false);
        // The map pane comes to 15 + 265 + 20 = 300 wide. The bottom is read from the text view,
        // so that view must be placed before this.
        rect.right = rect.left + kTextX + kTextWidth + kRightMargin;
        rect.bottom = textView_->rect.bottom;
    } else {
        textView_ = new XMultiLineCtrl(kMessageTextWidth, height - 10, gUIFonts[kSystemFont13], kScrollCompact);
        AddChildAt(kMessageTextX, kMessageTextY, textView_, false);
        // The message pane is 265 + 20 = 285 wide, exactly where its text view ends: 10 + 275.
        rect.right = rect.left + kTextWidth + kRightMargin;
        rect.bottom = rect.top + height;
    }
}

void XGameInfoCtrl::DropMap() {
    if (!mapIcon_) return;
    XSmallMapIcon* old = mapIcon_;
    // Cleared before Destroy, so nothing that runs during the destruction can reach the old icon
    // through this pane.
    mapIcon_ = nullptr;
    old->Destroy();
}

void XGameInfoCtrl::ReplaceMap(const std::string& scenario) {
    DropMap();
    mapIcon_ = MakeNetMapIcon((scenario + ".scl").c_str());
    // The icon is off the tree, so the frame carries its help text instead. MakeNetMapIcon's
    // result is tested here and again in DrawMap, and a null one simply draws no picture.
    if (mapIcon_ && mapFrame_) mapFrame_->SetHelpText(mapIcon_->GetHelpText());
}

void XGameInfoCtrl::DrawMap() {
    enComplexSprite* picture = mapIcon_ ? mapIcon_->Picture() : nullptr;
    if (!picture) return;
    // The scenario's picture, whatever its size, fits the frame with its proportions kept.
    const XSpriteSize size = SpriteTextureSize(picture);
    if (size.width <= 0 || size.height <= 0) return;
    const float room = static_cast<float>(kMapFrameSize - 2 * kMapX);
    // The smaller ratio wins, so both sides fit the 146 - 2 * 8 = 130 of room. A 260 by 130
    // picture gets a scale of 0.5, becomes 130 by 65 and is moved down 32.5 to sit in the middle;
    // smaller pictures are enlarged the same way.
    const float scale = std::min(room / static_cast<float>(size.width), room / static_cast<float>(size.height));
    const float width = static_cast<float>(size.width) * scale;
    const float height = static_cast<float>(size.height) * scale;
    const float left = static_cast<float>(rect.left + kMapX) + (room - width) / 2;
    const float top = static_cast<float>(rect.top + kMapY) + (room - height) / 2;
    StretchSprite(picture, left, top, left + width, top + height);
}

void XGameInfoCtrl::ShowText(const std::wstring& text) {
    // OnScreenResize passes shown_ itself as the argument; assigning a string to itself leaves it
    // intact, so the text is still good below.
    shown_ = text;
    textView_->Clear();
    markup_->SetText(Chapter(text));
    markup_->RenderChapter(L"xxx", *textView_);
    textView_->Relayout();
}

void XGameInfoCtrl::SetGame(const XNetGameRecord& game, int32_t mode) {
    mode_ = mode;
    if (badge_) badge_->SetSide(IsOwnSide1(game) ? 1 : 0);
    textView_->Clear();
    ReplaceMap(game.Scenario());
    ShowText(GameInfoText(game, mode));
}

void XGameInfoCtrl::SetChallenge(const XChallengeRecord& challenge) {
    if (badge_) badge_->SetSide(ChallengeBadgeSide(challenge));
    textView_->Clear();
    ReplaceMap(challenge.Scenario());
    ShowText(ChallengeInfoText(challenge));
}

void XGameInfoCtrl::SetMessage(const XNetMessageRecord& message) {
    // The length stops at the first zero or one byte short of the field's end, so a field without
    // a closing zero is not read past its end.
    const size_t length = strnlen(message.text, kMessageTextBytes - 1);
    ShowText(NarrowToWString(std::string(message.text, length)));
}

void XGameInfoCtrl::Draw() {
    // While a progress bar is up, neither the child windows nor the map is drawn. Otherwise the
    // map comes after XWin::Draw, so it lies on top of its frame.
    if (CurrentProgressBar()) return;
    XWin::Draw();
    DrawMap();
}

// Changes only the pane's own rectangle; the panels and the text view follow in OnScreenResize.
void XGameInfoCtrl::SetSize(int32_t width, int32_t height) {
    rect.right = rect.left + width;
    rect.bottom = rect.top + height;
}

int XGameInfoCtrl::OnScreenResize() {
    // Allows for the same map area as BuildPane, less the overlap of 2: a frame 146 high takes
    // 144, so a pane of 500 leaves 356 for the panels and 352 for the text view. The text is then
    // rendered again for the new size.
    const int32_t frameHeight = mapFrame_ ? mapFrame_->GetHeight() - 2 : 0;
    const int32_t height = GetHeight() - frameHeight;
    panel1_->SetSize(kTextWidth, height);
    panel2_->SetSize(kTextWidth, height);
    textView_->SetSize(textView_->GetWidth(), panel1_->GetHeight() - 4);
    ShowText(shown_);
    return 0;
}
