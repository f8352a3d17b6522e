// The page of games against the built-in opponents, over scratch network scenarios of every map
// size and the test game server on a loopback port: the offered games (the starter and distinct
// draws of each size, each against both opponents), the options of the selected game going into
// its row, the selection kept across a rebuild, and playing: the server makes the game on the
// row's sides and terms, the player's program holds it, and it is a game of the persona.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/base/random.h"
#include "core/base/texts/string_helpers.h"
#include "core/base/texts/text_format.h"
#include "core/base/texts/text_table.h"
#include "core/base/user_data/settings.h"
#include "frontend/profiles/profiles.h"
#include "frontend/scenarios/scenario_list2.h"
#include "frontend/tests/scenarios/scenario_test_support.h"
#include "lobby/challenges/play_now/ai_create_game.h"
#include "lobby/challenges/play_now/ai_game_offers.h"
#include "lobby/games/network_game_start.h"
#include "lobby/tests/lobby_test_support.h"
#include "lobby/window/conn_info.h"
#include "model/player.h"
#include "net/actions/action_queue.h"
#include "net/connection/game_server.h"
#include "net/connection/transparent_connection.h"
#include "net/protocol/login_message.h"
#include "net/rules/lobby_helpers.h"
#include "net/store/net_data_store.h"
#include "platform/tests/source_tree.h"
#include "ui/controls/buttons/tiled_local_ctrl_item.h"
#include "ui/controls/lists/smart_list.h"
#include "ui/controls/lists/table.h"
#include "ui/controls/menus/select_ctrl.h"
#include "ui/tests/controls/controls_test_support.h"
#include "ui/tests/controls/list_controls_support.h"

namespace {

const char* const kOren = kAIOpponentNames[0];
const char* const kTavi = kAIOpponentNames[1];

// Scratch network scenarios: name and map size. Size 1 is never offered; size 2 has three, so a
// draw that skips the pool's last entry shows; size 4 has one, fewer than two draws want.
const std::map<std::string, int32_t> kScenarios = {
    {"small_a", 1}, {"mid_a", 2}, {"mid_b", 2}, {"mid_c", 2}, {"big_a", 3}, {"big_b", 3}, {"vast_a", 4},
};

class AICreateGameTest : public uitest::ControlsFixture {
protected:
    void SetUp() override {
        ControlsFixture::SetUp();
        // The sample texts: an option list reads an entry without text as no choice.
        savedTexts = gTextTable;
        std::ifstream in(qrvtest::SourcePath("content/local/misc.txt"), std::ios::binary);
        const std::vector<uint8_t> texts{std::istreambuf_iterator<char>(in), {}};
        ASSERT_FALSE(texts.empty());
        ParseTextFile(gTextTable, texts, "misc.txt");
        // The scratch profile first: the server fixture writes its address into the settings.
        scratch = std::make_unique<nettest::NetScratch>("Anna");
        fixture = std::make_unique<nettest::ServerFixture>();
        ASSERT_TRUE(fixture->started);
        fixture->server.World().AddAccount("Anna", "secret");
        fixture->server.World().AddAccount(kOren, "ai-pw");
        fixture->server.World().AddAccount(kTavi, "ai-pw");
        // The scenarios in the scratch folder (the one every fixture of this test shares).
        gScenarioInfoCache.clear();
        SetScenarioRoot(scratch->dir.str());
        SetMapsFolder(scratch->dir.str() + "/maps/");
        std::string mapHeader(16, '\0');
        mapHeader[8] = 16;
        mapHeader[12] = 16;
        fetest::WriteFileText(scratch->dir.path() / "maps" / "good.map", mapHeader + "\x01\x02\x03\x04");
        for (const auto& [name, size] : kScenarios) {
            fetest::WriteFileText(scratch->dir.path() / "scenarios" / "net" / (name + ".scl"),
                                  fetest::ScriptText(fetest::ScriptSpec(name).Extra(
                                      "p.MapSize = " + std::to_string(size) + "\n")));
        }
        lobbytest::LogInTo(fixture->server.Port(), "Anna", "secret");
        // The ratings the points to win are estimated from.
        GetNetDataStore()->SetPlayers(
            {nettest::Player("Anna"), nettest::Player(kOren), nettest::Player(kTavi)});
        chat.state = 2;
        SetLobbyChat(&chat);
        XSrand(7);
        page = new XAICreateGame(1000, 700);
        root->AddChild(page, false);
    }
    void TearDown() override {
        SetLobbyChat(nullptr);
        lobbytest::EndSession();
        gPendingChallengeScenario.clear();
        gPendingChallengeOpponent.clear();
        gScenarioInfoCache.clear();
        SetScenarioRoot(".");
        SetMapsFolder("./maps/");
        DeleteGameLuaVM();
        scratch.reset();
        fixture.reset();
        gTextTable = savedTexts;
        ControlsFixture::TearDown();
    }
    bool RunQueue() { return lobbytest::RunQueueAgainst(fixture->server); }
    static std::string Opponent(const XChallengeRecord& r) {
        std::string opponent;
        r.GetOpponentAlias(opponent);
        return opponent;
    }
    // Selects the row of that opponent and scenario as a click would; false without one.
    bool Choose(const std::string& opponent, const std::string& scenario) {
        const std::vector<XChallengeRecord> rows = page->Rows();
        for (size_t i = 0; i < rows.size(); ++i) {
            if (Opponent(rows[i]) != opponent || rows[i].Scenario() != scenario) continue;
            page->Table()->ScrollTo(static_cast<int32_t>(i));
            return page->SelectedRecord() && page->SelectedRecord()->Scenario() == scenario;
        }
        return false;
    }
    // The first drawn scenario offered (not the starter).
    std::string DrawnScenario() {
        for (const XChallengeRecord& r : page->Rows())
            if (r.Scenario() != DefaultScenarioName(true)) return r.Scenario();
        return {};
    }

