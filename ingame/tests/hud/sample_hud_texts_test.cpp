// The sample text table (content/local/misc.txt) holds the minimap's tool tips, the statistics
// dialog's texts and the notices of the opponent's moves, and each of their formats takes the
// arguments the screen gives it without a fault in the text formatter.
#include <gtest/gtest.h>

#include <vector>

#include "core/base/texts/text_format.h"
#include "core/base/texts/text_table.h"
#include "core/tests/support/sample_texts_fixture.h"

namespace sample_hud_texts_test {

class SampleHudTexts : public qrvtest::SampleTextsFixture {};

TEST_F(SampleHudTexts, EveryKeyHasATextAndEveryFormatItsArguments) {
    for (const char* key : {"zoom_in_tt", "zoom_out_tt", "stats_army", "stats_cas", "stats_total", "stats_low",
                            "stats_med", "stats_hight", "stats_control", "stats_sa", "stats_discl", "stats_def",
                            "stddb_ok", "diff_00", "diff_04", "tip_027", "tip_028"})
        EXPECT_FALSE(GetText(key).empty()) << key;
    const std::wstring name = L"Vardun";
    const std::vector<std::wstring> filled = {
        FormatText(GetText("stats_vs_ai"), name, name, name, name, 3),
        FormatText(GetText("inet_stats_vs"), 12, name, name, name, 3),
        FormatText(GetText("stats_vs"), name, name, name, 3),
        FormatText(GetText("tip_004"), name, 5),
        FormatText(GetText("tip_015"), name, 5),
        FormatText(GetText("tip_017"), name, 5),
        FormatText(GetText("tip_026"), 5),
    };
    for (const char* key : {"tip_005", "tip_006", "tip_011", "tip_012", "tip_013", "tip_014", "tip_016", "tip_038",
                            "tip_041", "tip_041b", "tip_049", "tip_050", "warning_001"}) {
        EXPECT_NE(GetText(key).find(L"%s"), std::wstring::npos) << key;
        EXPECT_NE(FormatText(GetText(key), name).find(name), std::wstring::npos) << key;
    }
    for (const std::wstring& text : filled) EXPECT_FALSE(text.empty());
    EXPECT_EQ(log.Count("FormatText"), 0) << "every format matches its arguments";
}

}  // namespace sample_hud_texts_test
