// Replays in the screen: a replay saved from the sample hot-seat game loads and plays to its end
// in watch mode; the watched start is skipped by the seeded generator within the first three
// quarters; old replays read with their defaults; a consumed replay is emptied only after it
// loaded; unreadable replays keep the running game; the whole game replays from its start; and
// the names proposed for network deathmatches.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/base/engine_time.h"
#include "core/base/random.h"
#include "core/base/streams/packet.h"
#include "core/base/texts/text_table.h"
#include "core/base/user_data/user_folders.h"
#include "ingame/computer_player/computer_player_room.h"
#include "ingame/hud/room/hud_room.h"
#include "ingame/replays/replay_names.h"
#include "ingame/saves/saves_room.h"
#include "ingame/screen_mode.h"
#include "ingame/screen_widgets.h"
#include "ingame/tests/saves/saves_test_support.h"
#include "model/history/replay.h"
#include "ui/controls/text/text_ctrl.h"

namespace {

using savestest::PictureOf;

// Gives an empty vector both for an empty file and for one that cannot be read, so callers that
// test for emptiness cannot tell the two apart by this alone.
std::vector<uint8_t> ReplayFileBytes(const std::string& path) {
    auto bytes = plat::ReadWholeFile(path);
    return bytes ? *bytes : std::vector<uint8_t>{};
}

class ReplayScreenTest : public savestest::SampleGameFixture {
protected:
    // The sample hot-seat game after a turn of side 1 and a move of the next, its replay saved.
    ingametest::RecordingScreen* PlayAndSaveReplay(const std::string& path) {
        auto* screen = Start("hotseat.scl", kModeHotSeat, 1);
        if (!screen) return nullptr;
        XGameData& game = *screen->GetGame();
        game.GetPlayerBySide(1).SetName(L"Ada");
        PlayIntoCombat(game);
        EndTurnOfSide1(game);
        PlayIntoCombat(game);
        browser.chosen = path;
        screen->SaveReplayDialog();
        return screen;
    }

    // Ticks until the pending commands are played (at most a bound of frames).
    // The movement display paces its commands on the engine clock: each frame is a second later.
    static void PlayToEnd(XGameMain& screen) {
        // GetCurrent gives the command still waiting, null once none is left. The game is looked
        // up anew before each frame, so a Tick that leaves the screen without one ends the loop.
        // Running out of frames ends it quietly too, which is why the test checks GetCurrent again
        // afterwards.
        for (int frame = 0; frame < 500 && screen.GetGame() && screen.GetGame()->GetMainHistory().GetCurrent();
             ++frame) {
            gEngineTime += 1.0f;
            screen.Tick();
        }
    }

