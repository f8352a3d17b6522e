// The sample text table holds the texts of the playback and the phase display: the hot-seat
// hand-over with the player's name, the broken game and the old opponent, and the tips they ask.
#include <gtest/gtest.h>

#include <vector>

#include "core/base/texts/text_format.h"
#include "core/base/texts/text_table.h"
#include "core/tests/support/sample_texts_fixture.h"

namespace playback_texts_test {

class PlaybackTexts : public qrvtest::SampleTextsFixture {};

TEST_F(PlaybackTexts, EveryKeyHasATextAndTheNoticeTakesTheName) {
    // The end of combat (tip 19) and the combat phase (tip 24) use the tip table's keys.
    for (const char* key : {"warning_060", "warning_080", "warning_089TOLVQ", "tip_044", "tip_009"})
        EXPECT_FALSE(GetText(key).empty()) << key;
    // A name of the longest kind, and one with format characters that must stay text.
    for (const std::wstring& name : {std::wstring(31, L'W'), std::wstring(L"%s%d%n")}) {
        const std::wstring text = FormatText(GetText("warning_060"), name);
        EXPECT_NE(text.find(name), std::wstring::npos);
    }
    EXPECT_EQ(GetText("warning_080").find(L'%'), std::wstring::npos);
    EXPECT_EQ(GetText("warning_089TOLVQ").find(L'%'), std::wstring::npos);
    EXPECT_EQ(log.Count("FormatText"), 0) << "every format matches its arguments";
}

}  // namespace playback_texts_test
