// The notices of the opponent's moves: which tip each kind of event shows and with which text,
// the options, scripted scenes, replays, watch mode and a detached screen that silence them, the
// owner refreshes that happen anyway, flags raised once for disclosed countries, one notice per
// call, the disclosure's sound behind its switch, and the invasion's message box.
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <functional>

#include "core/base/texts/text_table.h"
#include "ingame/phases/phases_room.h"
#include "ingame/pipeline/event_notice_host.h"
#include "ingame/pipeline/pipeline_room.h"
#include "ingame/screen_mode.h"
#include "ingame/tests/ingame_test_support.h"
#include "ingame/tests/scripted_scenario_link.h"
#include "model/tests/game_test_support.h"
#include "ui/controls/dialogs/std_dialog.h"

namespace {

using ingametest::RecordingScreen;

// Puts script events into the screen's pipeline queue, lets the pipeline turn them into notices,
// and compares what comes out with what the country's state calls for. The recording host stands
// where the game's dialogs would be: it logs calls in order, keeps the texts, and gives scripted
// answers. A fixture builds a four-country game seen from side 1 and installs the host, the
// scenario link and the front end as globals, which must be taken out again after each test. Tests
// set a country's state, post events, call ShowEventNotices (or tick the screen) and then read the
// host's log, the view events, the queued sounds and the entries still pending.
class RecordingNoticeHost : public XEventNoticeHost {
public:
    // The suffix appears only when show is false, so a test that expects the plain "refresh 1"
    // also checks that the refresh was asked for with show set.
    void RefreshCountryOwner(int32_t id, bool show) override {
        calls.push_back("refresh " + std::to_string(id) + (show ? "" : " quiet"));
    }
    // This is keyed by object uid, unlike the withdrawn set below it, which is keyed by country
    // id. A flag's uid is CountryUid(id) + 1.
    bool HasSceneObject(int32_t uid) override { return objects.count(uid) != 0; }
    bool IsFlagWithdrawn(int32_t id) override { return withdrawn.count(id) != 0; }
    void FocusCountry(int32_t id) override { calls.push_back("focus " + std::to_string(id)); }
    // The callback runs before the tip is recorded, so it sees the screen as it stands while the
    // tip is up. The answer is 40 + tip, so a test can tell from the value ShowEventNotices
    // returns which tip produced it: tip 28 gives 68, and 0 is left to mean that no tip was shown.
    int32_t ShowTip(int32_t tip, const std::wstring& text) override {
        if (onTip) onTip();
        tips.push_back({tip, text});
        return 40 + tip;
    }
    // Answers are used up front to back. Once the queue is empty the box answers 0, which ends the
    // dialog, so a test that scripts no answers cannot loop here.
    int32_t AskInvasionBox(const std::wstring& text, uint32_t buttons) override {
        boxTexts.push_back(text);
        boxButtons.push_back(buttons);
        calls.push_back("box");
        const int32_t answer = answers.empty() ? 0 : answers.front();
        if (!answers.empty()) answers.pop_front();
        return answer;
    }
    void CloseInvasionBox() override { calls.push_back("box closed"); }
    void WaitForAnimations() override { calls.push_back("wait"); }