    std::string ReplayPath(const std::string& name) const { return dir.str() + "/" + name; }
};

TEST_F(ReplayScreenTest, AReplaySavedFromTheHotSeatGameLoadsAndPlaysToItsEndInWatchMode) {
    const std::string path = ReplayPath("hot.rep");
    auto* screen = PlayAndSaveReplay(path);
    ASSERT_NE(screen, nullptr);
    ASSERT_EQ(browser.dialogs.size(), 1u);
    EXPECT_EQ(browser.dialogs[0].mode, 22u);
    EXPECT_EQ(browser.dialogs[0].extension, ".rep");
    EXPECT_EQ(browser.dialogs[0].folder, FillUserPath(gUserPaths.replaysDir));
    EXPECT_EQ(browser.dialogs[0].proposed, "") << "a local game proposes no name";
    ASSERT_TRUE(std::filesystem::exists(path));
    const savestest::GamePicture end = PictureOf(*screen->GetGame());
    // After a turn has ended, commands can lie in the previous history as well as in the main one.
    // The replay holds them all in its main history, so the sum is what its Count has to give.
    const int32_t commands = screen->GetGame()->GetPreviousHistory().Count() + screen->GetGame()->GetMainHistory().Count();

    auto* watcher = NewScreen();
    // Watch mode draws its starting command from the generator; a fixed seed makes each run of the
    // test start at the same one.
    XSrand(1);
    ASSERT_TRUE(watcher->LoadReplay(path, true, 0, 0));
    XGameData& replay = *watcher->GetGame();
    EXPECT_EQ(watcher->Mode().watchMode, 1);
    EXPECT_EQ(watcher->Saves().ReplayPath(), path);
    EXPECT_NE(replay.GetModeFlags() & kModeReplay, 0);
    EXPECT_EQ(replay.GetPhase(), kPhaseShowMovement);
    EXPECT_EQ(replay.GetGameId(), 0);
    EXPECT_EQ(replay.GetMainHistory().Count(), commands);
    EXPECT_EQ(replay.GetPlayerBySide(1).GetName(), L"Ada");
    EXPECT_EQ(watcher->GetAIGame(), nullptr);
    PlayToEnd(*watcher);
    // The reference was taken before the ticks. Had the screen taken another game since, the
    // checks below would read one that may be gone, so this stops the test first.
    ASSERT_EQ(watcher->GetGame(), &replay);
    EXPECT_EQ(replay.GetMainHistory().GetCurrent(), nullptr) << "played to its end";
    EXPECT_EQ(PictureOf(replay).units, end.units);
}

TEST_F(ReplayScreenTest, TheWatchedStartIsSkippedByTheSeededGeneratorWithinTheFirstThreeQuarters) {
    const std::string path = ReplayPath("skip.rep");
    ASSERT_NE(PlayAndSaveReplay(path), nullptr);
    XReplayRecord record;
    ASSERT_TRUE(ReadReplay(path, record));
    auto* watcher = NewScreen();
    std::vector<int32_t> starts;
    // Seed 7 comes twice, with two other seeds between, so equal starts show that nothing left
    // from an earlier load counts.
    for (uint32_t seed : {1u, 7u, 12345u, 99u, 7u}) {
        XSrand(seed);
        ASSERT_TRUE(watcher->LoadReplay(path, true, 0, 0));
        XHistory& history = watcher->GetGame()->GetMainHistory();
        // Multiplying out keeps the three-quarter limit free of rounding: with 10 commands 7
        // applied pass, as 28 <= 30, while 8 give 32 and fail.
        EXPECT_LE(history.CountApplied() * 4, history.Count() * 3) << seed;
        starts.push_back(history.CountApplied());
    }
    EXPECT_EQ(starts[1], starts[4]) << "the generator alone decides the start";
    EXPECT_NE(starts.front(), starts[2]) << "different seeds start at different commands";
    // Without watch mode nothing is skipped.
    ASSERT_TRUE(watcher->LoadReplay(path, false, 0, 0));
    EXPECT_EQ(watcher->GetGame()->GetMainHistory().CountApplied(), 0);
    EXPECT_EQ(watcher->Mode().watchMode, 0);
}

TEST_F(ReplayScreenTest, AnOldReplayReadsWithItsDefaultsAndEmptyNamesShowTheDefaultTexts) {
    const std::string path = ReplayPath("old.rep");
    ASSERT_NE(PlayAndSaveReplay(path), nullptr);
    XReplayRecord record;
    ASSERT_TRUE(ReadReplay(path, record));
    XMemoryStream countries(kDefaultMemoryBlockSize);
    countries.Write(record.countries.data(), static_cast<int32_t>(record.countries.size()));
    XMemoryStream commands(kDefaultMemoryBlockSize);
    commands.Write(record.commands.data(), static_cast<int32_t>(record.commands.size()));
    XPacket packet;
    ASSERT_TRUE(BuildReplayPacket(packet, "Old", 1, record.mapName, -1, 1, 0, 0, countries, commands, L"", L"",
                                  kModeSingle, 8));
    XMemoryStream serial(kDefaultMemoryBlockSize);
    ASSERT_TRUE(packet.Send(serial));
    std::vector<savestest::SavedPacketItem> items = savestest::SplitSavedPacket(savestest::StreamBytes(serial));
    // One item for each argument after the packet; flags and game type come last, so keeping 11
    // ends the file after the two names.
    ASSERT_EQ(items.size(), 13u);
    items.resize(11);  // written before the flags and the game type existed
    const std::vector<uint8_t> old = savestest::JoinSavedPacket(items);
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(old.data()),
                                                static_cast<std::streamsize>(old.size()));

    auto* watcher = NewScreen();
    ASSERT_TRUE(watcher->LoadReplay(path, false, 0, 0));
    XGameData& replay = *watcher->GetGame();
    // Missing flags read as 0 and the load adds kModeReplay. The whole value is compared, since
    // the kModeSingle given to BuildReplayPacket went with the cut items and must not show;
    // likewise the game type reads 32 and not the 8 given there.
    EXPECT_EQ(replay.GetModeFlags(), kModeReplay) << "flags 16 added";
    EXPECT_EQ(replay.GetGameType(), 32);
    EXPECT_EQ(replay.GetScenarioTitle(), "Old");
    EXPECT_EQ(replay.GetPlayerBySide(1).GetName(), GetText("default_pl1name"));
    EXPECT_EQ(replay.GetPlayerBySide(2).GetName(), GetText("default_pl2name"));
}

