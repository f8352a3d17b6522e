// The stock boxes in their modal loops: the results of buttons and keys, the named confirmations
// with their switches, the server message box and its link, the input box.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/input/scan_codes.h"
#include "platform/sys/launcher.h"
#include "ui/controls/buttons/buttons_block.h"
#include "ui/controls/buttons/check_box.h"
#include "ui/controls/buttons/tiled_local_ctrl_item.h"
#include "ui/controls/dialogs/input_box.h"
#include "ui/controls/dialogs/message_box.h"
#include "ui/controls/dialogs/named_dialogs.h"
#include "ui/controls/dialogs/net_message_box.h"
#include "ui/controls/text/multi_text_input_ctrl.h"
#include "ui/controls/text/text_ctrl.h"
#include "ui/controls/text/text_ctrl_ex.h"
#include "ui/looks/tiled_win.h"
#include "ui/tests/controls/modal_script.h"
#include "ui/tests/toolkit_test_support.h"

namespace {

using uitest::kNotAnswered;

class RecordingLauncher : public plat::Launcher {
public:
    // The object makes itself the launcher for as long as it lives, and its destructor leaves none
    // set. It has to stay in scope around the boxes under test, and two must not overlap, because
    // the first to go would unset the other.
    RecordingLauncher() { plat::SetLauncher(this); }
    ~RecordingLauncher() override { plat::SetLauncher(nullptr); }
    bool openAddress(const std::string& address) override {
        // The address is only noted, in order of arrival, and reported as opened, so no browser is
        // started by a test.
        opened.push_back(address);
        return true;
    }
    std::vector<std::string> opened;
};

class MessageBoxesTest : public uitest::ModalScriptFixture {
public:
    void SetUp() override {
        ModalScriptFixture::SetUp();
        for (const char* key : {"stddb_ok", "stddb_yes", "stddb_cancel", "stddb_no"})
            Text(key, NarrowToWide(key + 6));
        Text("dont_show_msg", L"Do not show again");
        Text("net_visit_site", L"Visit");
    }
    static std::wstring NarrowToWide(const char* text) {
        // Widens character by character, which is right for the plain ASCII keys used here.
        return std::wstring(text, text + std::strlen(text));
    }

