#pragma once
// XTolvCountryStatsCtrl: the statistics dialog's country table. Four rows (controlled, secret
// allies, disclosed allies, allies lost to the other side), each with the local side's numbers
// over the other side's, per size class (small, medium, large), and the money they stand for.
#include <array>
#include <cstdint>

#include "ui/win.h"

class XGameData;
class XTextCtrlEx;

class XTolvCountryStatsCtrl : public XWin {
public:
    static constexpr int32_t kRows = 4;
    static constexpr int32_t kMoneyX = 718;
    // The money of one country of each size class.
    static constexpr int32_t kSizeClassMoney[3] = {8, 12, 18};

    explicit XTolvCountryStatsCtrl(const XGameData& game);
    ~XTolvCountryStatsCtrl() override;

    // The y offset of row n: 0, 48, 98, 148.
    static int32_t RowOffset(int32_t n);
    void Draw() override;

    // [row][size class] for the local side (0) and the other side (1).
    int32_t Count(int32_t side, int32_t row, int32_t size) const { return counts_[side][size][row]; }
    int32_t Money(int32_t side, int32_t row) const { return money_[side][row]; }
    XTextCtrlEx* CountText(int32_t side, int32_t row, int32_t size) const { return countTexts_[side][row][size]; }
    XTextCtrlEx* MoneyText(int32_t side, int32_t row) const { return moneyTexts_[side][row]; }
    int32_t LocalSide() const { return localSide_; }

private:
    std::array<enComplexSprite*, kRows> side1Strips_{};  // "800F.dds"
    std::array<enComplexSprite*, kRows> side2Strips_{};  // "800E.dds"
    int32_t counts_[2][3][4] = {};
    int32_t money_[2][kRows] = {};
    XTextCtrlEx* countTexts_[2][kRows][3] = {};
    XTextCtrlEx* moneyTexts_[2][kRows] = {};
    int32_t localSide_ = 1;
};
