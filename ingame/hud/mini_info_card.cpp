/*
 * Fills the table once, in the constructor, from the unit's description; later changes to the
 * description do not reach the labels, and the two getters read the text back from them.
 */
#include "ingame/hud/mini_info_card.h"

#include "core/base/texts/text_format.h"
#include "core/base/texts/text_table.h"
#include "ingame/hud/hud_colors.h"
#include "model/units/unit_desc.h"
#include "ui/controls/text/text_ctrl.h"
#include "ui/looks/ui_fonts.h"

namespace {

constexpr int32_t kMiniCaptionX = 15;
constexpr int32_t kMiniValueX = 165;
constexpr int32_t kMiniRowY[XMiniInfoCard::kRows] = {19, 43, 67, 92, 118};
const char* const kMiniCaptionKeys[XMiniInfoCard::kRows] = {"tt_01", "tt_02", "tt_03", "tt_04", "tt_05"};

}  // namespace

XMiniInfoCard::XMiniInfoCard(int32_t unitType) {
    std::wstring texts[kRows];
    // Without a description the texts stay empty, but the labels are still made below, so the
    // getters find one in every row.
    if (const UNIT* desc = GetUnitDesc(unitType)) {
        texts[0] = std::to_wstring(desc->HP);
        // Integer division drops the remainder: 45 shows as 4.
        texts[1] = std::to_wstring(desc->MP / 10);
        // A second damage value is shown beside the first, not summed: 3 and 2 give "3+2".
        texts[2] = desc->WD2 != 0 ? FormatText(L"%d+%d", desc->WD, desc->WD2) : std::to_wstring(desc->WD);
        texts[3] = std::to_wstring(desc->WR);
        texts[4] = std::to_wstring(desc->value);
    }
    const uint32_t color = HudShownColor(kHudCardColor);
    for (int32_t row = 0; row < kRows; ++row) {
        captions_[static_cast<size_t>(row)] =
            new XTextCtrl(GetText(kMiniCaptionKeys[row]), color, gUIFonts[kSystemFont13], -1);
        AddChildAt(kMiniCaptionX, kMiniRowY[row], captions_[static_cast<size_t>(row)], false);
        values_[static_cast<size_t>(row)] = new XTextCtrl(texts[row], color, gUIFonts[kSystemFont13], -1);
        AddChildAt(kMiniValueX, kMiniRowY[row], values_[static_cast<size_t>(row)], false);
    }
}

// The row is not checked: it must be 0 to kRows - 1.
std::wstring XMiniInfoCard::ValueText(int32_t row) const {
    return values_[static_cast<size_t>(row)]->GetText();
}

std::wstring XMiniInfoCard::CaptionText(int32_t row) const {
    return captions_[static_cast<size_t>(row)]->GetText();
}
