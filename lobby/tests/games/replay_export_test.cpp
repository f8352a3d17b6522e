// The replay button of the game lists: a finished game's country list and history become a replay
// under the proposed name in the replay folder, which reads back with both aliases, the player's
// side and the game's flags; a cancelled browser or a game without its country list writes
// nothing.
#include <gtest/gtest.h>

#include "lobby/tests/games/game_pages_fixture.h"
#include "model/countries/country_list.h"
#include "model/history/replay.h"
#include "net/files/game_files.h"
#include "net/files/stream_bytes.h"
#include "platform/sys/files.h"
#include "script/scenario/scenario_info.h"

namespace {

using gamepagestest::GameListPagesTest;

class ReplayExportTest : public GameListPagesTest {
protected:
    void SetUp() override {
        GameListPagesTest::SetUp();
        // The scenario's information as a scan of the scenarios would have left it.
        XScenarioInfo info;
        info.properties.Map = "eden.map";
        info.status = kScenarioPlayable;
        gScenarioInfoCache[ScenarioInfoKey("eden")] = info;
        SetReplayPathRunner([this](const std::string& folder, const std::string& name) -> std::optional<std::string> {
            proposed = name;
            if (!confirm) return std::nullopt;
            return folder + "/" + name;
        });
    }
    void TearDown() override {
        SetReplayPathRunner(nullptr);
        gScenarioInfoCache.erase(ScenarioInfoKey("eden"));
        GameListPagesTest::TearDown();
    }
    // Game 3 (won by Bert as side 1) with an empty country table and a history of a few bytes.
    void StoreGameFiles() {
        ASSERT_TRUE(MakeGameFolder(3));
        XCountryList countries;
        XMemoryStream stream;
        ASSERT_TRUE(countries.Write(stream));
        std::vector<uint8_t> bytes;
        ASSERT_TRUE(StreamBytes(stream, bytes));
        ASSERT_TRUE(SaveGameCountryList(3, bytes));
        const uint8_t history[] = {9, 8, 7, 6};
        ASSERT_TRUE(WriteGameHistory(3, history));
    }

    bool confirm = true;
    std::string proposed;
};

TEST_F(ReplayExportTest, AFinishedGameBecomesAReplayUnderItsProposedName) {
    StoreGameFiles();
    XFinishedGames* finished = Make<XFinishedGames>();
    Choose(finished, 3);
    finished->OnCreateReplayClicked();
    EXPECT_EQ(proposed, "3-EDE-Bert(W)-Anna(L)-4.rep");
    XReplayRecord replay;
    ASSERT_TRUE(ReadReplay(gUserPaths.replaysDir + "/" + proposed, replay));
    EXPECT_EQ(replay.title, "deathmatch");
    EXPECT_EQ(replay.mapName, "eden.map");
    EXPECT_EQ(replay.side1Name, L"Bert");
    EXPECT_EQ(replay.side2Name, L"Anna");
    EXPECT_EQ(replay.localFaction, 0) << "Anna plays side 2";
    EXPECT_EQ(replay.modeFlags, 16);
    EXPECT_EQ(replay.commands, (std::vector<uint8_t>{9, 8, 7, 6}));
}

TEST_F(ReplayExportTest, NothingIsWrittenWithoutConfirmationOrCountryList) {
    XFinishedGames* finished = Make<XFinishedGames>();
    Choose(finished, 3);
    finished->OnCreateReplayClicked();
    EXPECT_TRUE(proposed.empty()) << "no country list: no browser";
    StoreGameFiles();
    confirm = false;
    finished->OnCreateReplayClicked();
    EXPECT_FALSE(proposed.empty());
    EXPECT_FALSE(plat::FileExists(gUserPaths.replaysDir + "/" + proposed));
}

}  // namespace
