// The sample text table (content/local/misc.txt) holds the texts the list and table controls look
// up, and its duration formats fill without a fault in the text formatter.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "core/base/texts/text_table.h"
#include "core/tests/support/sample_texts_fixture.h"
#include "platform/tests/source_tree.h"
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

// A key written twice is read as its last text only: the controls that share it would silently
// show the other one's words. Each line is read by the game's own reader, so its key is the key the
// game sees.
TEST_F(SampleTexts, NoKeyIsDefinedTwice) {
    std::ifstream in(qrvtest::SourcePath("content/local/misc.txt"), std::ios::binary);
    const std::string text(std::istreambuf_iterator<char>(in), {});
    std::map<std::string, int> firstLine;
    int lineNumber = 0;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        ++lineNumber;
        const std::string line = text.substr(start, end - start) + "\n";
        start = end + 1;
        XTextTable one;
        ParseTextFile(one, std::span(reinterpret_cast<const uint8_t*>(line.data()), line.size()), "line");
        for (const auto& [key, value] : one) {
            const auto [it, fresh] = firstLine.emplace(key, lineNumber);
            EXPECT_TRUE(fresh) << key << " on lines " << it->second << " and " << lineNumber;
        }
    }
    EXPECT_GT(firstLine.size(), 500u) << "the table was read";
}

// Texts whose keys name the same thing in different places must agree: the challenge lists' side
// names are the sides' badge names, which the mentor meeting also shows under the portraits.
TEST_F(SampleTexts, TheSideNamesOfTheListsAreTheBadgeNames) {
    const auto text = [](const char* key) {
        const std::wstring* found = FindTextRecord(gTextTable, key);
        return found ? *found : L"(no text for " + std::wstring(key, key + std::strlen(key)) + L")";
    };
    EXPECT_EQ(text("ni_020d"), text("FNU"));
    EXPECT_EQ(text("ni_020e"), text("PL"));
}

}  // namespace sample_texts_test
