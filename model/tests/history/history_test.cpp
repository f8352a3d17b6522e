// The command history: reading frames (unknown, truncated, oversize), positions, moving between
// histories, applying, undo markers and the questions the game asks.
#include <gtest/gtest.h>

#include <vector>

#include "core/base/streams/memory_stream.h"
#include "core/tests/support/log_capture.h"
#include "model/commands/command_types.h"
#include "model/commands/scripted/money_cmd.h"
#include "model/commands/turns/end_phase_cmd.h"
#include "model/commands/turns/end_turn_cmd.h"
#include "model/commands/turns/surrender_cmd.h"
#include "model/commands/turns/undo_cmd.h"
#include "model/game_data.h"
#include "model/history/history.h"
#include "model/tests/game_test_support.h"

namespace {

void PutHistoryI32(std::vector<uint8_t>& b, int32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i)));
}

void AddFrame(std::vector<uint8_t>& b, int32_t type, int32_t version, const std::vector<int32_t>& fields) {
    PutHistoryI32(b, type);
    PutHistoryI32(b, version);
    PutHistoryI32(b, static_cast<int32_t>(fields.size() * 4));
    for (int32_t f : fields) PutHistoryI32(b, f);
}

// A command that records its applications and answers CanBeMade as told.
struct Probe : XCmdOf<Probe> {
    Probe(int32_t unit, bool makeable, std::vector<int32_t>* log, int32_t tag)
        : XCmdOf(cmdtype::kMove, kCommandVersion), unit(unit), makeable(makeable), log(log), tag(tag) {}
    int Apply(bool) override {
        log->push_back(tag);
        return makeable ? 1 : 0;
    }
    int CanBeMade() const override { return makeable; }
    int32_t GetActiveUnit() const override { return unit; }
    int32_t unit;
    bool makeable;
    std::vector<int32_t>* log;
    int32_t tag;
};

std::vector<int32_t> Types(const XHistory& h) {
    std::vector<int32_t> t;
    for (const auto& c : h.Commands()) t.push_back(c->GetTypeId());
    return t;
}

struct HistoryTest : ::testing::Test {
    bool Read(XHistory& h, const std::vector<uint8_t>& bytes, bool oneFrame = false) {
        stream.Reset();
        gametest::PutBytes(stream, bytes);
        return h.Read(stream, oneFrame);
    }
    qrvtest::TempDir dir;
    qrvtest::LogCapture log{dir.str()};
    XGameData game;
    XHistory history{game};
    XMemoryStream stream{4096};
    std::vector<int32_t> applied;
};

}  // namespace

TEST_F(HistoryTest, EmptyStreamSetsRestoredAndAddsNothing) {
    EXPECT_TRUE(Read(history, {}));
    EXPECT_TRUE(history.IsRestored());
    EXPECT_EQ(history.Count(), 0);
}

TEST_F(HistoryTest, UnknownIdBetweenTwoFramesIsSkipped) {
    std::vector<uint8_t> b;
    AddFrame(b, 64, 6, {1});
    AddFrame(b, 99, 6, {1, 2, 3});
    AddFrame(b, 151, 6, {2});
    EXPECT_TRUE(Read(history, b));
    EXPECT_EQ(Types(history), (std::vector<int32_t>{64, 151}));
    EXPECT_EQ(log.Count("History received unknown command!"), 1);
}

TEST_F(HistoryTest, FrameEndingAfterItsVersionGivesADefaultCommand) {
    std::vector<uint8_t> b;
    PutHistoryI32(b, 64);
    PutHistoryI32(b, 6);
    EXPECT_TRUE(Read(history, b));
    ASSERT_EQ(history.Count(), 1);
    EXPECT_EQ(static_cast<XEndTurnCmd&>(*history.Commands().front()).Side(), -1);
}