    struct Tip {
        int32_t id;
        std::wstring text;
    };
    // Refreshes, focuses, waits and box calls share this one log, so its order can be checked.
    // Tips are kept apart in their own list, so their place among these calls is not recorded.
    std::vector<std::string> calls;
    std::vector<Tip> tips;
    std::vector<std::wstring> boxTexts;
    std::vector<uint32_t> boxButtons;
    std::deque<int32_t> answers;
    std::set<int32_t> objects, withdrawn;
    std::function<void()> onTip;
};

// The front end, counting the victory screens it shows (each answered by leaving the game).
class VictoryScreenFront : public ingametest::FakeFrontEnd {
public:
    uint32_t RunVictoryDialog(uint32_t flags, const std::wstring& player, bool victory, std::string* loadPath,
                              const std::function<void()>& behind) override {
        ++shown;
        // Runs before the base class answers the dialog, so the callback sees the screen in the
        // state it has under the victory dialog.
        if (onShown) onShown();
        return FakeFrontEnd::RunVictoryDialog(flags, player, victory, loadPath, behind);
    }
    int shown = 0;
    std::function<void()> onShown;
};

class EventNoticesTest : public ingametest::ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        SetEventNoticeHost(&host);
        // The scenario is won as soon as it is asked.
        scenario.result = 1;
        SetLocalGameLink(&scenario);
        SetFrontEndLink(&victoryFront);
        // The text table is global. The same list drives the erasing in TearDown, so a key added
        // to kTexts is installed and removed without further changes.
        for (const auto& [key, text] : kTexts) gTextTable[key] = text;
        screen = NewScreen<RecordingScreen>();
        auto game = BareGame(0, 2);
        gametest::InstallUnitTypes();
        gametest::SetUpBoard(*game, 30, 20, 3);
        // Alpha, Beta and Gamma are small and Delta is large. The invasion box test relies on
        // this, because only allies of the invaded country's size class are named there.
        gametest::AddCountry(*game, 1, 0, 0, 9, 9, XPOS{4, 4}, kSizeSmall)->SetName("Alpha");
        gametest::AddCountry(*game, 2, 10, 0, 19, 9, XPOS{14, 4}, kSizeSmall)->SetName("Beta");
        gametest::AddCountry(*game, 3, 20, 0, 29, 9, XPOS{24, 4}, kSizeSmall)->SetName("Gamma");
        gametest::AddCountry(*game, 4, 0, 10, 9, 19, XPOS{4, 14}, kSizeLarge)->SetName("Delta");
        gametest::RebuildHexLists(*game);
        // Money decides between several tips, for example 31 or 34 for a country taken by the
        // enemy, so each country starts at zero and a test sets only the amounts it needs.
        for (int32_t id = 1; id <= 4; ++id) {
            XCountry* c = game->GetCountry(id);
            c->totalRevenue = 0;
            c->revenueDose = 0;
            c->contribution = 0;
            c->guerillaMoney = 0;
            c->bank = 0;
        }
        // The local pointer is empty after this move. From here on the game is reached through
        // Game().
        screen->SetGame(std::move(game));
    }
    void TearDown() override {
        for (const auto& [key, text] : kTexts) gTextTable.erase(key);
        // The host, the scenario and the front end are members of the fixture and die with it, so
        // the global links must stop pointing at them before the next test. The front end goes
        // back to the base fixture's own one.
        SetEventNoticeHost(nullptr);
        SetLocalGameLink(nullptr);
        SetFrontEndLink(&front);
        ScreenFixture::TearDown();
    }

public:
    // These helpers are public because the case table's lambdas receive an EventNoticesTest&. They
    // run inside the class TEST_F derives from it, and C++ does not let a derived class reach
    // protected members through a reference to its base.
    XGameData& Game() { return *screen->GetGame(); }
    XCountry& Country(int32_t id) { return *Game().GetCountry(id); }
    // Only queues the entry; nothing is shown until ShowEventNotices or a tick handles it. The
    // defaults describe an event that may be shown: the first two options on, the last one off,
    // and not during a scene.
    void Post(int32_t kind, int32_t id, uint8_t option1 = 1, uint8_t option2 = 1, uint8_t option3 = 0,
              uint8_t duringScene = 0) {
        XScriptEvent e;
        e.kind = kind;
        e.id = id;
        e.firstOption = option1;
        e.show = option2;
        e.lastOption = option3;
        e.replay = duringScene;
        screen->Pipeline().PostScriptEvent(e);
    }
    // Country 1 made: ally of the side (0 neutral), disclosed or not, invaded by a side, held by a side.
    void Make(int32_t alliance, int32_t disclosed, int32_t invader, int32_t holder) {
        // Money, phase and conqueror are left alone, so a test that changes those has to reset
        // them itself.
        XCountry& c = Country(1);
        c.allianceSide = alliance;
        c.disclosed = disclosed;
        c.invaderSide = invader;
        c.capitalOwnerSide = holder;
    }

    // Each text carries its own key number and its placeholders, so an expected string such as
    // "T015 Alpha 6" proves both which entry was chosen and what was filled in. These key numbers
    // are not the tip ids: tip 28 shows T011, T012 or T013.
    const std::vector<std::pair<std::string, std::wstring>> kTexts = {
        {"tip_004", L"T004 %s %d"}, {"tip_005", L"T005 %s"},   {"tip_026", L"T026 %d"},   {"tip_006", L"T006 %s"},
        {"tip_027", L"T027"},       {"tip_028", L"T028"},      {"tip_011", L"T011 %s"},   {"tip_012", L"T012 %s"},
        {"tip_013", L"T013 %s"},    {"tip_014", L"T014 %s"},   {"tip_015", L"T015 %s %d"}, {"tip_016", L"T016 %s"},
        {"tip_017", L"T017 %s %d"}, {"tip_038", L"T038 %s"},   {"tip_041", L"T041 %s"},   {"tip_041b", L"T041b %s"},
        {"tip_049", L"T049 %s"},    {"tip_050", L"T050 %s"},   {"warning_001", L"W001 %s"}, {"warning_007a", L"and"},
    };
    RecordingNoticeHost host;
    ingametest::ScriptedScenarioLink scenario;
    VictoryScreenFront victoryFront;
    RecordingScreen* screen = nullptr;
};

