// Two computer players against each other: the files of a run, the saved game of every half turn,
// the early stops with their log lines, the replay and the result line.
#include <gtest/gtest.h>

#include <cstring>

#include "core/base/streams/packet.h"
#include "model/commands/scripted/money_cmd.h"
#include "model/games/ai_vs_ai.h"
#include "model/history/replay.h"
#include "model/history/shared_command_streams.h"
#include "model/tests/history/handover_test_support.h"

namespace {

using namespace handovertest;

// Plays whole runs of RunAiVsAiGames in a temporary directory, with fake scenario scripts,
// computer players and game link, then reads back the result line, the replay, the saved games and
// the log. The fakes steer a run through the scenario and link members, so a test sets them before
// the call. Root directory and progress callback are process-wide, and the callback may capture a
// test's locals, so TearDown puts both back. The result line is also tested directly, without a
// run.
class AiVsAiTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(world.ready);
        scenario.mapName = "sample_planet.map";
        scenario.title = L"Twin Capitals";
        // Both sides keep a unit for the whole run.
        scenario.onRun = [](XGameData& game) {
            gametest::AddUnit(game, 0, 1, {2, 2})->side = 1;
            gametest::AddUnit(game, 13, 4097, {4, 2})->side = 2;
        };
        // Saved games land under savegame/ below this root, so they go to the temporary directory;
        // the replay path is passed to each run separately.
        SetAiVsAiRoot(dir.str());
        SetSettingInt("misc", "AIvsAI_MaxTurns", 3);
    }
    void TearDown() override {
        SetAiVsAiRoot(".");
        SetAiVsAiProgress(nullptr);
    }
    std::string Results() const {
        auto bytes = plat::ReadWholeFile(dir / "aires.txt");
        return bytes ? std::string(bytes->begin(), bytes->end()) : std::string();
    }
    // The ASSERT returns from this helper only: after a missing file the caller goes on with an
    // empty packet, so callers check item counts or pops themselves.
    void ReadPacket(const std::string& path, XPacket& packet) {
        auto bytes = plat::ReadWholeFile(path);
        ASSERT_TRUE(bytes) << path;
        XMemoryStream stream(4096);
        gametest::PutBytes(stream, *bytes);
        EXPECT_TRUE(packet.Receive(stream));
    }

    // Members are built in this order: the log and the world need the directory, and the factory
    // keeps a reference to the scenario, so each has to follow what it uses.
    qrvtest::TempDir dir;
    qrvtest::LogCapture log{dir.str()};
    SampleWorld world{dir};
    gametest::FakeScenario scenario;
    gametest::FakeScenarioFactory factory{scenario};
    FakeLocalGameLink link;
    FakeComputerFactory computers;
};