// A replay holds its scenario's title as the scenario gave it, often a key of the text table (the
// intro replays behind the main menu are written without the tables); the header under the
// minimap showed the key itself.
TEST_F(ReplayScreenTest, TheHeaderShowsTheTextOfAReplaysTitleKey) {
    const std::string path = ReplayPath("titled.rep");
    ASSERT_NE(PlayAndSaveReplay(path), nullptr);
    XReplayRecord record;
    ASSERT_TRUE(ReadReplay(path, record));
    // The key exists only for this test and is erased at the end, as gTextTable is shared by the
    // whole test program.
    gTextTable["scn_replay_test_title"] = L"Against the Machine";
    const struct {
        const char* stored;
        const wchar_t* shown;
    } cases[] = {
        {"scn_replay_test_title", L"Against the Machine"},
        {"A title of its own", L"A title of its own"},
    };
    // The first title is a key and is looked up; the second has no entry and comes out as it
    // stands, so a missing key must not give an empty header.
    for (const auto& c : cases) {
        XMemoryStream countries(kDefaultMemoryBlockSize);
        countries.Write(record.countries.data(), static_cast<int32_t>(record.countries.size()));
        XMemoryStream commands(kDefaultMemoryBlockSize);
        commands.Write(record.commands.data(), static_cast<int32_t>(record.commands.size()));
        ASSERT_TRUE(WriteReplay(path, c.stored, record.scenarioType, record.mapName, record.aiLevel,
                                record.localFaction, record.localComputer, record.opponentComputer, countries,
                                commands,
                                record.side1Name, record.side2Name, kModeHotSeat, record.gameType));
        auto* watcher = NewScreen();
        ASSERT_TRUE(watcher->LoadReplay(path, false, 0, 0)) << c.stored;
        watcher->HudRoom().LayoutHeader();
        ASSERT_NE(watcher->HudRoom().HeaderText(kHeaderTitle), nullptr) << c.stored;
        EXPECT_EQ(watcher->HudRoom().HeaderText(kHeaderTitle)->GetText(), c.shown) << c.stored;
    }
    gTextTable.erase("scn_replay_test_title");
}

TEST_F(ReplayScreenTest, AConsumedReplayIsShownAtItsEndAsAnObserversGameAndEmptiedOnlyAfterItLoaded) {
    const std::string path = ReplayPath("observed.rep");
    auto* screen = PlayAndSaveReplay(path);
    ASSERT_NE(screen, nullptr);
    const savestest::GamePicture end = PictureOf(*screen->GetGame());

    // A broken file is refused and stays as it was; the running game goes on.
    const std::string broken = ReplayPath("broken.rep");
    std::vector<uint8_t> bytes = ReplayFileBytes(path);
    bytes.resize(bytes.size() / 2);
    std::ofstream(broken, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                  static_cast<std::streamsize>(bytes.size()));
    // Only the pointer is compared: a refused load has to leave the very same game in the screen,
    // so a new one may take its place only once the load has succeeded.
    XGameData* running = screen->GetGame();
    // The last argument asks for the file to be consumed; a load that fails must not empty it, so
    // the bytes are compared after it.
    EXPECT_FALSE(screen->LoadReplay(broken, true, 0, 1));
    EXPECT_EQ(ReplayFileBytes(broken), bytes);
    EXPECT_EQ(screen->GetGame(), running);
    EXPECT_FALSE(screen->LoadReplay(ReplayPath("missing.rep"), true, 0, 0));
    EXPECT_EQ(screen->GetGame(), running);

    ASSERT_TRUE(screen->LoadReplay(path, false, 0, 1));
    EXPECT_TRUE(ReplayFileBytes(path).empty()) << "consumed";
    XGameData& observed = *screen->GetGame();
    EXPECT_NE(observed.GetModeFlags() & kModeObserving, 0);
    // Nothing is left to play: the commands have gone to the previous history and are already
    // applied, so the observer sees the final position at once.
    EXPECT_EQ(observed.GetMainHistory().Count(), 0);
    EXPECT_EQ(observed.GetMainHistory().GetCurrent(), nullptr);
    EXPECT_GT(observed.GetPreviousHistory().Count(), 0);
    EXPECT_EQ(PictureOf(observed).units, end.units) << "shown at its end";
}

