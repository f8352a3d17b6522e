// The history's questions about the current phase and turn: recorded phases, a unit's commands,
// fires, set-ups and their spending, disclosures and power changes.
#include <gtest/gtest.h>

#include <vector>

#include "core/base/memory_stream.h"
#include "core/tests/support/log_capture.h"
#include "model/commands/scripted/dumb_setup_cmd.h"
#include "model/commands/scripted/money_cmd.h"
#include "model/commands/scripted/power_cmd.h"
#include "model/commands/turns/disclose_country_cmd.h"
#include "model/commands/turns/end_phase_cmd.h"
#include "model/commands/turns/end_turn_cmd.h"
#include "model/commands/units/bomb_cmd.h"
#include "model/commands/units/fire_cmd.h"
#include "model/commands/units/move_cmd.h"
#include "model/commands/units/setup_cmd.h"
#include "model/commands/units/transport_cmds.h"
#include "model/game_data.h"
#include "model/history/history.h"
#include "model/serial_io.h"
#include "model/tests/game_test_support.h"

namespace {

// A set-up command as a peer's frame carries it: with its unit id.
XBasicCmdPtr PurchaseFrame(int32_t country, int32_t id, int32_t type, XPOS hex) {
    auto c = std::make_unique<XSetupCmd>();
    XMemoryStream body(64);
    for (int32_t f : {country, id, type, 5, hex.x, hex.y, -1}) serial::WriteI32(body, f);
    body.Seek(0, 0);
    c->Read(body);
    return c;
}

XBasicCmdPtr Phase(int32_t left, int32_t entered) {
    return std::make_unique<XEndPhaseCmd>(left, entered, 1);
}

struct QuestionsTest : ::testing::Test {
    QuestionsTest() { gametest::InstallUnitTypes(); }
    // Appends the commands and counts them all as applied.
    void Applied(std::vector<XBasicCmdPtr> commands) {
        for (XBasicCmdPtr& c : commands) h.Append(std::move(c));
        h.MoveToEnd();
    }
    qrvtest::TempDir dir;
    qrvtest::LogCapture log{dir.str()};
    XGameData game;
    XHistory h{game};
};

std::vector<XBasicCmdPtr> List(std::initializer_list<XBasicCmd*> raw) {
    std::vector<XBasicCmdPtr> v;
    for (XBasicCmd* c : raw) v.emplace_back(c);
    return v;
}

}  // namespace

TEST_F(QuestionsTest, RecordedAndLastPlayedPhases) {
    EXPECT_EQ(h.GetLastPlayedPhase(), 0) << "empty";
    Applied(List({new XEndPhaseCmd(7, 1, 1), new XMoneyCmd(1, 0, 1), new XEndPhaseCmd(1, 2, 1),
                  new XFireCmd(5, 6), new XEndPhaseCmd(2, 5, 1), new XEndPhaseCmd(5, 4, 1)}));
    EXPECT_EQ(h.GetRecordedPhase(false), 4);
    EXPECT_EQ(h.GetRecordedPhase(true), 2) << "the phase of the latest ordinary command";
    EXPECT_EQ(h.GetLastPlayedPhase(), 2);
    h.Append(Phase(4, 6));
    h.Append(std::make_unique<XMoneyCmd>(1, 0, 2));
    EXPECT_EQ(h.GetRecordedPhase(false), 4) << "pending commands are not read";
    EXPECT_EQ(h.GetLastPlayedPhase(), 4) << "END TURN is passed over";
    h.MoveToEnd();
    h.Append(std::make_unique<XEndTurnCmd>(1));
    h.MoveToEnd();
    EXPECT_EQ(h.GetRecordedPhase(false), 0) << "an end of turn ends the search";
    EXPECT_EQ(h.GetLastPlayedPhase(), 0);
}

TEST_F(QuestionsTest, UnitCommandsOfThePhase) {
    auto* before = new XMoveCmd(5, {0, 0}, {2, 0});
    auto* move = new XMoveCmd(5, {2, 0}, {4, 0});
    auto* fire = new XFireCmd(6, 5);
    auto* load = new XLoadCmd(9, 5);
    Applied(List({before, Phase(1, 2).release(), move, fire, load}));
    EXPECT_EQ(h.GetUnitCommand(5), load);
    EXPECT_TRUE(h.HasCommand(5));
    EXPECT_FALSE(h.HasCommand(7));
    EXPECT_EQ(h.FindUnitCommand(7), h.Commands().end());

    std::vector<XBasicCmd*> involved;
    h.CollectUnitInvolvement(5, involved);
    EXPECT_EQ(involved, (std::vector<XBasicCmd*>{load, fire, move})) << "latest first, this phase only";
    h.CollectUnitInvolvement(9, involved);
    EXPECT_EQ(involved, (std::vector<XBasicCmd*>{load}));

    EXPECT_EQ(h.EraseUnitCommand(5), 0);
    EXPECT_EQ(h.Count(), 4);
    EXPECT_EQ(h.GetUnitCommand(5), move);
    h.EraseUnitCommand(5);
    EXPECT_FALSE(h.HasCommand(5)) << "the move before the phase change is not found";
    EXPECT_EQ(h.Count(), 3);
    EXPECT_EQ(h.EraseUnitCommand(5), 0);
    EXPECT_EQ(h.Count(), 3);
}

