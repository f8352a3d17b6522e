#pragma once
// XTolvUnitStatsCtrl: one side's unit table of the statistics dialog. For every unit type of the
// side's faction that the side may buy at all, a column with the type's icon, how many of it are
// alive and how many were lost; the money values of both in a totals column. Eighteen columns
// show at a time; the dialog's slider scrolls the rest in.
#include <cstdint>
#include <vector>

#include "ui/win.h"

class XGameData;
class XIcon;
class XTextCtrlEx;

class XTolvUnitStatsCtrl : public XWin {
public:
    static constexpr int32_t kShownColumns = 18;
    static constexpr int32_t kFirstColumnX = 106;
    static constexpr int32_t kColumnStep = 34;
    static constexpr int32_t kIconY = 3;
    static constexpr int32_t kAliveY = 38;
    static constexpr int32_t kLostY = 65;
    static constexpr int32_t kTotalX = 718;

    struct XColumn {
        int32_t type = 0;
        XIcon* icon = nullptr;
        XTextCtrlEx* alive = nullptr;
        XTextCtrlEx* lost = nullptr;
    };

    XTolvUnitStatsCtrl(const XGameData& game, int32_t side);
    ~XTolvUnitStatsCtrl() override;

    // Shows the 18 columns from column first; nothing for first below 0 or above the hidden
    // columns. Always 0.
    int ScrollTo(int32_t first);
    void Draw() override;

    bool NeedsScrolling() const { return needsScrolling_ != 0; }
    int32_t HiddenColumns() const { return hiddenColumns_; }
    int32_t ColumnCount() const { return columnCount_; }
    const std::vector<XColumn>& Columns() const { return columns_; }
    int32_t ArmyValue() const { return armyValue_; }
    int32_t LossValue() const { return lossValue_; }
    XTextCtrlEx* ArmyTotal() const { return armyTotal_; }
    XTextCtrlEx* LossTotal() const { return lossTotal_; }

private:
    void AttachColumn(XColumn& column, int32_t slot);

    enComplexSprite* background_ = nullptr;
    uint8_t needsScrolling_ = 0;
    std::vector<XColumn> columns_;
    int32_t hiddenColumns_ = 0;
    int32_t columnCount_ = 0;
    int32_t armyValue_ = 0;
    int32_t lossValue_ = 0;
    XTextCtrlEx* armyTotal_ = nullptr;
    XTextCtrlEx* lossTotal_ = nullptr;
};

// Statistics numbers: "%d", empty for 0; money: "$%d" always.
std::wstring StatsCount(int32_t count);
std::wstring StatsMoney(int32_t money);
