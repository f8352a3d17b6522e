// What the quick menu and the victory screen ask of a network game, answered by the front end's
// game-end side over the in-game screen and online play's stored record: whose turn it is and
// whether the local side's chess clock still has time; and the chess clock the playback takes
// from the record.
#include <gtest/gtest.h>

#include <memory>

#include "core/tests/support/log_capture.h"
#include "frontend/root/ingame_links.h"
#include "ingame/game_main.h"
#include "ingame/network/net_play.h"
#include "ingame/network/network_room.h"
#include "lobby/links/online_net_play.h"
#include "model/game_data.h"
#include "model/game_phases.h"
#include "net/actions/action_queue.h"
#include "net/connection/game_server.h"
#include "net/tests/net_test_support.h"
#include "net/tests/store/store_test_support.h"
#include "ui/tests/ui_test_support.h"

namespace game_end_over_record_test {

class GameEndOverRecordTest : public uitest::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        scratch = std::make_unique<nettest::NetScratch>("Ann");
        ReleaseGameServer();
        ReleaseActionQueue();
        SetNetPlay(&OnlineNetPlay());
    }
    void TearDown() override {
        XGameMain::CloseCurrent();
        SetNetPlay(nullptr);
        ReleaseGameServer();
        ReleaseActionQueue();
        scratch.reset();
        UiFixture::TearDown();
    }
    void Store(const XNetGameRecord& record) { ASSERT_TRUE(GetNetDataStore()->UpdateGameRecord(record.id, record)); }
    // The network game 12 on the screen, played from the given side.
    XGameData& Screen(int32_t localSide) {
        auto* screen = new XGameMain();
        root->AddChild(screen, false);
        auto game = std::make_unique<XGameData>();
        game->SetModeFlags(kModeNetwork);
        game->SetPhase(kPhaseCombat);
        game->SetGameId(12);
        game->GetLocalPlayer().side = localSide;
        game->GetOpponent().side = 3 - localSide;
        XGameData& data = *game;
        screen->SetGame(std::move(game));
        return data;
    }
    static XDateTime At(int64_t time) {
        XDateTime date;
        EXPECT_TRUE(date.FromTime(time));
        return date;
    }

    std::unique_ptr<nettest::NetScratch> scratch;
    XGameEndSide end;
};

TEST_F(GameEndOverRecordTest, WhoseTurnComesFromTheStoredRecord) {
    const struct {
        int32_t ended1, ended2, localSide;
        bool localToMove;
    } cases[] = {
        {3, 2, 1, false},  // side 1 has ended one turn more: side 2 moves
        {3, 2, 2, true},
        {3, 3, 1, true},
        {3, 3, 2, false},
    };
    for (const auto& c : cases) {
        Store(nettest::GameRecord(12, "Ann", "Bob", c.ended1, c.ended2));
        Screen(c.localSide);
        EXPECT_EQ(end.IsLocalSideToMove(), c.localToMove) << c.ended1 << "/" << c.ended2 << " side " << c.localSide;
        XGameMain::CloseCurrent();
    }
    // A game the store does not know: nothing to wait for.
    Screen(1).SetGameId(13);
    EXPECT_TRUE(end.IsLocalSideToMove());
}

TEST_F(GameEndOverRecordTest, TheLocalSidesChessClockDecidesWhetherTimeIsLeft) {
    const int64_t now = nettest::gTestNow;
    const struct {
        const char* name;
        int32_t flags;
        int32_t bank;   // the local side's clock, seconds
        int64_t used;   // since its move began
        bool timeLeft;
    } cases[] = {
        {"a week's clock an hour in", kGameChessClock, 7 * 86400, 3600, true},
        {"an hour's clock two days in", kGameChessClock, 3600, 2 * 86400, false},
        {"no chess clock: never out", 0, 3600, 2 * 86400, true},
    };
    for (const auto& c : cases) {
        XNetGameRecord record = nettest::GameRecord(12, "Ann", "Bob", 3, 3);  // side 1 moves
        record.flags = c.flags;
        record.turnLimit.Set(2000, 0, 7, 0, 5, 0);
        Store(record);
        XGameData& game = Screen(1);
        game.chessClock.count1 = c.bank;
        game.chessClock.time1 = At(now - c.used);
        game.chessClock.count2 = 7 * 86400;
        game.chessClock.time2 = At(now);
        EXPECT_EQ(end.ChessClockTimeLeft(), c.timeLeft) << c.name;
        XGameMain::CloseCurrent();
    }
}

TEST_F(GameEndOverRecordTest, ThePlaybackTakesTheChessClockFromTheRecord) {
    XNetGameRecord record = nettest::GameRecord(12, "Ann", "Bob", 3, 3);
    record.ingameLimit = 1500;
    Store(record);
    XGameData& game = Screen(1);
    game.chessClockLimit = 20.0f;
    gGameMain->Network().SetChessClockFromRecord();
    EXPECT_EQ(game.chessClockLimit, 1500.0f);
    game.SetGameId(13);
    gGameMain->Network().SetChessClockFromRecord();
    EXPECT_EQ(game.chessClockLimit, 1500.0f) << "an unknown game leaves the clock";
}

}  // namespace game_end_over_record_test