TEST_F(AiVsAiTest, ARunThatKeepsItsBalancePlaysEveryTurnToADraw) {
    std::vector<int32_t> progress;
    SetAiVsAiProgress([&](int32_t turn, int32_t total) {
        EXPECT_EQ(total, 3);
        progress.push_back(turn);
    });
    const std::string replay = dir / "run";
    ASSERT_TRUE(RunAiVsAiGames(kModeRandomCountries, "scenarios/any.scl", 0, replay, 7));
    // Turns are reported from zero, while the result line below ends in 4: with a limit of three,
    // the counter has moved one past the last turn played.
    EXPECT_EQ(progress, (std::vector<int32_t>{0, 1, 2}));
    const std::string head = replay + ".rep Twin Capitals";
    // The outcome starts after 45 characters; a temporary path that already makes the head that
    // long or longer gets no padding.
    const std::string padding(head.size() < 45 ? 45 - head.size() : 0, ' ');
    EXPECT_EQ(Results(), head + padding + "DRAW!4\n");
    EXPECT_EQ(computers.made, 2);
    for (int t = 0; t < 3; ++t) {
        for (const char* half : {"r", "g"}) {
            EXPECT_TRUE(plat::FileExists(dir / ("savegame/AIvsAI_7/" + std::to_string(t) + half + ".svg")))
                << t << half;
        }
    }
    EXPECT_FALSE(plat::FileExists(dir / "savegame/AIvsAI_7/3r.svg"));
    // One unit a side is added per turn to a running total, 1, 2, 3, so the line ending in 3 comes
    // up once.
    EXPECT_EQ(log.Count("Red Units: +1 = 3"), 1);
    EXPECT_EQ(log.Count("Green Units: +1 = 3"), 1);
    EXPECT_EQ(log.Count("Red/Green Units: 3/3"), 1);
    // A deal of side 1 against side 2 at density 2 and revenue 10.
    ASSERT_EQ(link.deals.size(), 1u);
    EXPECT_EQ(link.deals[0].ownSide, 1);
    EXPECT_EQ(link.deals[0].level, 2);
    EXPECT_EQ(link.deals[0].density, 2);
    EXPECT_EQ(link.deals[0].revenue, 10);

    // The replay: items 1 to 9 as a plain packet; the red game has its three turns and the green
    // turns it took at the start of its own (the last green turn is never taken).
    XPacket packet;
    ReadPacket(replay + ".rep", packet);
    EXPECT_EQ(packet.ItemCount(), 9u);
    int32_t v = 0;
    std::string text;
    ASSERT_TRUE(packet.PopInt(&v));
    EXPECT_TRUE(packet.PopText(&text));
    EXPECT_EQ(text, "deathmatch");
    EXPECT_TRUE(packet.PopText(&text));
    EXPECT_EQ(text, "sample_planet.map");
    ASSERT_TRUE(packet.PopInt(&v));
    EXPECT_EQ(v, 1);
    ASSERT_TRUE(packet.PopInt(&v) && packet.PopInt(&v));
    EXPECT_EQ(v, 1);  // the opponent is a computer too
    ASSERT_TRUE(packet.PopInt(&v));
    EXPECT_EQ(v, 1);  // red plays faction 1
    std::vector<uint8_t> block;
    ASSERT_TRUE(packet.PopBuffer(&block));
    // The second buffer overwrites the first: block now holds the ninth item, the command history,
    // which is read below and compared with the record's commands at the end.
    ASSERT_TRUE(packet.PopBuffer(&block));
    XGameData reader;
    XMemoryStream frames(4096);
    gametest::PutBytes(frames, block);
    ASSERT_TRUE(reader.GetMainHistory().Read(frames, false));
    EXPECT_EQ(reader.GetMainHistory().CountEndTurns(1, false), 3);
    EXPECT_EQ(reader.GetMainHistory().CountEndTurns(2, false), 2);
    // The replay reader takes it as a replay of before the names and flags existed.
    XReplayRecord record;
    ASSERT_TRUE(ReadReplay(replay + ".rep", record));
    EXPECT_EQ(record.title, "deathmatch");
    EXPECT_EQ(record.mapName, "sample_planet.map");
    EXPECT_EQ(record.modeFlags, 16);
    EXPECT_EQ(record.gameType, 32);
    EXPECT_EQ(record.side1Name, L"Red player");
    EXPECT_EQ(record.commands, block);
}