// Frames come from peers: a bad size stops the reading with a log line and a failure, never
// the process. A refused stream leaves the history as it was: none of its frames is kept, the
// position and the restored flag stay.
TEST_F(HistoryTest, BadBodySizesAreRefused) {
    struct Case {
        int32_t size;
        int32_t bodyBytes;
        const char* line;
        bool trailer;  // a valid frame behind it, never reached
    } cases[] = {{2001, 2001, "COMMAND READ FAILED: SIZE TOO LARGE!", true},
                 {0x7fffffff, 8, "COMMAND READ FAILED: SIZE TOO LARGE!", true},
                 {-4, 8, "negative command body size", true},
                 {12, 8, "is cut short", false}};
    for (const Case& c : cases) {
        for (const bool restoredBefore : {false, true}) {
            SCOPED_TRACE(::testing::Message() << c.size << (restoredBefore ? ", restored before" : ""));
            XHistory h(game);
            if (restoredBefore) {
                ASSERT_TRUE(Read(h, {}));
            }
            h.Append(std::make_unique<XEndPhaseCmd>(3));
            h.Append(std::make_unique<XEndPhaseCmd>(4));
            h.RedoNext(false);
            std::vector<uint8_t> b;
            AddFrame(b, 64, 6, {2});
            PutHistoryI32(b, 34);
            PutHistoryI32(b, 6);
            PutHistoryI32(b, c.size);
            b.insert(b.end(), static_cast<size_t>(c.bodyBytes), 1);
            if (c.trailer) AddFrame(b, 64, 6, {1});
            EXPECT_FALSE(Read(h, b));
            EXPECT_EQ(Types(h), (std::vector<int32_t>{cmdtype::kEndPhase, cmdtype::kEndPhase}));
            EXPECT_EQ(h.CountApplied(), 1);
            EXPECT_EQ(h.IsRestored(), restoredBefore);
            EXPECT_GE(log.Count(c.line), 1);
        }
    }
}

// A stream read whole is appended behind what the history held; the first read command becomes
// the next to apply when nothing was pending.
TEST_F(HistoryTest, AReadStreamIsAppendedAndSetsRestored) {
    history.Append(std::make_unique<XEndPhaseCmd>(3));
    history.RedoNext(false);
    std::vector<uint8_t> b;
    AddFrame(b, 64, 6, {2});
    AddFrame(b, 64, 6, {1});
    EXPECT_TRUE(Read(history, b));
    EXPECT_EQ(Types(history), (std::vector<int32_t>{cmdtype::kEndPhase, 64, 64}));
    EXPECT_EQ(history.CountApplied(), 1);
    EXPECT_TRUE(history.IsRestored());
    EXPECT_EQ(static_cast<XEndTurnCmd&>(**std::next(history.Commands().begin())).Side(), 2);
}

TEST_F(HistoryTest, OneFrameStopsAfterTheFirst) {
    std::vector<uint8_t> b;
    AddFrame(b, 64, 6, {1});
    AddFrame(b, 64, 6, {2});
    EXPECT_TRUE(Read(history, b, true));
    EXPECT_EQ(history.Count(), 1);
}

TEST_F(HistoryTest, AppendWaitsBehindPendingCommands) {
    history.Append(std::make_unique<Probe>(1, true, &applied, 1));
    EXPECT_EQ(history.GetCurrent()->GetActiveUnit(), 1);
    history.Append(std::make_unique<Probe>(2, true, &applied, 2));
    EXPECT_EQ(history.GetCurrent()->GetActiveUnit(), 1);
    history.RedoToEnd(false);
    EXPECT_EQ(applied, (std::vector<int32_t>{1, 2}));
    EXPECT_EQ(history.GetCurrent(), nullptr);
    history.Append(std::make_unique<Probe>(3, true, &applied, 3));
    EXPECT_EQ(history.GetCurrent()->GetActiveUnit(), 3) << "with nothing pending it is next";
}

TEST_F(HistoryTest, LastAppliedTypeIsZeroForTheFirstCommand) {
    history.AddAndApply(std::make_unique<XSurrenderCmd>(1), false);
    EXPECT_EQ(history.GetLastAppliedType(), 0);
    history.AddAndApply(std::make_unique<XEndPhaseCmd>(1, 2, 1), false);
    EXPECT_EQ(history.GetLastAppliedType(), 34);
    EXPECT_FALSE(history.HasUndoableCommand()) << "an end of phase is not undone";
}

