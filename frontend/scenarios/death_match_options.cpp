/*
 * Builds a modal panel with two choice boxes and reports the checked values through a callback.
 * The constructor reads the settings and the ally table once to decide which densities to list, so
 * an existing dialog does not follow later changes to either. OnOk passes the values on and then
 * closes, while OnCancel only closes. The keyboard handler leads to the same two methods as the
 * buttons.
 */
#include "frontend/scenarios/death_match_options.h"

#include <string>

#include "core/base/texts/text_table.h"
#include "core/base/user_data/settings.h"
#include "platform/input/scan_codes.h"
#include "script/scenario/lua_script_parser.h"
#include "ui/controls/buttons/buttons_block.h"
#include "ui/controls/buttons/simple_check_box.h"
#include "ui/controls/buttons/simple_select_box.h"
#include "ui/input_routing.h"
#include "ui/looks/tiled_win.h"
#include "ui/window_tree.h"

namespace {

// Also the row length of the flat ally table, so changing it moves every index computed in
// DensityOffered.
constexpr int32_t kDensityCount = 5;
constexpr int32_t kRevenueChoices[] = {5, 10, 15, 20, 25};

}  // namespace

int32_t XDeathMatchOptions::DifficultyRow() {
    // Only menu kind 4 follows the player's level; the others use the middle row of 0 to 4.
    if (GetSettingInt("misc", "menu", 0) != 4) return 2;
    // The setting is outside input: keep the row inside the table.
    const int32_t level = GetSettingInt("misc", "AILevel", 0);
    // A setting of -3 gives row 0 and one of 9 gives row 4.
    return level < 0 ? 0 : (level > 4 ? 4 : level);
}

bool XDeathMatchOptions::DensityOffered(int32_t row, int32_t density) {
    // Both indexes are checked before the table is touched, so callers may pass any values.
    if (row < 0 || row > 4 || density < 0 || density >= kDensityCount) return false;
    // Summed wide: a script may set counts whose 32-bit sum wraps to 0.
    int64_t sum = 0;
    // Row 2 with density 3 reads entry 2 * 5 + 3 = 13. A density counts as offered when the counts
    // of its entry do not add up to 0.
    for (int32_t count : gRandomAllyTable[static_cast<size_t>(row * kDensityCount + density)]) sum += count;
    return sum != 0;
}

XDeathMatchOptions::XDeathMatchOptions(XCallback<int32_t, int32_t> changed) : changed_(std::move(changed)) {
    cancelKey = 0;
    SetSize(kWidth, kHeight);
    background_ = new XTiledWin(kWidth, kHeight, 1);
    AddChild(background_, false);
    background_->SetSize(kWidth, kHeight);
    background_->MoveToInParent(0, 0);

    const int32_t row = DifficultyRow();
    density_ = new XSimpleSelectBox(GetText("allies_density"), false);
    AddChild(density_, false);
    density_->MoveToInParent(50, 40);
    int32_t below = 0;
    for (int32_t i = 0; i < kDensityCount; ++i) {
        if (!DensityOffered(row, i)) continue;
        // The option's value is the density itself, since skipped densities make its position in
        // the box differ from it.
        density_->AddOption(GetText("density_0" + std::to_string(i)), i, false, kOptionColour, kCheckedOptionColour);
        // Counts the offered densities 0 and 1, which equals the position of the first larger one:
        // with 0, 2 and 4 offered it ends at 1, and position 1 holds density 2.
        if (i < 2) ++below;
    }
    // The first offered density of 2 or more; the first one when all are below 2.
    density_->CheckIndex(below);

    revenue_ = new XSimpleSelectBox(GetText("revenue_turns"), false);
    AddChild(revenue_, false);
    revenue_->MoveToInParent(240, 40);
    for (int32_t turns : kRevenueChoices)
        revenue_->AddOption(std::to_wstring(turns), turns, false, kOptionColour, kCheckedOptionColour);
    // Position 1 is 10 turns, the same value OnOk falls back to when nothing is checked.
    revenue_->CheckIndex(1);

    buttons_ = new XButtonsBlock(2);
    buttons_->AddButton(GetText("stddb_ok"), XCallback<>(&XDeathMatchOptions::OnOk, this));
    buttons_->AddButton(GetText("stddb_cancel"), XCallback<>(&XDeathMatchOptions::OnCancel, this));
    AddChild(buttons_, false);
    // Comes last because it positions buttons_, which must exist by then.
    OnScreenResize();
}

XDeathMatchOptions::~XDeathMatchOptions() = default;

int XDeathMatchOptions::OnScreenResize() {
    const XScreenSize screen = GetScreenSize();
    // On a 1024 by 768 screen the panel lands at (287, 294).
    MoveTo((screen.width - kWidth) / 2, (screen.height - kHeight) / 2);
    buttons_->OnScreenResize();
    // The block's width is read after its own resize, and it is placed directly below the panel's
    // lower edge.
    buttons_->MoveToInParent((kWidth - buttons_->GetWidth()) / 2, kHeight);
    return 0;
}

int XDeathMatchOptions::OnOk() {
    XWinRef self(this);
    const XSimpleCheckBox* density = density_->GetChecked();
    const XSimpleCheckBox* revenue = revenue_->GetChecked();
    // Calling a local copy keeps the callback alive for the whole call, even if the owner's
    // handler affects the member.
    const XCallback<int32_t, int32_t> changed = changed_;
    changed(density ? density->value : kNoDensity, revenue ? revenue->value : kRevenueChoices[1]);
    Close(1);
    return 0;
}

// The boxes are not reset, so a cancelled selection is still checked at the next showing although
// the owner never received it.
int XDeathMatchOptions::OnCancel() {
    Close(1);
    return 0;
}

// Escape is tested before Enter, and a handled key does not reach the base class.
int XDeathMatchOptions::OnKeyDown() {
    if (IsKeyDown(plat::kScanEscape, false)) return OnCancel();
    if (IsKeyDown(plat::kScanReturn, false)) return OnOk();
    return XDialog::OnKeyDown();
}
