/*
 * Builds a fixed grid of labels from counts taken once in the constructor, so later changes in the
 * game do not reach it. In the count, money and label arrays side index 0 is the local side and 1
 * the opposite one. RowOffset places both the number labels and the strips that Draw paints under
 * them. The labels become children of the window, while the strips are released by the destructor.
 */
#include "ingame/hud/stats/tolv_country_stats_ctrl.h"

#include <algorithm>
#include <climits>

#include "core/base/texts/text_table.h"
#include "core/render/complex_sprite.h"
#include "ingame/hud/stats/tolv_unit_stats_ctrl.h"
#include "model/game_data.h"
#include "model/sides.h"
#include "ui/controls/text/text_ctrl_ex.h"
#include "ui/looks/load_sprite.h"
#include "ui/looks/ui_fonts.h"

namespace {

constexpr uint32_t kCountryStatsNumberColour = 0xFFFF6901u;
constexpr uint32_t kCountryStatsLabelColour = 0xFFFFFFFFu;
constexpr uint32_t kCountryStatsTextStyle = 3;

XTextCtrlEx* CountryStatsText(XWin& parent, const std::wstring& text, uint32_t colour, int32_t width,
                              int32_t height, int font, int32_t x, int32_t y) {
    auto* label = new XTextCtrlEx(text, colour, width, height, gUIFonts[font], kCountryStatsTextStyle);
    parent.AddChildAt(x, y, label, false);
    return label;
}

}  // namespace

int32_t XTolvCountryStatsCtrl::RowOffset(int32_t n) {
    // Two extra pixels per row from row 2 on: n = 3 gives 144 + 4 = 148, so the steps between rows
    // are 48, 50 and 50.
    return 48 * n + (n >= 2 ? 2 * n - 2 : 0);
}

XTolvCountryStatsCtrl::XTolvCountryStatsCtrl(const XGameData& game) {
    localSide_ = game.GetLocalSide();
    const int32_t sides[2] = {localSide_, OppositeSide(localSide_)};
    // Filled as [size class][row], the reverse of the [row][size class] order of countTexts_.
    for (int s = 0; s < 2; ++s) game.CountCountriesBySize(sides[s], counts_[s]);

    const struct {
        const char* key;
        int32_t width, x;
    } headers[] = {{"stats_low", 186, 155}, {"stats_med", 185, 338}, {"stats_hight", 190, 525}, {"stats_total", 54, 718}};
    for (const auto& h : headers)
        CountryStatsText(*this, GetText(h.key), kCountryStatsNumberColour, h.width, 34, kSystemFont13, h.x, 0);
    const char* rowKeys[kRows] = {"stats_control", "stats_sa", "stats_discl", "stats_def"};
    for (int32_t n = 0; n < kRows; ++n)
        CountryStatsText(*this, GetText(rowKeys[n]), kCountryStatsLabelColour, 101, 50, kMenuFont, 0, 34 + 50 * n);

    for (int32_t n = 0; n < kRows; ++n) {
        const int32_t r = RowOffset(n);
        for (int s = 0; s < 2; ++s) {
            int64_t money = 0;
            for (int32_t j = 0; j < 3; ++j) {
                const int32_t count = counts_[s][j][n];
                // Summed in 64 bits so that large counts cannot overflow before the clamp below;
                // counts of 2, 1 and 3 give 16 + 12 + 54 = 82.
                money += static_cast<int64_t>(count) * kSizeClassMoney[j];
                countTexts_[s][n][j] = CountryStatsText(*this, StatsCount(count), kCountryStatsNumberColour,
                                                        j == 2 ? 190 : 185, 22, kSystemFont13, 150 + 189 * j,
                                                        (s == 0 ? 36 : 60) + r);
            }
            money_[s][n] = static_cast<int32_t>(std::clamp<int64_t>(money, INT32_MIN, INT32_MAX));
        }
        // Only row 0 hands its two sums to the game. The call has to stand after the loop that
        // writes them and before the labels below read them.
        if (n == 0) game.SumControlledMoney(localSide_, money_[0][0], money_[1][0]);
        for (int s = 0; s < 2; ++s)
            moneyTexts_[s][n] = CountryStatsText(*this, StatsMoney(money_[s][n]), kCountryStatsNumberColour, 54, 22,
                                                 kSystemFont13, kMoneyX, (s == 0 ? 36 : 60) + r);
    }
    for (int32_t n = 0; n < kRows; ++n) {
        side1Strips_[static_cast<size_t>(n)] = LoadSprite("800F.dds");
        side2Strips_[static_cast<size_t>(n)] = LoadSprite("800E.dds");
    }
}

XTolvCountryStatsCtrl::~XTolvCountryStatsCtrl() {
    for (auto* strips : {&side1Strips_, &side2Strips_})
        for (enComplexSprite* strip : *strips)
            if (strip) strip->Release();
}

void XTolvCountryStatsCtrl::Draw() {
    for (int32_t n = 0; n < kRows; ++n) {
        const int32_t r = RowOffset(n);
        // The strips belong to side numbers, not to local and other, so the upper line takes side
        // 1's strip when the local side is 1 and side 2's otherwise.
        enComplexSprite* own = localSide_ == 1 ? side1Strips_[static_cast<size_t>(n)] : side2Strips_[static_cast<size_t>(n)];
        enComplexSprite* other = localSide_ == 1 ? side2Strips_[static_cast<size_t>(n)] : side1Strips_[static_cast<size_t>(n)];
        DrawSpriteAt(108, 36 + r, own);
        DrawSpriteAt(122, 60 + r, other);
    }
    XWin::Draw();
}
