// The message console: the shown lines and their layout, the command line and its history, and
// the keys that close it, driven through its modal loop.
#include "frontend/console/console.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/input/scan_codes.h"
#include "ui/controls/text/text_ctrl.h"
#include "ui/controls/text/text_input_ctrl.h"
#include "ui/focus.h"
#include "ui/looks/tiled_win.h"
#include "ui/tests/controls/modal_script.h"
#include "ui/window_tree.h"

namespace {

std::vector<std::string> gConsoleRan;

void RecordConsoleLine(const char* line) {
    gConsoleRan.push_back(line);
}

class ConsoleTest : public uitest::ModalScriptFixture {
protected:
    void SetUp() override {
        ModalScriptFixture::SetUp();
        gConsoleRan.clear();
        SetConsoleRunner(&RecordConsoleLine);
        console = CreateConsole();
    }
    void TearDown() override {
        console->Destroy();
        SetConsoleRunner(nullptr);
        ModalScriptFixture::TearDown();
    }
    // Types the text into the command line and presses Enter, within the modal loop.
    void Enter(const std::string& text) {
        for (char c : text) Type(static_cast<unsigned char>(c));
        Type('\r');
    }
    void Key(uint8_t scan) {
        Press(scan, true);
        Press(scan, false);
    }
    // After the steps so far: what the command line holds.
    void ExpectInput(const std::wstring& expected) {
        Then([this, expected] { EXPECT_EQ(console->GetInput()->GetText(), expected); });
    }
    XConsole* console = nullptr;
};

TEST_F(ConsoleTest, TheLast22LinesShowNewestAt280) {
    EXPECT_EQ(GetConsole(), console);
    EXPECT_EQ(console->GetWidth(), 500);
    EXPECT_EQ(console->GetHeight(), 400);
    EXPECT_EQ(console->rect.left, (800 - 500) / 2);
    EXPECT_EQ(console->rect.top, (600 - 400) / 2);
    EXPECT_EQ(console->GetInput()->rect.left - console->rect.left, 40);
    EXPECT_EQ(console->GetInput()->rect.top - console->rect.top, 300);
    for (int i = 0; i < 30; ++i) console->AddLine(("line " + std::to_string(i)).c_str());
    const auto& shown = console->GetShownLines();
    ASSERT_EQ(shown.size(), 22u);
    EXPECT_EQ(shown.front()->GetText(), L"line 8");
    EXPECT_EQ(shown.back()->GetText(), L"line 29");
    EXPECT_EQ(shown.front()->rect.top - console->rect.top, 70);
    EXPECT_EQ(shown.back()->rect.top - console->rect.top, 280);
    EXPECT_EQ(shown.back()->rect.left - console->rect.left, 40);
    // The lines removed are destroyed: only the shown ones (and the input) hang under the skin.
    EXPECT_EQ(console->GetBackground()->children.size(), 23u);
    // One line alone stands at 280; bytes are widened one by one.
    XConsole* other = CreateConsole();
    other->AddLine("\xE9t\xE9");
    ASSERT_EQ(other->GetShownLines().size(), 1u);
    EXPECT_EQ(other->GetShownLines().front()->GetText(), L"\u00E9t\u00E9");
    EXPECT_EQ(other->GetShownLines().front()->rect.top - other->rect.top, 280);
    other->AddLine(nullptr);
    EXPECT_EQ(other->GetShownLines().size(), 2u);
    other->Destroy();
    SetScreenSize(1024, 768);
    console->OnScreenResize();
    EXPECT_EQ(console->rect.left, (1024 - 500) / 2);
    EXPECT_EQ(console->rect.top, (768 - 400) / 2);
}

TEST_F(ConsoleTest, CommandsRunAndWalkTheHistory) {
    Key(plat::kScanUp);
    ExpectInput(L"");
    Enter("a = 1");
    Enter("b = 2");
    Enter("c = 3");
    Then([this] {
        EXPECT_EQ(gConsoleRan, (std::vector<std::string>{"a = 1", "b = 2", "c = 3"}));
        ASSERT_EQ(console->GetShownLines().size(), 3u) << "each command echoed";
        EXPECT_EQ(console->GetShownLines().back()->GetText(), L"c = 3");
        EXPECT_EQ(gFocusWin, console->GetInput());
    });
    // Up four times: third, second, first, first; Down three times: second, third, empty.
    for (const wchar_t* expected : {L"c = 3", L"b = 2", L"a = 1", L"a = 1"}) {
        Key(plat::kScanUp);
        ExpectInput(expected);
    }
    for (const wchar_t* expected : {L"b = 2", L"c = 3", L""}) {
        Key(plat::kScanDown);
        ExpectInput(expected);
    }
    // An empty line joins the history, runs nothing and shows nothing.
    Enter("");
    Then([this] {
        EXPECT_EQ(console->GetHistory(), (std::vector<std::string>{"a = 1", "b = 2", "c = 3", ""}));
        EXPECT_EQ(console->GetHistoryPosition(), 4u);
        EXPECT_EQ(gConsoleRan.size(), 3u);
        EXPECT_EQ(console->GetShownLines().size(), 3u);
    });
    Type(27);
    EXPECT_EQ(console->DoModal(false), 0);
    EXPECT_EQ(unanswered, 0) << "Esc closed the console";
}

TEST_F(ConsoleTest, GraveAccentClosesAndIsNeverTyped) {
    Type('x');
    Type(96);
    EXPECT_EQ(console->DoModal(false), 0);
    EXPECT_EQ(unanswered, 0);
    EXPECT_EQ(console->GetInput()->GetText(), L"x");
    // Opened again: lines and history are still there.
    console->AddLine("kept");
    Enter("c = 3");
    Type(96);
    console->DoModal(false);
    EXPECT_EQ(console->GetHistory(), (std::vector<std::string>{"xc = 3"}));
    EXPECT_EQ(console->GetShownLines().size(), 2u);
    EXPECT_EQ(unanswered, 0);
}

}  // namespace