TEST_F(EventNoticesTest, NoticesByKindAndState) {
    const struct {
        const char* name;
        int32_t kind;
        std::function<void(EventNoticesTest&)> setUp;
        int32_t tip;  // 0: none
        const wchar_t* text;
    } cases[] = {
        {"invaded ally", 1, [](EventNoticesTest& t) { t.Make(1, 1, 2, 1); }, 28, L"T011 Alpha"},
        {"invaded secret ally", 1, [](EventNoticesTest& t) { t.Make(1, 0, 2, 0); }, 28, L"T012 Alpha"},
        {"invaded neutral", 1, [](EventNoticesTest& t) { t.Make(0, 0, 2, 0); }, 28, L"T013 Alpha"},
        {"invaded by the local side", 1, [](EventNoticesTest& t) { t.Make(0, 0, 1, 0); }, 0, L""},
        {"control lost", 2, [](EventNoticesTest& t) { t.Make(1, 1, 0, 2); }, 35, L"W001 Alpha"},
        {"control lost while showing moves", 2,
         [](EventNoticesTest& t) {
             t.Make(1, 1, 0, 2);
             // The country is the same as in the row above, so the phase alone silences this tip.
             // The loop puts phase 2 back for the next row.
             t.Game().SetPhase(7);
         },
         0, L""},
        // The side that now holds the capital took it, whoever's ally the country is.
        {"enemy took a capital", 3, [](EventNoticesTest& t) { t.Make(2, 1, 0, 2); }, 29, L"T014 Alpha"},
        {"enemy took an ally's capital", 3, [](EventNoticesTest& t) { t.Make(1, 1, 0, 2); }, 29, L"T014 Alpha"},
        {"own side took the enemy's ally's capital", 3, [](EventNoticesTest& t) { t.Make(2, 1, 0, 1); }, 30,
         L"T006 Alpha"},
        {"own capital, nothing more", 3, [](EventNoticesTest& t) { t.Make(1, 1, 0, 1); }, 30, L"T006 Alpha"},
        {"enemy took an ally paying", 4,
         [](EventNoticesTest& t) {
             t.Make(1, 1, 0, 2);
             // The contribution alone separates this row from the next one: 6 gives tip 31 with
             // the amount in its text, 0 gives tip 34 without one.
             t.Country(1).contribution = 6;
         },
         31, L"T015 Alpha 6"},
        {"enemy took a country", 4, [](EventNoticesTest& t) { t.Make(1, 1, 0, 2); }, 34, L"T016 Alpha"},
        {"own side took an enemy paying", 4,
         [](EventNoticesTest& t) {
             t.Make(2, 1, 0, 1);
             t.Country(1).contribution = 9;
         },
         32, L"T004 Alpha 9"},
        {"own side took a country with revenue", 4,
         [](EventNoticesTest& t) {
             t.Make(1, 1, 0, 1);
             t.Country(1).totalRevenue = 7;
             // The dose is what gets printed, not the total: with 7 and 3 the second sentence
             // reads "T026 3". With both at zero, as in the next row, that sentence is dropped.
             t.Country(1).revenueDose = 3;
         },
         33, L"T005 Alpha T026 3"},
        {"own side took a country without revenue", 4, [](EventNoticesTest& t) { t.Make(1, 1, 0, 1); }, 33,
         L"T005 Alpha"},
        {"enemy disclosed an ally", 5,
         [](EventNoticesTest& t) {
             t.Make(2, 1, 0, 2);
             t.Country(1).contribution = 12;
         },
         20, L"T017 Alpha 12"},
        {"own disclosure", 5, [](EventNoticesTest& t) { t.Make(1, 1, 0, 1); }, 0, L""},
        {"own territory cleared", 6, [](EventNoticesTest& t) { t.Make(1, 1, 0, 1); }, 40, L"T041 Alpha"},
        {"enemy territory cleared", 6, [](EventNoticesTest& t) { t.Make(2, 1, 0, 2); }, 41, L"T041b Alpha"},
        // Last: its unit stays on the country.
        // Guerrillas left make the invader's territory contested: the second text asks to clear it.
        {"own capital with guerrillas", 3,
         [](EventNoticesTest& t) {
             t.Make(0, 0, 1, 1);
             t.Country(1).guerillaMoney = 3;
             // The unit is added only if number 5 is not on the board yet, so running this setup
             // twice does not add it twice.
             if (!t.Game().GetUnit(5)) gametest::AddUnit(t.Game(), 0, 5, XPOS{2, 2});
         },
         30, L"T006 Alpha T028"},
    };
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.name);
        // All rows share one game, so the phase, the sides and the money go back to a neutral
        // state before a row applies its own setup.
        Game().SetPhase(2);
        Make(0, 0, 0, 0);
        Country(1).contribution = Country(1).totalRevenue = Country(1).revenueDose = Country(1).guerillaMoney = 0;
        host.tips.clear();
        host.calls.clear();
        tc.setUp(*this);
        Post(tc.kind, 1);
        const int32_t answer = screen->Pipeline().ShowEventNotices();
        // The whole log is compared, so this also proves that the owner is refreshed exactly once,
        // even in the rows without a tip, and that no box was opened.
        EXPECT_EQ(host.calls, std::vector<std::string>{"refresh 1"});
        if (tc.tip == 0) {
            EXPECT_TRUE(host.tips.empty());
            EXPECT_EQ(answer, 0);
        } else {
            ASSERT_EQ(host.tips.size(), 1u);
            EXPECT_EQ(host.tips[0].id, tc.tip);
            EXPECT_EQ(host.tips[0].text, tc.text);
            EXPECT_EQ(answer, 40 + tc.tip);
        }
        EXPECT_TRUE(screen->Pipeline().PendingEvents().empty());
    }
}

