// Script lines of the commands and the scene part of a script generated from a history.
#include <gtest/gtest.h>

#include <string>

#include "core/base/memory_stream.h"
#include "core/tests/support/log_capture.h"
#include "model/commands/scripted/dumb_setup_cmd.h"
#include "model/commands/scripted/money_cmd.h"
#include "model/commands/scripted/ponton_cmd.h"
#include "model/commands/scripted/power_cmd.h"
#include "model/commands/scripted/region_cmds.h"
#include "model/commands/scripted/reinforcement_cmd.h"
#include "model/commands/scripted/super_weapon_cmd.h"
#include "model/commands/turns/disclose_country_cmd.h"
#include "model/commands/turns/end_phase_cmd.h"
#include "model/commands/turns/end_turn_cmd.h"
#include "model/commands/turns/undo_cmd.h"
#include "model/commands/units/bomb_cmd.h"
#include "model/commands/units/fire_cmd.h"
#include "model/commands/units/move_cmd.h"
#include "model/commands/units/setup_cmd.h"
#include "model/commands/units/transfer_cmd.h"
#include "model/commands/units/transport_cmds.h"
#include "model/game_data.h"
#include "model/history/history.h"
#include "model/player.h"
#include "model/tests/game_test_support.h"

namespace {

// Returns the script text a command writes. A zero result from ToScript marks the test as failed,
// but the text still comes back, so the caller's comparison also shows what was written. EXPECT is
// needed because a fatal ASSERT can't be used in a function that returns a value.
std::string Script(const XBasicCmd& c) {
    XMemoryStream out(256);
    EXPECT_NE(c.ToScript(out), 0);
    const auto b = gametest::StreamBytes(out);
    return std::string(b.begin(), b.end());
}

std::string Text(XMemoryStream& out) {
    const auto b = gametest::StreamBytes(out);
    return std::string(b.begin(), b.end());
}

// Each test gets a fresh game on a 16 by 16 board. The log capture is built from the directory's
// path, so dir has to stay declared before log, and both are ready before the game is constructed.
struct ScriptLinesTest : ::testing::Test {
    ScriptLinesTest() {
        gametest::InstallUnitTypes();
        gametest::SetUpBoard(game, 16, 16, 2);
    }
    qrvtest::TempDir dir;
    qrvtest::LogCapture log{dir.str()};
    XGameData game;
};

}  // namespace

