// The numbered tips: the table, the answers of switched-off tips, the dialogs with their buttons,
// keys, sounds, check box and longer explanation; and the in-game hint panel.
#include <gtest/gtest.h>

#include <cwchar>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "core/base/texts/text_table.h"
#include "platform/tests/source_tree.h"
#include "script/scenario/scenario_properties.h"
#include "ui/controls/buttons/buttons_block.h"
#include "ui/controls/buttons/check_box.h"
#include "ui/controls/buttons/tiled_local_ctrl_item.h"
#include "ui/controls/dialogs/dialog_sound.h"
#include "ui/controls/dialogs/help_message_ctrl.h"
#include "ui/controls/dialogs/named_dialogs.h"
#include "ui/controls/dialogs/std_dialog.h"
#include "ui/controls/dialogs/tip_host.h"
#include "ui/controls/dialogs/tip_table.h"
#include "ui/controls/lists/multi_line_ctrl.h"
#include "ui/controls/text/text_ctrl_ex.h"
#include "ui/looks/tiled_win.h"
#include "ui/tests/controls/modal_script.h"

namespace {

using uitest::kNotAnswered;

// One expected row of the tip table. An empty text or more key means the tip has none, and a null
// setting means it has no switch. The answers and buttons are button ids, where 0 is a real id.
// The sound ranges include both ends, so {714, 721} stands for eight sounds and {746, 746} for
// one.
struct ExpectedTip {
    int32_t id;
    const char* text;
    const char* more;
    bool bottomLeft;
    const char* setting;
    int32_t enter, escape;
    std::vector<int32_t> buttons;
    struct Range {
        int32_t first, last;  // 0, 0: none
    } open, accept;
};

// The rows follow the order of gTipTable, not the order of the ids, because TheTipTable compares
// the two index by index. So 42 and 43 come right after 6, and 40 and 41 after 34. A row added to
// or moved in the real table needs the same change here.
const ExpectedTip kExpectedTips[] = {
    {1, "", "", false, nullptr, 0, 0, {0}, {0, 0}, {0, 0}},
    {2, "", "", false, "ShowSpentNothingGuerrilla", 0, 1, {0, 1}, {714, 721}, {0, 0}},
    {3, "", "", true, "SureSpentNothingRevenue", 0, 1, {0, 1}, {714, 721}, {0, 0}},
    {4, "", "", false, "SureSpentNothingRevenue", 0, 1, {0, 4, 1}, {714, 721}, {0, 0}},
    {5, "warning_005", "", true, nullptr, 3, 2, {3, 2}, {647, 655}, {0, 0}},
    {6, "warning_005", "", true, nullptr, 3, 2, {3, 2, 4}, {647, 655}, {0, 0}},
    {42, "warning_117", "", true, "ForgottenUnit", 3, 1, {3, 1}, {0, 0}, {0, 0}},
    {43, "warning_117", "", true, "ForgottenUnit", 3, 1, {3, 1, 4}, {0, 0}, {0, 0}},
    {7, "warning_014", "", false, nullptr, 0, 0, {0}, {746, 746}, {0, 0}},
    {8, "warning_114", "", false, nullptr, 0, 0, {0}, {746, 746}, {0, 0}},
    {9, "tip_042", "", false, "SureCancelDisclose", 8, 9, {8, 9}, {714, 721}, {0, 0}},
    {10, "warning_012", "", true, "SureUndoFire", 5, 6, {5, 6}, {714, 721}, {656, 663}},
    {11, "warning_012a", "", true, "SureUndoFire", 5, 6, {5, 6}, {714, 721}, {656, 663}},
    {12, "warning_016", "", true, "SureFireRedirection", 11, 1, {11, 1}, {714, 721}, {656, 663}},
    {13, "", "", false, "ShowLastRevenue", 0, 0, {0}, {0, 0}, {0, 0}},
    {14, "", "", false, "ShowLastRevenue", 10, 0, {10, 0}, {0, 0}, {0, 0}},
    {15, "warning_051", "", false, nullptr, 7, 0, {7, 0}, {0, 0}, {0, 0}},
    {16, "tip_036", "", false, "AutofinishGuerilla", 3, 1, {3, 1}, {0, 0}, {0, 0}},
    {17, "tip_037", "", false, "AutofinishDisclose", 3, 1, {3, 1}, {0, 0}, {0, 0}},
    {18, "tip_039", "", false, "AutofinishRevenue", 3, 1, {3, 1}, {0, 0}, {0, 0}},
    {19, "tip_044", "", false, "AutofinishCombat", 3, 1, {3, 1}, {0, 0}, {0, 0}},
    {20, "", "", false, "ShowEnemyDisclose", 0, 0, {0}, {0, 0}, {0, 0}},
    {21, "tip_001", "tip_022", false, "ShowPhaseDisclose", 13, 14, {13, 14}, {758, 758}, {0, 0}},
    {22, "tip_002", "", false, "ShowPhaseDisclose", 0, 0, {0}, {758, 758}, {0, 0}},
    {23, "tip_007", "", false, "SureDisclose", 17, 1, {17, 1}, {714, 721}, {0, 0}},
    {24, "tip_009", "tip_033", false, "ShowPhaseCombat", 0, 0, {0}, {754, 754}, {0, 0}},
    {25, "tip_010", "tip_034", false, "ShowPhaseRevenue", 22, 0, {22, 0}, {774, 774}, {0, 0}},
    {26, "", "tip_034", false, "ShowPhaseRevenue", 10, 0, {10, 0}, {774, 774}, {0, 0}},
    {27, "", "", false, "ShowPhaseGuerrilla", 0, 0, {0}, {0, 0}, {0, 0}},
    {28, "", "", false, "ShowEnemyInvade", 0, 0, {0}, {693, 693}, {0, 0}},
    {29, "", "", false, "ShowEnemyCapturedCapital", 0, 0, {0}, {0, 0}, {0, 0}},
    {30, "", "", false, "ShowYouCapturedCapital", 0, 0, {0}, {751, 751}, {0, 0}},
    {31, "", "", false, "ShowEnemyGotIndemnity", 0, 0, {0}, {737, 737}, {0, 0}},
    {32, "", "", false, "ShowYouGotIndemnity", 0, 0, {0}, {722, 722}, {0, 0}},
    {33, "", "", false, "ShowYouCapturedCountry", 0, 0, {0}, {730, 730}, {0, 0}},
    {34, "", "", false, "ShowEnemyCapturedCountry", 0, 0, {0}, {745, 745}, {0, 0}},
    {40, "", "", false, "ShowYouClearedTerritory", 0, 0, {0}, {0, 0}, {0, 0}},
    {41, "", "", false, "ShowEnemyClearedTerritory", 0, 0, {0}, {0, 0}, {0, 0}},
    {35, "", "", false, "ShowYouMissedCountryCtrl", 0, 0, {0}, {0, 0}, {0, 0}},
    {36, "tip_018", "tip_035", false, "PurchasePlane", 16, 1, {16, 1}, {0, 0}, {0, 0}},
    {37, "tip_002", "", false, "SureInvade", 15, 1, {15, 1}, {714, 721}, {701, 701}},
    {38, "", "", false, nullptr, 0, 0, {0}, {0, 0}, {0, 0}},
    {39, "", "", false, nullptr, 18, 1, {18, 1}, {0, 0}, {0, 0}},
    {44, "tip_045", "tip_045a", false, "ShowPhaseDrop", 0, 0, {0}, {0, 0}, {0, 0}},
    {45, "tip_046", "", false, "AutofinishDrop", 3, 1, {3, 1}, {0, 0}, {0, 0}},
    {46, "tip_047", "", false, nullptr, 0, 0, {0}, {0, 0}, {0, 0}},
    {47, "tip_048", "", false, nullptr, 12, 19, {12, 19}, {0, 0}, {0, 0}},
    {48, "warning_115", "", false, nullptr, 0, 0, {0}, {746, 746}, {0, 0}},
    {49, "warning_085", "", false, nullptr, 21, 20, {21, 20}, {0, 0}, {0, 0}},
    {50, "warning_087", "warning_087a", false, "IncomingChatMessage", 24, 23, {24, 23}, {0, 0}, {0, 0}},
    {53, "", "", false, "InformImplicitUndo", 0, 1, {0, 1}, {0, 0}, {0, 0}},
    {54, "", "", false, "WarningImplicitUndo", 0, 1, {0, 1}, {0, 0}, {0, 0}},
    {55, "accept_random_warning", "", false, "AcceptRandomWarning", 0, 1, {0, 1}, {0, 0}, {0, 0}},
};

// Plays the running game for the tip code. It registers itself when made and clears the
// registration when destroyed, so no pointer to a dead host is left behind. Tests switch replay
// and running by hand, and both start off.
class FakeTipHost : public XTipHost {
public:
    FakeTipHost() { SetTipHost(this); }
    ~FakeTipHost() override { SetTipHost(nullptr); }
    bool CommandLineReplayPlaying() override { return replay; }
    // A null result means that no game is running. Otherwise the pointer leads to the member
    // itself, so a test can change a scenario switch in place between two calls.
    const SCENARIO_PROPERTIES* RunningGameProperties() override { return running ? &properties : nullptr; }
    bool replay = false;
    bool running = false;
    SCENARIO_PROPERTIES properties;
};

// Runs real tip dialogs against scripted input. SetUp gives each key a known text and records the
// dialog sounds, and Show opens a tip and returns its answer. The host member lives as long as the
// fixture, so it is registered before SetUp runs.
class TipDialogsTest : public uitest::ModalScriptFixture {
public:
    // Each button and message gets its own key as its text. The longer explanations are wrapped in
    // the same chapter marks that EveryKeyIsInTheSampleTexts demands of the sample file.
    void SetUp() override {
        ModalScriptFixture::SetUp();
        for (const XTipButton& button : gTipButtonTable) Text(button.textKey, Wide(button.textKey));
        Text("btn_more", L"More");
        Text("dont_show_msg", L"Do not show again");
        for (const ExpectedTip& tip : kExpectedTips) {
            if (*tip.text) Text(tip.text, Wide(tip.text));
            if (*tip.more) Text(tip.more, L"[chapter xxx]Longer words for " + Wide(tip.more) + L"[/chapter]");
        }
        SetDialogSoundSink([this](int32_t sound) { sounds.push_back(sound); });
        // gTipTable is global and its rows remember the sounds they last played. Without this
        // reset, the pick in one test would depend on the tests that ran before it.
        for (XTipRow& row : gTipTable) row.lastOpen = row.lastAccept = row.lastOther = 0;
    }
    // The sink holds a pointer to this fixture, so it is removed before the fixture goes away.
    void TearDown() override {
        SetDialogSoundSink(nullptr);
        ModalScriptFixture::TearDown();
    }
    static std::wstring Wide(const char* text) { return std::wstring(text, text + std::strlen(text)); }

