/*
 * Shows the difficulty levels as a list and keeps the chosen one in the settings. The constructor
 * clamps the stored level, writes it back and selects its row before it attaches the select
 * handler. From then on a choice goes through OnSelect, which turns the row into a level, stores
 * it and then tells the owner. The extended form has more rows and shifts the contents up by 20
 * pixels.
 */
#include "frontend/scenarios/tolv_ai_level.h"

#include <string>

#include "core/base/texts/text_table.h"
#include "core/base/user_data/settings.h"
#include "core/render/complex_sprite.h"
#include "ui/controls/buttons/tiled_local_ctrl_item.h"
#include "ui/controls/lists/simple_list_ctrl.h"
#include "ui/controls/text/text_ctrl_ex.h"
#include "ui/looks/load_sprite.h"
#include "ui/looks/ui_fonts.h"

namespace {

constexpr int32_t kLevelListWidth = 127;
constexpr int32_t kLevelListHeight = 99;
constexpr int32_t kLevelListHeightExtended = 165;
constexpr int32_t kLevelRowWidth = 130;
constexpr int32_t kLevelRowSkin = 5;
constexpr int32_t kLevelTitleWidth = 140;
constexpr int32_t kLevelTitleHeight = 19;

}  // namespace

int32_t XTolvAILevel::ClampLevel(int32_t stored, bool extended) {
    // A stored 0 stays 0 in the extended chooser and becomes 1 in the plain one; a stored 7
    // becomes 4 or 3. An absent setting is read as 0 and follows the same rule.
    if (extended) return stored < 0 ? 0 : (stored > 4 ? 4 : stored);
    return stored <= 0 ? 1 : (stored > 3 ? 3 : stored);
}

XTolvAILevel::XTolvAILevel(XCallback<int32_t> changed, bool extended)
    : changed_(std::move(changed)), extended_(extended) {
    // Used as a factor in the layout: the extended form moves the title from y 16 to -4 and the
    // list from 37 to 17, matching the background drawn at -20.
    const int32_t e = extended ? 1 : 0;
    SetSize(kWidth, kHeight);
    // The title centred on x 75.
    title_ = new XTextCtrlEx(GetText("difficulty"), kTitleColour, kLevelTitleWidth, kLevelTitleHeight,
                             gUIFonts[kSystemFont13], 1);
    AddChild(title_, false);
    title_->MoveToInParent(75 - kLevelTitleWidth / 2, 16 - 20 * e);

    levels_ = new XSimpleListCtrl(kLevelListWidth, extended ? kLevelListHeightExtended : kLevelListHeight, false, 0,
                                  false);
    AddChild(levels_, false);
    levels_->MoveToInParent(2, 37 - 20 * e);
    background_ = LoadSprite(extended ? kBigBackgroundName : kBackgroundName);

    const int32_t level = ClampLevel(GetSettingInt("misc", "AILevel", 0), extended);
    SetSettingInt("misc", "AILevel", level);
    // The first level is also the offset between levels and rows: level 3 is row 2 in the plain
    // chooser and row 3 in the extended one.
    const int32_t first = extended ? 0 : 1;
    const int32_t last = extended ? 4 : 3;
    for (int32_t l = first; l <= last; ++l) {
        const std::string key = "diff_0" + std::to_string(l);
        levels_->AddItem(new XTiledLocalCtrlItem(GetText(key), kLevelRowWidth, 30, 9, kLevelRowSkin));
    }
    // The stored level shown selected; the owner hears of choices only.
    levels_->SelectIndex(level - first);
    levels_->SetSelectHandler(XCallback<XCtrlItem*>(&XTolvAILevel::OnSelect, this));
}

XTolvAILevel::~XTolvAILevel() {
    if (background_) background_->Release();
}

void XTolvAILevel::Draw() {
    DrawSpriteAt(0, -20 * (extended_ ? 1 : 0), background_);
    XWin::Draw();
}

int XTolvAILevel::OnSelect(XCtrlItem* row) {
    const int32_t index = levels_->IndexOf(row);
    // A row that is not in the list changes no setting and calls nobody.
    if (index < 0) return 0;
    const int32_t level = LevelOfRow(index, extended_);
    SetSettingInt("misc", "AILevel", level);
    XWinRef self(this);
    // The setting is already written, so the owner can read it during the call. The callback is
    // copied to a local so that the call does not depend on the member, even if the owner replaces
    // or destroys the chooser.
    const XCallback<int32_t> changed = changed_;
    changed(level);
    return 0;
}