// No command in this table is given an owner, so each line has to come from the command's own
// fields. A command that starts to look up units or countries in ToScript belongs in one of the
// tests below, which call SetOwner first.
TEST_F(ScriptLinesTest, LinesOfCommandsWithoutGameState) {
    // The commands sit in a plain array because a unique_ptr can't be copied out of an initializer
    // list, as filling a vector this way would need.
    struct Case {
        std::unique_ptr<XBasicCmd> command;
        std::string line;
    };
    // Script arguments don't always follow constructor order: XTransferCmd(13006, 30) writes 30
    // first, and XReloadCmd(20, 21, 5) writes 5, 21, 20. A set-up whose last argument is -1 leaves
    // out the fifth script argument, while 0 is written. Commands with no script form still
    // succeed and write a comment line with their command number.
    Case cases[] = {
        {std::make_unique<XMoveCmd>(5, XPOS{1, 1}, XPOS{3, 1}), "MoveUnit(5, 1, 1, 3, 1)\r\n"},
        {std::make_unique<XDumbMoveCmd>(6, XPOS{-1, -1}, XPOS{4, 2}), "MoveUnit(6, -1, -1, 4, 2)\r\n"},
        {std::make_unique<XBombCmd>(30, 4100), "--[[BOMB]]--\nFire(30, 4100)\r\n"},
        {std::make_unique<XReinforcementCmd>(6, 8), "SpaceShip(6, 8)\r\n"},
        {std::make_unique<XSuperWeaponCmd>(3, 5, 2), "GreenDevil(3, 5)\r\n"},
        {std::make_unique<XPontonCmd>(500, XPOS{2, 6}, XPOS{6, 6}, XPOS{8, 6}),
         "MovePonton(500, 2, 6, 6, 6, 8, 6)\r\n"},
        {std::make_unique<XTransferCmd>(13006, 30), "ReloadUnit(30, 13006)\r\n"},
        {std::make_unique<XReloadCmd>(20, 21, 5), "ReloadUnit(5, 21, 20)\r\n"},
        {std::make_unique<XLoadCmd>(20, 5), "LoadUnit(20, 5)\r\n"},
        {std::make_unique<XUnloadCmd>(20, 5, 4, 6), "UnloadUnit(20, 5, 4, 6)\r\n"},
        {std::make_unique<XAddRegionCmd>(1, 0, 2, 4, 4, 3), "AddEventRegion(1, 0, 2, 4, 4, 3)\r\n"},
        {std::make_unique<XDeleteRegionCmd>(-1), "DeleteEventRegion(-1)\r\n"},
        {std::make_unique<XSetupCmd>(1, 3, 4, 6, 5, -1), "SetupUnit(0, unit_1, 4, 6)\r\n"},
        {std::make_unique<XSetupCmd>(11, 3, 4, 6, 5, 0), "SetupUnit(0, unit_11, 4, 6, 0)\r\n"},
        {std::make_unique<XDumbSetupCmd>(0, 3, 2, 2, -1, 12), "SetupUnit(12, unit_0, 2, 2)\r\n"},
        {std::make_unique<XEndPhaseCmd>(2, 5, 1), "--DEPLOYMENT PHASE\r\nRemoveDead()\r\n"},
        {std::make_unique<XEndPhaseCmd>(5, 4, 1), "--DISCLOSE PHASE\r\n"},
        {std::make_unique<XMoneyCmd>(1, 0, 1),
         "\r\n--Command 148 doesn't have the appropriate script command\r\n"},
        {std::make_unique<XPowerCmd>(1, 1, 1),
         "\r\n--Command 5 doesn't have the appropriate script command\r\n"},
        {std::make_unique<XCmdUndo>(1), "\r\n--Command 188 doesn't have the appropriate script command\r\n"},
    };
    for (const Case& c : cases) EXPECT_EQ(Script(*c.command), c.line);
}

// The remaining hit points are read from the target when the line is written, not when the command
// is built. The same command therefore gives "3 rest" and, once the field is changed, "0 rest"
// with DEAD added.
TEST_F(ScriptLinesTest, FireLinesCarryTheStateAfterTheShot) {
    gametest::AddUnit(game, 1, 5, {2, 2});
    XUnit* target = gametest::AddUnit(game, 13, 4100, {4, 2});
    XFireCmd fire(5, 4100);
    // The command is built from two unit ids alone. The names unit_1 and unit_13 in the line
    // follow the types of those units, so it needs the game to find them.
    fire.SetOwner(&game);
    target->hitPoints = 3;
    EXPECT_EQ(Script(fire), "Fire(5, 4100)--unit_1 shots on unit_13 (3 rest) \r\n");
    target->hitPoints = 0;
    EXPECT_EQ(Script(fire), "Fire(5, 4100)--unit_1 shots on unit_13 (0 rest) DEAD\r\n");
    XUnit* attacker = game.GetUnit(5);
    // Different values show which damage field each command prints: XFire2Cmd writes damage2, 7,
    // and XDumbFireCmd writes damage, 5. Neither adds DEAD, although the target still has 0 hit
    // points.
    attacker->damage = 5;
    attacker->damage2 = 7;
    XFire2Cmd second(5, 4100, 1);
    second.SetOwner(&game);
    EXPECT_EQ(Script(second), "Fire(5, 4100)-- (unit_1) -7->(unit_13) (0 rest)\r\n");
    XDumbFireCmd first(5, 4100, 0);
    first.SetOwner(&game);
    EXPECT_EQ(Script(first), "Fire(5, 4100)-- (unit_1) -5->(unit_13) (0 rest)\r\n");
}