TEST_F(HistoryTest, AddAndApplyDiscardsPendingAndFailureClearsRestored) {
    Read(history, {});
    history.Append(std::make_unique<Probe>(1, true, &applied, 1));
    EXPECT_EQ(history.AddAndApply(std::make_unique<Probe>(2, false, &applied, 2), false), 0);
    EXPECT_EQ(applied, (std::vector<int32_t>{2}));
    EXPECT_EQ(history.Count(), 1);
    EXPECT_FALSE(history.IsRestored());
    EXPECT_EQ(log.Count("Can't add a command No. 1. It cannot be made"), 1);
}

TEST_F(HistoryTest, AppendToMovesAndEmptiesTheSource) {
    XHistory target(game);
    history.AddAndApply(std::make_unique<XSurrenderCmd>(1), false);
    history.Append(std::make_unique<XEndTurnCmd>(1));
    history.AppendTo(target, true, false);
    EXPECT_EQ(history.Count(), 0);
    EXPECT_EQ(history.GetCurrent(), nullptr);
    EXPECT_EQ(Types(target), (std::vector<int32_t>{151, 64}));
    EXPECT_EQ(target.GetCurrent()->GetTypeId(), 151) << "moved commands are pending in the target";
}

TEST_F(HistoryTest, AppendToAppliedOnlyKeepsPending) {
    XHistory target(game);
    target.Append(std::make_unique<XEndTurnCmd>(2));
    history.AppendTo(target, false, true);
    EXPECT_EQ(target.Count(), 1);
    EXPECT_EQ(target.GetCurrent(), nullptr) << "the target counts as applied even with nothing moved";
    history.AddAndApply(std::make_unique<XSurrenderCmd>(1), false);
    history.Append(std::make_unique<XEndTurnCmd>(1));
    history.AppendTo(target, false, true);
    EXPECT_EQ(Types(target), (std::vector<int32_t>{64, 151}));
    EXPECT_EQ(Types(history), (std::vector<int32_t>{64}));
    EXPECT_EQ(history.GetCurrent()->GetTypeId(), 64);
}

TEST_F(HistoryTest, UndoMarkerIsRemovedWhenRedone) {
    history.Append(std::make_unique<Probe>(1, true, &applied, 1));
    auto undo = std::make_unique<XCmdUndo>(3);
    history.Append(std::move(undo));
    history.Append(std::make_unique<Probe>(2, true, &applied, 2));
    history.RedoNext(false);
    history.RedoNext(false);
    EXPECT_EQ(history.Count(), 2);
    ASSERT_NE(history.GetCurrent(), nullptr);
    EXPECT_EQ(history.GetCurrent()->GetActiveUnit(), 2);
}

TEST_F(HistoryTest, RedoAllReplaysEverythingFromTheStart) {
    history.Append(std::make_unique<Probe>(1, true, &applied, 1));
    history.Append(std::make_unique<Probe>(2, false, &applied, 2));
    history.Append(std::make_unique<Probe>(3, true, &applied, 3));
    history.RedoAll(false);
    EXPECT_EQ(applied, (std::vector<int32_t>{1, 2, 3}));
    EXPECT_EQ(history.Count(), 3) << "a failing command stays";
    EXPECT_EQ(history.GetCurrent(), nullptr);
}

TEST_F(HistoryTest, ReplayDroppingFailuresDropsTheUnitsLaterCommands) {
    history.Append(std::make_unique<Probe>(1, true, &applied, 10));
    history.Append(std::make_unique<Probe>(2, false, &applied, 20));
    history.Append(std::make_unique<Probe>(1, true, &applied, 11));
    history.Append(std::make_unique<Probe>(2, true, &applied, 21));
    history.Append(std::make_unique<Probe>(2, true, &applied, 22));
    history.MoveToEnd();
    history.SkipCurrent();
    // The stop point: everything before it is replayed.
    EXPECT_EQ(history.ReplayDroppingFailures(), 1);
    EXPECT_EQ(applied, (std::vector<int32_t>{10, 11}));
    EXPECT_EQ(history.Count(), 2);
    EXPECT_EQ(history.GetCurrent(), nullptr);
}

