/*
 * Checks the text MakeUserTooltip builds for a chat user, and the controls an XChatUserItem shows,
 * updates and reacts with. The tooltip tests fill the text table with short marks, so an expected
 * string shows which parts were chosen and in what order. The row tests use a fake row source: a
 * test sets its answers, the row reads them when it is built, ticked or updated, and clicks come
 * back as entries in the fake's call list. An answer therefore has to be set before the step that
 * reads it.
 */
#include "chat/window/chat_user_item.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <vector>

#include "chat/protocol/chat_records.h"
#include "chat/window/chat_user_tooltip.h"
#include "core/base/texts/text_table.h"
#include "net/records/player_record.h"
#include "net/rules/rank_names.h"
#include "ui/controls/buttons/check_box.h"
#include "ui/controls/buttons/local_button.h"
#include "ui/controls/buttons/tiled_local_ctrl_item.h"
#include "ui/controls/pictures/icon.h"
#include "ui/tests/ui_test_support.h"

namespace {

void SetTooltipTexts() {
    gTextTable["wants_to_play_online_tt"] = L"<wants>";
    gTextTable["has_one_personal_chall_tt"] = L"<P1>";
    gTextTable["has_personal_challenges_tt"] = L"<P%d>";
    gTextTable["has_one_public_challenges_tt"] = L"<Q1>";
    gTextTable["has_public_challenges_tt"] = L"<Q%d>";
    gTextTable["chat_player_tool_tip"] = L"%s|%s|%s|%d|%d|%d";
    gTextTable["now_playing_tt"] = L"<vs %s>";
    gTextTable["now_watching_tt"] = L"<game %d: %s-%s>";
}

// The classic and the other rating pair hold different numbers, 1234.9 with place 7 against 1650
// with place 3, so a tooltip shows which pair it was built from. The fraction .9 tells truncation
// (1234) from rounding (1235).
XNetPlayerRecord Player(int32_t victories, int32_t second, int32_t third) {
    XNetPlayerRecord p;
    std::strcpy(p.alias, "Bert");
    // Copies the seven letters without a terminator, so the end of the name depends on what the
    // record already holds in that field.
    std::memcpy(p.country.data(), "Norland", 7);
    p.rank = 0;
    p.victories = victories;
    p.counter2 = second;
    p.counter3 = third;
    p.classicScore = 1234.9f;
    p.place = 7;
    p.rating = 1650;
    p.glickoPlace = 3;
    return p;
}

XChatUserRecord InGame(const char* alias, const char* a1, const char* a2, int32_t game) {
    XChatUserRecord u;
    u.alias = alias;
    u.gameId = game;
    u.game.id = game;
    std::strcpy(u.game.alias1, a1);
    std::strcpy(u.game.alias2, a2);
    return u;
}

TEST(ChatUserTooltipTest, PartsAsTheFactsGiveThem) {
    SetTooltipTexts();
    const XNetPlayerRecord p = Player(12, 3, 1);
    const XChatUserRecord playing = InGame("Bert", "Bert", "Cora", 41);
    const XChatUserRecord playingSecond = InGame("Bert", "Cora", "Bert", 41);
    const XChatUserRecord watching = InGame("Bert", "Cora", "Dan", 42);
    const std::wstring rank = GetRankName(0);
    // The part that every known player's tooltip shares, in the order of the chat_player_tool_tip
    // format. Only the score and place remain to be added, for example 1234|7.
    const std::wstring who = L"Bert|" + rank + L"|Norland|12|";
    struct Case {
        const char* name;
        bool own;
        int32_t presence;
        bool known;
        int32_t personal, pub, rating;
        const XChatUserRecord* user;
        std::wstring expected;
    };
    // Challenge marks stand before the [br] and the game part stands last. A count of one takes a
    // text of its own and a larger one is formatted in: 4 personal and 1 public give <P4><Q1>. The
    // game part needs presence 3 or 4, or 1 with a game record; with presence 2 the same kind of
    // record adds nothing.
    const std::vector<Case> cases = {
        {"unknown player: bare alias", false, 1, false, 2, 2, 0, nullptr, L"Bert"},
        {"classic score truncated, list place", false, 2, true, 0, 0, 0, nullptr, who + L"1234|7"},
        {"glicko rating and place", false, 2, true, 0, 0, 1, nullptr, who + L"1650|3"},
        {"other rating system read as classic", false, 2, true, 0, 0, 7, nullptr, who + L"1234|7"},
        {"one personal, three public", false, 2, true, 1, 3, 0, nullptr, L"<P1><Q3>[br]" + who + L"1234|7"},
        {"several personal, one public", false, 2, true, 4, 1, 0, nullptr, L"<P4><Q1>[br]" + who + L"1234|7"},
        {"own row shows no challenges", true, 1, true, 1, 3, 0, nullptr, L"<wants>[br]" + who + L"1234|7"},
        {"plays another game, first side", false, 4, true, 0, 0, 0, &playing, who + L"1234|7<vs Cora>"},
        {"plays another game, second side", false, 4, true, 0, 0, 0, &playingSecond, who + L"1234|7<vs Cora>"},
        {"watches a game", false, 3, true, 0, 0, 0, &watching, who + L"1234|7<game 42: Cora-Dan>"},
        {"wants to play while watching", false, 1, true, 0, 2, 0, &watching,
         L"<wants><Q2>[br]" + who + L"1234|7<game 42: Cora-Dan>"},
        {"online, no game part", false, 2, true, 0, 0, 0, &playing, who + L"1234|7"},
    };
    for (const Case& c : cases) {
        XUserTooltipFacts f;
        f.alias = "Bert";
        f.own = c.own;
        f.presence = c.presence;
        // A null player leaves just the alias, even though that case also has presence 1 and two
        // challenges of each kind.
        f.player = c.known ? &p : nullptr;
        f.personalChallenges = c.personal;
        f.publicChallenges = c.pub;
        f.ratingSystem = c.rating;
        f.user = c.user;
        EXPECT_EQ(MakeUserTooltip(f), c.expected) << c.name;
    }
}

TEST(ChatUserTooltipTest, LongTextsAreCutAndNovicesCounted) {
    SetTooltipTexts();
    // The format is far longer than the limit and has no placeholders, so the length checked below
    // comes from the cut alone: 9000 characters become 8191.
    gTextTable["chat_player_tool_tip"] = std::wstring(9000, L'x');
    const XNetPlayerRecord p = Player(1, 1, 1);
    XUserTooltipFacts f;
    f.alias = "Bert";
    f.player = &p;
    EXPECT_EQ(MakeUserTooltip(f).size(), 8191u);
    // The three counters are added up. 3+3+3 = 9 is still a novice, while 10 is not, whether it is
    // spread over the counters or held in the first one.
    EXPECT_TRUE(IsNovicePlayer(Player(3, 3, 3)));
    EXPECT_FALSE(IsNovicePlayer(Player(4, 3, 3)));
    EXPECT_FALSE(IsNovicePlayer(Player(10, 0, 0)));
}

// The rows' view of the world, set by each test.
class FakeRows : public XChatRowSource {
public:
    void AddressUser(const std::string& alias) override { calls.push_back("address " + alias); }
    void SetIgnored(const std::string& alias, bool ignored) override {
        calls.push_back(std::string(ignored ? "ignore " : "unignore ") + alias);
    }
    void SendChallengeTo(const std::string& alias) override { calls.push_back("challenge " + alias); }
    void WatchGameOf(const std::string& alias) override { calls.push_back("watch " + alias); }
    void CreateGameWith(const std::string& alias) override { calls.push_back("create " + alias); }
    // Only presence 4 passes on the state a test has set; any other presence is answered with
    // kWatchHidden. A test can thus leave kWatchCan set for rows of every presence.
    XRowWatch RowWatch(const std::string&, int32_t presence) override {
        XRowWatch w = watch;
        if (presence != 4) w.state = kWatchHidden;
        return w;
    }
    bool HasChallengesOf(const std::string&) override { return hasChallenges; }
    bool ChallengesBlocked() override { return blocked; }
    // Fills in the default tip on a copy, so the look set by the test stays empty and the next row
    // gets a tip with its own alias. Widening char by char is enough for the plain ASCII aliases
    // used here.
    XRowLook RowLook(const std::string& alias, int32_t) override {
        XRowLook l = look;
        if (l.tooltip.empty()) l.tooltip = L"tip of " + std::wstring(alias.begin(), alias.end());
        return l;
    }