TEST_F(ScriptLinesTest, DisclosureAndEndOfTurnLines) {
    XCountry* c = game.GetCountries().Create(7);
    // The command is built with side 2 and stays unchanged, so the switch from FNU to FL below can
    // come only from the country's allianceSide at the time of writing.
    c->allianceSide = 2;
    XDiscloseCountryCmd disclose(7, 2);
    disclose.SetOwner(&game);
    EXPECT_EQ(Script(disclose), "Country(7, ALLIANCE_FNU_SECRET_ALLY)\r\nDisclose(7)\r\n");
    c->allianceSide = 1;
    EXPECT_EQ(Script(disclose), "Country(7, ALLIANCE_FL_SECRET_ALLY)\r\nDisclose(7)\r\n");

    XHistory& h = game.GetMainHistory();
    for (int32_t side : {1, 2, 1, 2, 1}) h.Append(std::make_unique<XEndTurnCmd>(side));
    h.Append(std::make_unique<XEndTurnCmd>(2));
    // Position on the last command, side 2's third end of turn: two of the side's are applied.
    h.MoveToStart();
    for (int i = 0; i < 5; ++i) h.SkipCurrent();
    // The turn number counts the side's earlier end-of-turn commands. Side 2 has them at indexes 1
    // and 3, and the current command is at index 5, which gives 2; the turns of side 1 don't
    // count.
    EXPECT_EQ(Script(*h.GetCurrent()), "RemoveDead()\r\n\r\n--End of Turn 2 of GREENS\r\n\r\n");
}

TEST_F(ScriptLinesTest, ExportOfAnEmptyHistoryIsHeaderAndEmptyScene) {
    // Faction 1 makes the player RACE_ALIENS and the AI RACE_HUMANS; the next test uses faction 0
    // and expects the reverse.
    game.GetLocalPlayer().SetFaction(1);
    XMemoryStream out(1024);
    EXPECT_NE(game.GetMainHistory().ExportScript(out, "mars.map"), 0);
    // The whole text is compared, so a change to a header line or to the blank lines shows up
    // here. The map line has no line break of its own: the break before "function InitialMOB()"
    // ends it.
    EXPECT_EQ(Text(out),
              "scenario = GetProperties()\r\n"
              "scenario.ScenarioType = SCT_AUTO_GENERATED\r\n"
              "scenario.Title = \"Generated Script\"\r\n"
              "scenario.Picture = \"Double_assault.dds\"\r\n"
              "scenario.Description = \"This scenario was generated from a replay\"\r\n"
              "scenario.iSortOrder = 120\r\n"
              "Player(PT_PLAYER, RACE_ALIENS, PHASE_COMBAT )\r\n"
              "Player(PT_AI, RACE_HUMANS, PHASE_END_TURN)\r\n"
              "scenario.Map = \"mars.map\""
              "\r\nfunction InitialMOB()\r\n\r\n  StartMOB(0)\r\n\r\n"
              "\r\nFinishMOB()\r\nend\r\n");
}

TEST_F(ScriptLinesTest, ExportAppliesEachCommandBeforeItsLine) {
    game.GetLocalPlayer().SetFaction(0);
    XHistory& h = game.GetMainHistory();
    // The three commands are appended without being applied, so unit 12 can come into the game
    // only through the export.
    h.Append(std::make_unique<XDumbSetupCmd>(0, 0, 6, 6, -1, 12));
    h.Append(std::make_unique<XEndTurnCmd>(1));
    h.Append(std::make_unique<XEndTurnCmd>(1));
    XMemoryStream out(2048);
    h.ExportScript(out, "m");
    const std::string text = Text(out);
    EXPECT_NE(text.find("Player(PT_PLAYER, RACE_HUMANS, PHASE_COMBAT )\r\nPlayer(PT_AI, RACE_ALIENS"),
              std::string::npos);
    // The two end-of-turn commands of side 1 are numbered 0 and 1, because the second one already
    // has an earlier one behind it. The set-up line is followed by an indented wait for the
    // animation, which the end-of-turn lines don't have.
    EXPECT_NE(
        text.find(
            "  StartMOB(0)\r\n\r\nSetupUnit(12, unit_0, 6, 6)\r\n\t\t\t\t\t\t\t\tWaitForAnimationEnd()\r\n"
            "RemoveDead()\r\n\r\n--End of Turn 0 of REDS\r\n\r\nRemoveDead()\r\n\r\n--End of Turn 1 of "
            "REDS\r\n\r\n\r\nFinishMOB()\r\nend\r\n"),
        std::string::npos)
        << text;
    // Exporting changes the game it is called on: the unit stays on the board and the history is
    // left at its end, with no current command.
    EXPECT_NE(game.GetUnit(12), nullptr) << "the set-up was applied";
    EXPECT_EQ(h.GetCurrent(), nullptr);
}
