// Commands whose fields (as a peer's frame may carry them) name things that are not there or lie
// out of range: they cannot be made, and applying them changes nothing.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "core/base/memory_stream.h"
#include "core/tests/support/log_capture.h"
#include "model/commands/scripted/alliance_cmd.h"
#include "model/commands/scripted/dumb_setup_cmd.h"
#include "model/commands/scripted/ponton_cmd.h"
#include "model/commands/scripted/region_cmds.h"
#include "model/commands/scripted/reinforcement_cmd.h"
#include "model/commands/scripted/restrict_purchase_cmd.h"
#include "model/commands/scripted/super_weapon_cmd.h"
#include "model/commands/turns/end_phase_cmd.h"
#include "model/commands/units/bomb_cmd.h"
#include "model/commands/units/fire_cmd.h"
#include "model/commands/units/move_cmd.h"
#include "model/commands/units/setup_cmd.h"
#include "model/commands/units/transfer_cmd.h"
#include "model/commands/units/transport_cmds.h"
#include "model/game_data.h"
#include "model/history/history.h"
#include "model/tests/game_test_support.h"

namespace {

// One case of the table: a text for the failure trace and a function that builds the command. Each
// command is built only when its turn comes, because the history takes ownership of it.
struct Refusal {
    const char* what;
    std::function<XBasicCmdPtr()> make;
};

// Units, countries and a history frame count as the game's state for the comparison.
std::vector<uint8_t> StateOf(XGameData& game) {
    XMemoryStream s(4096);
    game.GetUnitStore().Write(s);
    // Each id writes one word, its own number or -1 when there is no such country, so a country
    // that appears or vanishes changes the bytes at its own place.
    for (int32_t id = 0; id <= 255; ++id) serial::WriteI32(s, game.GetCountry(id) ? id : -1);
    return gametest::StreamBytes(s);
}

}  // namespace

TEST(CommandRefusals, OutOfRangeOrMissingMeansCannotBeMade) {
    qrvtest::TempDir dir;
    qrvtest::LogCapture log{dir.str()};
    // The types and the board have to be ready before countries and units are placed on them.
    gametest::InstallUnitTypes();
    XGameData game;
    gametest::SetUpBoard(game, 16, 16, 2);
    XCountry* c = gametest::AddCountry(game, 3, 0, 0, 9, 9, {4, 4});
    c->capitalOwnerSide = 1;
    // Unit 5 is the existing unit the cases lean on: it fires at a missing target, is to be loaded
    // into a missing carrier, and its id is the one the second pontoon case tries to take.
    gametest::AddUnit(game, 0, 5, {2, 2});
    // This unit already holds the spaceship's id, which is what makes the reinforcement case below
    // a second one.
    gametest::AddUnit(game, 98, kSpaceshipUnitId, {12, 12});
    // Most cases sit at or just past the edge of a range, such as country 0 and 255 or phase 0 and
    // 9; others name an id that is absent or already in use.
    const Refusal cases[] = {
        {"alliance of country 0", [] { return std::make_unique<XAllianceCmd>(0, 3); }},
        {"alliance of country 255", [] { return std::make_unique<XAllianceCmd>(255, 3); }},
        {"alliance kind 10", [] { return std::make_unique<XAllianceCmd>(3, 10); }},
        {"purchase restriction of type 100",
         [] { return std::make_unique<XCmdRestrictPurchase>(1, 1, 100, 3); }},
        {"purchase restriction of country 255",
         [] { return std::make_unique<XCmdRestrictPurchase>(1, 1, 1, 255); }},
        {"set-up of type 100", [] { return std::make_unique<XSetupCmd>(100, 3, 2, 4, 5); }},
        {"set-up of type -1", [] { return std::make_unique<XSetupCmd>(-1, 3, 2, 4, 5); }},
        {"set-up in country 300", [] { return std::make_unique<XSetupCmd>(1, 300, 2, 4, 5); }},
        {"scripted set-up of type 100", [] { return std::make_unique<XDumbSetupCmd>(100, 3, 2, 4); }},
        {"scripted set-up in country -1", [] { return std::make_unique<XDumbSetupCmd>(1, -1, 2, 4); }},
        {"phase entered 0", [] { return std::make_unique<XEndPhaseCmd>(2, 0, 1); }},
        {"phase entered 9", [] { return std::make_unique<XEndPhaseCmd>(2, 9, 1); }},
        {"phase left -1", [] { return std::make_unique<XEndPhaseCmd>(-1, 2, 1); }},
        {"strike at the int32 limit", [] { return std::make_unique<XSuperWeaponCmd>(INT32_MAX, 0); }},
        {"pontoon id 0",
         [] {
             // The hexes are the same as in the next case, so the two differ only in the id.
             return std::make_unique<XPontonCmd>(0, XPOS{2, 6}, XPOS{6, 6}, XPOS{8, 6});
         }},
        {"pontoon with a taken id",
         [] {
             return std::make_unique<XPontonCmd>(5, XPOS{2, 6}, XPOS{6, 6}, XPOS{8, 6});
         }},
        {"transfer to no base", [] { return std::make_unique<XTransferCmd>(777, 5); }},
        {"second spaceship", [] { return std::make_unique<XReinforcementCmd>(6, 6); }},
        {"bomb by a missing plane", [] { return std::make_unique<XBombCmd>(31, 5); }},
        {"fire at a missing unit", [] { return std::make_unique<XFireCmd>(5, 4444); }},
        {"move of a missing unit",
         [] {
             // Unit 6 is never added, so the move has nothing to act on although both of its hexes
             // lie on the 16 x 16 board.
             return std::make_unique<XMoveCmd>(6, XPOS{2, 2}, XPOS{4, 2});
         }},
        {"load into a missing carrier", [] { return std::make_unique<XLoadCmd>(77, 5); }},
        {"region with id -1", [] { return std::make_unique<XAddRegionCmd>(-1, 0, 1, 2, 2, 1); }},
    };
    for (const Refusal& r : cases) {
        SCOPED_TRACE(r.what);
        XBasicCmdPtr command = r.make();
        // The owner comes first, because the command can look up units and countries only through
        // its game.
        command->SetOwner(&game);
        EXPECT_EQ(command->CanBeMade(), 0);
        // The state is taken anew for each case, so a change made by one case is not blamed on
        // those after it.
        const auto before = StateOf(game);
        // The command is applied although CanBeMade has just said no, as applying must refuse on
        // its own and return 0. The move gives the command away, so nothing may use it after this
        // call.
        EXPECT_EQ(game.GetMainHistory().AddAndApply(std::move(command), false), 0);
        EXPECT_EQ(StateOf(game), before);
    }
}