    // One list for all actions, so a test can check their order as well as their content.
    std::vector<std::string> calls;
    XRowWatch watch;
    bool hasChallenges = false;
    bool blocked = false;
    XRowLook look;
};

class ChatUserItemTest : public uitest::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        // These keys serve as their own texts, so an expected tip such as chat_017 names the table
        // entry that was used.
        for (const char* key : {"chat_016", "chat_017", "chat_018", "tt_create_game"}) gTextTable[key] = NarrowToWide(key);
        gTextTable["tool_tip_observ_icon"] = L"watch %s";
        gTextTable["observe_problem_map"] = L"map %s";
        gTextTable["observe_problem_diffmodes_1"] = L"clan %s";
        gTextTable["observe_problem_diffmodes_2"] = L"plain %s";
    }
    static std::wstring NarrowToWide(const char* s) { return std::wstring(s, s + std::strlen(s)); }
    // A control without help text and one with an empty text both give an empty string here.
    static std::wstring Tip(XWin* w) { return w->helpText ? *w->helpText : std::wstring(); }
    // Rows made by a test are destroyed with the fixture.
    XChatUserItem* Row(const char* alias, bool own, bool ignored, bool mayChallenge, int32_t presence) {
        made_.push_back(new XChatUserItem(alias, own, ignored, mayChallenge, presence, &rows));
        return made_.back();
    }
    void TearDown() override {
        // The rows hold a pointer to the fake source, so they are destroyed while it still exists,
        // and before the base fixture takes down the UI.
        for (XChatUserItem* row : made_) {
            row->Destroy();
        }
        made_.clear();
        UiFixture::TearDown();
    }
    static void Press(XWin* w) {
        w->OnLButtonDown({0, 0});
        w->OnLButtonUp({0, 0});
    }

    std::vector<XChatUserItem*> made_;

    FakeRows rows;
};