TEST_F(AiVsAiTest, TheSavedGameOfAHalfTurn) {
    SetSettingInt("misc", "AIvsAI_MaxTurns", 1);
    ASSERT_TRUE(RunAiVsAiGames(kModeRandomCountries, "scenarios/any.scl", 0, dir / "run.rep", 0));
    EXPECT_TRUE(plat::FileExists(dir / "run.rep"));
    // A path that already ends in .rep is used as it is, whereas the draw test passes run and gets
    // run.rep.
    EXPECT_FALSE(plat::FileExists(dir / "run.rep.rep"));
    XPacket packet;
    ReadPacket(dir / "savegame/AIvsAI_0/0g.svg", packet);
    ASSERT_EQ(packet.ItemCount(), 12u);
    std::vector<uint8_t> camera;
    ASSERT_TRUE(packet.PopBuffer(&camera));
    ASSERT_EQ(camera.size(), 64u);
    float first = 0;
    std::memcpy(&first, camera.data(), 4);
    EXPECT_NEAR(first, 0.10101f, 1e-4);
    EXPECT_TRUE(std::all_of(camera.begin() + 4, camera.end(), [](uint8_t b) { return b == 0; }));
    std::string text;
    ASSERT_TRUE(packet.PopText(&text));
    EXPECT_EQ(text, "scenarios/any.scl");
    int32_t v = 0;
    ASSERT_TRUE(packet.PopInt(&v));
    EXPECT_EQ(v, 1);  // the red game's local faction
    std::vector<uint8_t> block;
    ASSERT_TRUE(packet.PopBuffer(&block));
    EXPECT_EQ(gametest::I32At(block, 0), kModeRandomCountries);
    ASSERT_TRUE(packet.PopBuffer(&block));  // start countries
    XCountryList countries;
    XMemoryStream table(4096);
    gametest::PutBytes(table, block);
    EXPECT_TRUE(countries.Read(table));
    EXPECT_EQ(countries.Get(1)->allianceSide, 1);
    ASSERT_TRUE(packet.PopBuffer(&block));  // previous history: red's first turn
    EXPECT_FALSE(block.empty());
    ASSERT_TRUE(packet.PopBuffer(&block));  // main history: empty after the send
    EXPECT_TRUE(block.empty());
    ASSERT_TRUE(packet.PopBuffer(&block));  // the green computer player's state before its turn
    EXPECT_EQ(block, std::vector<uint8_t>(4, 0));
    const int32_t tail[] = {4, 6};
    for (int32_t expected : tail) {
        ASSERT_TRUE(packet.PopInt(&v));
        EXPECT_EQ(v, expected);
    }
    ASSERT_TRUE(packet.PopText(&text));
    EXPECT_EQ(text, "");
    ASSERT_TRUE(packet.PopInt(&v));
    EXPECT_EQ(v, 0);
}

// Each case stops before the three-turn limit, because of the balance or a side without units, but
// the victory code names the winner: 0 gives none, 1 RED, 2 GREEN. In the second case the balance
// is -100, in green's favour, and the result still says RED because the code is 1. The trailing
// number is the turn: 1 for the balance cases, 2 when green has no units.
TEST_F(AiVsAiTest, EarlyStops) {
    struct Case {
        const char* what;
        std::vector<int32_t> side1Allies;
        std::vector<int32_t> side2Allies;
        bool greenHasUnits;
        int32_t victory;
        const char* logLine;
        const char* result;
    } cases[] = {
        // Red leads by the balance, but no victory check names a winner.
        {"balance", {1, 2, 3}, {}, true, 0, "Red Balance: 100", "no winner (balance 100) 1\n"},
        {"balance of the other side", {}, {1, 2, 3}, true, 1, "Red Balance: -100", "RED   1\n"},
        {"balance, green judged the winner", {}, {1, 2, 3}, true, 2, "Red Balance: -100", "GREEN 1\n"},
        {"no units", {1}, {3}, false, 1, "Balance: no GREEN units", "RED   2\n"},
    };
    int32_t run = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        link.side1Allies = c.side1Allies;
        link.side2Allies = c.side2Allies;
        link.victory = c.victory;
        const bool greenUnits = c.greenHasUnits;
        scenario.onRun = [greenUnits](XGameData& game) {
            gametest::AddUnit(game, 0, 1, {2, 2})->side = 1;
            if (greenUnits) gametest::AddUnit(game, 13, 4097, {4, 2})->side = 2;
        };
        // Removing the old file keeps the previous case's line from passing for this one's if a
        // run writes nothing.
        std::filesystem::remove(dir / "aires.txt");
        // The log keeps the lines of earlier cases, and two cases expect Red Balance: -100, so the
        // increase is checked and not the total.
        const int before = log.Count(c.logLine);
        ASSERT_TRUE(RunAiVsAiGames(kModeRandomCountries, "scenarios/any.scl", 0, dir / "r", ++run));
        EXPECT_EQ(log.Count(c.logLine), before + 1);
        const std::string results = Results();
        // Without this length check a shorter result would make the subtraction below wrap around
        // and substr throw.
        ASSERT_GE(results.size(), std::strlen(c.result));
        EXPECT_EQ(results.substr(results.size() - std::strlen(c.result)), c.result) << results;
    }
}

