// The victory check: the victory screen's flags and what each of its answers does, the loss
// asked about on the local side's own turn, playing on after a victory, a network game's result
// in its record, the next scenario of the catalogue, and the turns-left label.
#include <gtest/gtest.h>

#include <algorithm>

#include "ingame/phases/phases_room.h"
#include "ingame/phases/victory/victory_check_rules.h"
#include "ingame/screen_mode.h"
#include "ingame/hud/room/hud_room.h"
#include "ingame/hud/room/turns_left.h"
#include "ingame/tests/phase_flow_test_support.h"
#include "model/commands/turns/end_turn_cmd.h"
#include "model/commands/units/move_cmd.h"
#include "model/history/shared_command_streams.h"
#include "script/host/lua_vm.h"
#include "script/host/script_hosts.h"
#include "ui/controls/text/text_ctrl.h"

namespace {

using flowtest::FlowFixture;

// Each row gives the facts of one finished game and the exact flags the screen must be opened
// with. The first two rows differ only in the third fact: with it false, 0x10 goes and 0x402
// comes, which turns 0x35 into 0x427. In this table marked is true just for the training and
// single games whose third fact is true; a hot seat or network game with that fact is not marked.
TEST(VictoryRules, TheVictoryScreensFlags) {
    const struct {
        XVictoryFacts facts;
        uint32_t flags;
        bool marked;
    } cases[] = {
        {{kModeTraining, kPhaseCombat, true, true, false, false}, 0x35, true},
        {{kModeTraining, kPhaseCombat, false, true, false, false}, 0x427, false},
        {{kModeSingle, kPhaseCombat, true, false, true, false}, 0x135, true},
        {{kModeHotSeat, kPhaseShowMovement, true, false, false, false}, 0x61, false},
        {{kModeHotSeat, kPhaseCombat, false, false, false, false}, 0x25, false},
        {{0x40, kPhaseCombat, true, true, false, false}, 0x225, false},
        {{kModeNetwork, kPhaseCombat, true, false, false, true}, 0x825, false},
    };
    for (const auto& c : cases) {
        // The value starts as the opposite of what is expected, so a call that leaves it unwritten
        // fails the row.
        bool marked = !c.marked;
        EXPECT_EQ(VictoryDialogFlags(c.facts, &marked), c.flags) << c.facts.modeFlags;
        EXPECT_EQ(marked, c.marked) << c.facts.modeFlags;
    }
}

TEST(VictoryRules, TheNextScenario) {
    using Catalogue = std::vector<XScenarioMark>;
    const struct {
        Catalogue catalogue;
        std::string file;
        // An index into the catalogue, or -1 when it is empty or all its entries are completed.
        // The played file's own entry can be the answer: in the C.SCL row it is the last one still
        // open. In the train row a missed name would give 0, the first open entry, instead of 2.
        int32_t next;
    } cases[] = {
        // "m1" is not taken for "m10", nor "m10" for "m1", wherever they stand.
        {{{"m10.scl", false}, {"m1.scl", false}, {"m2.scl", false}}, "./scenarios/m1.scl", 2},
        {{{"m1.scl", false}, {"m10.scl", false}, {"m2.scl", false}}, "./scenarios/m10.scl", 2},
        // Completed ones are passed over; after the last the search wraps round.
        {{{"a.scl", false}, {"b.scl", true}, {"c.scl", true}}, "./scenarios/b.scl", 0},
        {{{"a.scl", true}, {"b.scl", true}, {"c.scl", false}}, "C.SCL", 2},
        {{{"a.scl", true}, {"b.scl", true}}, "./scenarios/a.scl", -1},
        // A file no entry names: the first one not completed.
        {{{"a.scl", true}, {"b.scl", false}}, "other.scl", 1},
        // The old rule still finds a name within the file's name.
        {{{"x.scl", false}, {"train", false}, {"y.scl", false}}, "./scenarios/train/t.scl", 2},
        {{}, "a.scl", -1},
    };
    for (const auto& c : cases) EXPECT_EQ(FindNextScenario(c.catalogue, c.file), c.next) << c.file;
}

// Stands in for the front end: a test sets the answer and the catalogue beforehand, runs the
// check, then reads from the vectors what was asked for and with which arguments. Nothing is shown
// and no scenario is really started.
class VictoryFront : public ingametest::FakeFrontEnd {
public:
    uint32_t RunVictoryDialog(uint32_t flags, const std::wstring& playerName, bool victory,
                              std::string* loadPath, const std::function<void()>& behind) override {
        dialogs.push_back(flags);
        players.push_back(playerName);
        // The callback for what lies behind the dialog is run once, in place, so its code is
        // exercised although no dialog loop exists.
        if (behind) behind();
        victories.push_back(victory);
        // The path is filled in whatever the answer is. TheScreensAnswers finds this same path in
        // the log after answering 0x400, which shows that it reached the loading code.
        if (loadPath) *loadPath = "./savegame/x.svg";
        return answer;
    }
    void ListScenarioCatalogue(const std::string& folder, std::vector<XScenarioMark>* out) override {
        folders.push_back(folder);
        *out = catalogue;
    }
    bool StartScenario(const std::string& name, int32_t kind, int32_t side) override {
        // Name, kind and side are joined into one string, so a start of b.scl with kind 1 and side
        // 1 is compared as "b.scl 1 1".
        started.push_back(name + " " + std::to_string(kind) + " " + std::to_string(side));
        return true;
    }
    void MarkScenarioCompleted(const std::string& file) override { completed.push_back(file); }
    bool IsClanWarMode() override { return clanWar; }

