// The problem report of a broken network game: tip 39 asks, and only its "go" answer hands the
// mail program a report link built from the text table's template, each part escaped so that
// nothing the player or a peer typed can add a field to the link or break out of it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/base/texts/text_table.h"
#include "core/base/user_data/user_folders.h"
#include "ingame/network/problem_report.h"
#include "ingame/tests/ingame_test_support.h"
#include "platform/sys/launcher.h"
#include "ui/controls/dialogs/std_dialog.h"
#include "ui/controls/dialogs/tip_table.h"
#include "ui/modal_stack.h"

namespace problem_report_test {

using ingametest::RecordingScreen;
using ingametest::ScreenFixture;

class RecordingLauncher : public plat::Launcher {
public:
    bool openAddress(const std::string& address) override {
        opened.push_back(address);
        return plat::IsLaunchableAddress(address);
    }
    std::vector<std::string> opened;
};

TEST(ProblemReportTest, MailLinkEscaping) {
    const struct {
        std::wstring text;
        std::string escaped;
    } cases[] = {
        {L"Plain-text_1.2~", "Plain-text_1.2~"},
        {L"two words", "two%20words"},
        // A typed field separator, a second header, a fragment and a percent stay text.
        {L"a&cc=evil@example.org?x#y%z", "a%26cc%3Devil%40example.org%3Fx%23y%25z"},
        {L"line\r\nBcc: x", "line%0D%0ABcc%3A%20x"},
        {L"\u00e9t\u00e9", "%C3%A9t%C3%A9"},
        {L"\u20ac", "%E2%82%AC"},
        {std::wstring(1, static_cast<wchar_t>(0xD800)), "%3F"},
        {L"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(EscapeForMailLink(c.text), c.escaped) << c.escaped;
}

class ProblemReportScreenTest : public ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        plat::SetLauncher(&launcher);
        for (const auto& [key, text] : kTexts) gTextTable[key] = text;
        for (XTipRow& row : gTipTable) row.lastOpen = row.lastAccept = row.lastOther = 0;
        savedAlias = gOwnAlias;
        script = [this](int) {
            auto* tip = dynamic_cast<XStdDialog*>(FrontModal());
            if (!tip) return;
            tips.push_back(tip->Row().id);
            tip->Finish(answer);
        };
    }
    void TearDown() override {
        gOwnAlias = savedAlias;
        for (const auto& [key, text] : kTexts) gTextTable.erase(key);
        plat::SetLauncher(nullptr);
        ScreenFixture::TearDown();
    }
    // A network game of the given id on a screen of the product's own report.
    RecordingScreen* NetworkScreen(int32_t gameId) {
        RecordingScreen* screen = NewScreen();
        screen->SetGame(BareGame(kModeNetwork, kPhaseShowMovement));
        screen->GetGame()->SetGameId(gameId);
        return screen;
    }

    const std::vector<std::pair<std::string, std::wstring>> kTexts = {
        {"warning_084", L"This game is broken. Report it?"},
        {"app_name", L"Quorvath"},
        {"auto_report_subject", L"%s problem"},
        {"report_problem", L"%s %s, game %d: %s"},
        {"broken_when0", L"no build"},
        {"broken_when3", L"a move failed"},
        {"auto_report", L"mailto:problems@example.org?cc=%s%%20%%3C%s%%3E&subject=%s&body=%s"},
    };
    RecordingLauncher launcher;
    std::string savedAlias;
    std::vector<int32_t> tips;
    int32_t answer = 18;
};

TEST_F(ProblemReportScreenTest, TheGoAnswerHandsTheReportToTheMailProgram) {
    RecordingScreen* screen = NetworkScreen(77);
    gOwnAlias = "Anna & Co";
    front.address = "anna@example.org";
    EXPECT_EQ(screen->ReportProblem(3), 1);
    EXPECT_EQ(tips, std::vector<int32_t>{39});
    // Written by hand from the template: alias and address in the copy field, the subject, and
    // the body with the version, the game id and the reason's text.
    ASSERT_EQ(launcher.opened.size(), 1u);
    EXPECT_EQ(launcher.opened[0],
              "mailto:problems@example.org?cc=Anna%20%26%20Co%20%3Canna%40example.org%3E"
              "&subject=Quorvath%20problem"
              "&body=Quorvath%20v.2.0.271%2C%20game%2077%3A%20a%20move%20failed");
    EXPECT_TRUE(plat::IsLaunchableAddress(launcher.opened[0]));
}

TEST_F(ProblemReportScreenTest, WithoutAliasOrAddressTheReportSaysSo) {
    RecordingScreen* screen = NetworkScreen(5);
    gOwnAlias.clear();
    front.address.clear();
    EXPECT_EQ(screen->ReportProblem(3), 1);
    ASSERT_EQ(launcher.opened.size(), 1u);
    EXPECT_NE(launcher.opened[0].find("cc=%3F%20%3Cunknown%40quorvath.example.org%3E&"), std::string::npos)
        << launcher.opened[0];
}

// A network game that could not be built never reached the screen: the report names the game it
// was built for, not the empty screen's none.
TEST_F(ProblemReportScreenTest, AGameThatCouldNotBeBuiltIsReportedByItsId) {
    RecordingScreen* screen = NewScreen();
    gOwnAlias = "Anna";
    front.address = "anna@example.org";
    EXPECT_EQ(screen->ReportBrokenGame(41, 0), 1);
    EXPECT_EQ(tips, std::vector<int32_t>{39});
    ASSERT_EQ(launcher.opened.size(), 1u);
    EXPECT_NE(launcher.opened[0].find("&body=Quorvath%20v.2.0.271%2C%20game%2041%3A%20no%20build"), std::string::npos)
        << launcher.opened[0];
}

TEST_F(ProblemReportScreenTest, DeclinedNothingStarts) {
    RecordingScreen* screen = NetworkScreen(77);
    answer = 1;
    EXPECT_EQ(screen->ReportProblem(3), 0);
    EXPECT_EQ(tips, std::vector<int32_t>{39});
    EXPECT_TRUE(launcher.opened.empty());
}

}  // namespace problem_report_test