    // Shows the tip; `act` scripts its loop once the dialog is in front.
    int32_t Show(int32_t id, std::function<void(XStdDialog*)> act, const wchar_t* text = nullptr,
                 const wchar_t* more = nullptr) {
        // The step has to be queued before ShowTipDialog is called, because that call returns only
        // with the answer. With a null act the step merely records the front dialog, and if the
        // front window is not an XStdDialog, act is skipped.
        Then([this, act] {
            shown = dynamic_cast<XStdDialog*>(FrontModal());
            if (shown && act) act(shown);
        });
        shown = nullptr;
        return ShowTipDialog(id, text, more);
    }
    // The index is the position in the button block, counted from 0. It is not the button id,
    // which is the data field of the same entry.
    XTiledLocalCtrlItem* ButtonOf(XStdDialog* dialog, int index) {
        return dialog->Block()->GetButton(index)->button;
    }

    std::vector<int32_t> sounds;
    XStdDialog* shown = nullptr;
    FakeTipHost host;
};

TEST_F(TipDialogsTest, TheTipTable) {
    // A hard stop, since the loop below uses one index for both tables and would read past the end
    // of the shorter one.
    ASSERT_EQ(gTipTable.size(), std::size(kExpectedTips));
    std::set<int32_t> ids;
    for (size_t i = 0; i < gTipTable.size(); ++i) {
        const XTipRow& row = gTipTable[i];
        const ExpectedTip& want = kExpectedTips[i];
        // insert reports false in second when the id is already in the set, so this catches a
        // duplicate id.
        EXPECT_TRUE(ids.insert(row.id).second) << row.id;
        EXPECT_EQ(row.id, want.id);
        EXPECT_STREQ(row.textKey, want.text) << row.id;
        EXPECT_STREQ(row.moreKey, want.more) << row.id;
        // Only the bottom-left bit of placement is compared, and any other bits in it go unchecked
        // here.
        EXPECT_EQ((row.placement & kTipBottomLeft) != 0, want.bottomLeft) << row.id;
        if (want.setting) {
            EXPECT_STREQ(row.settingKey, want.setting) << row.id;
        } else {
            EXPECT_EQ(row.settingKey, nullptr) << row.id;
        }
        EXPECT_EQ(row.enterAnswer, want.enter) << row.id;
        EXPECT_EQ(row.escapeAnswer, want.escape) << row.id;
        std::vector<int32_t> buttons;
        // The list has a fixed capacity and ends at a marker. The marker cannot be 0, since that
        // is the id of a button many tips use.
        for (int32_t b : row.buttons) {
            if (b == kTipButtonsEnd) break;
            buttons.push_back(b);
        }
        EXPECT_EQ(buttons, want.buttons) << row.id;
        std::vector<int32_t> open, accept, wantOpen, wantAccept;
        // The bound comes first in the condition, so a list that fills its whole capacity, with no
        // end marker, is not read past its end.
        for (int32_t i = 0; i < kTipListSize && row.openSounds[i] != kTipSoundsEnd; ++i)
            open.push_back(row.openSounds[i]);
        for (int32_t i = 0; i < kTipListSize && row.acceptSounds[i] != kTipSoundsEnd; ++i)
            accept.push_back(row.acceptSounds[i]);
        // Testing first inside the condition turns {0, 0} into an empty list. Without it the loop
        // would run once and expect a sound 0. For {656, 663} it lists the eight ids from 656 to
        // 663.
        for (int32_t s = want.open.first; want.open.first && s <= want.open.last; ++s) wantOpen.push_back(s);
        for (int32_t s = want.accept.first; want.accept.first && s <= want.accept.last; ++s)
            wantAccept.push_back(s);
        EXPECT_EQ(open, wantOpen) << row.id;
        EXPECT_EQ(accept, wantAccept) << row.id;
        // No row has sounds for the other answers, which is why SoundsOfOpeningAndClosing hears
        // nothing when Escape closes tip 10.
        EXPECT_EQ(row.otherSounds[0], kTipSoundsEnd) << row.id;
        // Each button id a row names must have its own entry in the button table, or the dialog
        // would have no text for it.
        for (int32_t b : buttons) EXPECT_NE(FindTipButton(b), nullptr) << row.id << " button " << b;
    }
    // The ids run from 1 to 55 with a gap at 51 and 52, which makes 53 rows.
    // AnUnknownTipIsShownAsTipOneAndLogged uses the gap at 51.
    for (int32_t id = 1; id <= 55; ++id) EXPECT_EQ(ids.count(id), id == 51 || id == 52 ? 0u : 1u) << id;
}

// Checks the sample text file in the source tree, not the texts made up in SetUp. A key used by a
// tip or a button but absent from that file, or present with an empty text, fails here.
TEST_F(TipDialogsTest, EveryKeyIsInTheSampleTexts) {
    XTextTable sample;
    ASSERT_TRUE(LoadTextFile(sample, qrvtest::SourcePath("content/local/misc.txt").c_str()));
    std::vector<std::string> keys = {"btn_more", "dont_show_msg"};
    // Empty keys are left out, as they mean that the tip has no such text.
    for (const XTipRow& row : gTipTable)
        for (const char* key : {row.textKey, row.moreKey})
            if (*key) keys.push_back(key);
    for (const XTipButton& button : gTipButtonTable) keys.push_back(button.textKey);
    for (const std::string& key : keys) {
        const std::wstring* text = FindTextRecord(sample, key);
        // This has to stop the test, because the next line reads through the pointer.
        ASSERT_NE(text, nullptr) << key;
        EXPECT_FALSE(text->empty()) << key;
    }
    for (const XTipRow& row : gTipTable) {
        if (!*row.moreKey) continue;
        // Reads through the result without a check of its own. It relies on the loop above, which
        // has already ended the test if any non-empty moreKey was not found.
        const std::wstring& more = *FindTextRecord(sample, row.moreKey);
        EXPECT_NE(more.find(L"[chapter xxx]"), std::wstring::npos) << row.moreKey;
        EXPECT_NE(more.find(L"[/chapter]"), std::wstring::npos) << row.moreKey;
    }
}

// Each tip's sample text is about the situation the game shows it in: the words that situation
// needs are in it (a text of another tip once stood in for several of them).
TEST_F(TipDialogsTest, EachSampleTextSaysWhatItsTipIsShownFor) {
    XTextTable sample;
    ASSERT_TRUE(LoadTextFile(sample, qrvtest::SourcePath("content/local/misc.txt").c_str()));
    // All the words of a case must occur in the tip's text, not just one of them. The shownFor
    // text serves only to explain a failure.
    const struct {
        int32_t tip;
        std::vector<const wchar_t*> words;
        const char* shownFor;
    } cases[] = {
        {5, {L"attack", L"combat"}, "ending combat with a unit that can still attack"},
        {6, {L"attack", L"combat"}, "the same, with more units to show"},
        {42, {L"fire", L"combat"}, "ending combat with a unit that has done nothing"},
        {7, {L"disclose"}, "ending the disclose phase while a disclosure is still owed"},
        {8, {L"money", L"disclose"}, "ending it with the disclosed ally's money left"},
        {10, {L"fired", L"Move"}, "moving a unit that has fired"},
        {11, {L"aircraft", L"base"}, "re-basing an aircraft that has acted"},
        {22, {L"Disclose phase", L"secret ally"}, "a later disclose phase begins"},
        {21, {L"Disclose phase"}, "the first disclose phase begins"},
        {46, {L"drop", L"money"}, "ending the drop with money left"},
        {45, {L"drop"}, "nothing left to drop"},
        {47, {L"won", L"victory"}, "a career game is won"},
        {48, {L"guerrilla", L"free hex"}, "ending the guerrilla phase with a free hex"},
        {24, {L"Combat phase"}, "the combat phase begins"},
        {36, {L"aircraft"}, "buying an aircraft"},
    };
    for (const auto& c : cases) {
        const XTipRow& row = FindTip(c.tip);
        ASSERT_TRUE(*row.textKey) << c.tip;
        const std::wstring* text = FindTextRecord(sample, row.textKey);
        ASSERT_NE(text, nullptr) << row.textKey;
        // The search is for exact substrings and minds the case, so "Move" does not match "move".
        // The message narrows each word character by character, which works because the words are
        // plain ASCII.
        for (const wchar_t* word : c.words)
            EXPECT_NE(text->find(word), std::wstring::npos)
                << "tip " << c.tip << " (" << c.shownFor << "): " << row.textKey << " lacks \""
                << std::string(word, word + std::wcslen(word)) << "\"";
    }
}

// Tries three separate ways to silence each tip: its own setting, the scenario's list and a
// command-line replay. Each must return the same answer without opening a dialog, and each is
// undone before the next so that it is tested alone.
TEST_F(TipDialogsTest, ASwitchedOffTipAnswersAtOnce) {
    // Every switch off in one settings file, written once.
    {
        // The surrounding braces close the stream, so the file is fully written before the loop
        // reads it. Tips that share a setting write the same line twice, as 3 and 4 do with
        // SureSpentNothingRevenue.
        std::ofstream off(dir.str() + "/off.ini");
        off << "[dialogs]\n";
        for (const ExpectedTip& tip : kExpectedTips)
            if (tip.setting) off << tip.setting << "=0\n";
    }
    for (const ExpectedTip& tip : kExpectedTips) {
        // A silenced tip normally gives its Enter answer, so tip 10 returns 5. The five autofinish
        // tips are the exception: their Enter answer is 3, but when switched off they return 1,
        // which is their Escape answer.
        const bool autofinish = (tip.id >= 16 && tip.id <= 19) || tip.id == 45;
        const int32_t expected = autofinish ? 1 : tip.enter;
        // Tips without a setting cannot be switched off by the player, so for them only the
        // scenario and the replay are tried.
        if (tip.setting) {
            SetSettingsPath(dir.str() + "/off.ini");
            EXPECT_FALSE(IsTipEnabled(tip.id)) << tip.id;
            EXPECT_EQ(Show(tip.id, nullptr), expected) << tip.id << " switched off by its setting";
            SetSettingsPath(dir.str() + "/settings.ini");
        }
        ClearSettingsCache();
        host.running = true;
        // Tip ids start at 1 and the scenario's list at 0, so tip 55 uses element 54. The list
        // needs an element for the highest id.
        host.properties.vShowMessageBoxes[tip.id - 1] = false;
        EXPECT_EQ(Show(tip.id, nullptr), expected) << tip.id << " switched off by the scenario";
        host.properties.vShowMessageBoxes[tip.id - 1] = true;
        host.running = false;
        // running is already false here, so the host returns no properties and the replay flag
        // alone has to silence the tip.
        host.replay = true;
        EXPECT_EQ(Show(tip.id, nullptr), expected) << tip.id << " during a command-line replay";
        host.replay = false;
        ClearSettingsCache();
    }
    EXPECT_EQ(unanswered, 0) << "nothing was shown";
    EXPECT_TRUE(sounds.empty()) << "and nothing played";
    // The loop has set each element it touched back to true, so a running game by itself must not
    // silence a tip.
    host.running = true;
    EXPECT_TRUE(IsTipEnabled(10)) << "a running game whose scenario leaves the tip on";
}

TEST_F(TipDialogsTest, AnswersOfKeysAndButtons) {
    const struct {
        const char* name;
        int32_t id;
        char act;  // a digit clicks that button, else typed
        int32_t answer;
        std::vector<int32_t> buttons;
    } cases[] = {
        {"Enter", 10, '\r', 5, {5, 6}},
        {"Space", 10, ' ', 5, {5, 6}},
        {"Escape", 10, '\x1b', 6, {5, 6}},
        {"the second button", 10, '1', 6, {5, 6}},
        {"the first button", 23, '0', 17, {17, 1}},
        {"the third of three", 4, '2', 1, {0, 4, 1}},
        {"Escape on a one-button tip", 7, '\x1b', 0, {0}},
        {"the Enter answer of tip 47", 47, '\r', 12, {12, 19}},
        {"another character does nothing", 47, 'x', kNotAnswered, {12, 19}},
    };
    // Each case opens a fresh dialog, notes the ids of its buttons in block order and then either
    // clicks or types.
    for (const auto& c : cases) {
        std::vector<int32_t> buttons;
        const int32_t answer = Show(c.id, [&](XStdDialog* dialog) {
            for (int i = 0; i < dialog->Block()->GetButtonCount(); ++i)
                buttons.push_back(dialog->Block()->GetButton(i)->data);
            // A digit is turned into a block index, so '2' on tip 4 clicks the third of {0, 4, 1}
            // and gives 1. For this reason no case can type a digit as a key.
            if (c.act >= '0' && c.act <= '9')
                Click(ButtonOf(dialog, c.act - '0'));
            else
                Type(static_cast<uint8_t>(c.act));
        });
        // An unanswered loop leaves the stock answer 0 in the dialog.
        if (c.answer != kNotAnswered) {
            EXPECT_EQ(answer, c.answer) << c.name;
        }
        EXPECT_EQ(buttons, c.buttons) << c.name;
        // The dialog must have left the modal stack even when nothing answered it, or the next
        // case would find it still there.
        EXPECT_TRUE(gModalStack.empty()) << c.name;
    }
    // Only the case that types 'x' is left without an answer.
    EXPECT_EQ(unanswered, 1);
}

TEST_F(TipDialogsTest, SoundsOfOpeningAndClosing) {
    // Tip 10 has both an opening list, 714 to 721, and an accept list, 656 to 663. The two do not
    // overlap, so the order of the recorded sounds shows which list each came from.
    Show(10, [&](XStdDialog*) { Type('\r'); });
    ASSERT_EQ(sounds.size(), 2u);
    EXPECT_GE(sounds[0], 714);
    EXPECT_LE(sounds[0], 721);
    EXPECT_GE(sounds[1], 656) << "the Enter answer's closing sound";
    EXPECT_LE(sounds[1], 663);
    sounds.clear();
    Show(10, [&](XStdDialog*) { Type(27); });
    ASSERT_EQ(sounds.size(), 1u) << "no closing sound for the Escape answer";
    sounds.clear();
    // Tip 7 has 746 as its only sound. The rule against playing the same sound twice in a row must
    // give way here, or the second showing would be silent.
    Show(7, [&](XStdDialog*) { Type('\r'); });
    Show(7, [&](XStdDialog*) { Type('\r'); });
    EXPECT_EQ(sounds, (std::vector<int32_t>{746, 746})) << "a list of one always plays its sound";
    sounds.clear();
    Show(16, [&](XStdDialog*) { Type('\r'); });
    EXPECT_TRUE(sounds.empty()) << "a tip without sounds";
}

TEST_F(TipDialogsTest, NoSoundTwiceInARow) {
    // Tip 5 has nine opening sounds and no accept sounds, so each showing adds exactly one entry
    // and neighbouring entries are successive picks.
    for (int i = 0; i < 40; ++i) Show(5, [&](XStdDialog*) { Type('\r'); });
    ASSERT_EQ(sounds.size(), 40u);
    std::set<int32_t> heard;
    for (size_t i = 0; i < sounds.size(); ++i) {
        heard.insert(sounds[i]);
        EXPECT_GE(sounds[i], 647);
        EXPECT_LE(sounds[i], 655);
        if (i > 0) {
            EXPECT_NE(sounds[i], sounds[i - 1]) << i;
        }
    }
    // Swapping between two sounds, or going round three, would pass the check on neighbours.
    // Needing at least four different ones rules that out.
    EXPECT_GT(heard.size(), 3u) << "picked at random";
}

TEST_F(TipDialogsTest, TheCheckBoxWritesTheSwitchAtOnce) {
    // Starts at a value the setting never takes here, so a step that did not run cannot be
    // mistaken for a stored 0.
    int32_t during = -1;
    const int32_t answer = Show(16, [&](XStdDialog* dialog) {
        ASSERT_NE(dialog->CheckBox(), nullptr);
        Click(dialog->CheckBox());
        // Reads the setting while the dialog is still open. The default is 1, so a result of 0 can
        // come only from a value the click has written.
        Then([&] { during = GetSettingInt(kDialogsSection, "AutofinishGuerilla", 1); });
        Type(27);
    });
    EXPECT_EQ(during, 0) << "written when ticked, before the dialog closed";
    EXPECT_EQ(answer, 1);
    EXPECT_FALSE(IsTipEnabled(16)) << "closing with Escape leaves it off";
    // No dialog opens this time. The answer 1 is the one a switched-off autofinish tip gives.
    EXPECT_EQ(Show(16, nullptr), 1);
    // Switches the tip back on, since otherwise the next Show would return at once and its clicks
    // would never run.
    SetSettingInt(kDialogsSection, "AutofinishGuerilla", 1);
    Show(16, [&](XStdDialog* dialog) {
        Click(dialog->CheckBox());
        Click(dialog->CheckBox());
        Type('\r');
    });
    EXPECT_TRUE(IsTipEnabled(16)) << "ticked and unticked";
    Show(7, [&](XStdDialog* dialog) {
        EXPECT_EQ(dialog->CheckBox(), nullptr) << "no switch, no check box";
        Type('\r');
    });
}

TEST_F(TipDialogsTest, AnUnknownTipIsShownAsTipOneAndLogged) {
    // Has to exist before the tip is shown, so that it catches the message logged during the
    // lookup.
    qrvtest::LogCapture log(dir.str());
    std::vector<int32_t> buttons;
    const int32_t answer = Show(
        51,
        [&](XStdDialog* dialog) {
            EXPECT_EQ(dialog->Row().id, 1);
            for (int i = 0; i < dialog->Block()->GetButtonCount(); ++i)
                buttons.push_back(dialog->Block()->GetButton(i)->data);
            Type('\r');
        },
        L"A message");
    EXPECT_EQ(answer, 0);
    EXPECT_EQ(buttons, std::vector<int32_t>{0});
    // At least one entry is asked for rather than exactly one, so looking the tip up more than
    // once during a showing is allowed.
    EXPECT_GE(log.Count("tip 51 is not in the tip table"), 1);
    // Comparing addresses proves that FindTip returns the table's own first row and not a copy,
    // for ids below the range as well as above it.
    EXPECT_EQ(&FindTip(-7), &FindTip(1));
    EXPECT_EQ(&FindTip(1000), &gTipTable[0]);
}

TEST_F(TipDialogsTest, PlacementAndBody) {
    // The expected numbers assume the 800 by 600 screen of the fixture. The dialog is 74 pixels
    // taller than its background, and the button block starts 60 pixels above the bottom edge.
    Show(10, [&](XStdDialog* dialog) {
        EXPECT_EQ(dialog->rect.left, 0) << "bottom-left";
        EXPECT_EQ(dialog->rect.bottom, 600);
        EXPECT_EQ(dialog->GetWidth(), 420);
        EXPECT_EQ(dialog->GetHeight(), dialog->Background()->GetHeight() + 74);
        EXPECT_EQ(dialog->Block()->rect.top - dialog->rect.top, dialog->GetHeight() - 60);
        Type('\r');
    });
    Show(7, [&](XStdDialog* dialog) {
        // The expected left edge is 190, half of the 380 pixels left beside the dialog.
        EXPECT_EQ(dialog->rect.left, (800 - 420) / 2) << "centred";
        EXPECT_EQ(dialog->rect.top, (600 - dialog->GetHeight()) / 2);
        Type('\r');
    });
}

// The questions asked when a player ends a phase with a unit or a country left idle stand in the
// bottom-left corner, clear of the unit or country the camera has flown to in the middle of the
// screen, and go to the new corner when the display mode changes under them.
TEST_F(TipDialogsTest, EndOfPhaseQuestionsStandInTheBottomLeftCornerAtEverySize) {
    for (int32_t id : {3, 5, 6, 42, 43}) {
        SCOPED_TRACE(id);
        Show(id, [&](XStdDialog* dialog) {
            EXPECT_EQ(dialog->rect.left, 0);
            EXPECT_EQ(dialog->rect.bottom, 600);
            // The mode changes while the dialog is open, so the checks after it show that the
            // dialog moves by itself. The button block must move along and keep its distance from
            // the dialog's top.
            SetScreenSize(1280, 1024);
            EXPECT_EQ(dialog->rect.left, 0);
            EXPECT_EQ(dialog->rect.bottom, 1024);
            EXPECT_EQ(dialog->Block()->rect.top - dialog->rect.top, dialog->GetHeight() - 60);
            // Puts the size back before the dialog closes, because the next tip in the loop
            // expects its bottom edge at 600 again.
            SetScreenSize(800, 600);
            Type('\r');
        });
    }
}

TEST_F(TipDialogsTest, MoreUnfoldsTheExplanation) {
    int32_t buttonsBefore = 0, buttonsAfter = 0, heightAfter = 0, backgroundAfter = 0;
    bool viewed = false;
    const int32_t answer = Show(
        21,
        [&](XStdDialog* dialog) {
            EXPECT_NE(dialog->Message(), nullptr);
            buttonsBefore = dialog->Block()->GetButtonCount();
            // The More button comes after the tip's own buttons, so it is the last in the block,
            // at index 2 for tip 21.
            Click(ButtonOf(dialog, buttonsBefore - 1));
            // The dialog pointer is captured by value because it is a parameter of the enclosing
            // lambda, and a reference to it would dangle once that lambda returns. The counters
            // can be captured by reference, as they belong to the test, which is still waiting
            // inside Show.
            Then([&, dialog] {
                buttonsAfter = dialog->Block()->GetButtonCount();
                heightAfter = dialog->GetHeight();
                backgroundAfter = dialog->Background()->GetHeight();
                auto* view = dynamic_cast<XMultiLineCtrl*>(dialog->MoreView());
                // Three things in one flag: the view is a multi-line control, it holds at least
                // one line, and it stands 36 pixels in from the dialog's left edge.
                viewed = view && view->GetLineCount() > 0 && view->rect.left - dialog->rect.left == 36;
                EXPECT_EQ(dialog->Block()->GetButton(buttonsAfter - 1)->data, 14) << "the last stock id kept";
                EXPECT_EQ(dialog->CheckBox()->parent, dialog) << "the check box is back";
                EXPECT_EQ(dialog->Message(), nullptr) << "the explanation takes the message's place";
            });
            Type('\r');
        },
        nullptr, L"[chapter xxx]Phases follow one another.[/chapter]");
    // Enter still gives the tip's own answer after the explanation has unfolded. Pressing More
    // does not close the dialog or count as an answer.
    EXPECT_EQ(answer, 13);
    EXPECT_EQ(buttonsBefore, 3) << "13, 14 and More";
    EXPECT_EQ(buttonsAfter, 2);
    // The 74 pixels around the background are the same as for a folded dialog in PlacementAndBody,
    // so the dialog has grown together with its background.
    EXPECT_EQ(heightAfter, backgroundAfter + 74);
    EXPECT_GE(backgroundAfter, 345);
    EXPECT_TRUE(viewed);
}

TEST_F(TipDialogsTest, HintPanel) {
    auto* panel = new XHelpMessageCtrl();
    root->AddChildAt(10, 20, panel, false);
    panel->SetMaxWidth(200);
    // AddMessage returns the panel's new height. Each of these lines takes 16 pixels, so the
    // second call returns 32.
    EXPECT_EQ(panel->AddMessage(L"Click a unit"), 16);
    EXPECT_EQ(panel->LastColor(), XHelpMessageCtrl::kCyan) << "the first after a clear";
    EXPECT_EQ(panel->AddMessage(L"Then a hex"), 32);
    EXPECT_EQ(panel->LastColor(), XHelpMessageCtrl::kYellow);
    // The rectangle is in screen coordinates: the panel's top at 20 plus the first line's 16 gives
    // 36.
    EXPECT_EQ(panel->Messages().back()->rect.top, 36) << "below the first";
    EXPECT_EQ(panel->GetHeight(), 32);
    panel->AddMessage(L"x");
    EXPECT_EQ(panel->LastColor(), XHelpMessageCtrl::kCyan);
    panel->Clear();
    EXPECT_EQ(panel->GetMessageCount(), 0);
    // Clear sets the last colour back to yellow. As the colours alternate, the next message is
    // then cyan, the same as in a new panel.
    EXPECT_EQ(panel->LastColor(), XHelpMessageCtrl::kYellow);
    panel->AddMessage(L"again");
    EXPECT_EQ(panel->LastColor(), XHelpMessageCtrl::kCyan);

    // The setting must be written before the panel is made, because the panel reads it only then.
    // A forbidden panel drops its messages and returns height 0, and it stays that way when the
    // setting changes later.
    SetSettingInt("misc", "HelpIsNotAllowed", 1);
    auto* quiet = new XHelpMessageCtrl();
    root->AddChild(quiet, false);
    EXPECT_TRUE(quiet->HelpNotAllowed());
    EXPECT_EQ(quiet->AddMessage(L"hidden"), 0);
    EXPECT_EQ(quiet->GetMessageCount(), 0);
    SetSettingInt("misc", "HelpIsNotAllowed", 0);
    EXPECT_TRUE(quiet->HelpNotAllowed()) << "read once, when made";
}

// Hints stand over the battlefield, whose grass or snow may be as light as their colours: every
// line is drawn over a dark outline, one pixel around it.
TEST_F(TipDialogsTest, HintsAreDrawnInADarkOutline) {
    uitest::FakeSprites sprites;
    // Records each draw as a line of text, so it must be in place before the panel draws.
    uitest::RecordingDrawTarget target{sprites};
    auto* panel = new XHelpMessageCtrl();
    root->AddChildAt(10, 20, panel, false);
    // Wide enough to keep the hint on one line. If it wrapped, no recorded draw would begin with
    // the whole sentence.
    panel->SetMaxWidth(400);
    panel->AddMessage(L"Click one of your units");
    panel->Draw();
    const std::vector<std::string> draws = target.Starting("text \"Click one of your units\"");
    // A hard stop, since draws.back() below needs at least one entry.
    ASSERT_EQ(draws.size(), 5u) << "four outline draws and the text";
    float tx = 0, ty = 0;
    unsigned color = 0;
    // A result of 3 means that both coordinates and the colour were read. The last draw is the
    // text itself, and its position is the centre the outline is measured from.
    ASSERT_EQ(std::sscanf(draws.back().c_str(), "text \"Click one of your units\" at %f,%f #%X", &tx, &ty, &color), 3);
    // The mask drops the top byte, so only the colour is compared and not its opacity.
    EXPECT_EQ(color & 0xFFFFFFu, XHelpMessageCtrl::kCyan) << "the text last, in its colour";
    // Writing i + 1 < size leaves out the last draw, which is the text and not part of the
    // outline.
    for (size_t i = 0; i + 1 < draws.size(); ++i) {
        float x = 0, y = 0;
        ASSERT_EQ(std::sscanf(draws[i].c_str(), "text \"Click one of your units\" at %f,%f #%X", &x, &y, &color), 3);
        // The outline is compared with its top byte included: black, and slightly see-through at
        // 0xE0.
        EXPECT_EQ(color, 0xE0000000u) << draws[i];
        // The two distances add up to 1 only for a shift of one pixel straight left, right, up or
        // down. With the text at (10, 20), a draw at (9, 20) passes, while a diagonal one at (11,
        // 21) gives 2 and one at the text's own place gives 0.
        EXPECT_EQ(std::abs(x - tx) + std::abs(y - ty), 1.0f) << draws[i];
    }
}

}  // namespace
