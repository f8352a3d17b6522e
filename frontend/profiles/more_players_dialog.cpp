/*
 * Shows a list of aliases in a window that grows with its rows, built from an upper tile, a
 * stretched middle tile and a lower tile. The caller fills it through AddRow, which resizes the
 * list and lays the window out again. Selecting a row copies its title into chosen_, and OnOK or
 * OnCancel sets the result and closes. The tile sizes drive the layout, so the sprites are loaded
 * before the list is made.
 */
#include "frontend/profiles/more_players_dialog.h"

#include <algorithm>

#include "core/base/texts/string_helpers.h"
#include "core/base/texts/text_table.h"
#include "core/render/complex_sprite.h"
#include "frontend/root/front_screens.h"
#include "frontend/scenarios/scenario_item.h"
#include "ui/controls/buttons/buttons_block.h"
#include "ui/controls/lists/scroll_bar.h"
#include "ui/controls/lists/simple_list_ctrl.h"
#include "ui/controls/text/text_ctrl_ex.h"
#include "ui/draw_target.h"
#include "ui/focus.h"
#include "ui/looks/load_sprite.h"
#include "ui/looks/ui_fonts.h"
#include "ui/window_tree.h"

namespace {

constexpr XPoint kMoreTitlePlace{9, 30};
constexpr int32_t kMoreTitleWidth = 225;
constexpr int32_t kMoreTitleHeight = 19;
constexpr int32_t kMoreTitleFormat = 3;
// The list is this much narrower than the tiles.
constexpr int32_t kMoreListInset = 6;

}  // namespace

XMorePlayersDialog::XMorePlayersDialog() {
    // Starts as a cancel; in this class OnOK alone turns it into kResultOk.
    result = kResultCancel;
    cancelKey = kEscapeKey;
    title_ = new XTextCtrlEx(GetText("menu_select_profile"), kTitleColour, kMoreTitleWidth, kMoreTitleHeight,
                             gUIFonts[kSystemFont13], kMoreTitleFormat);
    AddChild(title_, false);
    title_->MoveToInParent(kMoreTitlePlace.x, kMoreTitlePlace.y);
    upperTile_ = LoadSprite(kUpperTileName);
    middleTile_ = LoadSprite(kMiddleTileName);
    lowerTile_ = LoadSprite(kLowerTileName);
    slider_ = LoadSprite(kSliderName);

    buttons_ = new XButtonsBlock(2);
    buttons_->AddButton(GetText("stddb_ok"), XCallback<>(&XMorePlayersDialog::OnOK, this));
    buttons_->AddButton(GetText("stddb_cancel"), XCallback<>(&XMorePlayersDialog::OnCancel, this));
    AddChild(buttons_, false);

    // The list starts with no height and gains it in AddRow. The lower bound of 0 keeps the width
    // from going negative when the tiles are narrower than the inset; tiles of 240 give 234.
    list_ = new XSimpleListCtrl(std::max(0, TileWidth() - kMoreListInset), 0, true, kScrollCompact, false);
    list_->SetSelectHandler(XCallback<XCtrlItem*>(&XMorePlayersDialog::OnSelect, this));
    AddChild(list_, false);
    list_->MoveToInParent(0, kListTop);
    // Needs the title, the buttons and the list, so it runs once all three exist.
    OnScreenResize();
}

XMorePlayersDialog::~XMorePlayersDialog() {
    // The dialog gives back the four sprites it loaded; one that did not load is null and is
    // skipped.
    for (enComplexSprite* sprite : {upperTile_, middleTile_, lowerTile_, slider_})
        if (sprite) sprite->Release();
}

int32_t XMorePlayersDialog::TileWidth() const {
    return std::max(SpriteTextureSize(upperTile_).width, SpriteTextureSize(lowerTile_).width);
}

int32_t XMorePlayersDialog::RowHeight() const {
    return SpriteTextureSize(middleTile_).height;
}

void XMorePlayersDialog::AddRow(const std::string& alias) {
    XWinRef self(this);
    auto* row = new XScenarioItem("", NarrowToWString(alias), 0);
    // The list grows by one row height until 13 rows are in view. With a middle tile 20 high, the
    // third row makes it 60 and the thirteenth 260; later rows are added at that height and have
    // to be scrolled to.
    if (visibleRows_ < kMaxVisibleRows) {
        ++visibleRows_;
        list_->SetSize(std::max(0, TileWidth() - kMoreListInset), visibleRows_ * RowHeight());
    }
    list_->AddItem(row);
    list_->Relayout();
    OnScreenResize();
}

int XMorePlayersDialog::OnScreenResize() {
    buttons_->OnScreenResize();
    const int32_t width = list_->GetWidth();
    // Three rows of 20 with buttons 30 high give 60 + 30 + 114 = 204, and the buttons start at
    // 174. The rows end at 55 + 60 = 115, which leaves 59 for the lower tile.
    const int32_t height = list_->GetHeight() + buttons_->GetHeight() + kFrameHeight;
    SetSize(width, height);
    const XScreenSize screen = GetScreenSize();
    MoveTo((screen.width - width) / 2, (screen.height - height) / 2);
    list_->MoveToInParent(0, kListTop);
    buttons_->MoveToInParent((width - buttons_->GetWidth()) / 2, height - buttons_->GetHeight());
    title_->MoveToInParent(kMoreTitlePlace.x, kMoreTitlePlace.y);
    return 0;
}

int XMorePlayersDialog::OnShow() {
    if (gFrontScreens.profileSelectionShown) gFrontScreens.profileSelectionShown();
    XWin::OnShow();
    if (list_->GetItemCount() > 0) list_->SelectIndex(0);
    SetFocus(list_);
    return 0;
}

void XMorePlayersDialog::Draw() {
    const float left = static_cast<float>(rect.left);
    const float top = static_cast<float>(rect.top);
    // Counts the rows in view, not all items, so the tiles match the height AddRow gave the list.
    const int32_t rowsHeight = visibleRows_ * RowHeight();
    DrawSpriteAt(0, 0, upperTile_);
    buttons_->PlaceConnector();
    const XSpriteSize middle = SpriteTextureSize(middleTile_);
    StretchSprite(middleTile_, left, top + kListTop, left + static_cast<float>(middle.width),
                  top + static_cast<float>(kListTop + rowsHeight));
    DrawSpriteAt(0, kListTop + rowsHeight, lowerTile_);
    if (list_->IsOverflowing() && list_->GetItemCount() > 0) {
        // Behind the scroll bar, at the list's right edge.
        const XSpriteSize slider = SpriteTextureSize(slider_);
        const float right = left + static_cast<float>(list_->GetWidth());
        StretchSprite(slider_, right - static_cast<float>(slider.width), top + kListTop, right,
                      top + static_cast<float>(kListTop + rowsHeight));
    }
    // The base draws after the tiles, so that the title, rows and buttons lie on top of them.
    XDialog::Draw();
}

int XMorePlayersDialog::OnSelect(XCtrlItem* row) {
    auto* item = dynamic_cast<XScenarioItem*>(row);
    // A null row or one of another type leaves the earlier choice as it was.
    if (!item) return 0;
    chosen_.clear();
    for (wchar_t c : item->GetTitle()) chosen_.push_back(static_cast<char>(c & 0xFF));
    return 0;
}

int XMorePlayersDialog::OnOK() {
    result = kResultOk;
    Close(1);
    return 0;
}

int XMorePlayersDialog::OnCancel() {
    // chosen_ keeps the last selected row, so GetChosenAlias counts as an answer only with
    // kResultOk.
    result = kResultCancel;
    Close(1);
    return 0;
}
