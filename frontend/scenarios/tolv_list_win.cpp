/*
 * Frames a scenario list with a title and background tiles, and sizes the whole to the number of
 * rows that fit. The constructor fixes the available height and creates the list, then calls
 * OnScreenResize, which works out the visible rows, loads one middle tile for each and resizes
 * list and window. Draw stacks the upper tile, the middle tiles and the lower tile, then draws the
 * child windows over them. The window owns its sprites and releases the row-dependent ones before
 * each reload.
 */
#include "frontend/scenarios/tolv_list_win.h"

#include <algorithm>

#include "core/base/texts/text_table.h"
#include "core/render/complex_sprite.h"
#include "frontend/scenarios/scenario_catalogue.h"
#include "frontend/scenarios/scenario_list.h"
#include "ui/controls/text/text_ctrl_ex.h"
#include "ui/looks/load_sprite.h"
#include "ui/looks/ui_fonts.h"
#include "ui/window_tree.h"

namespace {

constexpr int32_t kListWinTitleX = 9;
constexpr int32_t kListWinTitleY = 30;
constexpr int32_t kListWinTitleWidth = 225;
constexpr int32_t kListWinTitleHeight = 19;

// Takes the pointer by reference and clears it, so releasing the same slot again does nothing.
void ReleaseListWinSprite(enComplexSprite*& sprite) {
    if (sprite) sprite->Release();
    sprite = nullptr;
}

}  // namespace

const char* XTolvListWin::TitleKeyOfFolder(const std::string& folder) {
    // Folders are compared as whole strings, so a subfolder of one of these gets the general
    // title.
    if (folder == kCampaignFolder) return "menuca_selca";
    if (folder == kTrainingFolder) return "menuca_seltr";
    if (folder == kNetworkFolder) return "menuca_selmap";
    return "menuca_selsc";
}

XTolvListWin::XTolvListWin(const std::string& folder, XCallback<XCtrlItem*> select, XCallback<XCtrlItem*> activate,
                           int32_t height, bool unused, bool everyFile) {
    // A height of zero or less means the screen's height at construction; later resizes go on
    // using this stored value.
    height_ = height > 0 ? height : GetScreenSize().height;
    upperTile_ = LoadSprite(kUpperTileName);
    lowerTile_ = LoadSprite(kLowerTileName);
    title_ = new XTextCtrlEx(GetText(TitleKeyOfFolder(folder)), kTitleColour, kListWinTitleWidth,
                             kListWinTitleHeight, gUIFonts[kSystemFont13], 3);
    AddChild(title_, false);
    title_->MoveToInParent(kListWinTitleX, kListWinTitleY);
    // Rounded down to whole rows: 100 pixels left by the frame give 96, or three rows. A window
    // lower than its frame gives 0.
    const int32_t listHeight = std::max(0, (height_ - kFrameHeight) / 32) * 32;
    list_ = new XScenarioList(folder, std::move(select), std::move(activate), listHeight, unused, everyFile);
    AddChild(list_, false);
    list_->MoveToInParent(0, kListTop);
    // Has to follow the creation of the list, whose row count decides the tiles and the final
    // size.
    OnScreenResize();
}

XTolvListWin::~XTolvListWin() {
    ReleaseListWinSprite(upperTile_);
    ReleaseListWinSprite(lowerTile_);
    ReleaseRowSprites();
}

void XTolvListWin::ReleaseRowSprites() {
    for (enComplexSprite*& sprite : middleTiles_) ReleaseListWinSprite(sprite);
    for (enComplexSprite*& sprite : sliderPieces_) ReleaseListWinSprite(sprite);
    middleTiles_.clear();
    sliderPieces_.clear();
}

int XTolvListWin::OnScreenResize() {
    XWinRef self(this);
    // The old sprites go first, because the loops below append to the vectors and would otherwise
    // add to the previous set.
    ReleaseRowSprites();
    const int32_t room = std::max(0, (height_ - kFrameHeight) / XScenarioList::kRowHeight);
    // With room for 10 rows, 4 scenarios make 4 visible rows and 25 make 10.
    const int32_t visible = std::min(list_->GetItemCount(), room);
    for (int32_t i = 0; i < visible; ++i) middleTiles_.push_back(LoadSprite(kMiddleTileName));
    const bool allFit = list_->GetItemCount() <= room;
    if (allFit)
        for (int32_t i = 0; i < 2 * visible; ++i) sliderPieces_.push_back(LoadSprite(kSliderBackgroundName));
    list_->SetSize(XScenarioList::kWidth, XScenarioList::kRowHeight * visible);
    list_->Relayout();
    SetSize(XScenarioList::kWidth, XScenarioList::kRowHeight * visible + kFrameHeight);
    return XWin::OnScreenResize();
}

void XTolvListWin::Draw() {
    DrawSpriteAt(0, 0, upperTile_);
    const int32_t visible = GetVisibleRows();
    for (int32_t i = 0; i < visible; ++i)
        DrawSpriteAt(0, kListTop + XScenarioList::kRowHeight * i, middleTiles_[static_cast<size_t>(i)]);
    // The lower tile follows the last visible row, so with three rows it starts 96 pixels below
    // the list's top.
    DrawSpriteAt(0, kListTop + XScenarioList::kRowHeight * visible, lowerTile_);
    for (size_t j = 0; j < sliderPieces_.size(); ++j)
        DrawSpriteAt(kSliderX, kListTop + 16 * static_cast<int32_t>(j), sliderPieces_[j]);
    XWin::Draw();
}
