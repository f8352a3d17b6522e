// The sample text table (content/local/misc.txt) holds the texts the list and table controls look
// up, and its duration formats fill without a fault in the text formatter.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "core/base/text_table.h"
#include "core/tests/support/sample_texts_fixture.h"
#include "ui/looks/duration_text.h"

namespace sample_texts_test {

class SampleTexts : public qrvtest::SampleTextsFixture {};

TEST_F(SampleTexts, EveryKeyOfTheListControlsHasAText) {
    EXPECT_EQ(log.Count("parsing"), 0) << "every line reads";
    for (const char* key : {"ascend", "descend", "ni_001b", "ni_001b_no_days", "ni_001b_frost", "ni_020j", "day_txt",
                            "days_txt", "days_txt_234", "net_chat_close_channel", "net_map_no_access"}) {
        const std::wstring* text = FindTextRecord(gTextTable, key);
        ASSERT_NE(text, nullptr) << key;
        EXPECT_FALSE(text->empty()) << key;
    }
}

TEST_F(SampleTexts, DurationsReadAsDaysAndClockTimes) {
    const struct {
        int32_t seconds, frozen;
        const wchar_t* expected;
    } cases[] = {
        {3661, 0, L"01:01:01"},
        {90061, 0, L"1 day 01:01:01"},
        {2 * 86400 + 59, 0, L"2 days 00:00:59"},
        {21 * 86400, 0, L"21 days 00:00:00"},
        {59, 90, L"00:00:59 (+00:01:30)"},
        {0, 0, L"00:00:00"},
        {-1, 0, L""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatDurationText(c.seconds, "ni_001b", c.frozen), c.expected) << c.seconds << " " << c.frozen;
    EXPECT_EQ(log.Count("FormatText"), 0) << "every format matches its arguments";
}

}  // namespace sample_texts_test