TEST_F(HistoryTest, RedoNextTillUndoDropsAndStops) {
    history.Append(std::make_unique<Probe>(5, false, &applied, 50));
    history.Append(std::make_unique<Probe>(5, true, &applied, 51));
    history.Append(std::make_unique<Probe>(6, true, &applied, 60));
    EXPECT_EQ(history.RedoNextTillUndo(false), 0);
    EXPECT_EQ(history.Count(), 3);
    EXPECT_EQ(history.RedoNextTillUndo(true), 1);
    EXPECT_EQ(history.Count(), 1);
    EXPECT_EQ(history.RedoNextTillUndo(true), 1);
    EXPECT_EQ(applied, (std::vector<int32_t>{60}));
    history.Append(std::make_unique<XCmdUndo>(3));
    EXPECT_EQ(history.RedoNextTillUndo(true), -1);
    EXPECT_EQ(history.Count(), 1);
    EXPECT_EQ(history.GetCurrent(), history.Commands().front().get()) << "replay starts again";
}

TEST_F(HistoryTest, TurnQuestions) {
    history.Append(std::make_unique<XEndTurnCmd>(1));
    history.Append(std::make_unique<XEndTurnCmd>(2));
    history.Append(std::make_unique<XEndTurnCmd>(1));
    history.Append(std::make_unique<XSurrenderCmd>(2));
    EXPECT_EQ(history.GetSideToMove(), 1);
    history.RedoNext(false);
    EXPECT_EQ(history.GetSideToMove(), 2);
    EXPECT_EQ(history.CountEndTurns(1, true), 1);
    EXPECT_EQ(history.CountEndTurns(1, false), 2);
    EXPECT_FALSE(history.IsSurrendered(2));
    history.RedoToEnd(false);
    EXPECT_TRUE(history.IsSurrendered(2));
    EXPECT_EQ(history.GetFirstEndTurnSide(), 1);
    EXPECT_FALSE(history.EndsWithEndTurn(1));
    EXPECT_EQ(history.CountAppliedOfType(64), 3);
}

TEST_F(HistoryTest, RecentTurnsStartAfterTheSecondLatestEndTurn) {
    history.Append(std::make_unique<XMoneyCmd>(1, 0, 1));
    history.Append(std::make_unique<XEndTurnCmd>(1));
    history.Append(std::make_unique<XMoneyCmd>(1, 0, 2));
    history.Append(std::make_unique<XEndTurnCmd>(2));
    history.Append(std::make_unique<XMoneyCmd>(1, 0, 3));
    XMemoryStream out(1024);
    EXPECT_TRUE(history.WriteRecentTurns(out, false));
    out.Seek(0, 0);
    XHistory back(game);
    back.Read(out, false);
    EXPECT_EQ(Types(back), (std::vector<int32_t>{148, 64, 148}));
    XMemoryStream applied0(64);
    EXPECT_TRUE(history.WriteRecentTurns(applied0, true));
    EXPECT_EQ(applied0.Size(), 0) << "nothing applied, nothing written";
}

TEST_F(HistoryTest, StepTillUndoKeepsThePositionAfterTheMarker) {
    history.Append(std::make_unique<Probe>(1, true, &applied, 1));
    history.Append(std::make_unique<XCmdUndo>(1));
    history.Append(std::make_unique<Probe>(2, false, &applied, 2));
    EXPECT_EQ(history.StepTillUndo(), 1);
    EXPECT_EQ(history.StepTillUndo(), -1);
    EXPECT_EQ(history.Count(), 2);
    ASSERT_NE(history.GetCurrent(), nullptr);
    EXPECT_EQ(history.GetCurrent()->GetActiveUnit(), 2) << "not moved back to the start";
    EXPECT_EQ(history.StepTillUndo(), 0) << "a command that cannot be made waits";
    EXPECT_EQ(history.Count(), 2);
    EXPECT_EQ(applied, std::vector<int32_t>{1});
}

