// The questions before leaving a game for the menu, as the sample text table words them: an
// online game is never saved (its turns go to the server), so neither question it can ask (its own
// phase, the opponent's) may speak of the player's last save.
#include <gtest/gtest.h>

#include <cwctype>
#include <string>

#include "core/base/texts/text_table.h"
#include "core/tests/support/sample_texts_fixture.h"

namespace {

class LeaveQuestionTexts : public qrvtest::SampleTextsFixture {};

std::wstring Lower(std::wstring text) {
    for (wchar_t& c : text) c = static_cast<wchar_t>(std::towlower(c));
    return text;
}

TEST_F(LeaveQuestionTexts, AnOnlineGamesQuestionsSpeakOfNoLastSave) {
    for (const char* key : {"warning_020", "warning_022"}) {
        const std::wstring text = Lower(GetText(key));
        EXPECT_FALSE(text.empty()) << key;
        EXPECT_EQ(text.find(L"last save"), std::wstring::npos) << key;
        EXPECT_EQ(text.find(L"has been saved"), std::wstring::npos) << key;
        EXPECT_NE(text.find(L"leave"), std::wstring::npos) << key << " asks about leaving";
    }
}

}  // namespace