TEST_F(ReplayScreenTest, AReplayOnAMissingMapIsRefusedUnlessTheDemoMapStandsIn) {
    const std::string path = ReplayPath("elsewhere.rep");
    auto* screen = PlayAndSaveReplay(path);
    ASSERT_NE(screen, nullptr);
    XReplayRecord record;
    ASSERT_TRUE(ReadReplay(path, record));
    XMemoryStream countries(kDefaultMemoryBlockSize);
    countries.Write(record.countries.data(), static_cast<int32_t>(record.countries.size()));
    XMemoryStream commands(kDefaultMemoryBlockSize);
    commands.Write(record.commands.data(), static_cast<int32_t>(record.commands.size()));
    for (const char* map : {"nowhere.map", "v6.map"}) {
        SCOPED_TRACE(map);
        // The file is well formed and its countries and commands come from a good replay, so the
        // refusal is down to the map. Both names have to be refused alike.
        ASSERT_TRUE(WriteReplay(path, "T", 1, map, -1, 1, 0, 0, countries, commands, L"a", L"b", 2, 32));
        XGameData* running = screen->GetGame();
        EXPECT_FALSE(screen->LoadReplay(path, true, 0, 1));
        EXPECT_EQ(screen->GetGame(), running);
        EXPECT_FALSE(ReplayFileBytes(path).empty()) << "not consumed";
    }
}

TEST_F(ReplayScreenTest, TheWholeGameReplaysFromItsStartWithoutAComputerPlayer) {
    auto* screen = Start("versus_ai.scl", kModeSingle, 1);
    ASSERT_NE(screen, nullptr);
    XGameData& game = *screen->GetGame();
    PlayIntoCombat(game);
    EndTurnOfSide1(game);
    // ReplayWholeGame puts another game in the screen, so everything needed of the played one is
    // read before the call; afterwards only its address is used.
    const savestest::GamePicture end = PictureOf(game);
    const int32_t commands = game.GetPreviousHistory().Count() + game.GetMainHistory().Count();
    const int made = computers.made;
    // Stands for a path left from an earlier replay. The replay of the running game comes from no
    // file, so the path has to be cleared.
    screen->Saves().SetReplayPath("somewhere.rep");

    screen->ReplayWholeGame();
    ASSERT_NE(screen->GetGame(), nullptr);
    XGameData& replay = *screen->GetGame();
    EXPECT_NE(&replay, &game);
    EXPECT_EQ(screen->Mode().watchMode, 1);
    EXPECT_TRUE(screen->Saves().ReplayPath().empty());
    EXPECT_EQ(replay.GetModeFlags(), kModeSingle | kModeReplay);
    EXPECT_EQ(replay.GetPhase(), kPhaseShowMovement);
    EXPECT_EQ(replay.GetMainHistory().Count(), commands);
    // Watch mode is on, as after LoadReplay with true, yet no commands are skipped here: the whole
    // game is shown from its first command.
    EXPECT_EQ(replay.GetMainHistory().CountApplied(), 0) << "from the start";
    EXPECT_EQ(computers.made, made) << "nobody plays in a replay";
    EXPECT_EQ(screen->ComputerPlayer().Player(), nullptr);
    replay.GetMainHistory().RedoToEnd(false);
    EXPECT_EQ(PictureOf(replay).units, end.units);
}

TEST_F(ReplayScreenTest, ANetworkDeathmatchProposesItsNameAndAFailedSaveIsLogged) {
    auto* screen = Start("hotseat.scl", kModeHotSeat, 1);
    ASSERT_NE(screen, nullptr);
    XGameData& game = *screen->GetGame();
    // The slash cannot stand in a file name and is dropped, so Ann/x is proposed as Annx.
    game.GetPlayerBySide(1).SetName(L"Ann/x");
    game.GetPlayerBySide(2).SetName(L"Bob");
    // Scenario type 2 and the network flag are both needed for a proposed name; the game starts as
    // a hot-seat game and is turned into one here.
    game.SetScenarioType(2);
    game.SetModeFlags(kModeNetwork);
    game.SetGameId(77);
    // State 4 for side 1 and 2 for side 2 come out as (L) and (W) in the name. No turn has been
    // ended, so it closes with 0.
    net.states = {4, 2};
    net.known = true;
    browser.chosen = dir.str() + "/no/such/folder/x.rep";
    screen->SaveReplayDialog();
    ASSERT_EQ(browser.dialogs.size(), 1u);
    const std::string abbreviation = ReplayMapAbbreviation(game.GetScenarioTitle());
    EXPECT_EQ(browser.dialogs[0].proposed, "77-" + abbreviation + "-Annx(L)-Bob(W)-0.rep");
    EXPECT_EQ(log.Count("Replay was not saved."), 1);
    browser.answer = 1;
    screen->SaveReplayDialog();
    EXPECT_EQ(log.Count("Replay was not saved."), 1) << "cancelled: nothing written, nothing logged";
}