TEST_F(ChatUserItemTest, OwnRowHasNoControlsAndADisabledName) {
    XChatUserItem* row = Row("Anna", true, false, true, 1);
    EXPECT_EQ(row->IgnoreBox(), nullptr);
    EXPECT_EQ(row->ChallengeButton(), nullptr);
    EXPECT_EQ(row->WatchButton(), nullptr);
    EXPECT_EQ(row->CreateGameButton(), nullptr);
    EXPECT_FALSE(row->NameTile()->IsEnabled());
    EXPECT_EQ(Tip(row->NameTile()), L"tip of Anna");
    EXPECT_EQ(row->GetWidth(), 209);
    EXPECT_EQ(row->GetHeight(), 30);
}

TEST_F(ChatUserItemTest, ControlsOfARowByPresenceAndFlags) {
    rows.watch.state = kWatchCan;
    rows.watch.title = L"Coast";
    struct Case {
        const char* name;
        int32_t presence;
        bool mayChallenge, hasChallenges;
        bool challenge, watch, create;
    };
    // The challenge button follows mayChallenge. With presence 0, the create button also needs
    // open challenges; with presence 4 it stays away despite them, and the watch button has the
    // place.
    const std::vector<Case> cases = {
        {"online, may be challenged", 2, true, false, true, false, false},
        {"online, do not disturb", 2, false, false, false, false, false},
        {"wants to play", 1, true, true, true, false, true},
        {"plays this game with challenges", 0, true, true, true, false, true},
        {"plays this game, no challenges", 0, true, false, true, false, false},
        {"plays another game", 4, true, true, true, true, false},
        {"watches a game", 3, true, false, true, false, false},
    };
    for (const Case& c : cases) {
        // Has to be set before the row is made: no tick follows, so the controls checked below are
        // those the constructor chose.
        rows.hasChallenges = c.hasChallenges;
        XChatUserItem* row = Row("Bert", false, false, c.mayChallenge, c.presence);
        ASSERT_NE(row->IgnoreBox(), nullptr) << c.name;
        EXPECT_EQ(row->IgnoreBox()->rect.left - row->rect.left, 127) << c.name;
        EXPECT_EQ(row->ChallengeButton() != nullptr, c.challenge) << c.name;
        EXPECT_EQ(row->WatchButton() != nullptr, c.watch) << c.name;
        EXPECT_EQ(row->CreateGameButton() != nullptr, c.create) << c.name;
        if (row->ChallengeButton()) {
            EXPECT_EQ(row->ChallengeButton()->rect.left - row->rect.left, 157) << c.name;
        }
        if (row->WatchButton()) {
            // The same offset as the create button's below, so the two share one place and no case
            // expects both.
            EXPECT_EQ(row->WatchButton()->rect.left - row->rect.left, 188) << c.name;
        }
        if (row->CreateGameButton()) {
            EXPECT_EQ(row->CreateGameButton()->rect.left - row->rect.left, 188) << c.name;
        }
        EXPECT_EQ(row->GetData(), c.presence == 1 ? 0 : 1) << c.name;
    }
}