TEST_F(QuestionsTest, FiresOfThePhaseAndOfTheAppliedPart) {
    auto* first = new XFireCmd(1, 2);
    auto* twoHands = new XFire2Cmd(1, 4, 1);
    Applied(List({first, Phase(1, 2).release(), new XFireCmd(1, 3), twoHands, new XDumbFireCmd(7, 8, -1),
                  new XBombCmd(1, 9)}));
    h.Append(std::make_unique<XFireCmd>(11, 12));

    std::vector<XFireRecord> fires;
    EXPECT_EQ(h.CollectFires(1, fires), 3);
    EXPECT_EQ(fires, (std::vector<XFireRecord>{{1, 9, 0}, {1, 4, 1}, {1, 3, 0}}));
    EXPECT_EQ(h.CollectFires(0, fires), 4);
    EXPECT_EQ(fires[1], (XFireRecord{7, 8, 0})) << "weapon -1 is recorded as 0";
    EXPECT_EQ(h.CollectFires(2, fires), 0);
    EXPECT_TRUE(fires.empty());

    EXPECT_EQ(h.FindFireCommand(1, -1), first);
    EXPECT_EQ(h.FindFireCommand(1, 1), twoHands);
    EXPECT_EQ(h.FindFireCommand(1, 0), nullptr);
    EXPECT_EQ(h.FindFireTarget(1), 2);
    EXPECT_EQ(h.FindFireTarget(11), 0) << "pending";
}

TEST_F(QuestionsTest, SetUpsAndTheirSpending) {
    std::vector<XBasicCmdPtr> v;
    v.push_back(PurchaseFrame(3, 10, 1, {2, 2}));
    v.push_back(Phase(1, 5));
    v.push_back(PurchaseFrame(3, 11, 0, {4, 2}));
    v.push_back(std::make_unique<XDumbSetupCmd>(1, 4, 6, 2, -1, 12));
    v.push_back(PurchaseFrame(5, 0, 0, {8, 2}));
    v.push_back(PurchaseFrame(3, 13, 1, {10, 2}));
    Applied(std::move(v));
    EXPECT_EQ(h.GetSetupSpendingThisPhase(3), 10 + 15) << "prices of this phase's purchases";
    EXPECT_EQ(h.GetSetupSpendingThisPhase(5), 10);
    EXPECT_EQ(h.GetSetupSpendingThisPhase(4), 0) << "scripted set-ups cost nothing";
    EXPECT_TRUE(h.IsDeployed(12));
    EXPECT_FALSE(h.IsDeployed(0));
    EXPECT_FALSE(h.IsDeployed(99));
    EXPECT_EQ(h.FindSetupHex(11), (XPOS{4, 2}));
    EXPECT_EQ(h.FindSetupHex(99), (XPOS{-1, -1}));
    std::vector<int32_t> ids;
    h.CollectSetupUnitIds(ids);
    EXPECT_EQ(ids, (std::vector<int32_t>{10, 11, 12, 13}));
    std::vector<int32_t> countries{5};
    h.CollectSetupsSincePhase(countries);
    EXPECT_EQ(countries, (std::vector<int32_t>{3, 4, 5}));
    int32_t byType[100] = {};
    byType[1] = 7;
    h.CountSetupsByType(byType);
    EXPECT_EQ(byType[0], 2) << "two purchases";
    EXPECT_EQ(byType[1], 7 + 3) << "two purchases and the scripted set-up, added to what was there";
    EXPECT_EQ(byType[4] + byType[6], 0) << "neither the scripted set-up's country nor its column";

    XHistory noPhase(game);
    noPhase.Append(PurchaseFrame(7, 20, 1, {2, 2}));
    noPhase.Append(PurchaseFrame(8, 21, 1, {4, 2}));
    noPhase.MoveToEnd();
    EXPECT_EQ(noPhase.GetSetupSpendingThisPhase(8), 0) << "no phase change before the position";
    std::vector<int32_t> since;
    noPhase.CollectSetupsSincePhase(since);
    EXPECT_EQ(since, std::vector<int32_t>{8}) << "the very first command is never taken";
    noPhase.MoveToStart();
    EXPECT_FALSE(noPhase.IsDeployed(20)) << "pending set-ups made nothing yet";
}

TEST_F(QuestionsTest, PowerChangesAndDisclosures) {
    EXPECT_EQ(h.FindPowerChange(5), 0);
    Applied(List({new XPowerCmd(5, 1, -1), new XPowerCmd(6, 1, -1), new XPowerCmd(5, 2, 3)}));
    EXPECT_EQ(h.FindPowerChange(5), 1);
    EXPECT_EQ(h.FindPowerChange(6), -1);
    h.Append(std::make_unique<XDiscloseCountryCmd>(3, 1));
    h.Append(Phase(4, 6));
    h.Append(std::make_unique<XDiscloseCountryCmd>(4, 1));
    EXPECT_TRUE(h.IsDisclosedThisPhase(4)) << "read from the end of the list";
    EXPECT_FALSE(h.IsDisclosedThisPhase(3));
}