TEST(ReplayNameTest, TheWatchSkipKeepsToTheFirstThreeQuarters) {
    // The results fit random times three quarters of count, divided by 32767 and rounded down:
    // 16384 * 75 / 32767 is 37.5 and gives 37, 32766 * 3 / 32767 is just under 3 and gives 2, 1 *
    // 30000 / 32767 gives 0. The largest random reaches the limit itself, 75 of 100, and a replay
    // without commands skips none.
    const struct {
        int32_t random, count, skip;
    } cases[] = {{0, 100, 0}, {32767, 100, 75}, {32767, 0, 0}, {16384, 100, 37}, {32766, 4, 2}, {1, 40000, 0}};
    for (const auto& c : cases) EXPECT_EQ(ReplayWatchSkip(c.random, c.count), c.skip) << c.random << " " << c.count;
}

TEST(ReplayNameTest, TheProposedNamesFollowTheOutcomeTurnAndAbbreviation) {
    const auto facts = [](int32_t side, bool record, int32_t s1, int32_t s2, int32_t victory) {
        XReplayNameFacts f;
        f.gameId = 77;
        f.scenarioType = 2;
        f.modeFlags = 0x100;
        f.title = "sample planet";
        f.side1Name = L"Ann";
        f.side2Name = L"Bob";
        f.localSide = side;
        f.hasRecord = record;
        // Results are stored by side, while scenarioVictory is relative to localSide: verdict 2,
        // lost, seen from side 2 makes side 1 the winner.
        f.results = {s1, s2};
        f.scenarioVictory = victory;
        f.endTurnsSide1 = 12;
        f.endTurnsSide2 = 11;
        return f;
    };
    // A decided record gives the same name from both sides. With {1, 1} or no record the
    // scenario's verdict decides, and without a verdict the names carry no mark.
    const struct {
        const char* what;
        XReplayNameFacts f;
        const char* name;
    } cases[] = {
        {"side 2 won, seen from side 1", facts(1, true, 4, 2, 0), "77-SP-Ann(L)-Bob(W)-12.rep"},
        {"side 2 won, seen from side 2", facts(2, true, 4, 2, 0), "77-SP-Ann(L)-Bob(W)-12.rep"},
        {"side 1 surrendered", facts(2, true, 5, 1, 0), "77-SP-Ann(L)-Bob(W)-12.rep"},
        {"side 1 won", facts(1, true, 2, 4, 0), "77-SP-Ann(W)-Bob(L)-12.rep"},
        {"undecided record, the scenario says won", facts(1, true, 1, 1, 1), "77-SP-Ann(W)-Bob(L)-12.rep"},
        {"no record, the scenario says lost", facts(2, false, 0, 0, 2), "77-SP-Ann(W)-Bob(L)-12.rep"},
        {"undecided", facts(1, false, 0, 0, 0), "77-SP-Ann-Bob-12.rep"},
    };
    for (const auto& c : cases) EXPECT_EQ(ProposeReplayName(c.f), c.name) << c.what;

    XReplayNameFacts single = facts(1, false, 0, 0, 0);
    single.scenarioType = 1;
    EXPECT_EQ(ProposeReplayName(single), "") << "a single-player scenario";
    XReplayNameFacts local = facts(1, false, 0, 0, 0);
    local.modeFlags = 0x20;
    EXPECT_EQ(ProposeReplayName(local), "") << "not a network game";
    XReplayNameFacts hostile = facts(1, false, 0, 0, 0);
    // Names go into a file name, so separators, the colon and control characters drop out while
    // dots stay: side 1's name becomes ..abc, and /etc/x becomes etcx.
    hostile.side1Name = L"../a\\b:c\x01\x7F";
    hostile.side2Name = L"/etc/x";
    hostile.title = "Ridge";
    EXPECT_EQ(ProposeReplayName(hostile), "77-RID-..abc-etcx-12.rep");

    // Several words give their initials in capitals, and the double space counts as one gap, not
    // as an empty word.
    EXPECT_EQ(ReplayMapAbbreviation("the big  world"), "TBW");
    EXPECT_EQ(ReplayMapAbbreviation("ab"), "AB");
    EXPECT_EQ(ReplayMapAbbreviation("a/ b"), "AB");
}

}  // namespace