TEST_F(HistoryTest, RedoUntilPhaseEndStopsBeforeLeavingThePhase) {
    history.Append(std::make_unique<XEndPhaseCmd>(2, 5, 1));
    history.Append(std::make_unique<Probe>(1, true, &applied, 1));
    history.Append(std::make_unique<XEndPhaseCmd>(2, 5, 1));
    history.Append(std::make_unique<Probe>(2, true, &applied, 2));
    history.RedoUntilPhaseEnd(false, 2);
    EXPECT_EQ(applied, std::vector<int32_t>{1})
        << "the first command is applied even when it leaves the phase";
    ASSERT_NE(history.GetCurrent(), nullptr);
    EXPECT_EQ(history.GetCurrent()->GetTypeId(), 34);
    EXPECT_EQ(history.CountApplied(), 2);
    applied.clear();
    history.RedoUntilPhaseEnd(false, 7);
    EXPECT_EQ(applied, (std::vector<int32_t>{1, 2}));
    EXPECT_EQ(history.GetCurrent(), nullptr);
}

TEST_F(HistoryTest, DetachCombatCommandsTakesTheLatestCombat) {
    history.Append(std::make_unique<XEndPhaseCmd>(1, 2, 1));
    history.Append(std::make_unique<Probe>(1, true, &applied, 1));
    history.Append(std::make_unique<XEndPhaseCmd>(2, 5, 1));
    history.Append(std::make_unique<XEndPhaseCmd>(1, 2, 2));
    history.Append(std::make_unique<Probe>(2, true, &applied, 2));
    history.Append(std::make_unique<Probe>(3, true, &applied, 3));
    history.MoveToEnd();
    XHistory::List list;
    list.push_back(std::make_unique<XEndTurnCmd>(1));
    history.DetachCombatCommands(list);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list.front()->GetActiveUnit(), 2);
    EXPECT_EQ(list.back()->GetActiveUnit(), 3);
    EXPECT_EQ(Types(history), (std::vector<int32_t>{34, 1, 34, 34}));
    EXPECT_EQ(history.GetCurrent(), nullptr);

    // Without an entry into combat every command goes; a position among them moves to the end.
    XHistory plain(game);
    plain.Append(std::make_unique<Probe>(4, true, &applied, 4));
    plain.Append(std::make_unique<Probe>(5, true, &applied, 5));
    plain.DetachCombatCommands(list);
    EXPECT_EQ(list.size(), 2u);
    EXPECT_EQ(plain.Count(), 0);
    EXPECT_EQ(plain.GetCurrent(), nullptr);
    plain.Append(std::make_unique<XEndTurnCmd>(1));
    EXPECT_EQ(plain.GetCurrent()->GetTypeId(), 64);
}

TEST_F(HistoryTest, CombatFramesAreWrittenBehindTheirLengths) {
    history.Append(std::make_unique<XMoneyCmd>(1, 0, 1));
    history.Append(std::make_unique<XEndPhaseCmd>(1, 2, 1));
    history.Append(std::make_unique<XEndTurnCmd>(1));
    history.Append(std::make_unique<XSurrenderCmd>(2));
    history.Append(std::make_unique<XEndPhaseCmd>(2, 5, 1));
    history.Append(std::make_unique<XMoneyCmd>(1, 0, 2));
    XMemoryStream out(256);
    ASSERT_TRUE(history.WriteCombatFrames(out));
    const auto b = gametest::StreamBytes(out);
    ASSERT_EQ(b.size(), 40u);
    EXPECT_EQ(gametest::I32At(b, 0), 16);
    EXPECT_EQ(gametest::I32At(b, 4), 64);
    EXPECT_EQ(gametest::I32At(b, 16), 1);
    EXPECT_EQ(gametest::I32At(b, 20), 16);
    EXPECT_EQ(gametest::I32At(b, 24), 151);
    EXPECT_EQ(gametest::I32At(b, 36), 2);

    XHistory noCombat(game);
    noCombat.Append(std::make_unique<XMoneyCmd>(1, 0, 1));
    XMemoryStream none(64);
    EXPECT_TRUE(noCombat.WriteCombatFrames(none));
    EXPECT_EQ(none.Size(), 0);
}