TEST_F(AiVsAiTest, AStaleTurnInTheSharedStreamDoesNotReachTheFirstTurn) {
    SetSettingInt("misc", "AIvsAI_MaxTurns", 1);
    EnsureSharedCommandStreams();
    gLocalTurnStream->Reset();
    XMoneyCmd stale(1, 0, 500);
    stale.Write(*gLocalTurnStream);
    ASSERT_TRUE(RunAiVsAiGames(kModeRandomCountries, "scenarios/any.scl", 0, dir / "run", 1));
    XPacket again;
    ReadPacket(dir / "run.rep", again);
    std::vector<uint8_t> block;
    int32_t v = 0;
    std::string text;
    again.PopInt(&v);
    again.PopText(&text);
    again.PopText(&text);
    // Skips the four integers after the two texts; of the two buffers that follow, the second is
    // the command history.
    for (int i = 0; i < 4; ++i) again.PopInt(&v);
    ASSERT_TRUE(again.PopBuffer(&block));
    ASSERT_TRUE(again.PopBuffer(&block));
    XGameData reader;
    XMemoryStream frames(4096);
    gametest::PutBytes(frames, block);
    reader.GetMainHistory().Read(frames, false);
    EXPECT_FALSE(reader.GetMainHistory().HasCommandOfType(cmdtype::kMoney, true));
    // One red end turn shows that the history was really read; the missing money command alone
    // would also hold for an empty history.
    EXPECT_EQ(reader.GetMainHistory().CountEndTurns(1, false), 1);
}

// The game link refuses to load, so the run has to fail before it creates a computer player or
// writes a result line.
TEST_F(AiVsAiTest, NothingIsBuiltWithoutAScenario) {
    link.loads = false;
    EXPECT_FALSE(RunAiVsAiGames(kModeRandomCountries, "scenarios/missing.scl", 0, dir / "run", 1));
    EXPECT_FALSE(plat::FileExists(dir / "aires.txt"));
    EXPECT_EQ(computers.made, 0);
}

// Path and title are filled up to 45 characters: r.rep Title has 11, so 34 spaces follow. The
// 60-character path is over that width by itself, and the outcome follows the title at once with
// no separator. RED is padded to the width of GREEN, so the turn numbers line up.
TEST(AiVsAiResult, LineLayout) {
    const std::string pad(34, ' ');
    const std::string longPath(60, 'p');
    const struct {
        std::string path;
        bool stopped;
        int32_t victory, turn, balance;
        std::string line;
    } cases[] = {
        {"r.rep", false, 0, 101, 0, "r.rep Title" + pad + "DRAW!101\n"},
        {"r.rep", true, 1, 5, 0, "r.rep Title" + pad + "RED   5\n"},
        {"r.rep", true, 2, 5, 0, "r.rep Title" + pad + "GREEN 5\n"},
        // An early stop the victory check does not decide names no winner, whoever leads.
        {"r.rep", true, 0, 5, 100, "r.rep Title" + pad + "no winner (balance 100) 5\n"},
        {"r.rep", true, 0, 7, -120, "r.rep Title" + pad + "no winner (balance -120) 7\n"},
        {longPath, true, 0, 3, 0, longPath + " Titleno winner (balance 0) 3\n"},
        {longPath, true, 2, 3, 0, longPath + " TitleGREEN 3\n"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AiVsAiResultLine(c.path, "Title", c.stopped, c.victory, c.turn, c.balance), c.line)
            << c.path << " " << c.victory;
}

}  // namespace
