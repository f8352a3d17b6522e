// Whether the own player may open a network game now: one case per rule.
#include <gtest/gtest.h>

#include <functional>

#include "core/base/streams/memory_stream.h"
#include "net/files/game_files.h"
#include "net/files/profile_files.h"
#include "net/tests/net_test_support.h"
#include "net/tests/store/store_test_support.h"

namespace {

// A row starts from game 10 of Tester against Bob with Tester to make the first turn, and setUp
// changes the record, the fake hooks or the store away from that.
struct Case {
    const char* name;
    std::function<void(XNetGameRecord&, nettest::FakeHooks&, XNetDataStore&)> setUp;
    bool canPlay;
};

void OpponentInGame(nettest::FakeHooks& h) {
    h.chat = true;
    h.presence["Bob"] = kPresenceInThisGame;
}

// One arbitrary byte is enough: the rule asks whether a turn waits for upload, not what it holds.
void PendingTurn(XNetDataStore& store, int32_t id) {
    XMemoryStream turn(64);
    turn.Write("x", 1);
    store.WritePendingTurn(id, turn);
}

void ReceivedTurn(int32_t id) {
    XPacket p;
    p.PushBuffer("t", 1, false);
    WriteGamePacketInFile(id, p);
}

// Side 2 gets a large bank so that only the empty bank of side 1 can decide the answer.
void ClockOfSide1Used(int32_t id) {
    XChessClock clock;
    clock.count1 = 0;
    clock.count2 = 100000;
    WriteGameClock(id, clock);
}

}  // namespace

TEST(CanPlayGameTest, RuleTable) {
    const Case cases[] = {
        {"own first turn", [](auto&, auto&, auto&) {}, true},
        {"opponent's turn, opponent away", [](auto& r, auto&, auto&) { r.ended1 = 1; }, false},
        {"opponent's turn, opponent in the game", [](auto& r, auto& h, auto&) { r.ended1 = 1; OpponentInGame(h); }, true},
        {"games being synchronised", [](auto&, auto& h, auto&) { h.syncRunning = true; }, false},
        {"chat off against the AI",
         [](auto& r, auto&, auto& s) { SetFieldText(r.alias2, "Oren_AI"); s.SetChatEnabled(false); }, false},
        {"chat on against the AI", [](auto& r, auto&, auto&) { SetFieldText(r.alias2, "Oren_AI"); }, true},
        {"session with the opponent in the game", [](auto&, auto& h, auto&) { h.session = true; OpponentInGame(h); }, false},
        {"session, game reported broken", [](auto& r, auto& h, auto&) { h.session = true; AppendBrokenGame(r.id); }, false},
        {"session, own turn", [](auto&, auto& h, auto&) { h.session = true; }, true},
        {"scenario not available", [](auto&, auto& h, auto&) { h.scenarios["eden"] = 1; }, false},
        {"own turn still uploading", [](auto& r, auto&, auto& s) { PendingTurn(s, r.id); }, false},
        {"later turn without the opponent's turn", [](auto& r, auto&, auto&) { r.ended1 = r.ended2 = 2; }, false},
        {"later turn with the opponent's turn",
         [](auto& r, auto&, auto&) { r.ended1 = r.ended2 = 2; ReceivedTurn(r.id); }, true},
        {"chess clock of side 1 used up",
         [](auto& r, auto&, auto&) { r.flags |= kGameChessClock; ClockOfSide1Used(r.id); }, false},
        {"chess clock with time left",
         [](auto& r, auto&, auto&) {
             // Flag and clock file are set together, as in the row above. 100000 less the 60
             // elapsed seconds leaves side 1 with 99940, so the game stays playable.
             r.flags |= kGameChessClock;
             XChessClock clock;
             clock.count1 = clock.count2 = 100000;
             clock.time1.FromTime(nettest::gTestNow - 60);  // side 1's clock runs since a minute
             WriteGameClock(r.id, clock);
         },
         true},
        {"no opponent", [](auto& r, auto&, auto&) { SetFieldText(r.alias2, ""); }, false},
    };
    for (const Case& c : cases) {
        // A new scratch for each row keeps the files, hooks and store contents of one rule out of
        // the next; the store is fetched after it for the same reason.
        nettest::NetScratch scratch;
        XNetDataStore& store = *GetNetDataStore();
        XNetGameRecord r = nettest::GameRecord(10, "Tester", "Bob", 0, 0);
        ASSERT_TRUE(MakeGameFolder(10));
        // setUp runs after the folder is made, because some rows write files for the game, and
        // before the update, so that the stored record and the one passed in agree.
        c.setUp(r, scratch.hooks, store);
        store.UpdateGameRecord(10, r);
        EXPECT_EQ(store.CanPlayGame(&r), c.canPlay) << c.name;
    }
    nettest::NetScratch scratch;
    // A null record is answered with false.
    EXPECT_FALSE(GetNetDataStore()->CanPlayGame(nullptr));
}