TEST_F(EventNoticesTest, SilencedButStillRefreshed) {
    const struct {
        const char* name;
        uint8_t option1, option2, duringScene;
        int32_t modes;
        bool watch, detached;
    } cases[] = {
        {"without option 1", 0, 1, 0, 0, false, false}, {"without option 2", 1, 0, 0, 0, false, false},
        {"during a scripted scene", 1, 1, 1, 0, false, false}, {"in a replay", 1, 1, 0, 0x10, false, false},
        {"in watch mode", 1, 1, 0, 0, true, false},          {"off the window tree", 1, 1, 0, 0, false, true},
    };
    // The same state as the "invaded ally" row above, which shows tip 28. Each row below changes
    // one condition, so that condition is what silences the tip.
    Make(1, 1, 2, 1);
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.name);
        host.tips.clear();
        host.calls.clear();
        // Mode flags and watch mode are set in each row, also to their off values, so that the
        // replay row does not leak into the rows after it.
        Game().SetModeFlags(tc.modes);
        screen->SetWatchMode(tc.watch);
        if (tc.detached) {
            // Cleared first so that removal does not destroy the screen: the row still runs its
            // pipeline while detached and hangs it back under the root afterwards.
            screen->destroyOnRemove = 0;
            screen->RemoveFromParent();
        }
        Post(1, 1, tc.option1, tc.option2, 0, tc.duringScene);
        EXPECT_EQ(screen->Pipeline().ShowEventNotices(), 0);
        EXPECT_TRUE(host.tips.empty());
        EXPECT_EQ(host.calls, std::vector<std::string>{"refresh 1"});
        EXPECT_TRUE(screen->Pipeline().PendingEvents().empty()) << "the entry is used up";
        if (tc.detached) root->AddChild(screen, false);
    }
}

