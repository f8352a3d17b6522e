// Undos between two machines: who is told, what is sent, and which received undos are carried
// out; plus the capital flag states the view picture records and the removal of every model the
// game's commands made.
#include <gtest/gtest.h>

#include <algorithm>

#include "core/base/streams/memory_stream.h"
#include "ingame/clicks/clicks_room.h"
#include "ingame/tests/undo/undo_test_support.h"
#include "ingame/undo/undo_room.h"
#include "model/commands/command_types.h"
#include "model/commands/turns/end_turn_cmd.h"
#include "model/commands/turns/undo_cmd.h"

namespace {

using namespace undotest;

// Adds a network game to the undo fixture. The net object stands between the two sides: a test
// says who is present on it, and the chunks it collects are what the undo sent. MakeNetworkGame
// has to run before the undo under test, and the chunks are cleared between steps, since they pile
// up.
class UndoNetworkTest : public UndoFixture {
protected:
    // The game id and the two names tie the game to the net object: sent chunks carry the id as
    // the text "42", and a player counts as present when the name is in the list.
    void MakeNetworkGame(int32_t flags, bool opponentThere) {
        game->SetModeFlags(flags);
        game->SetGameId(42);
        game->GetLocalPlayer().SetName(L"me");
        game->GetOpponent().SetName(L"you");
        // Assigns a new list, so an opponent present in an earlier case does not stay.
        net.present = {"me"};
        if (opponentThere) net.present.push_back("you");
    }
    // The undos sent, as "unit weapon" per chunk, read back through the command frames.
    std::vector<std::string> Sent() {
        // Each chunk is read into a history of its own over an empty game, and its commands are
        // only looked at, not applied. An undo of unit 5 with all its weapons gives "5 -1".
        std::vector<std::string> out;
        for (const auto& chunk : net.chunks) {
            EXPECT_EQ(chunk.id, "42");
            XGameData scratch;
            XHistory history(scratch);
            XMemoryStream stream;
            stream.Write(chunk.frames.data(), static_cast<int32_t>(chunk.frames.size()));
            // Writing leaves the position at the end of the stream; without going back to the
            // start there would be nothing to read.
            stream.Seek(0, 0);
            EXPECT_TRUE(history.Read(stream, false));
            for (const auto& c : history.Commands()) {
                EXPECT_EQ(c->GetTypeId(), cmdtype::kUndo);
                const auto& undo = static_cast<const XCmdUndo&>(*c);
                out.push_back(std::to_string(undo.UnitId()) + " " + std::to_string(undo.Weapon()));
            }
        }
        return out;
    }
};

TEST_F(UndoNetworkTest, UndosAreAnnouncedByTheRuleThatSendsCommands) {
    // The last three rows show what the presence of the opponent does not decide alone: an
    // observer is told even when the opponent is away, and in a persona game nothing is sent even
    // when the opponent is there.
    const struct {
        const char* what;
        int32_t flags;
        bool opponent;
        bool persona;
        bool observer;
        std::vector<std::string> sent;
    } cases[] = {
        {"a hot-seat game sends nothing", kModeHotSeat, true, false, false, {}},
        {"both players in the game", kModeNetwork, true, false, false, {"5 -1"}},
        {"an offline opponent gets nothing", kModeNetwork, false, false, false, {}},
        {"an observer in the game is told", kModeNetwork, false, false, true, {"5 -1"}},
        {"a built-in persona plays from its own copy", kModeNetwork, true, true, false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        MakeNetworkGame(c.flags, c.opponent);
        net.SetPersonaGame(c.persona);
        net.observer = c.observer;
        // Each case starts a turn of its own: no chunks, an empty history, a new snapshot and then
        // the phase entry. The snapshot comes before the entry so that the undo can replay the
        // entry on it.
        net.chunks.clear();
        History().Clear();
        screen->TakePhaseSnapshot();
        Apply(std::make_unique<XEndPhaseCmd>(1, kPhaseCombat, 1));
        ASSERT_EQ(Apply(std::make_unique<XMoveCmd>(kTank, XPOS(2, 2), XPOS(4, 2))), 1);
        screen->Clicks().SetSelectedUnit(kTank);
        screen->OnUndoButton();
        EXPECT_EQ(Types(), (std::vector<int32_t>{cmdtype::kEndPhase})) << "the undo works locally";
        EXPECT_EQ(Sent(), c.sent);
        // Puts the units back to where the case began, so that the next one finds the tank on (2,
        // 2).
        screen->Undo().RestorePhaseSnapshot();
    }
    // The last row leaves the persona game switched on.
    net.SetPersonaGame(false);
}

TEST_F(UndoNetworkTest, EachFormSendsItsOwnUndo) {
    MakeNetworkGame(kModeNetwork, true);
    ASSERT_EQ(Apply(std::make_unique<XMoveCmd>(kInfantry, XPOS(4, 4), XPOS(6, 4))), 1);
    ASSERT_EQ(Apply(std::make_unique<XFire2Cmd>(kTank, kEnemy, 0)), 1);
    ASSERT_EQ(Apply(std::make_unique<XFire2Cmd>(kTank, kEnemy, 1)), 1);
    // Weapon -1 means every weapon, but what is sent names each shot: one undo for weapon 0 and
    // one for weapon 1. The rewind after it takes the infantry's move and is sent as unit 0, not
    // as the infantry's id.
    screen->UndoFire(kTank, -1, true);
    screen->RewindPhase(0, false, true);
    EXPECT_EQ(Sent(), (std::vector<std::string>{"5 0", "5 1", "0 -1"}));
    net.chunks.clear();
    // Only the phase entry is left by now, and the whole-phase undo is sent all the same, as unit
    // -1.
    screen->RewindPhase(-1, false, true);
    EXPECT_EQ(Sent(), (std::vector<std::string>{"-1 -1"}));
}

// Each case builds the same three commands, then lets an undo arrive as if it had been received,
// and compares what is left of the history and how many refusals were logged. An accepted undo
// takes one command; a refused one leaves all three.
TEST_F(UndoNetworkTest, ReceivedUndosActOnlyOnTheShownSideInTheMovementDisplay) {
    MakeNetworkGame(kModeNetwork, true);
    const int32_t kObserver = kModeNetwork | kModeObserving;
    // What is left of the history: all of it, all but the opponent's shot, all but the move.
    const std::vector<int32_t> kAll{cmdtype::kEndPhase, cmdtype::kMove, cmdtype::kFire2};
    const std::vector<int32_t> kNoShot{cmdtype::kEndPhase, cmdtype::kMove};
    const std::vector<int32_t> kNoMove{cmdtype::kEndPhase, cmdtype::kFire2};
    const struct {
        const char* what;
        int32_t flags;
        int32_t phase;
        int32_t unit;
        int32_t weapon;
        std::vector<int32_t> left;
        int refusals;
        // The last two fields have defaults, so a row names them only where it differs: the
        // neutral row sets the enemy's side to 0, and the last two rows let side 1 end its turn.
        int32_t enemySide = 2;
        bool side1Ended = false;
    } cases[] = {
        {"the opponent's unit in its shown turn", kModeNetwork, kPhaseShowMovement, kEnemy, -1, kNoShot, 0},
        {"the opponent's shot", kModeNetwork, kPhaseShowMovement, kEnemy, 1, kNoShot, 0},
        {"a rewind while its turn is shown", kModeNetwork, kPhaseShowMovement, 0, -1, kNoShot, 0},
        {"a local unit", kModeNetwork, kPhaseShowMovement, kTank, -1, kAll, 1},
        {"a unit that does not exist", kModeNetwork, kPhaseShowMovement, 999, -1, kAll, 1},
        {"a neutral unit belongs to no turn", kModeNetwork, kPhaseShowMovement, kEnemy, -1, kAll, 1, 0},
        {"during the local side's own phase", kModeNetwork, kPhaseCombat, kEnemy, -1, kAll, 1},
        {"a rewind during the local side's own phase", kModeNetwork, kPhaseCombat, 0, -1, kAll, 1},
        // An observer is shown the turn of the side to move: side 1 until it ends its turn.
        {"observer, side 1's unit, side 1's turn", kObserver, kPhaseShowMovement, kInfantry, -1, kNoMove, 0},
        {"observer, side 2's unit, side 1's turn", kObserver, kPhaseShowMovement, kEnemy, -1, kAll, 1},
        {"observer, side 2's unit, side 2's turn", kObserver, kPhaseShowMovement, kEnemy, -1, kNoShot, 0, 2,
         true},
        {"observer, side 1's unit, side 2's turn", kObserver, kPhaseShowMovement, kInfantry, -1, kAll, 1, 2,
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        game->SetModeFlags(c.flags);
        History().Clear();
        // The previous history tells an observer's screen whose turn is shown. It is emptied first
        // so that an end of turn from an earlier row does not count, and gets side 1's end of turn
        // only where the row asks for it.
        game->GetPreviousHistory().Clear();
        if (c.side1Ended) {
            game->GetPreviousHistory().Append(std::make_unique<XEndTurnCmd>(1));
            game->GetPreviousHistory().MoveToEnd();
        }
        // The row before may have left another phase; the snapshot has to be taken in combat,
        // since the accepted undos go back to it.
        game->SetPhase(kPhaseCombat);
        screen->TakePhaseSnapshot();
        Apply(std::make_unique<XEndPhaseCmd>(1, kPhaseCombat, 2));
        ASSERT_EQ(Apply(std::make_unique<XMoveCmd>(kInfantry, XPOS(4, 4), XPOS(6, 4))), 1);
        XUnit* enemy = game->GetUnit(kEnemy);
        enemy->damage2 = 3;
        ASSERT_EQ(Apply(std::make_unique<XFire2Cmd>(kEnemy, kTank, 1)), 1);
        // Changed only after the shot has been applied, so the shot is made while the enemy still
        // has its usual side and only the received undo sees the row's side.
        game->GetUnit(kEnemy)->side = c.enemySide;
        game->SetPhase(c.phase);
        net.chunks.clear();
        // The log keeps the refusals of the earlier rows, so the row's own number is the
        // difference.
        const int before = log.Count("XCmdUndo refused");
        // As the playback meets it: applied once and taken out of the history.
        History().Append(std::make_unique<XCmdUndo>(c.unit, c.weapon));
        History().RedoNext(true);
        // None of the expected lists holds a kUndo: the received command leaves the history
        // whether it was carried out or refused.
        EXPECT_EQ(Types(), c.left);
        EXPECT_EQ(log.Count("XCmdUndo refused") - before, c.refusals);
        EXPECT_TRUE(net.chunks.empty()) << "a received undo is never announced again";
        EXPECT_FALSE(screen->Undo().IsBusy());
        screen->Undo().RestorePhaseSnapshot();
    }
    game->GetPreviousHistory().Clear();
}

TEST_F(UndoNetworkTest, CapitalFlagStates) {
    XCountry* country = game->GetCountry(kCountry);
    // The states in the table follow one pattern: 16 times the side, plus 2 when the alliance is
    // disclosed or 1 when it is secret. Side 2 disclosed gives 32 + 2 = 34, the local side 1 in
    // secret 16 + 1 = 17. A secret ally of the other side gives 0, so the flag does not give the
    // secret away, and an exemption gives 0 whatever the alliance.
    const struct {
        const char* what;
        int32_t alliance;
        int32_t disclosed;
        bool exempt;
        int32_t state;
    } cases[] = {
        {"neutral", 0, 0, false, 0},
        {"disclosed ally of side 1", 1, 1, false, 18},
        {"disclosed ally of side 2", 2, 1, false, 34},
        {"secret ally of the local side", 1, 0, false, 17},
        {"secret ally of the other side", 2, 0, false, 0},
        {"exempt from flags", 1, 1, true, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        country->allianceSide = c.alliance;
        country->disclosed = c.disclosed;
        struct ExemptPartners : FakePartners {
            using FakePartners::FakePartners;
            bool IsFlagExempt(XUndoPanels&, int32_t) override { return true; }
        } exempt{shown};
        screen->Undo().SetPartners(c.exempt ? static_cast<XUndoPartners*>(&exempt) : &partners);
        EXPECT_EQ(screen->Undo().CapitalFlagState(kCountry), c.state);
        // The exempt partners live only for this pass of the loop, so the fixture's own must be
        // set again before they are destroyed.
        screen->Undo().SetPartners(&partners);
    }
    EXPECT_EQ(screen->Undo().CapitalFlagState(99), 0) << "no such country";
}

TEST_F(UndoNetworkTest, AFlagThatChangesWithTheUndoIsRebuilt) {
    XCountry* country = game->GetCountry(kCountry);
    // The snapshot holds the country undisclosed, and the change to 1 below is made by hand after
    // it. No command carries it, so going back to the snapshot and replaying the phase entry
    // leaves 0.
    country->disclosed = 0;
    History().Clear();
    screen->TakePhaseSnapshot();
    Apply(std::make_unique<XEndPhaseCmd>(1, kPhaseCombat, 1));
    ASSERT_EQ(Apply(std::make_unique<XMoveCmd>(kTank, XPOS(2, 2), XPOS(4, 2))), 1);
    country->disclosed = 1;  // as a disclosure this phase would leave it
    ShowAfresh();
    // A capital's flag has the country's uid plus 1 as its model key. The flag must be standing
    // before the undo, or its rebuilding would not be tested.
    ASSERT_EQ(shown.models.count(CountryUid(kCountry) + 1), 1u);
    screen->UndoUnit(kTank, nullptr, nullptr, true, true);
    EXPECT_EQ(game->GetCountry(kCountry)->disclosed, 0);
    ExpectViewMatchesRebuild("the flag follows the country");
}

TEST_F(UndoNetworkTest, RemovingTheHistoryModelsTakesFlagsCargoSetUpsAndArrows) {
    // The capital is itself a unit under the country's uid, and the fighter is aboard it, so the
    // removal has to reach cargo as well as units on the board.
    XUnit* capital = gametest::AddUnit(*game, 99, CountryUid(kCountry), XPOS(12, 12));
    XUnit* fighter = gametest::AddUnit(*game, 11, 9, XPOS(12, 12), false);
    fighter->Board(*capital);
    ASSERT_EQ(Apply(std::make_unique<XFire2Cmd>(kTank, kEnemy, 1)), 1);
    shown.events.clear();
    screen->RemoveHistoryModels();
    const std::vector<std::string> played = shown.Played();
    // Played() gives each event as its kind and its model's id; a removal has kind 4, so the
    // fighter's is "4:9".
    const auto has = [&](int32_t id) {
        return std::find(played.begin(), played.end(), "4:" + std::to_string(id)) != played.end();
    };
    EXPECT_TRUE(has(CountryUid(kCountry) + 1)) << "the flag";
    EXPECT_TRUE(has(9)) << "the unit in the capital";
    EXPECT_TRUE(has(FireArrowKey(kTank, kEnemy, 1))) << "the arrow";
    EXPECT_TRUE(std::find(partners.calls.begin(), partners.calls.end(), "dynamic geometry") != partners.calls.end());
}

}  // namespace