    std::unique_ptr<nettest::ServerFixture> fixture;
    std::unique_ptr<nettest::NetScratch> scratch;
    // The looks of the option lists' rows and the table's headers.
    listtest::ListButtonRecords records;
    lobbytest::FakeLobbyChat chat;
    lobbytest::BoxAnswers boxes;
    XAICreateGame* page = nullptr;
    XTextTable savedTexts;
};

TEST_F(AICreateGameTest, EveryRebuildOffersTheStarterAndDistinctDrawsOfEachSizeAgainstBothOpponents) {
    const std::string starter = DefaultScenarioName(true);
    std::set<std::string> everDrawn;
    for (int32_t rebuild = 0; rebuild < 40; ++rebuild) {
        if (rebuild > 0) page->OnDataChanged(0);
        const std::vector<XChallengeRecord> rows = page->Rows();
        // Starter 2, size 2: 2 x 2, size 3: 2 x 2, size 4: its only one x 2.
        ASSERT_EQ(rows.size(), 12u) << rebuild;
        std::map<std::string, std::set<std::string>> opponentsOf;
        std::map<int32_t, int32_t> perSize;
        for (const XChallengeRecord& r : rows) {
            const std::string opponent = Opponent(r);
            ASSERT_TRUE(IsAIOpponentName(opponent));
            EXPECT_TRUE(opponentsOf[r.Scenario()].insert(opponent).second) << "twice against " << opponent;
            // The first opponent gives the player the first alias, the second takes it.
            if (opponent == kOren) {
                EXPECT_EQ(r.Alias1(), "Anna");
                EXPECT_EQ(r.Alias2(), kOren);
            } else {
                EXPECT_EQ(r.Alias1(), kTavi);
                EXPECT_EQ(r.Alias2(), "Anna");
            }
            if (r.Scenario() == starter) {
                EXPECT_EQ(r.kindFlags & 0x7a, 2u) << "the starter keeps units set 2";
                continue;
            }
            ASSERT_TRUE(kScenarios.count(r.Scenario())) << r.Scenario();
            EXPECT_EQ(r.kindFlags & 0x7a, 0x20u);
            everDrawn.insert(r.Scenario());
            ++perSize[kScenarios.at(r.Scenario())];
        }
        EXPECT_EQ(opponentsOf[starter].size(), 2u);
        EXPECT_EQ(perSize, (std::map<int32_t, int32_t>{{2, 4}, {3, 4}, {4, 2}})) << "distinct per pool";
        // Sorted by map size: the starter's rows first.
        EXPECT_EQ(rows[0].Scenario(), starter);
        EXPECT_EQ(rows[1].Scenario(), starter);
        EXPECT_EQ(rows.back().Scenario(), "vast_a");
    }
    // The whole pool is drawn from, its last entry too; the unused size never comes.
    EXPECT_EQ(everDrawn, (std::set<std::string>{"mid_a", "mid_b", "mid_c", "big_a", "big_b", "vast_a"}));
}

TEST_F(AICreateGameTest, TheScenarioShowsWithItsMapSizeOrAloneWhenUnknown) {
    XSmartListCtrl* list = page->Table()->List();
    ASSERT_GT(list->GetRowCount(), 0);
    const XListItemData* cells = list->GetDataRow(0);
    ASSERT_EQ(page->Rows()[0].Scenario(), DefaultScenarioName(true));
    EXPECT_EQ(cells[4].text, L"v6 demo") << "no size to tell";
    EXPECT_EQ(cells[3].text, GetText("undefined_na"));
    EXPECT_EQ(cells[2].textA, Opponent(page->Rows()[0]));
    const std::vector<XChallengeRecord> rows = page->Rows();
    for (size_t i = 2; i < rows.size(); ++i) {
        const std::string name = rows[i].Scenario();
        const std::wstring size = GetText("map_size_" + std::to_string(kScenarios.at(name)));
        EXPECT_EQ(list->GetDataRow(static_cast<int32_t>(i))[4].text,
                  NarrowToWString(name) + L"  (" + size + L")");
        EXPECT_NE(list->GetDataRow(static_cast<int32_t>(i))[3].text, GetText("undefined_na")) << name;
    }
}

TEST_F(AICreateGameTest, ARebuildSelectsTheSameOpponentOnAnotherScenario) {
    for (const char* opponent : {kTavi, kOren}) {
        const std::string scenario = DrawnScenario();
        ASSERT_TRUE(Choose(opponent, scenario));
        page->OnDataChanged(0);
        const XChallengeRecord* selected = page->SelectedRecord();
        ASSERT_NE(selected, nullptr);
        EXPECT_EQ(Opponent(*selected), opponent);
        EXPECT_NE(selected->Scenario(), scenario);
    }
}

TEST_F(AICreateGameTest, ChangedOptionsGoIntoTheSelectedGameOnlyAndShowAgainWhenItIsChosen) {
    const std::string scenario = DrawnScenario();
    ASSERT_TRUE(Choose(kOren, scenario));
    page->DensityList()->SelectById(3);
    page->IngameList()->SelectById(121);
    page->RevenueList()->SelectById(20);
    ASSERT_NE(page->SelectedRecord(), nullptr);
    EXPECT_EQ(page->SelectedRecord()->alliesDensity, 3);
    EXPECT_EQ(page->SelectedRecord()->ingameLimit, 7260) << "no limit is 121 minutes";
    EXPECT_EQ(page->SelectedRecord()->revenueRounds, 20);

    // Another game shows its own terms and keeps them.
    ASSERT_TRUE(Choose(kTavi, scenario));
    EXPECT_EQ(page->SelectedRecord()->alliesDensity, 1);
    EXPECT_EQ(page->DensityList()->Field()->value, 1);
    EXPECT_EQ(page->SelectedRecord()->ingameLimit, 900);
    ASSERT_TRUE(Choose(kOren, scenario));
    EXPECT_EQ(page->DensityList()->Field()->value, 3);
    EXPECT_EQ(page->IngameList()->Field()->value, 121);
    EXPECT_EQ(page->SelectedRecord()->ingameLimit, 7260);
}

TEST_F(AICreateGameTest, TheFirstChosenGameIsOneThisMachineCanStartAndTheOptionsShowIt) {
    // The starter leads the list but is not on this machine: the game chosen at first is not it.
    for (int32_t rebuild = 0; rebuild < 5; ++rebuild) {
        if (rebuild > 0) {
            page->Table()->ClearRows(false);
            page->FillList();
        }
        ASSERT_EQ(page->Rows()[0].Scenario(), DefaultScenarioName(true));
        const XChallengeRecord* selected = page->SelectedRecord();
        ASSERT_NE(selected, nullptr) << rebuild;
        EXPECT_NE(selected->Scenario(), DefaultScenarioName(true)) << rebuild;
        EXPECT_TRUE(page->CanPlay()) << rebuild;
        ASSERT_NE(page->GetSelectedScenario(), nullptr);
        EXPECT_EQ(page->GetSelectedScenario()->GetFileName(), selected->Scenario() + ".scl")
            << "the options show the row's map";
    }
}

TEST_F(AICreateGameTest, PlayThatCannotStartSaysWhyAndStartsNothing) {
    ASSERT_TRUE(Choose(kOren, DrawnScenario()));
    struct Case {
        int32_t chatState;
        bool chatEnabled;
        const char* scenario;  // null: the drawn one chosen above
        const char* why;       // null: it starts
    };
    const Case cases[] = {
        {2, true, nullptr, nullptr},
        {1, true, nullptr, "onoffline_btn_chat_tt"},
        {0, true, nullptr, "onoffline_btn_chat_tt"},
        {2, false, nullptr, "onoffline_btn_chat_tt"},
        {2, true, "v6 demo", "net_nomap"},
    };
    for (const Case& c : cases) {
        if (c.scenario) {
            ASSERT_TRUE(Choose(kOren, c.scenario));
        }
        chat.state = c.chatState;
        GetNetDataStore()->SetChatEnabled(c.chatEnabled);
        page->Tick();
        EXPECT_TRUE(page->PlayButton()->IsEnabled()) << "a chosen game answers the button";
        EXPECT_EQ(page->CanPlay(), c.why == nullptr) << c.chatState << " " << c.chatEnabled;
        if (!c.why) continue;
        boxes.texts.clear();
        EXPECT_EQ(page->OnPlay(), 0);
        ASSERT_EQ(boxes.texts.size(), 1u) << c.why;
        const std::wstring expected = std::string(c.why) == "net_nomap"
                                          ? FormatText(GetText("net_nomap"), std::wstring(L"v6 demo"))
                                          : GetText(c.why);
        EXPECT_EQ(boxes.texts[0], expected);
        EXPECT_TRUE(gPendingChallengeOpponent.empty()) << "nothing started";
        EXPECT_EQ(PeekActionQueue() ? PeekActionQueue()->Running() : nullptr, nullptr);
    }
    page->Table()->ClearRows(false);
    page->Tick();
    EXPECT_FALSE(page->PlayButton()->IsEnabled()) << "nothing chosen";
}

TEST_F(AICreateGameTest, PlayingMakesTheGameOfTheRowOnTheServerAsAPersonaGame) {
    struct Case {
        const char* opponent;
        const char* side1;
        const char* side2;
    };
    const Case cases[] = {{kOren, "Anna", kOren}, {kTavi, kTavi, "Anna"}};
    int32_t gameId = 0;
    for (const Case& c : cases) {
        const std::string scenario = DrawnScenario();
        ASSERT_TRUE(Choose(c.opponent, scenario));
        page->DensityList()->SelectById(2);
        page->RevenueList()->SelectById(15);
        page->IngameList()->SelectById(30);
        ASSERT_EQ(page->OnPlay(), 1);
        EXPECT_EQ(gPendingChallengeOpponent, c.opponent);
        EXPECT_EQ(gPendingChallengeScenario, scenario);
        EXPECT_EQ(lobbytest::Queued(GetActionQueue()),
                  (std::vector<std::string>{"open Anna", "accepted game"}));
        ASSERT_TRUE(RunQueue());
        ++gameId;
        XGameWorld::Game game;
        ASSERT_TRUE(fixture->server.World().GetGame(gameId, &game)) << c.opponent;
        EXPECT_EQ(game.record.Alias1(), c.side1);
        EXPECT_EQ(game.record.Alias2(), c.side2);
        EXPECT_EQ(game.record.Scenario(), scenario);
        EXPECT_EQ(game.record.alliesDensity, 2);
        EXPECT_EQ(game.record.revenueRounds, 15);
        EXPECT_EQ(game.record.ingameLimit, 1800);
        EXPECT_EQ(game.record.flags & 0x7a, 0x20) << "drawn scenarios play units set 32";
        XNetGameRecord held;
        ASSERT_TRUE(GetNetDataStore()->GetGameRecord(gameId, &held)) << "the player's program holds the game";
        EXPECT_TRUE(IsPersonaRecord(held)) << "its opponent's turns are the program's own";
    }
    EXPECT_TRUE(boxes.texts.empty());
}

TEST_F(AICreateGameTest, WithoutASelectionNothingIsPlayed) {
    page->Table()->ClearRows(false);
    EXPECT_EQ(page->OnPlay(), 0);
    EXPECT_EQ(PeekActionQueue() ? PeekActionQueue()->Running() : nullptr, nullptr);
    EXPECT_TRUE(gPendingChallengeOpponent.empty());
}

}  // namespace
