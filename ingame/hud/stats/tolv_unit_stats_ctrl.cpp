/*
 * Turns one side's unit counts into columns of icon, alive count and lost count, plus two money
 * totals. The constructor makes every column but attaches only the first eighteen. ScrollTo later
 * changes which ones are attached without making or destroying any. Since a hidden column has no
 * parent, columns_ is what keeps track of it, and the destructor goes through that list.
 */
#include "ingame/hud/stats/tolv_unit_stats_ctrl.h"

#include <algorithm>
#include <climits>
#include <cstdint>

#include "core/base/texts/string_helpers.h"
#include "core/base/texts/text_format.h"
#include "core/base/texts/text_table.h"
#include "core/render/complex_sprite.h"
#include "model/game_data.h"
#include "model/units/unit_desc.h"
#include "ui/controls/pictures/icon.h"
#include "ui/controls/text/text_ctrl_ex.h"
#include "ui/looks/load_sprite.h"
#include "ui/looks/ui_fonts.h"

namespace {

constexpr uint32_t kUnitStatsNumberColour = 0xFFFF6901u;
constexpr uint32_t kUnitStatsLabelColour = 0xFFFFFFFFu;
constexpr uint32_t kUnitStatsTextStyle = 3;
constexpr int32_t kUnitStatsTypes = 43;

XTextCtrlEx* UnitStatsText(XWin& parent, const std::wstring& text, uint32_t colour, int32_t width, int32_t height,
                           int font, int32_t x, int32_t y) {
    auto* label = new XTextCtrlEx(text, colour, width, height, gUIFonts[font], kUnitStatsTextStyle);
    parent.AddChildAt(x, y, label, false);
    return label;
}

// Money sums of counts that may be large: kept within 32 bits.
int32_t AddUnitStatsMoney(int32_t sum, int64_t value, int64_t count) {
    // The product is taken in 64 bits and the sum is clamped at each step, so a total stops at
    // 2147483647 instead of wrapping.
    const int64_t total = static_cast<int64_t>(sum) + value * count;
    return static_cast<int32_t>(std::clamp<int64_t>(total, INT32_MIN, INT32_MAX));
}

}  // namespace

std::wstring StatsCount(int32_t count) {
    return count == 0 ? std::wstring() : NarrowToWString(std::to_string(count));
}

std::wstring StatsMoney(int32_t money) {
    return FormatText(L"$%d", money);
}

XTolvUnitStatsCtrl::XTolvUnitStatsCtrl(const XGameData& game, int32_t side) {
    // Side 1 reads race 1 and any other side race 0; the background below follows the same test.
    const int32_t race = side == 1 ? 1 : 0;
    background_ = LoadSprite(side == 1 ? "800c.dds" : "800b.dds");
    UnitStatsText(*this, GetText("stats_army"), kUnitStatsLabelColour, 101, 25, kMenuFont, 0, kAliveY);
    UnitStatsText(*this, GetText("stats_cas"), kUnitStatsLabelColour, 101, 25, kMenuFont, 0, kLostY);
    UnitStatsText(*this, GetText("stats_total"), kUnitStatsNumberColour, 54, 34, kSystemFont13, kTotalX, 5);

    int32_t alive[kUnitStatsTypes] = {};
    game.CountAliveUnitsByType(alive);
    // Has room for 100 entries, of which the loop below reads the first 43.
    int32_t lost[100] = {};
    game.GatherUnitStatistics(lost);
    // The purchase row of the table's faction: 1 when it is the local player's.
    const int32_t localSide1 = game.GetLocalSide() == 1 ? 1 : 0;
    // With local side 2, the table of side 2 has race 0 and localSide1 0, which gives row 1; the
    // table of side 1 gets row 0.
    const int32_t sideRow = race == localSide1 ? 1 : 0;

    for (int32_t type = 0; type < kUnitStatsTypes; ++type) {
        const UNIT* desc = GetUnitDesc(type);
        // A type skipped here is missing from the money totals as well, even if units of it are
        // alive or were lost.
        if (!desc || desc->race != race || !game.IsPurchaseAllowed(sideRow, type, 0)) continue;
        XColumn column;
        column.type = type;
        column.icon = new XIcon(desc->small_icon_id, GetText(desc->scn_name).c_str());
        column.alive = new XTextCtrlEx(StatsCount(alive[type]), kUnitStatsNumberColour, 32, 25,
                                       gUIFonts[kSystemFont13], kUnitStatsTextStyle);
        column.lost = new XTextCtrlEx(StatsCount(lost[type]), kUnitStatsNumberColour, 32, 25,
                                      gUIFonts[kSystemFont13], kUnitStatsTextStyle);
        armyValue_ = AddUnitStatsMoney(armyValue_, desc->value, alive[type]);
        lossValue_ = AddUnitStatsMoney(lossValue_, desc->value, lost[type]);
        columns_.push_back(column);
        // The index serves as the slot because the table starts unscrolled. With 21 columns, 18
        // are attached and hiddenColumns_ ends at 3, the highest first column ScrollTo accepts.
        if (columnCount_ < kShownColumns) {
            AttachColumn(columns_.back(), columnCount_);
        } else {
            ++hiddenColumns_;
            needsScrolling_ = 1;
        }
        ++columnCount_;
    }
    // The totals' labels are made after the loop because they take the finished sums.
    armyTotal_ = UnitStatsText(*this, StatsMoney(armyValue_), kUnitStatsNumberColour, 54, 25, kSystemFont13,
                               kTotalX, kAliveY);
    lossTotal_ = UnitStatsText(*this, StatsMoney(lossValue_), kUnitStatsNumberColour, 54, 25, kSystemFont13,
                               kTotalX, kLostY);
}

XTolvUnitStatsCtrl::~XTolvUnitStatsCtrl() {
    // Shown and hidden columns alike are destroyed here, since a detached control has no parent to
    // do it.
    for (XColumn& column : columns_) {
        for (XWin* win : {static_cast<XWin*>(column.icon), static_cast<XWin*>(column.alive),
                          static_cast<XWin*>(column.lost)})
            if (win) win->Destroy();
    }
    columns_.clear();
    if (background_) background_->Release();
}

void XTolvUnitStatsCtrl::AttachColumn(XColumn& column, int32_t slot) {
    // Slot 0 stands at 106 and slot 17 at 684, where a 32-pixel number ends at 716, just before
    // the totals at 718.
    const int32_t x = kFirstColumnX + kColumnStep * slot;
    AddChildAt(x, kIconY, column.icon, true);
    AddChildAt(x, kAliveY, column.alive, true);
    AddChildAt(x, kLostY, column.lost, true);
}

int XTolvUnitStatsCtrl::ScrollTo(int32_t first) {
    // The dialog sends one value to both tables, so a table with 2 hidden columns may be asked for
    // 3; it then keeps the columns it shows.
    if (first < 0 || first > hiddenColumns_) return 0;
    // Every column is detached first, even one that stays visible, because its slot and so its x
    // change.
    for (XColumn& column : columns_) {
        column.icon->RemoveFromParent();
        column.alive->RemoveFromParent();
        column.lost->RemoveFromParent();
    }
    // With 21 columns and first = 3, columns 3 to 20 take slots 0 to 17.
    for (int32_t k = first; k < first + kShownColumns && k < columnCount_; ++k)
        AttachColumn(columns_[static_cast<size_t>(k)], k - first);
    return 0;
}

void XTolvUnitStatsCtrl::Draw() {
    DrawSpriteAt(35, 5, background_);
    XWin::Draw();
}
