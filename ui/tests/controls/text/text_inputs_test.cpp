// The one-line and multi-line text inputs on the null window: keys, typed characters and pastes
// from the window's clipboard, with the text, caret, view and callbacks they leave.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/tests/support/log_capture.h"
#include "platform/input/scan_codes.h"
#include "ui/controls/text/custom_text_input_ctrl.h"
#include "ui/controls/text/multi_text_input_ctrl.h"
#include "ui/controls/text/text_ctrl_ex.h"
#include "ui/controls/text/text_input_ctrl.h"
#include "ui/tests/controls/controls_test_support.h"

namespace {

using uitest::ControlsFixture;

// One step of a script: a typed character, or a key pressed (and let go again).
struct Act {
    // The value is a character code for kChar and a scan code for the other two. kShiftKey holds
    // left Shift down around the key.
    enum Kind { kChar, kKey, kShiftKey } kind;
    uint32_t value;
};
std::vector<Act> Typed(const std::wstring& text) {
    std::vector<Act> acts;
    for (wchar_t c : text) acts.push_back({Act::kChar, static_cast<uint32_t>(c)});
    return acts;
}
// Takes the left side by value so that a script reads as one chain: Typed(L"ab") +
// Key(plat::kScanHome) + Char(8) gives four acts in that order.
std::vector<Act> operator+(std::vector<Act> a, const std::vector<Act>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}
std::vector<Act> Key(uint8_t scan) {
    return {{Act::kKey, scan}};
}
// Mostly for control codes that arrive as characters: 8 is Backspace, 13 Enter, 22 Ctrl+V and 27
// Escape.
std::vector<Act> Char(uint32_t c) {
    return {{Act::kChar, c}};
}

class TextInputsTest : public ControlsFixture {
protected:
    // Polls at once so that the keyboard state is current before the control is called. OnKeyDown
    // gets no key as an argument and Tick repeats held keys, so both depend on this state.
    void Hold(uint8_t scan, bool down) {
        engine->inputSystem().keyEvent(scan, down);
        engine->input->keyboard.poll();
    }
    // Characters go straight to OnChar and leave the key state alone. A key is down only around
    // its OnKeyDown call, so none stays held for a later Tick to repeat. Shift goes down before
    // the key and comes up after it, so the control sees both together.
    void Run(XWin* input, const std::vector<Act>& acts) {
        for (const Act& act : acts) {
            if (act.kind == Act::kChar) {
                input->OnChar(act.value);
                continue;
            }
            if (act.kind == Act::kShiftKey) Hold(plat::kScanLeftShift, true);
            Hold(static_cast<uint8_t>(act.value), true);
            input->OnKeyDown();
            Hold(static_cast<uint8_t>(act.value), false);
            if (act.kind == Act::kShiftKey) Hold(plat::kScanLeftShift, false);
        }
    }
    // The characters and keys that reached the parent, from the journal.
    std::vector<std::string> ParentSaw() const {
        // Characters are matched by their start because the code follows, as in "root char 10".
        // Other journal entries, such as clicks, are left out.
        std::vector<std::string> out;
        for (const std::string& e : journal.events)
            if (e.rfind("root char", 0) == 0 || e == "root key") out.push_back(e);
        return out;
    }
};

// Besides the text, the rows pin down where a character goes that does not enter it: Enter to its
// callback, one too many to the full callback, Escape and line feed to the parent. Backspace at 0
// is kept, whereas the multi-line input passes it on.
TEST_F(TextInputsTest, OneLineInputTable) {
    const struct {
        const char* name;
        int32_t width, maximum;
        bool password;
        std::optional<std::wstring> clipboard;  // none: the clipboard cannot be read
        // A paste is handled like typing, one character at a time: the row with a line break
        // enters "ab", calls Enter once, sends 10 to the parent and enters "cd". With a maximum of
        // 3, "abcdef" enters three, hands "d" to the full callback and stops there. A 22 inside
        // the pasted text is dropped, and a zero ends the paste.
        std::vector<Act> acts;
        // The real characters, in the password row too; stars appear only in the view.
        std::wstring text;
        int32_t caret;
        // Ten characters take 70 pixels in a view of 50. Dropping them from the front gives 63, 56
        // and then 49, which fits, and the one step more leaves "efghij" at 42. After Home the
        // view starts at "a" and holds seven characters, 49 pixels.
        std::wstring view;  // after one more update, as a drawn frame makes
        int enters;
        std::wstring full;  // characters handed to the full callback
        std::vector<std::string> parent;
    } cases[] = {
        {"typing", 200, 20, false, L"", Typed(L"hello"), L"hello", 5, L"hello", 0, L"", {}},
        {"password of five shows five stars",
         200,
         20,
         true,
         L"",
         Typed(L"abcde"),
         L"abcde",
         5,
         L"*****",
         0,
         L"",
         {}},
        {"Backspace at position 0 is taken and changes nothing",
         200,
         20,
         false,
         L"",
         Typed(L"ab") + Key(plat::kScanHome) + Char(8),
         L"ab",
         0,
         L"ab",
         0,
         L"",
         {}},
        {"Backspace removes the character before the caret",
         200,
         20,
         false,
         L"",
         Typed(L"abc") + Key(plat::kScanLeft) + Char(8),
         L"ac",
         1,
         L"ac",
         0,
         L"",
         {}},
        {"Delete removes the character at the caret",
         200,
         20,
         false,
         L"",
         Typed(L"abc") + Key(plat::kScanHome) + Key(plat::kScanDelete),
         L"bc",
         0,
         L"bc",
         0,
         L"",
         {}},
        {"typing in the middle",
         200,
         20,
         false,
         L"",
         Typed(L"ac") + Key(plat::kScanLeft) + Typed(L"b") + Key(plat::kScanEnd) + Typed(L"d"),
         L"abcd",
         4,
         L"abcd",
         0,
         L"",
         {}},
        {"a full input hands the character to the full callback",
         200,
         3,
         false,
         L"",
         Typed(L"abcd"),
         L"abc",
         3,
         L"abc",
         0,
         L"d",
         {}},
        {"Enter calls the Enter callback",
         200,
         20,
         false,
         L"",
         Typed(L"a") + Char(13),
         L"a",
         1,
         L"a",
         1,
         L"",
         {}},
        {"paste: a carriage return is Enter, a line feed goes to the parent",
         200,
         20,
         false,
         L"ab\r\ncd",
         Char(22),
         L"abcd",
         4,
         L"abcd",
         1,
         L"",
         {"root char 10"}},
        {"paste types at most one byte more than the room",
         200,
         3,
         false,
         L"abcdef",
         Char(22),
         L"abc",
         3,
         L"abc",
         0,
         L"d",
         {}},
        {"paste of a text holding Ctrl+V does not paste again",
         200,
         20,
         false,
         L"a\x16z",
         Char(22),
         L"az",
         2,
         L"az",
         0,
         L"",
         {}},
        {"paste stops at a zero byte",
         200,
         20,
         false,
         std::wstring(L"ab\0cd", 5),
         Char(22),
         L"ab",
         2,
         L"ab",
         0,
         L"",
         {}},
        {"paste of wide characters types '?'",
         200,
         20,
         false,
         L"a\x20AC",
         Char(22),
         L"a?",
         2,
         L"a?",
         0,
         L"",
         {}},
        {"a clipboard that cannot be read passes Ctrl+V on",
         200,
         20,
         false,
         std::nullopt,
         Typed(L"x") + Char(22),
         L"x",
         1,
         L"x",
         0,
         L"",
         {"root char 22"}},
        {"Shift+Insert pastes",
         200,
         20,
         false,
         L"pq",
         {{Act::kShiftKey, plat::kScanInsert}},
         L"pq",
         2,
         L"pq",
         0,
         L"",
         {}},
        {"Insert without Shift goes to the parent",
         200,
         20,
         false,
         L"pq",
         Key(plat::kScanInsert),
         L"",
         0,
         L"",
         0,
         L"",
         {"root key"}},
        {"Left at 0 and Right at the end go to the parent",
         200,
         20,
         false,
         L"",
         Typed(L"a") + Key(plat::kScanRight) + Key(plat::kScanHome) + Key(plat::kScanLeft),
         L"a",
         0,
         L"a",
         0,
         L"",
         {"root key", "root key"}},
        {"Escape and Tab-less control characters go to the parent",
         200,
         20,
         false,
         L"",
         Char(27) + Char(10),
         L"",
         0,
         L"",
         0,
         L"",
         {"root char 27", "root char 10"}},
        // 7 pixels a character, a view of 50: the passes stop one step after the text fits.
        {"typing past the view scrolls it",
         50,
         20,
         false,
         L"",
         Typed(L"abcdefghij"),
         L"abcdefghij",
         10,
         L"efghij",
         0,
         L"",
         {}},
        {"Home scrolls back to the start",
         50,
         20,
         false,
         L"",
         Typed(L"abcdefghij") + Key(plat::kScanHome),
         L"abcdefghij",
         0,
         L"abcdefg",
         0,
         L"",
         {}},
    };
    for (const auto& c : cases) {
        journal.events.clear();
        // Both branches set the lock, because the rows share one window and would otherwise keep
        // the state of the row before.
        if (c.clipboard) {
            nullWindow->clipboardLocked = false;
            nullWindow->setClipboardText(*c.clipboard);
        } else {
            nullWindow->clipboardLocked = true;
        }
        auto* input = new XTextInputCtrl(c.width, c.maximum, c.password, 0);
        root->AddChildAt(10, 10, input, false);
        // Must come before the script, as an unfocused input hands what it gets to the parent.
        SetFocus(input);
        int enters = 0;
        std::wstring full;
        // Both callbacks write to locals of this pass through references, so the input must not
        // call them after the pass ends.
        input->SetEnterHandler(XCallback<>(std::function<int()>([&] { return ++enters, 0; })));
        input->fullCallback = XCallback<uint32_t>(std::function<int(uint32_t)>([&](uint32_t ch) {
            full.push_back(static_cast<wchar_t>(ch));
            return 0;
        }));
        Run(input, c.acts);
        input->UpdateView();
        input->UpdateView();
        EXPECT_EQ(input->GetText(), c.text) << c.name;
        EXPECT_EQ(input->GetCaret(), c.caret) << c.name;
        EXPECT_EQ(input->GetViewText(), c.view) << c.name;
        EXPECT_EQ(enters, c.enters) << c.name;
        EXPECT_EQ(full, c.full) << c.name;
        EXPECT_EQ(ParentSaw(), c.parent) << c.name;
        // Focus is dropped first so that it does not stay on an input that has left the tree.
        SetFocus(nullptr);
        input->RemoveFromParent();
    }
    nullWindow->clipboardLocked = false;
}

// Editing needs both focus and the enabled flag. With either missing, characters and keys go to
// the parent. Once the flag is back, typing works again without a new SetFocus.
TEST_F(TextInputsTest, OneLineInputOnlyEditsWhileFocusedAndEnabled) {
    auto* input = new XTextInputCtrl(200, 20, false, 0);
    root->AddChildAt(10, 10, input, false);
    Run(input, Typed(L"a"));
    EXPECT_EQ(input->GetText(), L"") << "not focused";
    EXPECT_EQ(ParentSaw(), std::vector<std::string>{"root char 97"});
    SetFocus(input);
    input->enabled = 0;
    journal.events.clear();
    Run(input, Typed(L"b") + Key(plat::kScanHome));
    EXPECT_EQ(input->GetText(), L"") << "disabled";
    EXPECT_EQ(ParentSaw(), (std::vector<std::string>{"root char 98", "root key"}));
    input->enabled = 1;
    Run(input, Typed(L"c"));
    EXPECT_EQ(input->GetText(), L"c");
}

// Each frame is 0.3 s. Delete acts on the press, 0.3 s brings nothing, 0.6 s is past the half
// second and removes one more, and from then on each frame removes one without a new wait.
TEST_F(TextInputsTest, HeldKeysRepeatAfterHalfASecondThenEveryFrame) {
    auto* input = new XTextInputCtrl(200, 20, false, 0);
    root->AddChildAt(10, 10, input, false);
    SetFocus(input);
    // The caret is still at 0 after SetText, so each Delete takes the first character that is
    // left.
    input->SetText(L"abcdef");
    clock.step = 0.3f;
    Hold(plat::kScanDelete, true);
    input->OnKeyDown();
    EXPECT_EQ(input->GetText(), L"bcdef") << "the press";
    input->Tick();
    EXPECT_EQ(input->GetText(), L"bcdef") << "0.3 s held: no repeat yet";
    input->Tick();
    EXPECT_EQ(input->GetText(), L"cdef") << "0.6 s held: repeats";
    input->Tick();
    EXPECT_EQ(input->GetText(), L"def") << "then every frame";
    Hold(plat::kScanDelete, false);
    input->Tick();
    EXPECT_EQ(input->GetText(), L"def");
    SetFocus(nullptr);
    input->Tick();  // not focused: nothing, even with a key held
    Hold(plat::kScanDelete, true);
    input->Tick();
    EXPECT_EQ(input->GetText(), L"def");
    Hold(plat::kScanDelete, false);
}

// Click positions are in window coordinates, hence the 100 of the input's left edge. At 7 pixels a
// character, 21 pixels in is caret 3 and 8 pixels in is caret 1. Beyond the six characters the
// caret stops at 6, and left of the input at 0.
TEST_F(TextInputsTest, AClickPutsTheCaretUnderThePointer) {
    auto* input = new XTextInputCtrl(200, 20, false, 0);
    root->AddChildAt(100, 50, input, false);
    SetFocus(input);
    input->SetText(L"abcdef");
    const struct {
        int32_t x;
        int32_t caret;
    } clicks[] = {{100 + 21, 3}, {100, 0}, {100 + 200, 6}, {100 + 8, 1}, {100 - 30, 0}};
    for (const auto& click : clicks) {
        EXPECT_EQ(input->OnLButtonDown(XPoint{click.x, 55}), 0);
        EXPECT_EQ(input->GetCaret(), click.caret) << click.x;
    }
}

// The input is 8 pixels narrower than the width asked for. The right tile ends 16 pixels beyond
// it, at 216, so its own 12 pixels put its left edge at 204. The middle tile is stretched over
// what the two ends leave, from 110 to 204, so their sizes must be known before the draw.
TEST_F(TextInputsTest, DrawsTilesTextAndCaret) {
    sprites.sizes[XTextInputCtrl::kLeftTileName] = {10, 24};
    sprites.sizes[XTextInputCtrl::kRightTileName] = {12, 24};
    auto* input = new XTextInputCtrl(108, 20, true, XTextInputCtrl::kTiles);
    EXPECT_EQ(input->GetWidth(), 100);
    EXPECT_EQ(input->GetHeight(), 20);
    EXPECT_EQ(input->cursorKind, XTextInputCtrl::kTextCursor);
    EXPECT_EQ(input->GetName(), "TextInputCtrl #" + std::to_string(input->id));
    root->AddChildAt(100, 50, input, false);
    input->textColor = 0xFF102030;
    SetFocus(input);
    Run(input, Typed(L"abcde"));
    // The blink phase flips on the first draw after 150 ms: the caret shows in one phase.
    bool caretSeen = false;
    for (int i = 0; i < 2; ++i) {
        // A step of 0.2 s is past the blink time, so the two draws show both phases. The record is
        // cleared before each draw and afterwards holds the second frame only. The caret may be
        // missing there, which is why its position is checked under a condition.
        clock.now += 0.2f;
        target.draws.clear();
        input->Draw();
        caretSeen = caretSeen || !target.Starting("text \"|\"").empty();
    }
    EXPECT_TRUE(caretSeen);
    EXPECT_EQ(target.Starting("sprite Typing_place_left_tile.dds")[0],
              "sprite Typing_place_left_tile.dds at 100,50");
    EXPECT_EQ(target.Starting("sprite Typing_place_right_tile.dds")[0],
              "sprite Typing_place_right_tile.dds at 204,50");  // 100 + 100 + 16 - 12
    EXPECT_EQ(target.Starting("stretch Typing_place_middle_tile.dds")[0],
              "stretch Typing_place_middle_tile.dds 110,50-204,74");
    EXPECT_EQ(target.Starting("text \"*****\"")[0], "text \"*****\" at 104,54 #FF102030");
    const std::vector<std::string> caret = target.Starting("text \"|\"");
    if (!caret.empty()) {
        // Five stars of 7 pixels end at 104 + 35 = 139, and the caret is drawn one pixel before
        // that.
        EXPECT_EQ(caret[0], "text \"|\" at 138,54 #FF102030") << "after the fifth star";
    }
    EXPECT_EQ(input->UpdateView(), 35);
}

// Must type like XTextInputCtrl and lose the same 8 pixels of width. No text colour is set here,
// so the text comes out in opaque black.
TEST_F(TextInputsTest, TheChatInputIsAOneLineInput) {
    auto* input = new XCustomTextInputCtrl(200, 10, false, XTextInputCtrl::kBorderStyle2);
    root->AddChildAt(0, 0, input, false);
    SetFocus(input);
    Run(input, Typed(L"hi"));
    EXPECT_EQ(input->GetText(), L"hi");
    EXPECT_EQ(input->GetWidth(), 192);
    target.draws.clear();
    input->Draw();
    EXPECT_EQ(target.Starting("text \"hi\"")[0], "text \"hi\" at 4,7 #FF000000")
        << "(20 - 6) / 2 with a border";
}

// "secret" takes six of the eight places, so the paste adds "hu" and then finds the input full, as
// does "swordfish". Refused characters must stay out of the log just like accepted ones. Deleting
// the first letter leaves "ecrethu", which is why "ecre" is searched for besides "secret".
TEST_F(TextInputsTest, PasswordTextNeverReachesTheLog) {
    qrvtest::TempDir dir;
    qrvtest::LogCapture log(dir.str(), 1 | 2 | 4 | 8);
    nullWindow->setClipboardText(L"hunter2\r\n");
    auto* input = new XTextInputCtrl(60, 8, true, XTextInputCtrl::kBorderStyle1);
    root->AddChildAt(0, 0, input, false);
    SetFocus(input);
    input->SetText(L"secret");
    Run(input,
        Key(plat::kScanEnd) + Char(22) + Typed(L"swordfish") + Key(plat::kScanHome) + Key(plat::kScanDelete));
    input->Draw();
    input->OnLButtonDown(XPoint{20, 5});
    TickWindows();
    SetFocus(nullptr);
    input->RemoveFromParent();
    for (const char* word : {"secret", "hunter", "sword", "ecre"}) EXPECT_EQ(log.Count(word), 0) << word;
}

// The height of the box limits the text as well as the maximum does: after "a", Enter and "b", a
// second Enter would need a third line and is refused, so "c" joins "b". An input at its maximum
// passes characters and Enter to the parent. Unlike the one-line input, this one keeps a Ctrl+V
// whose clipboard cannot be read.
TEST_F(TextInputsTest, MultiLineInputTable) {
    // 7 pixels a character: a box of 70 x 32 holds two lines of ten characters.
    const struct {
        const char* name;
        int32_t width, height, maximum;
        std::optional<std::wstring> clipboard;
        // A paste loses its carriage returns and tabs but keeps line feeds. Thirty characters
        // pasted into two lines of ten leave the first 20. With a maximum of 5 a paste stops at 4,
        // while typing fills all three places of a maximum of 3.
        std::vector<Act> acts;
        // Compared with RawText, because GetText would turn square brackets into braces.
        std::wstring raw;
        int32_t caret;
        std::vector<std::string> parent;
    } cases[] = {
        {"typing", 70, 32, 250, L"", Typed(L"abc"), L"abc", 3, {}},
        {"Enter is a line break", 70, 32, 250, L"", Typed(L"ab") + Char(13) + Typed(L"c"), L"ab\nc", 4, {}},
        {"a line break that would make a third line is refused",
         70,
         32,
         250,
         L"",
         Typed(L"a") + Char(13) + Typed(L"b") + Char(13) + Typed(L"c"),
         L"a\nbc",
         4,
         {}},
        {"the twenty-first character would make a third line",
         70,
         32,
         250,
         L"",
         Typed(L"abcdefghijklmnopqrstu"),
         L"abcdefghijklmnopqrst",
         20,
         {}},
        {"a full input passes characters and Enter to the parent",
         70,
         32,
         3,
         L"",
         Typed(L"abcd") + Char(13),
         L"abc",
         3,
         {"root char 100", "root char 13"}},
        {"Backspace", 70, 32, 250, L"", Typed(L"abc") + Key(plat::kScanLeft) + Char(8), L"ac", 1, {}},
        {"Backspace at 0 goes to the parent", 70, 32, 250, L"", Char(8), L"", 0, {"root char 8"}},
        {"Delete, Home and End",
         70,
         32,
         250,
         L"",
         Typed(L"abc") + Key(plat::kScanHome) + Key(plat::kScanDelete) + Key(plat::kScanEnd) + Typed(L"d"),
         L"bcd",
         3,
         {}},
        {"paste drops carriage returns and tabs", 70, 32, 250, L"a\tb\r\nc", Char(22), L"ab\nc", 4, {}},
        {"an overflowing paste keeps the longest prefix that fits",
         70,
         32,
         250,
         L"abcdefghijklmnopqrstuvwxyz0123",
         Char(22),
         L"abcdefghijklmnopqrst",
         20,
         {}},
        {"a paste longer than the maximum is cut below it",
         200,
         32,
         5,
         L"abcdefgh",
         Char(22),
         L"abcd",
         4,
         {}},
        {"a clipboard that cannot be read: Ctrl+V is taken",
         70,
         32,
         250,
         std::nullopt,
         Typed(L"x") + Char(22),
         L"x",
         1,
         {}},
        {"Shift+Insert pastes", 70, 32, 250, L"pq", {{Act::kShiftKey, plat::kScanInsert}}, L"pq", 2, {}},
        {"brackets typed stay in the buffer until the text is read",
         70,
         32,
         250,
         L"",
         Typed(L"[b]"),
         L"[b]",
         3,
         {}},
        {"Tab and Escape go to the parent", 70, 32, 250, L"", Char(27), L"", 0, {"root char 27"}},
    };
    for (const auto& c : cases) {
        journal.events.clear();
        nullWindow->clipboardLocked = !c.clipboard;
        if (c.clipboard) nullWindow->setClipboardText(*c.clipboard);
        auto* input = new XMultiTextInputCtrl(c.width, c.height, c.maximum);
        root->AddChildAt(30, 40, input, false);
        SetFocus(input);
        Run(input, c.acts);
        EXPECT_EQ(input->RawText(), c.raw) << c.name;
        EXPECT_EQ(input->GetCaret(), c.caret) << c.name;
        EXPECT_EQ(ParentSaw(), c.parent) << c.name;
        // Checked after each script, refused edits included: the text as laid out must not be
        // taller than the box.
        EXPECT_LE(input->Display()->GetTextHeight(false), c.height) << c.name;
        SetFocus(nullptr);
        input->RemoveFromParent();
    }
    nullWindow->clipboardLocked = false;
}

// At 7 pixels a character, 51 fit in a width of 360, so 250 take five lines, and a height of 100
// has room for six. The height therefore plays no part, and it is the maximum that refuses the
// next character.
TEST_F(TextInputsTest, MultiLineInputRefusesThe251stCharacterAndPassesEnterOn) {
    auto* input = new XMultiTextInputCtrl(360, 100, 250);
    root->AddChildAt(30, 25, input, false);
    SetFocus(input);
    Run(input, Typed(std::wstring(250, L'w')));
    ASSERT_EQ(input->RawText().size(), 250u);
    journal.events.clear();
    Run(input, Typed(L"x") + Char(13));
    EXPECT_EQ(input->RawText(), std::wstring(250, L'w'));
    EXPECT_EQ(ParentSaw(), (std::vector<std::string>{"root char 120", "root char 13"}));
}

TEST_F(TextInputsTest, MultiLineTextReadsBracketsAsBraces) {
    auto* input = new XMultiTextInputCtrl(200, 60, 50);
    root->AddChildAt(0, 0, input, false);
    SetFocus(input);
    nullWindow->setClipboardText(L"[/chapter]");
    Run(input, Typed(L"[br]x") + Char(22));
    // The order of the two reads matters: before GetText is called, RawText would still give the
    // square brackets. Typed and pasted brackets are treated alike.
    EXPECT_EQ(input->GetText(), L"{br}x{/chapter}");
    EXPECT_EQ(input->RawText(), L"{br}x{/chapter}") << "replaced in the buffer itself";
}

// The lines start at 0, 7 and 10, and the text ends at 16. The column is the 21 pixels of caret 3,
// and moving up or down does not replace it, neither with the 42 pixels at the end of the text nor
// with the 14 at the end of "gh". Otherwise the step up from 9 would not come back to 3.
TEST_F(TextInputsTest, UpAndDownKeepTheColumn) {
    auto* input = new XMultiTextInputCtrl(70, 64, 250);
    root->AddChildAt(0, 0, input, false);
    SetFocus(input);
    Run(input, Typed(L"abcdef") + Char(13) + Typed(L"gh") + Char(13) + Typed(L"ijklmn"));
    // Home goes to the start of the whole text, not of the third line, so three steps right give
    // caret 3.
    Run(input, Key(plat::kScanHome) + Key(plat::kScanRight) + Key(plat::kScanRight) + Key(plat::kScanRight));
    ASSERT_EQ(input->GetCaret(), 3);
    EXPECT_EQ(input->GetCaretPosition().x, 21);
    const struct {
        uint8_t key;
        int32_t caret;
    } steps[] = {
        {plat::kScanDown, 13},  // "gh" never reaches the column: on to the third line
        {plat::kScanDown, 16},  // the last line: to the end
        {plat::kScanUp, 9},     // the first place of "gh" not right of the column: its end
        {plat::kScanUp, 3},     // back in the column
        {plat::kScanUp, 0},     // the first line: to the start
    };
    // The steps share one input, so each starts where the last one ended and their order matters.
    for (const auto& step : steps) {
        Run(input, Key(step.key));
        EXPECT_EQ(input->GetCaret(), step.caret);
    }
}

// Both inputs hold "abcd" with the caret at 0, and the loop leaves the focus on b. With Delete
// held down, the frames must leave a alone. b reads "bcd" after the press, is unchanged at 0.3 s,
// and becomes "cd" at 0.6 s and "d" at 0.9 s.
TEST_F(TextInputsTest, HoldingDeleteOnlyEditsTheFocusedMultiLineInput) {
    auto* a = new XMultiTextInputCtrl(200, 60, 50);
    auto* b = new XMultiTextInputCtrl(200, 60, 50);
    root->AddChildAt(0, 0, a, false);
    root->AddChildAt(0, 100, b, false);
    for (XMultiTextInputCtrl* input : {a, b}) {
        SetFocus(input);
        Run(input, Typed(L"abcd") + Key(plat::kScanHome));
    }
    clock.step = 0.3f;
    Hold(plat::kScanDelete, true);
    b->OnKeyDown();
    for (int frame = 0; frame < 3; ++frame) TickWindows();
    Hold(plat::kScanDelete, false);
    EXPECT_EQ(a->RawText(), L"abcd");
    EXPECT_EQ(b->RawText(), L"d") << "the press, then a repeat at each of the two frames after 0.5 s";
}

// The second line starts at index 7, so a click 14 pixels in and 22 down gives 7 + 2 = 9. A point
// beyond the text in both directions gives its end, 12.
TEST_F(TextInputsTest, AClickMovesTheMultiLineCaret) {
    auto* input = new XMultiTextInputCtrl(70, 64, 250);
    root->AddChildAt(100, 100, input, false);
    SetFocus(input);
    Run(input, Typed(L"abcdef") + Char(13) + Typed(L"ghijk"));
    const struct {
        XPoint at;
        int32_t caret;
    } clicks[] = {{{100 + 14, 100 + 22}, 9}, {{100 + 21, 100 + 2}, 3}, {{100, 100}, 0}, {{300, 300}, 12}};
    for (const auto& click : clicks) {
        journal.events.clear();
        input->OnLButtonDown(click.at);
        EXPECT_EQ(input->GetCaret(), click.caret) << click.at.x << "," << click.at.y;
        EXPECT_EQ(journal.events.size(), 1u) << "the click goes on to the parent";
    }
}

}  // namespace