TEST_F(EventNoticesTest, FlagsRiseOnceForRepeatedDisclosuresAndOneNoticePerCall) {
    Country(1).allianceSide = 1;
    Country(1).disclosed = 1;
    Country(2).allianceSide = 2;
    Country(2).disclosed = 1;
    Country(3).allianceSide = 2;  // not disclosed: no flag
    Country(4).allianceSide = 2;
    Country(4).disclosed = 1;
    // Country 4 is disclosed like country 2, but its flag counts as withdrawn, so its event must
    // raise nothing.
    host.withdrawn = {4};
    Post(9, 1);
    Post(9, 1);
    Post(9, 2);
    Post(9, 3);
    Post(9, 4);
    Post(3, 2);  // enemy capital: the first notice
    Post(6, 2);  // kept for the next call
    // Drops whatever was recorded before the call, so the count and the indexes below cover only
    // what ShowEventNotices itself sends.
    view.events.clear();
    Make(1, 1, 0, 1);
    Country(2).capitalOwnerSide = 2;
    // The answer is 69: tip 29, for the capital of country 2 now held by side 2. The kind 9 events
    // before it raise flags without counting as a notice, so they do not end the call.
    EXPECT_EQ(screen->Pipeline().ShowEventNotices(), 40 + 29);
    // Two flags with two view events each: kind 3, then kind 149 for the same executor. Country 1
    // gets one pair although it was posted twice, and countries 3 and 4 get none.
    ASSERT_EQ(view.events.size(), 4u);
    EXPECT_EQ(view.events[0].kind, 3);
    EXPECT_EQ(view.events[0].executor, CountryUid(1) + 1);
    // The same flag a rebuild of the views makes: hung on nothing, so an undo finds it equal.
    EXPECT_EQ(view.events[0].target, 0);
    // The flag's type follows the alliance: 841 for the ally of side 1, 842 for the ally of side
    // 2. The column is that of the capital, which lies at 4, 4 for Alpha.
    EXPECT_EQ(view.events[0].unitType, 841);
    EXPECT_EQ(view.events[0].column, 4);
    EXPECT_EQ(view.events[1].kind, 149);
    EXPECT_EQ(view.events[1].executor, CountryUid(1) + 1);
    EXPECT_EQ(view.events[2].unitType, 842);
    EXPECT_EQ(view.events[3].executor, CountryUid(2) + 1);
    // The call stops after its first notice, so the kind 6 entry posted behind it stays in the
    // queue and gives tip 41 on the next call.
    ASSERT_EQ(screen->Pipeline().PendingEvents().size(), 1u);
    EXPECT_EQ(screen->Pipeline().PendingEvents()[0].kind, 6);

    host.tips.clear();
    EXPECT_EQ(screen->Pipeline().ShowEventNotices(), 40 + 41);
    EXPECT_TRUE(screen->Pipeline().PendingEvents().empty());
    EXPECT_EQ(screen->Pipeline().ShowEventNotices(), 0) << "an empty queue";

    // A flag object already standing is not raised again.
    view.events.clear();
    Country(1).conquerorSide = 0;
    host.objects = {CountryUid(1) + 1};
    Post(9, 1);
    EXPECT_EQ(screen->Pipeline().ShowEventNotices(), 0);
    EXPECT_TRUE(view.events.empty());
}