TEST_F(ChatUserItemTest, WatchStatesEnableOrExplainTheButton) {
    struct Case {
        int32_t state;
        bool clanWar;
        bool shown, enabled;
        std::wstring tip;
    };
    // clanWar picks between the two texts for kWatchOtherMode. The last case repeats the first to
    // show that a button removed by kWatchHidden comes back enabled.
    const std::vector<Case> cases = {
        {kWatchCan, false, true, true, L"watch Coast"},   {kWatchMapProblem, false, true, false, L"map Coast"},
        {kWatchOtherMode, true, true, false, L"clan Coast"}, {kWatchOtherMode, false, true, false, L"plain Coast"},
        {kWatchHidden, false, false, false, L""},          {kWatchCan, false, true, true, L"watch Coast"},
    };
    rows.watch.title = L"Coast";
    // One row lives through all the cases, so each tick has to change the existing button.
    // Presence 4 is needed for the fake to hand on the state.
    XChatUserItem* row = Row("Bert", false, false, true, 4);
    for (const Case& c : cases) {
        rows.watch.state = c.state;
        rows.watch.clanWar = c.clanWar;
        row->Tick();
        ASSERT_EQ(row->WatchButton() != nullptr, c.shown) << c.state;
        // A hidden state leaves no button, so the checks below would dereference null.
        if (!c.shown) continue;
        EXPECT_EQ(row->WatchButton()->state != XLocalButton::kDisabled, c.enabled) << c.state;
        EXPECT_EQ(Tip(row->WatchButton()), c.tip);
    }
}

TEST_F(ChatUserItemTest, ClicksReachTheChat) {
    rows.watch.state = kWatchCan;
    XChatUserItem* row = Row("Bert", false, false, true, 4);
    // No mouse movement is sent, so the hover flag is set by hand before the box is pressed.
    row->IgnoreBox()->hovered = 1;
    Press(row->IgnoreBox());
    EXPECT_TRUE(row->Ignored());
    EXPECT_EQ(Tip(row->IgnoreBox()), L"chat_017");
    Press(row->ChallengeButton());
    Press(row->WatchButton());
    Press(row->NameTile());
    // Leaving presence 4 swaps the controls at once, without a tick. The create button appears
    // although hasChallenges is false, so presence 1 alone is enough for it.
    row->SetPresence(1);
    ASSERT_NE(row->CreateGameButton(), nullptr);
    Press(row->CreateGameButton());
    EXPECT_EQ(rows.calls, (std::vector<std::string>{"ignore Bert", "challenge Bert", "watch Bert", "address Bert", "create Bert"}));
}

TEST_F(ChatUserItemTest, UpdatesKeepOneControlOfEachKind) {
    XChatUserItem* row = Row("Bert", false, false, true, 2);
    row->Update(true, true, 2);
    row->Update(false, true, 2);
    int boxes = 0;
    // Counts the children themselves, because IgnoreBox() returns a single pointer and would not
    // reveal an older box left behind by an update.
    for (XWin* child : row->children) boxes += dynamic_cast<XCheckBox*>(child) != nullptr;
    EXPECT_EQ(boxes, 1);
    // The box is checked while the user is not ignored: the last update passed false, and the tip
    // is chat_018 rather than the chat_017 seen after ignoring.
    EXPECT_EQ(row->IgnoreBox()->checked, 1);
    EXPECT_EQ(Tip(row->IgnoreBox()), L"chat_018");
    row->Update(false, false, 2);
    EXPECT_EQ(row->ChallengeButton(), nullptr);
    row->Update(false, true, 2);
    EXPECT_NE(row->ChallengeButton(), nullptr);
    // Blocking takes effect at the next tick and outweighs the mayChallenge flag, which the last
    // update set to true.
    rows.blocked = true;
    row->Tick();
    EXPECT_EQ(row->ChallengeButton(), nullptr);
    XIcon* icon = row->PresenceIcon();
    // Setting the presence it already has must keep the same icon object, so the pointers are
    // compared.
    row->SetPresence(2);
    EXPECT_EQ(row->PresenceIcon(), icon);
    // A presence of 9 is refused and the row keeps its former value, 2.
    row->SetPresence(9);
    EXPECT_EQ(row->Presence(), 2);
}

TEST_F(ChatUserItemTest, KnownPlayersAreTintedNovicesYellow) {
    struct Case {
        bool known, novice;
        float blue;
    };
    // Only the blue part differs between the cases. With red and green at 1, a novice's blue of
    // kNoviceGreen gives the yellow, and a blue of 1 gives white.
    for (const Case c : {Case{true, true, XChatUserItem::kNoviceGreen}, Case{true, false, 1.0f}}) {
        rows.look.known = c.known;
        rows.look.novice = c.novice;
        // A tip that is not empty passes through the fake unchanged, in place of its "tip of"
        // default.
        rows.look.tooltip = L"long tip";
        XChatUserItem* row = Row("Bert", false, false, true, 2);
        const plat::gfx::Material& m = row->NameTile()->GetMaterial();
        EXPECT_EQ(m.emissive.r, 1.0f);
        EXPECT_EQ(m.emissive.g, 1.0f);
        EXPECT_EQ(m.emissive.b, c.blue);
        EXPECT_EQ(m.diffuse.r, 0.0f);
        EXPECT_EQ(Tip(row->NameTile()), L"long tip");
    }
}

}  // namespace