    // The index counts the buttons the box really has, from the left, not the bits in its flags.
    XTiledLocalCtrlItem* ButtonOf(XOriginalDialogBox* box, int index) {
        return box->Block()->GetButton(index)->button;
    }
    std::vector<std::wstring> Captions(XOriginalDialogBox* box) {
        std::vector<std::wstring> out;
        for (int i = 0; i < box->Block()->GetButtonCount(); ++i) {
            std::wstring caption;
            ButtonOf(box, i)->GetText(caption);
            out.push_back(caption);
        }
        return out;
    }
    // Ends each line with "|", also the last, so a message of two lines gives "News|second|" and
    // line breaks can be compared. The cast is unchecked: the content has to be an XTextCtrlEx.
    static std::wstring Shown(XWin* content) {
        std::wstring out;
        for (const auto& line : static_cast<XTextCtrlEx*>(content)->Lines())
            out += line.label->GetText() + L"|";
        return out;
    }
};

TEST_F(MessageBoxesTest, ResultsOfButtonsAndKeys) {
    // Actions: a digit clicks that button, other letters are typed.
    const struct {
        const char* name;
        uint32_t flags;
        // A digit always means a click, so a row cannot type one.
        const char* acts;
        // The result is not simply the button's index: the third and the fourth button both give
        // 2. Escape gives 1 even where there is no second button. A row that closes nothing
        // expects kNotAnswered.
        int32_t result;
    } cases[] = {
        {"first button", kStdOk | kStdCancel, "0", 0},
        {"second button", kStdOk | kStdCancel, "1", 1},
        {"Enter", kStdOk | kStdCancel, "\r", 0},
        {"Space", kStdOk | kStdCancel, " ", 0},
        {"Escape", kStdOk | kStdCancel, "\x1b", 1},
        {"Escape with a single button", kStdOk, "\x1b", 1},
        {"any other character does nothing", kStdOk | kStdCancel, "x", kNotAnswered},
        {"third of four buttons", kStdOk | kStdYes | kStdCancel | kStdNo, "2", 2},
        {"fourth of four buttons", kStdOk | kStdYes | kStdCancel | kStdNo, "3", 2},
        {"both OK bits: the second OK", kStdOk | kStdOk2, "1", 1},
    };
    for (const auto& c : cases) {
        auto* box = new XMessageBox(L"Are you sure?", c.flags, nullptr, 0);
        // Click and Type are called before DoModal and only line up the steps. The loop then plays
        // them in this order.
        for (const char* a = c.acts; *a; ++a) {
            if (*a >= '0' && *a <= '9')
                Click(ButtonOf(box, *a - '0'));
            else
                Type(static_cast<uint8_t>(*a));
        }
        // After DoModal(true) the box is neither destroyed nor read by the test. Whatever has to
        // be looked at in the box comes before this call.
        EXPECT_EQ(box->DoModal(true), c.result) << c.name;
        EXPECT_TRUE(gModalStack.empty()) << c.name;
    }
}

TEST_F(MessageBoxesTest, StockButtonsInTableOrder) {
    const struct {
        uint32_t flags;
        // The buttons follow the order of the stock table, OK, Yes, Cancel, No, whatever order the
        // flags are written in. Bits that stand for no button, such as kStdLeftAligned alone, give
        // an empty row.
        std::vector<std::wstring> captions;
    } cases[] = {
        {kStdOk | kStdOk2, {L"ok", L"ok"}},
        {kStdNo | kStdYes | kStdCancel, {L"yes", L"cancel", L"no"}},
        {kStdLeftAligned, {}},
        {0x1 | 0x80000000u, {}},
    };
    for (const auto& c : cases) {
        auto* box = new XMessageBox(L"text", c.flags, nullptr, 0);
        EXPECT_EQ(Captions(box), c.captions) << std::hex << c.flags;
        // keepShowing starts at 1 for a box with at least one button and at 0 for one with none.
        EXPECT_EQ(box->keepShowing, c.captions.empty() ? 0 : 1);
        // These boxes never enter a modal loop, so each is destroyed by hand.
        box->Destroy();
    }
}

TEST_F(MessageBoxesTest, LayoutOfTheBody) {
    auto* box = new XMessageBox(L"Short", kStdOk, "SureDisclose", 0);
    EXPECT_EQ(box->GetWidth(), 420);
    ASSERT_NE(box->CheckBox(), nullptr);
    ASSERT_FALSE(box->children.empty());
    auto* background = dynamic_cast<XTiledWin*>(box->children.front());
    ASSERT_NE(background, nullptr) << "the background is drawn first";
    // The 74 pixels below the background make room for the button strip. The strip starts 60 above
    // the box's bottom, which is 14 below the background's end, and the check box starts 57 above
    // that end.
    EXPECT_EQ(box->GetHeight(), background->GetHeight() + 74);
    EXPECT_EQ(box->rect.left, (800 - 420) / 2) << "centred on the screen";
    EXPECT_EQ(box->rect.top, (600 - box->GetHeight()) / 2);
    EXPECT_EQ(box->Block()->rect.top - box->rect.top, box->GetHeight() - 60);
    EXPECT_EQ(box->CheckBox()->rect.top - box->rect.top, background->GetHeight() - 57);
    EXPECT_EQ(box->contentWindow->rect.left - box->rect.left, 30);
    box->Destroy();
}

TEST_F(MessageBoxesTest, CheckBoxesOfNamedConfirmations) {
    const struct {
        const char* name;
        bool checkBox;
    } cases[] = {
        {nullptr, false}, {"ShowUnfiredUnits", false}, {"SureDisclose", true}, {"NotInTheTable", true}};
    // A name need not be in the table to bring the check box. It is left out for a null name and
    // for "ShowUnfiredUnits".
    for (const auto& c : cases) {
        auto* box = new XMessageBox(L"text", kStdOk, c.name, 0);
        EXPECT_EQ(box->CheckBox() != nullptr, c.checkBox) << (c.name ? c.name : "unnamed");
        box->Destroy();
    }
}

TEST_F(MessageBoxesTest, TickingTheCheckBoxSwitchesTheGroupOffWhenTheBoxCloses) {
    const struct {
        const char* name;
        int ticks;
        // How the box is closed does not matter for the switches: the rows use both buttons,
        // Escape and Enter.
        const char* closeWith;  // a digit: that button; else typed
        // Lists the ticked name, others of its group, which go off with it, and in some rows a
        // name of another group, which has to stay at 1.
        std::vector<std::pair<const char*, int32_t>> switches;
    } cases[] = {
        {"SureDisclose", 1, "0", {{"SureDisclose", 0}, {"SureInvade", 0}, {"PhaseCombat", 1}}},
        {"SureInvade", 1, "\x1b", {{"SureDisclose", 0}, {"SureInvade", 0}, {"ShowUnfiredUnits", 1}}},
        {"SureDisclose", 2, "0", {{"SureDisclose", 1}, {"SureInvade", 1}}},
        {"SureDisclose", 0, "1", {{"SureDisclose", 1}, {"SureInvade", 1}}},
        {"PhaseCombat",
         1,
         "\r",
         {{"PhaseCombat", 0},
          {"PhaseDisclose", 0},
          {"ShowRevenueCountries", 0},
          {"ShowSecretAllies", 0},
          {"ExplainWrongDsclClicks", 0},
          {"SureDisclose", 1}}},
    };
    for (const auto& c : cases) {
        // Each case gets a settings file of its own, "SureDisclose1.ini", "SureDisclose2.ini" and
        // so on, and the cache is emptied. Otherwise a group switched off by one case would still
        // be off in the next.
        SetSettingsPath(dir.str() + "/" + c.name + std::to_string(c.ticks) + ".ini");
        ClearSettingsCache();
        auto* box = new XMessageBox(L"Disclose the ally?", kStdYes | kStdNo, c.name, 0);
        // Each click turns the tick over, so two clicks leave the box unticked and the group on.
        for (int i = 0; i < c.ticks; ++i) Click(box->CheckBox());
        // This check stands between the ticks and the closing step, so it runs while the box is
        // still open. It may hold c by reference because DoModal plays it within the same pass.
        Then([&] { EXPECT_EQ(IsDialogEnabled(c.name), 1) << "nothing is written before the box closes"; });
        if (*c.closeWith >= '0' && *c.closeWith <= '9')
            Click(ButtonOf(box, *c.closeWith - '0'));
        else
            Type(static_cast<uint8_t>(*c.closeWith));
        EXPECT_NE(box->DoModal(true), kNotAnswered);
        for (const auto& [key, value] : c.switches)
            EXPECT_EQ(IsDialogEnabled(key), value) << c.name << " " << c.ticks << ": " << key;
    }
}

TEST_F(MessageBoxesTest, SwitchingGroups) {
    // A null name counts as switched off, while a known name that was never written counts as on.
    EXPECT_EQ(IsDialogEnabled(nullptr), 0);
    EXPECT_EQ(IsDialogEnabled("ShowTextTips"), 1) << "shown by default";
    SwitchDialogGroup("YouGotIndemnity", false);
    for (const char* name :
         {"YouGotIndemnity", "YouCapturedCapital", "YouCapturedCountry", "YouMustSetGuerilla"})
        EXPECT_EQ(IsDialogEnabled(name), 0) << name;
    // A similar name is not enough to belong to the group: this one stays on.
    EXPECT_EQ(IsDialogEnabled("YouLooseControl"), 1);
    // Any member can switch the group. It went off through "YouGotIndemnity" and comes back on
    // through "YouCapturedCountry".
    SwitchDialogGroup("YouCapturedCountry", true);
    EXPECT_EQ(IsDialogEnabled("YouGotIndemnity"), 1);
    SwitchDialogGroup("sureinvade", false);  // names compare exactly
    SwitchDialogGroup("Unknown", false);
    SwitchDialogGroup(nullptr, false);
    EXPECT_EQ(IsDialogEnabled("SureInvade"), 1);
    // Every row reads 1 only if the group above is fully back on and the three calls with a wrong,
    // unknown or null name changed no row.
    for (const XNamedDialog& row : gNamedDialogTable) EXPECT_EQ(IsDialogEnabled(row.name), 1) << row.name;
}

// Meant for strings of at most 255 characters: a longer one is not copied, and the field would
// keep what it held before.
XNetMessageInfo Info(const std::string& text, const std::string& link) {
    XNetMessageInfo info;
    info.SetText(text.c_str());
    info.SetLink(link.c_str());
    return info;
}

TEST_F(MessageBoxesTest, ServerMessageLinksOpenOnlyOnTheWeb) {
    RecordingLauncher launcher;
    XNetMessageInfo unterminated = Info("News", "");
    // Fills all 256 bytes so that no terminator is left, then puts the web prefix over the first
    // 8. Reading stops at 255 characters, which leaves 8 + 247, the address expected in the table.
    std::memset(unterminated.link, 'a', sizeof unterminated.link);
    std::memcpy(unterminated.link, "https://", 8);
    XNetMessageInfo runOn = Info("", "http://example.org/");
    // The text field has no terminator either, and the link holds a real web address. A read
    // beyond the text would show up as "http" in the message.
    std::memset(runOn.text, 'T', sizeof runOn.text);
    const struct {
        const char* name;
        XNetMessageInfo info;
        char act;  // a digit clicks that button, else typed
        std::vector<std::wstring> captions;
        std::vector<std::string> opened;
        std::wstring shown;  // the message's lines, each ended by '|'
    } cases[] = {
        {"http, visited",
         Info("News", "http://example.org/news"),
         '0',
         {L"Visit", L"cancel"},
         {"http://example.org/news"},
         L"News|"},
        {"https, Enter",
         Info("News", "HTTPS://example.org/"),
         '\r',
         {L"Visit", L"cancel"},
         {"HTTPS://example.org/"},
         L"News|"},
        {"https, cancelled", Info("News", "https://example.org/"), '1', {L"Visit", L"cancel"}, {}, L"News|"},
        {"https, Escape", Info("News", "https://example.org/"), '\x1b', {L"Visit", L"cancel"}, {}, L"News|"},
        {"no link", Info("News", ""), '0', {L"ok"}, {}, L"News|"},
        {"mailto is text",
         Info("News", "mailto:a@example.org"),
         '0',
         {L"ok"},
         {},
         L"News|mailto:a@example.org|"},
        {"file is text", Info("News", "file:///etc/passwd"), '0', {L"ok"}, {}, L"News|file:///etc/passwd|"},
        {"a path is text", Info("News", "/usr/bin/xterm"), '0', {L"ok"}, {}, L"News|/usr/bin/xterm|"},
        {"a text with a space is text", Info("News", "http://a b"), '0', {L"ok"}, {}, L"News|http://a b|"},
        {"an unterminated link is cut at 255",
         unterminated,
         '0',
         {L"Visit", L"cancel"},
         {"https://" + std::string(247, 'a')},
         L"News|"},
    };
    for (const auto& c : cases) {
        // One launcher serves all the cases, so its list is emptied before each.
        launcher.opened.clear();
        // The constructor chooses the form. An http or https link gives the Visit and Cancel
        // buttons and stays out of the text. A different scheme, a bare path or an address with a
        // blank gives a single OK and is shown as a line under the message. An empty link adds no
        // line.
        auto* box = new XNetMessageBox(c.info, "net_visit_site");
        EXPECT_EQ(Captions(box), c.captions) << c.name;
        EXPECT_EQ(Shown(box->contentWindow), c.shown) << c.name;
        if (c.act >= '0' && c.act <= '9')
            Click(ButtonOf(box, c.act - '0'));
        else
            Type(static_cast<uint8_t>(c.act));
        EXPECT_NE(box->DoModal(true), kNotAnswered) << c.name;
        // The list has to be empty for the cancelled cases and for those with only an OK button,
        // so a click on button 0 opens something only when that button is Visit.
        EXPECT_EQ(launcher.opened, c.opened) << c.name;
    }
    // A text field without its zero does not run on into the link.
    launcher.opened.clear();
    // This box is built and destroyed without running. Its link is a web address, so the check at
    // the end shows that construction alone opens nothing.
    auto* box = new XNetMessageBox(runOn, "net_visit_site");
    EXPECT_EQ(box->Info().Text(), std::string(255, 'T'));
    EXPECT_EQ(Shown(box->contentWindow).find(L"http"), std::wstring::npos);
    box->Destroy();
    EXPECT_TRUE(launcher.opened.empty()) << "nothing opens without the modal loop";
}

TEST_F(MessageBoxesTest, ServerMessageFields) {
    XNetMessageInfo info = Info("kept", "kept");
    // A field has 256 bytes, so 255 characters and the terminator fill it exactly and 256
    // characters are one too many.
    const std::string longest(255, 'x');
    const std::string tooLong(256, 'y');
    // Null gives null back and, like a string that is too long, leaves the old text in place.
    EXPECT_EQ(info.SetText(nullptr), nullptr);
    EXPECT_EQ(info.Text(), "kept");
    EXPECT_EQ(info.SetText(tooLong.c_str()), tooLong.c_str()) << "nothing copied: the source itself";
    EXPECT_EQ(info.Text(), "kept");
    EXPECT_EQ(info.SetLink(longest.c_str()), longest.c_str() + 256) << "behind the terminator";
    EXPECT_EQ(info.Link(), longest);
    const char packed[] = "first\0second";
    // The return value points behind the terminator, so packed strings can be read one after the
    // other. "first" takes 6 bytes with its zero, so next is packed + 6, the start of "second".
    const char* next = info.SetText(packed);
    EXPECT_EQ(info.Text(), "first");
    info.SetLink(next);
    EXPECT_EQ(info.Link(), "second");

    qrvtest::LogCapture log(dir.str());
    // The record is 512 bytes, two fields of 256, and holds no zero at all, so both fields have to
    // be cut at 255.
    std::vector<uint8_t> record(512, 'z');
    XNetMessageInfo read;
    ASSERT_TRUE(ReadNetMessageInfo(record, &read));
    EXPECT_EQ(read.Text(), std::string(255, 'z'));
    EXPECT_EQ(read.Link(), std::string(255, 'z'));
    for (size_t size : {0u, 511u, 513u}) {
        std::vector<uint8_t> wrong(size, 'a');
        EXPECT_FALSE(ReadNetMessageInfo(wrong, &read)) << size;
    }
    // The capture was already on for the good record, so a count of 3 means one entry for each
    // wrong size and none for the right one.
    EXPECT_EQ(log.Count("net message record of"), 3);
}

TEST_F(MessageBoxesTest, InputBoxPromptStandsInsideTheFrameAboveTheInput) {
    uitest::FakeSprites sprites;
    // The target refers to the sprites, so they are declared first and destroyed last. It records
    // each draw as a line of text, in drawing order, and the checks below read those lines.
    uitest::RecordingDrawTarget target{sprites};
    auto* box = new XInputBox(L"Name the game", kStdOk | kStdCancel);
    XWinRef keep(box);
    box->Draw();
    const int32_t inputTop = box->Input()->rect.top;
    const std::vector<std::string> prompts = target.Starting("text \"Name the game\"");
    ASSERT_EQ(prompts.size(), 1u);
    float x = 0, y = 0;
    // sscanf returns how many numbers it filled in, so 2 confirms the line's form before x and y
    // are used.
    ASSERT_EQ(std::sscanf(prompts[0].c_str(), "text \"Name the game\" at %f,%f", &x, &y), 2) << prompts[0];
    // Under the frame's top edge (a few pixels of border), not on it, and above the input.
    EXPECT_GE(y, box->rect.top + 5) << prompts[0];
    // Leaves 15 pixels for the height of the prompt's letters, so they end above the input and not
    // only start there.
    EXPECT_LE(y + 15, inputTop) << prompts[0];
    EXPECT_GT(x, box->rect.left + 30);
    // The prompt's strips: the ones that start above the input (the input's field starts in it).
    int promptStrips = 0;
    for (const std::string& strip : target.Starting("stretch 8513.dds")) {
        float l = 0, t = 0, r = 0, b = 0;
        ASSERT_EQ(std::sscanf(strip.c_str(), "stretch 8513.dds %f,%f-%f,%f", &l, &t, &r, &b), 4) << strip;
        // The input's own field uses the same picture. A strip that reaches below the input's top
        // belongs to that field and is passed over.
        if (b > inputTop) continue;
        ++promptStrips;
        EXPECT_GT(t, box->rect.top + 2) << "clear of the frame's edge: " << strip;
        EXPECT_LE(l, x);
        EXPECT_GT(r, x);
    }
    // Without this count the test would pass when no strip was drawn, as the checks in the loop
    // would never run.
    EXPECT_GT(promptStrips, 0);
    box->Destroy();
}

// The empty input is the box's own colour, and the box lets the screen behind show through: an
// opaque dark field and a thin frame around it, drawn under the typed text, show the player where
// to type and nothing else in the input.
TEST_F(MessageBoxesTest, InputBoxInputStandsOnADarkFramedField) {
    uitest::FakeSprites sprites;
    uitest::RecordingDrawTarget target{sprites};
    auto* box = new XInputBox(L"Message", kStdOk | kStdCancel);
    XWinRef keep(box);
    // The letter is put in directly, without a modal loop, so that there is typed text to find
    // among the draws.
    ASSERT_TRUE(box->Input()->InsertText(L"w"));
    box->Draw();
    const XRect input = box->Input()->rect;
    // True for a stretched draw of the named picture that reaches beyond the input on all four
    // sides. For "8513.dds" the pattern becomes "stretch 8513.dds %f,%f-%f,%f". Another kind of
    // draw, or another picture, fills in fewer than four numbers and does not count.
    const auto covers = [&](const std::string& draw, const char* name) {
        float l = 0, t = 0, r = 0, b = 0;
        const std::string format = std::string("stretch ") + name + " %f,%f-%f,%f";
        if (std::sscanf(draw.c_str(), format.c_str(), &l, &t, &r, &b) != 4) return false;
        return l < input.left && t < input.top && r > input.right && b > input.bottom;
    };
    // The number of draws stands for "not found", since no index can reach it. Each search keeps
    // its first match, and a smaller index means drawn earlier and so lying further below.
    size_t opaque = target.draws.size(), field = target.draws.size(), typed = target.draws.size();
    int frameEdges = 0;
    for (size_t i = 0; i < target.draws.size(); ++i) {
        const std::string& d = target.draws[i];
        if (opaque == target.draws.size() && covers(d, XInputBox::kFieldName)) opaque = i;
        if (field == target.draws.size() && covers(d, "8513.dds")) field = i;
        float x = 0, y = 0;
        // The position is checked as well as the letter, so only a "w" at or beyond the input's
        // top-left corner counts as the typed text.
        if (typed == target.draws.size() && std::sscanf(d.c_str(), "text \"w\" at %f,%f", &x, &y) == 2 &&
            x >= input.left && y >= input.top)
            typed = i;
        if (d.find("Tiled_window_4.dds") != std::string::npos) ++frameEdges;
    }
    ASSERT_LT(opaque, target.draws.size()) << "no opaque panel under the input: the screen behind shows through";
    ASSERT_LT(field, target.draws.size()) << "no dark field under the input";
    EXPECT_LT(opaque, field) << "the dark field over the opaque panel";
    ASSERT_LT(typed, target.draws.size()) << "the typed text was not drawn in the input";
    EXPECT_LT(field, typed) << "the field is drawn under the text";
    EXPECT_GT(frameEdges, 0) << "the field has a frame";
    box->Destroy();
}

TEST_F(MessageBoxesTest, InputBoxTakesTextAndAnswers) {
    const struct {
        const char* name;
        // The script gets the fixture and the box because it runs before the modal loop and lines
        // up its steps through them.
        std::function<void(MessageBoxesTest*, XInputBox*)> script;
        int32_t result;
        std::wstring text;
    } cases[] = {
        {"typed text, Space and Enter go into the text; Ctrl+Enter accepts",
         [](MessageBoxesTest* t, XInputBox*) {
             for (char c : std::string("ab c\rd")) t->Type(static_cast<uint8_t>(c));
             // Ctrl goes down before Return and comes up after it, so Return is pressed while Ctrl
             // is held. A plain Enter was typed just before and became the line break in the text.
             t->Press(plat::kScanLeftCtrl, true);
             t->Press(plat::kScanReturn, true);
             t->Press(plat::kScanReturn, false);
             t->Press(plat::kScanLeftCtrl, false);
         },
         0, L"ab c\nd"},
        {"Escape cancels",
         [](MessageBoxesTest* t, XInputBox*) {
             t->Type('q');
             t->Type(27);
         },
         1, L"q"},
        {"the Cancel button", [](MessageBoxesTest* t, XInputBox* box) { t->Click(t->ButtonOf(box, 1)); }, 1,
         L""},
    };
    for (const auto& c : cases) {
        auto* box = new XInputBox(L"Name the game", kStdOk | kStdCancel);
        XWinRef keep(box);
        XMultiTextInputCtrl* input = box->Input();
        EXPECT_EQ(box->GetWidth(), 420);
        EXPECT_EQ(box->GetHeight(), 225);
        EXPECT_EQ(input->rect.left - box->rect.left, 30);
        EXPECT_EQ(input->rect.top - box->rect.top, 25);
        c.script(this, box);
        Then([&] { EXPECT_EQ(gFocusWin, input) << c.name << ": the input has the focus"; });
        // With false the box outlives its loop, so the typed text can still be read. The test then
        // destroys the box itself.
        EXPECT_EQ(box->DoModal(false), c.result) << c.name;
        EXPECT_EQ(input->GetText(), c.text) << c.name;
        box->Destroy();
    }
}

TEST_F(MessageBoxesTest, AFullInputBoxAcceptsOnEnterAndIgnoresSpace) {
    auto* box = new XInputBox(L"Name", kStdOk | kStdCancel);
    XWinRef keep(box);
    // 250 characters fill the input. From then on Space adds nothing and leaves the box open, and
    // a plain Enter accepts, where an input with room would take it as a line break.
    for (int i = 0; i < 250; ++i) Type('m');
    Type(' ');
    Then([&] { EXPECT_TRUE(box->inModalLoop) << "Space on a full input is ignored"; });
    Type('\r');
    EXPECT_EQ(box->DoModal(false), 0);
    EXPECT_EQ(unanswered, 0);
    // Exactly 250 letters show that neither the Space nor the Enter got into the text.
    EXPECT_EQ(box->Input()->GetText(), std::wstring(250, L'm'));
    box->Destroy();
}

}  // namespace