TEST_F(EventNoticesTest, WithdrawnFlagRemovedOnLossWithOptionTwo) {
    host.withdrawn = {1};
    Make(1, 1, 0, 2);
    // The first option is off here, so no tip is due, yet losing control (2) or the country (4)
    // still removes the flag. A captured capital (3) alone does not.
    for (int32_t kind : {2, 4, 3}) {
        view.events.clear();
        Post(kind, 1, 0, 1);
        screen->Pipeline().ShowEventNotices();
        if (kind == 3) {
            EXPECT_TRUE(view.events.empty());
            continue;
        }
        ASSERT_EQ(view.events.size(), 1u) << kind;
        // This 4 is a view event kind, here the removal of the flag, and has nothing to do with
        // the script event kind 4 in the loop.
        EXPECT_EQ(view.events[0].kind, 4);
        EXPECT_EQ(view.events[0].executor, CountryUid(1) + 1);
    }
}

TEST_F(EventNoticesTest, DisclosureSoundFollowsItsSwitchAndTheLastAllyTip) {
    Make(2, 1, 0, 2);
    Country(1).contribution = 4;
    Country(2).allianceSide = 1;  // a neighbour of the local side
    for (int32_t enabled : {1, 0}) {
        SCOPED_TRACE(enabled);
        // The loop ends with the switch at 0, and it stays so for the rest of the test. The tips
        // expected further down therefore also show that the switch governs the sound and not the
        // tips.
        SetSettingInt("dialogs", "ShowEnemyDisclose", enabled);
        sounds.queued.clear();
        host.tips.clear();
        Post(5, 1);
        screen->Pipeline().ShowEventNotices();
        EXPECT_EQ(sounds.queued.size(), enabled ? 1u : 0u);
        if (enabled) {
            // The sound may be one of six, 708 to 713, so only the range is checked.
            EXPECT_GE(sounds.queued[0], 708);
            EXPECT_LE(sounds.queued[0], 713);
        }
    }
    // In a deathmatch the opponent's last secret ally disclosed brings tip 1 as well.
    Game().SetScenarioType(2);
    host.tips.clear();
    Post(5, 1);
    // With two tips in one call the answer of the last one is returned: 41 is 40 + 1, not the 60
    // of tip 20.
    EXPECT_EQ(screen->Pipeline().ShowEventNotices(), 41);
    ASSERT_EQ(host.tips.size(), 2u);
    EXPECT_EQ(host.tips[1].text, L"T038 Alpha");
    // Gamma is allied with side 2 but not disclosed, so Alpha is no longer the last secret ally
    // and only the ordinary disclosure tip remains.
    Country(3).allianceSide = 2;  // a secret ally left
    host.tips.clear();
    Post(5, 1);
    screen->Pipeline().ShowEventNotices();
    EXPECT_EQ(host.tips.size(), 1u);
}

TEST_F(EventNoticesTest, InvasionBoxNamesTheRevealedAlliesAndTours) {
    Make(0, 0, 2, 0);
    Country(2).allianceSide = 2;
    Country(3).allianceSide = 2;
    Country(4).allianceSide = 2;  // large: another size class
    // The first answer, 1, moves the view to Beta, waits for the animations and asks again; the
    // second, 0, closes the box. That is the order the log is checked for below.
    host.answers = {1, 0};
    Post(1, 1, 1, 1, 1);
    EXPECT_EQ(screen->Pipeline().ShowEventNotices(), 40 + 28);
    ASSERT_EQ(host.boxTexts.size(), 2u);
    // The names are joined by the text of "warning_007a". Delta is also allied with side 2 but is
    // missing here, because Alpha is small and Delta is large.
    EXPECT_EQ(host.boxTexts[0], L"T050 Beta and Gamma");
    EXPECT_EQ(host.boxButtons[0], 0x100004u);
    EXPECT_EQ(host.calls,
              (std::vector<std::string>{"refresh 1", "box", "focus 2", "wait", "box", "box closed"}));
    int32_t flags = 0;
    // Counts the flags raised for allies of side 2, one each for Beta and Gamma, while skipping
    // the other view events that come with them.
    for (const XViewEvent& e : view.events) flags += e.kind == 3 && e.unitType == 842 ? 1 : 0;
    EXPECT_EQ(flags, 2);

    // One ally: "tip_049" and the buttons of a single country; a zero answer at once.
    Country(3).allianceSide = 0;
    host.calls.clear();
    host.boxTexts.clear();
    host.boxButtons.clear();
    host.answers = {0};
    Post(1, 1, 1, 1, 1);
    screen->Pipeline().ShowEventNotices();
    ASSERT_EQ(host.boxTexts.size(), 1u);
    EXPECT_EQ(host.boxTexts[0], L"T049 Beta");
    EXPECT_EQ(host.boxButtons[0], 0x20000004u);
    EXPECT_EQ(host.calls, (std::vector<std::string>{"refresh 1", "box", "box closed"}));

    // None: no box.
    Country(2).allianceSide = 0;
    host.calls.clear();
    // The last option still asks for the box, but with no small ally of the invader left there is
    // nobody to name, so the call ends after the refresh.
    Post(1, 1, 1, 1, 1);
    screen->Pipeline().ShowEventNotices();
    EXPECT_EQ(host.calls, std::vector<std::string>{"refresh 1"});
}