    // A test that sets no answer gets 0x4, the one that leaves the game screen.
    uint32_t answer = 0x4;
    bool clanWar = false;
    std::vector<uint32_t> dialogs;
    std::vector<bool> victories;
    std::vector<std::wstring> players;
    std::vector<std::string> folders, started, completed;
    std::vector<XScenarioMark> catalogue;
};

// Plays the server's side of a network game's record. The game id is ignored, so one object serves
// one game, and every request succeeds. What SetGameStates writes is what GetGameStates returns
// afterwards, so the code under test sees its own result on a later read.
class RecordNet : public ingametest::FakeNet {
public:
    bool GetGameTurns(int32_t, XNetGameTurns* out) override {
        *out = turns;
        return true;
    }
    bool GetGameStates(int32_t, XNetGameStates* out) override {
        *out = stored;
        return true;
    }
    bool SetGameStates(int32_t, const XNetGameStates& s) override {
        stored = s;
        ++storeCount;
        return true;
    }
    XNetGameTurns turns;
    XNetGameStates stored;
    // Counts the writes, since stored alone would not show whether the result was written once or
    // several times.
    int storeCount = 0;
};

// Counts the turns written for the server without keeping their bytes. No call in the tests hands
// this store to the check, so it must be created before the check and outlive it.
class TurnStoreForVictory : public gametest::FakeNetLink {
public:
    bool WritePendingTurn(int32_t, XMemoryStream&) override {
        ++writes;
        return true;
    }
    int writes = 0;
};

// The store with or without the persona's received turn.
class PacketInStore : public gametest::FakeNetLink {
public:
    // Success is reported without touching the stream, so a test can rely on the turn being there
    // but not on its contents.
    bool ReadGamePacketIn(int32_t, XMemoryStream&) override { return readable; }
    bool readable = false;
};

class VictoryCheckTest : public FlowFixture {
protected:
    void SetUp() override {
        FlowFixture::SetUp();
        // Set after the base SetUp, so that this front end replaces the fixture's own one for the
        // test's run.
        SetFrontEndLink(&victoryFront);
        EnsureSharedCommandStreams();
    }
    void TearDown() override {
        // Both links go back to the fixture's own objects before the base TearDown runs. Several
        // tests point the network link at a RecordNet on their stack, which is gone by now;
        // without this step the base could call into it.
        SetFrontEndLink(&front);
        SetNetPlay(&net);
        FlowFixture::TearDown();
    }

public:
    bool Logged(const std::string& line) {
        return std::find(screen->log.begin(), screen->log.end(), line) != screen->log.end();
    }
    // Public because NetworkVictoryIn, a free function, sets its answer from outside the class.
    VictoryFront victoryFront;
};

// With true, the check asks the scenario, keeps the result in victoryState and returns without
// opening the screen. The later call with false works from that kept result.
TEST_F(VictoryCheckTest, OnlyComputingStoresTheResult) {
    Game().SetModeFlags(kModeTraining);
    scenario.result = 1;
    EXPECT_FALSE(screen->Phases().Victory().CheckForVictory(true));
    EXPECT_EQ(screen->Phases().Flow().victoryState, 1);
    EXPECT_TRUE(victoryFront.dialogs.empty());
    // Kept: the scenario is not asked again.
    scenario.result = 0;
    // The scenario now says 0, so the dialog below can come only from the stored 1. Had the check
    // asked again, asked would be 2 and no screen would open.
    victoryFront.answer = 0x40;
    EXPECT_FALSE(screen->Phases().Victory().CheckForVictory(false));
    EXPECT_EQ(scenario.asked, 1);
    EXPECT_EQ(victoryFront.dialogs, std::vector<uint32_t>{0x35});
    EXPECT_EQ(victoryFront.completed.size(), 1u);
    // The saves room was asked to play the game again from its start (a bare game has no
    // scenario to build it from).
    EXPECT_EQ(log.Count("ReplayWholeGame: "), 1);
}

TEST_F(VictoryCheckTest, NothingIsCheckedInReplaysWatchModeOrWithoutAResult) {
    // The result stays 1 through the replay and watch mode checks, so it is the mode that keeps
    // the screen away. Only the last check has no result to show.
    scenario.result = 1;
    Game().SetModeFlags(kModeReplay);
    EXPECT_FALSE(screen->Phases().Victory().CheckForVictory(false));
    Game().SetModeFlags(kModeTraining);
    screen->SetWatchMode(true);
    EXPECT_FALSE(screen->Phases().Victory().CheckForVictory(false));
    screen->SetWatchMode(false);
    scenario.result = 0;
    EXPECT_FALSE(screen->Phases().Victory().CheckForVictory(false));
    EXPECT_TRUE(victoryFront.dialogs.empty());
}

TEST_F(VictoryCheckTest, ALossOnTheOwnTurnIsAskedAboutAndCanBeRewound) {
    Game().SetModeFlags(kModeSingle);
    Game().SetPhase(kPhaseCombat);
    // The move that lost the game, made after the turn's snapshot; the wait after a taken-back
    // move sees time pass.
    gametest::AddUnit(Game(), 0, 1, XPOS{2, 2});
    // The snapshot has to come before the move: declining the loss goes back to this state, and a
    // snapshot taken later would already hold the unit at its new place.
    screen->TakePhaseSnapshot();
    XHistory& history = Game().GetMainHistory();
    ASSERT_EQ(history.AddAndApply(std::make_unique<XMoveCmd>(1, XPOS{2, 2}, XPOS{4, 2}), false), 1);
    // Runs while the check waits. The clock must be advanced here, as a wait that measures time
    // would otherwise not end, and the queued box answer is given from the same place.
    script = [this](int) {
        clock.Advance(50);
        player.AnswerFront();
    };
    scenario.result = 2;
    player.boxAnswers = {0};
    EXPECT_FALSE(screen->Phases().Victory().CheckForVictory(false));
    EXPECT_EQ(player.boxes, std::vector<std::wstring>{L"you lose"});
    // Declined, the move is taken back.
    EXPECT_EQ(history.Count(), 0);
    EXPECT_EQ(Game().GetUnit(1)->pos, XPOS(2, 2));
    EXPECT_TRUE(victoryFront.dialogs.empty());
    // The state is back to 0, so the next check asks the scenario again. A kept 2 would count the
    // game as lost although the losing move is gone.
    EXPECT_EQ(screen->Phases().Flow().victoryState, 0);
    // Accepted: the defeat screen; play again restarts.
    player.boxAnswers = {1};
    victoryFront.answer = 0x2;
    EXPECT_TRUE(screen->Phases().Victory().CheckForVictory(false));
    EXPECT_EQ(victoryFront.dialogs, std::vector<uint32_t>{0x25});
}

TEST_F(VictoryCheckTest, AfterAVictoryACareerGameMayGoOnOnce) {
    Game().SetModeFlags(0x4);
    scenario.result = 1;
    // Tip 47 is the question whether to play on, and 12 is the answer that does so. The victory is
    // then dropped: victoryState returns to 0 and no screen opens.
    player.tipAnswers[47] = {12};
    EXPECT_FALSE(screen->Phases().Victory().CheckForVictory(false));
    EXPECT_EQ(XPhasesRoom::TurnEnd().continueAfterVictory, 1);
    EXPECT_EQ(screen->Phases().Flow().victoryState, 0);
    EXPECT_TRUE(victoryFront.dialogs.empty());
    // Later victories in this run no longer ask.
    victoryFront.answer = 0x40;
    // The scenario still reports 1, but continueAfterVictory is set, so the check goes straight to
    // the victory screen. The count of tip 47 stays at 1.
    EXPECT_FALSE(screen->Phases().Victory().CheckForVictory(false));
    EXPECT_EQ(player.CountTips(47), 1);
    EXPECT_EQ(victoryFront.dialogs.size(), 1u);
}

TEST_F(VictoryCheckTest, TheScreensAnswers) {
    Game().SetModeFlags(kModeTraining);
    scenario.result = 1;
    victoryFront.answer = 0x400;
    // The check returns true for 0x400 even though the save cannot be read, so the return value
    // does not tell whether a game was loaded.
    EXPECT_TRUE(screen->Phases().Victory().CheckForVictory(false));
    // The saves room was asked for the chosen save (none lies there).
    EXPECT_EQ(log.Count("Saved game: \"./savegame/x.svg\" cannot be read"), 1);
    victoryFront.answer = 0x4;
    EXPECT_TRUE(screen->Phases().Victory().CheckForVictory(false));
    EXPECT_TRUE(screen->IsExiting());
}

// In a hot seat both players sit at the screen: the screen names the player whose victory or
// defeat it shows.
TEST_F(VictoryCheckTest, TheScreenNamesThePlayerItSpeaksFor) {
    Game().SetModeFlags(kModeHotSeat);
    Game().GetLocalPlayer().SetName(L"Rival");
    Game().GetOpponent().SetName(L"Tester");
    scenario.result = 2;
    Game().SetPhase(kPhaseShowMovement);
    victoryFront.answer = 0x40;
    EXPECT_FALSE(screen->Phases().Victory().CheckForVictory(false));
    EXPECT_EQ(victoryFront.players, std::vector<std::wstring>{L"Rival"});
    // Result 2 in this phase is shown as the local player's defeat, not as the opponent's victory,
    // so the name and the false flag must agree.
    EXPECT_EQ(victoryFront.victories, std::vector<bool>{false});
}

TEST_F(VictoryCheckTest, TheNextScenarioIsStartedFromTheCatalogue) {
    Game().SetModeFlags(kModeTraining);
    scenario.result = 1;
    victoryFront.answer = 0x10;
    // b.scl is the only open entry, so it is chosen whichever file the current game came from.
    victoryFront.catalogue = {{"a.scl", true}, {"b.scl", false}};
    EXPECT_TRUE(screen->Phases().Victory().CheckForVictory(false));
    // A training game looks in the train folder, while a single game, in the next test, looks in
    // the folder above it.
    EXPECT_EQ(victoryFront.folders, std::vector<std::string>{"./scenarios/train/"});
    EXPECT_EQ(victoryFront.started, std::vector<std::string>{"b.scl 1 1"});
    // gGameMain is already null when the check returns, so code after a true result must not reach
    // for the game through it.
    EXPECT_EQ(gGameMain, nullptr);
}

TEST_F(VictoryCheckTest, EveryScenarioCompletedLeavesToTheMenu) {
    Game().SetModeFlags(kModeSingle);
    scenario.result = 1;
    victoryFront.answer = 0x10;
    // With its one entry completed the catalogue gives -1. The check then shows a message and
    // exits instead of starting anything.
    victoryFront.catalogue = {{"a.scl", true}};
    EXPECT_TRUE(screen->Phases().Victory().CheckForVictory(false));
    EXPECT_EQ(victoryFront.folders, std::vector<std::string>{"./scenarios/"});
    EXPECT_TRUE(victoryFront.started.empty());
    ASSERT_FALSE(player.tips.empty());
    EXPECT_EQ(player.tips.back().text, L"all done");
    EXPECT_TRUE(screen->IsExiting());
}

TEST_F(VictoryCheckTest, ANetworkGameSettlesItsResultInTheRecord) {
    TurnStoreForVictory store;
    store.records[5] = XNetGameInfo{0, "Ann", "Bob", 86400.0f};
    RecordNet recordNet;
    recordNet.chat = true;
    recordNet.present = {"Ann", "Bob"};
    recordNet.turns.side1 = 2;
    recordNet.turns.side2 = 2;
    SetNetPlay(&recordNet);
    Game().SetModeFlags(kModeNetwork);
    Game().SetGameId(5);
    Game().GetLocalPlayer().SetName(L"Ann");
    Game().GetOpponent().SetName(L"Bob");
    Game().SetPhase(kPhaseCombat);
    scenario.result = 1;
    victoryFront.answer = 0x4;
    EXPECT_TRUE(screen->Phases().Victory().CheckForVictory(false));
    EXPECT_EQ(store.writes, 1);
    // Ann is the local player on side 1 and has won: her side is stored as 2 and the loser's as 4.
    // NoTurnOnTheServerIsSettledWhenTheScreenIsLeft has the same players with the result reversed
    // and expects 4 and 2.
    EXPECT_EQ(recordNet.stored.side1, 2);
    EXPECT_EQ(recordNet.stored.side2, 4);
    EXPECT_EQ(victoryFront.dialogs, std::vector<uint32_t>{0x25});
    EXPECT_EQ(log.Count("ReplayWholeGame: "), 0);
    EXPECT_EQ(log.Count("SendTurn from CheckForVictory; player = Ann, opponent = Bob"), 1);
}

// A won network game checked in PHASE, its turn ended before the check or not (and then, when
// SENT, moved on to the previous-turn history as a sent turn is): the local side's ends of turn in
// both histories afterwards and the turns written for the server.
std::pair<int32_t, int32_t> NetworkVictoryIn(VictoryCheckTest& t, int32_t phase, bool endedBefore,
                                             bool sent = false) {
    TurnStoreForVictory store;
    store.records[5] = XNetGameInfo{0, "Ann", "Bob", 86400.0f};
    RecordNet recordNet;
    recordNet.chat = true;
    recordNet.turns.side1 = 2;
    recordNet.turns.side2 = 2;
    // The link still points at this local object when the function returns. TearDown puts the
    // fixture's net back, so a caller must not use the network between the two.
    SetNetPlay(&recordNet);
    XGameData& game = t.Game();
    game.SetModeFlags(kModeNetwork);
    game.SetGameId(5);
    game.GetLocalPlayer().SetName(L"Ann");
    game.GetOpponent().SetName(L"Bob");
    const int32_t side = game.GetLocalSide();
    if (endedBefore) {
        game.GetMainHistory().Append(std::make_unique<XEndTurnCmd>(side));
        // Appending only queues the command; RedoNext plays it, so that the check meets a turn
        // that has really ended.
        game.GetMainHistory().RedoNext(false);
        if (sent) game.GetMainHistory().AppendTo(game.GetPreviousHistory(), false, false);
    }
    game.SetPhase(phase);
    t.scenario.result = 1;
    t.victoryFront.answer = 0x4;
    EXPECT_TRUE(t.screen->Phases().Victory().CheckForVictory(false));
    // The counts of both histories are added, so the end of turn is found whether or not it was
    // moved on. A second one added by the check would make the sum 2.
    return {game.GetMainHistory().CountEndTurns(side, false) +
                game.GetPreviousHistory().CountEndTurns(side, false),
            store.writes};
}

TEST_F(VictoryCheckTest, ATurnEndedBeforeTheCheckIsNotEndedAgain) {
    // The end of turn recorded and sent the turn, then asks: nothing more is ended or sent.
    EXPECT_EQ(NetworkVictoryIn(*this, kPhaseEndTurn, true), std::make_pair(1, 0));
}

TEST_F(VictoryCheckTest, ATurnSentBeforeTheCheckIsNotEndedAgain) {
    // The main history no longer holds the end of turn here, so a check that looked only there
    // would end and send the turn again.
    EXPECT_EQ(NetworkVictoryIn(*this, kPhaseEndTurn, true, true), std::make_pair(1, 0));
}

TEST_F(VictoryCheckTest, AVictoryInTheMiddleOfATurnSendsIt) {
    // Only the number of written turns is compared; how many ends of turn the histories hold is
    // left open for this case.
    EXPECT_EQ(NetworkVictoryIn(*this, kPhaseCombat, false).second, 1);
}

TEST_F(VictoryCheckTest, NoTurnOnTheServerIsSettledWhenTheScreenIsLeft) {
    TurnStoreForVictory store;
    store.records[5] = XNetGameInfo{0, "Ann", "Bob", 86400.0f};
    RecordNet recordNet;
    recordNet.chat = true;
    recordNet.present = {"Ann", "Bob"};
    recordNet.turns.side1 = 3;
    recordNet.turns.side2 = 2;
    SetNetPlay(&recordNet);
    Game().SetModeFlags(kModeNetwork);
    Game().SetGameId(5);
    Game().GetLocalPlayer().SetName(L"Ann");
    Game().GetOpponent().SetName(L"Bob");
    Game().SetPhase(kPhaseCombat);
    scenario.result = 2;
    // Side 2's end of turn is already played here and side 1 stands at 3 turns against 2, unlike
    // the settled game above, where both stand at 2 and the history is empty.
    Game().GetMainHistory().Append(std::make_unique<XEndTurnCmd>(2));
    Game().GetMainHistory().RedoNext(false);
    victoryFront.answer = 0x4;
    EXPECT_TRUE(screen->Phases().Victory().CheckForVictory(false));
    EXPECT_EQ(log.Count("No turn from server"), 1);
    ASSERT_FALSE(recordNet.calls.empty());
    EXPECT_EQ(recordNet.calls[0], "update 0 0 ");
    // This is the 0x25 of the settled game with 0x800 added, the same value the network row of the
    // flags table expects.
    EXPECT_EQ(victoryFront.dialogs, std::vector<uint32_t>{0x825});
    // Leaving writes both results and sends the turn.
    EXPECT_EQ(recordNet.storeCount, 1);
    EXPECT_EQ(recordNet.stored.side1, 4);
    EXPECT_EQ(recordNet.stored.side2, 2);
    EXPECT_EQ(store.writes, 1);
}

// The check waits only when all four conditions meet: a clan war, a persona as opponent, not the
// local side's turn, and no readable turn in the store. Each later row changes one of them from
// the first row, and that is enough to bring up the screen.
TEST_F(VictoryCheckTest, AClanWarAgainstAPersonaWaitsForThePersonasTurn) {
    const struct {
        const char* name;
        bool clanWar, persona, localTurn, turnReadable, waits;
    } cases[] = {
        {"the persona's turn not there yet", true, true, false, false, true},
        {"the persona's turn readable", true, true, false, true, false},
        {"the local side's turn", true, true, true, false, false},
        {"no clan war", false, true, false, false, false},
        {"no persona", true, false, false, false, false},
    };
    for (const auto& c : cases) {
        PacketInStore store;
        store.readable = c.turnReadable;
        RecordNet recordNet;
        recordNet.SetPersonaGame(c.persona);
        SetNetPlay(&recordNet);
        victoryFront.clanWar = c.clanWar;
        victoryFront.dialogs.clear();
        victoryFront.answer = 0x40;
        Game().SetModeFlags(kModeNetwork);
        Game().SetGameId(5);
        Game().SetPhase(kPhaseShowMovement);
        Game().GetPreviousHistory().Clear();
        Game().GetMainHistory().Clear();
        // Side 1's end of turn in the previous history is what makes IsLocalTurn false. Both
        // histories are cleared first, or the command from an earlier row would still decide the
        // turn.
        if (!c.localTurn) Game().GetPreviousHistory().Append(std::make_unique<XEndTurnCmd>(1));
        ASSERT_EQ(Game().IsLocalTurn(), c.localTurn) << c.name;
        // A victory kept from the row before would be shown without asking the scenario, so each
        // row starts from 0.
        screen->Phases().SetVictoryState(0);
        scenario.result = 1;
        // The result is false both when the check waits and when the screen is answered with 0x40.
        // The rows are therefore told apart by victoryState and the dialogs.
        EXPECT_FALSE(screen->Phases().Victory().CheckForVictory(false)) << c.name;
        if (c.waits) {
            EXPECT_EQ(screen->Phases().Flow().victoryState, 0) << c.name;
            EXPECT_TRUE(victoryFront.dialogs.empty()) << c.name;
        } else {
            EXPECT_EQ(victoryFront.dialogs.size(), 1u) << c.name;
        }
        // recordNet ends with this pass of the loop, so the link must go back to the fixture's net
        // first.
        SetNetPlay(&net);
    }
}

// Against a built-in opponent, a game the scenario leaves open is won when, after ten turns of
// side 1, the local side has twice the opponent's living units and money; a smaller lead, and any
// lead in a game against another person, play on.
TEST_F(VictoryCheckTest, ADecisiveBalanceWinsAGameAgainstAPersona) {
    const struct {
        const char* name;
        bool persona;
        int32_t opponentUnits;
        bool won;
    } cases[] = {
        {"twice the units and the money", true, 1, true},
        {"not twice the units", true, 2, false},
        {"against a person", false, 1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RecordNet recordNet;
        recordNet.SetPersonaGame(c.persona);
        SetNetPlay(&recordNet);
        victoryFront.dialogs.clear();
        victoryFront.victories.clear();
        victoryFront.answer = 0x40;
        auto game = BareGame(kModeNetwork, kPhaseShowMovement);
        gametest::SetUpBoard(*game, 30, 20, 3);
        ASSERT_EQ(game->GetLocalSide(), 1);
        for (int32_t i = 0; i < 10; ++i) game->GetPreviousHistory().Append(std::make_unique<XEndTurnCmd>(1));
        for (int32_t side : {1, 2}) {
            XCountry* held = game->GetCountries().Create(side);
            held->capitalOwnerSide = held->allianceSide = side;
            held->disclosed = 1;
            // The local side holds 20 against 10, exactly twice, which is enough. With no revenue
            // on either side, the bank is the only money set up here.
            held->bank = side == 1 ? 20 : 10;
            held->totalRevenue = 0;
        }
        gametest::AddUnit(*game, 0, 1, XPOS{0, 10});
        gametest::AddUnit(*game, 0, 2, XPOS{2, 10});
        // The local side has two units. Against one, 2 is twice 1 and the game is won; against
        // two, 4 would be needed and it plays on. Ids run from 4097 and the units stand two
        // columns apart, so they clash neither with each other nor with units 1 and 2.
        for (int32_t i = 0; i < c.opponentUnits; ++i) gametest::AddUnit(*game, 13, 4097 + i, XPOS{10 + 2 * i, 10});
        game->SetGameId(5);
        // The screen takes the game over and the local pointer is empty afterwards, so the board,
        // countries, units and id must all be set before this.
        screen->SetGame(std::move(game));
        screen->Phases().SetVictoryState(0);
        // The scenario itself reports nothing, so a victory in this test can come only from the
        // balance of units and money.
        scenario.result = 0;
        EXPECT_FALSE(screen->Phases().Victory().CheckForVictory(false));
        EXPECT_EQ(victoryFront.dialogs.size(), c.won ? 1u : 0u);
        if (c.won) {
            EXPECT_EQ(victoryFront.victories, std::vector<bool>{true});
        }
        SetNetPlay(&net);
    }
}

// One turn has its own text, larger numbers go into the format, and zero or less gives an empty
// label.
TEST(TurnsLeft, TheLabelsText) {
    gTextTable["turns_left"] = L"%d turns left";
    gTextTable["last_turn"] = L"last turn";
    EXPECT_EQ(TurnsLeftText(5), L"5 turns left");
    EXPECT_EQ(TurnsLeftText(2), L"2 turns left");
    EXPECT_EQ(TurnsLeftText(1), L"last turn");
    EXPECT_EQ(TurnsLeftText(0), L"");
    EXPECT_EQ(TurnsLeftText(-3), L"");
    // The table is global, so the entries are taken out again to keep them from reaching other
    // tests.
    gTextTable.erase("turns_left");
    gTextTable.erase("last_turn");
}

TEST_F(VictoryCheckTest, TheTurnsLeftLabelAsksTheScenariosScript) {
    enLuaVM* host = EnsureGameLuaVM();
    ASSERT_NE(host, nullptr);
    // The fraction is cut off, not rounded: 1.9 becomes 1 and gives the last turn text, where
    // rounding would give "2 turns left".
    host->doString("function GetTurnsLeft() return 1.9 end");
    Game().SetModeFlags(kModeTraining);
    screen->HudRoom().UpdateTurnsLeft();
    ASSERT_TRUE(screen->HudRoom().TurnsLeftLabel());
    EXPECT_EQ(screen->HudRoom().TurnsLeftLabel()->GetText(), L"last turn");
    host->doString("function GetTurnsLeft() return 4 end");
    screen->HudRoom().UpdateTurnsLeft();
    EXPECT_EQ(screen->HudRoom().TurnsLeftLabel()->GetText(), L"4 turns left");
    // Replays and watch mode show nothing; a failing script neither.
    Game().SetModeFlags(kModeReplay);
    screen->HudRoom().UpdateTurnsLeft();
    EXPECT_EQ(screen->HudRoom().TurnsLeftLabel()->GetText(), L"");
    // Back in a mode that shows the label, so the empty text below is due to the failing script
    // and not to the replay.
    Game().SetModeFlags(kModeTraining);
    host->doString("function GetTurnsLeft() error('no') end");
    screen->HudRoom().UpdateTurnsLeft();
    EXPECT_EQ(screen->HudRoom().TurnsLeftLabel()->GetText(), L"");
    // The function is removed and the machine deleted, so that no later test finds this script.
    // host must not be used after the delete.
    host->doString("GetTurnsLeft = nil");
    DeleteGameLuaVM();
}

}  // namespace