// The capture of the enemy's capital wins while the capturing unit still drives in: the victory
// is found then, yet the capture's notice is read over the minimap and the right panel (with no
// order left to give), and only after it does the end of the game take the panels away.
TEST_F(EventNoticesTest, AWinningCaptureIsToldOverThePanelsBeforeTheEndOfTheGame) {
    Make(2, 1, 0, 1);
    Post(kScriptEventCapitalCaptured, 1);
    // While the view is animating, a tick already looks for the victory but holds the notice back,
    // so the event must still be waiting when the animation ends.
    view.animating = true;
    screen->Tick();
    EXPECT_EQ(screen->Phases().Flow().victoryState, 1) << "found while the move plays";
    EXPECT_TRUE(host.tips.empty());
    EXPECT_TRUE(ingametest::PlainHud(*screen).panelsAttached);

    view.animating = false;
    // Starts as false, so the check below fails if the tip never runs the callback.
    bool panelsDuringTip = false;
    host.onTip = [&] { panelsDuringTip = ingametest::PlainHud(*screen).panelsAttached; };
    // All three buttons are switched on first, so finding them off afterwards proves that this
    // tick disabled them.
    ingametest::PlainHud(*screen).undoEnabled = ingametest::PlainHud(*screen).rewindEnabled = ingametest::PlainHud(*screen).endPhaseEnabled = true;
    screen->Tick();
    ASSERT_EQ(host.tips.size(), 1u);
    EXPECT_EQ(host.tips[0].id, 30);
    EXPECT_TRUE(panelsDuringTip);
    EXPECT_FALSE(ingametest::PlainHud(*screen).undoEnabled);
    EXPECT_FALSE(ingametest::PlainHud(*screen).rewindEnabled);
    EXPECT_FALSE(ingametest::PlainHud(*screen).endPhaseEnabled);
    // The tick that shows the tip must not reach the victory screen as well; that takes one more
    // tick, checked below.
    EXPECT_EQ(victoryFront.shown, 0);

    // Starts as true for the opposite reason: the check below passes only if the dialog was shown
    // and the panels were gone by then.
    bool panelsUnderVictory = true;
    victoryFront.onShown = [&] { panelsUnderVictory = ingametest::PlainHud(*screen).panelsAttached; };
    screen->Tick();
    EXPECT_EQ(victoryFront.shown, 1);
    EXPECT_FALSE(panelsUnderVictory);
}

TEST_F(EventNoticesTest, UnknownCountriesAreSkipped) {
    // The board holds countries 1 to 4, so these ids lie above the range, below it and just under
    // its start. Not even the owner refresh may be called for them.
    Post(4, 200);
    Post(9, -3);
    Post(1, 0);
    EXPECT_EQ(screen->Pipeline().ShowEventNotices(), 0);
    // Asked a second time because a call may leave entries for the next one; nothing must turn up
    // late.
    EXPECT_EQ(screen->Pipeline().ShowEventNotices(), 0);
    EXPECT_TRUE(host.calls.empty());
    EXPECT_TRUE(host.tips.empty());
}

}  // namespace
