// The new-unit chooser in the sample hot-seat game's deployment phase, answered by the game's
// own chooser host: a country of the local side with money offers the local side's unit types,
// by tab, with their money and placement states.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "ingame/tests/sample_hot_seat_fixture.h"
#include "ingame/tests/ingame_test_support.h"
#include "ingame/waits/toolkit_scene_dialogs.h"
#include "ui/modal_stack.h"
#include "model/commands/turns/end_phase_cmd.h"
#include "model/commands/units/move_cmd.h"
#include "model/game_data.h"
#include "model/history/shared_command_streams.h"
#include "model/games/local_game.h"
#include "model/links/local_game_link.h"
#include "model/maps/map_description.h"
#include "model/maps/map_file.h"
#include "platform/sys/files.h"
#include "platform/tests/source_tree.h"
#include "script/scenario/lua_script_parser.h"
#include "script/host/lua_vm.h"
#include "script/scenario/running_scenario_scripts.h"
#include "script/scenario/scenario_events.h"
#include "script/scenario/scenario_factory.h"
#include "script/scenario/scenario_local_game_link.h"
#include "script/scenario/scenario_paths.h"
#include "script/host/script_hosts.h"
#include "script/tests/script_test_support.h"
#include "script/scenario/unit_script.h"
#include "ui/controls/text/text_ctrl.h"
#include "ui/input_routing.h"

#include "ingame/hud/chosen_unit_type.h"
#include "ingame/hud/tolv_select_new_unit_ctrl.h"
#include "ingame/hud/tolv_unit_info_ctrl_item.h"
#include "model/units/unit_desc.h"

namespace hot_seat_chooser {

using ingametest::RecordingScreen;
using ingametest::ScreenFixture;

// Starts the sample game for both sides and puts the local side's game on a recording screen. The
// screen takes over that game, the fixture keeps the other side's, and parser is a borrowed
// pointer into the screen's game.
class HotSeatChooserTest : public ingametest::SampleHotSeatFixture {
protected:
    void SetUp() override {
        SampleHotSeatFixture::SetUp();
        PrepareSampleGame();
        // An ASSERT that fails in a helper leaves just that helper, so SetUp has to check for it
        // and stop before using a game that was not made.
        if (HasFatalFailure()) return;

        std::unique_ptr<XGameData> game;
        StartSampleGame(game, otherSide);
        if (HasFatalFailure()) return;
        screen = NewScreen();
        screen->SetGame(std::move(game));
        // The cast gives null when the scenario script is of another kind, which the next line
        // turns into a fatal failure.
        parser = dynamic_cast<XLuaScriptParser*>(screen->GetGame()->GetScenarioScript());
        ASSERT_NE(parser, nullptr);
    }
    void TearDown() override {
        // The current game screen is closed first, then the other side's game goes, and the
        // sample's own resources are released last.
        XGameMain::CloseCurrent();
        otherSide.reset();
        ReleaseSampleGame();
        SampleHotSeatFixture::TearDown();
    }

    std::unique_ptr<XGameData> otherSide;
    RecordingScreen* screen = nullptr;
    XLuaScriptParser* parser = nullptr;
};

// Opens the chooser for one country with a known bank and checks the offered items against the
// unit table.
TEST_F(HotSeatChooserTest, ADeploymentCountryOffersTheLocalSidesUnits) {
    XGameData& game = *screen->GetGame();
    game.SetPhase(kPhaseDeployment);
    XCountryPtrList countries;
    game.CollectDeploymentCountries(countries);
    if (countries.empty()) {
        // Give the first country the local side controls some money.
        for (int32_t id = 1; id <= kMaxCountryId && countries.empty(); ++id) {
            // Ids may have gaps, so a null country is skipped. The loop ends with the first match,
            // because the list is then no longer empty.
            XCountry* c = game.GetCountry(id);
            if (c && game.IsControlledByLocal(c)) {
                c->bank = 20;
                countries.push_back(c);
            }
        }
    }
    ASSERT_FALSE(countries.empty());
    XCountry* country = countries.front();
    // Fixes the bank for both ways of finding the country, so the price check below can count on
    // 12.
    country->bank = 12;

    // The chosen type is a global that outlives the chooser. It is reset before the test so that
    // the chooser has to pick a type itself, and again at the end so that later tests do not
    // inherit it.
    gChosenUnitType = kNoChosenUnitType;
    auto* chooser = new XTolvSelectNewUnitCtrl();
    screen->AddChild(chooser, true);
    chooser->SetCountry(kPhaseDeployment, country->id);
    ASSERT_TRUE(chooser->GetChosenType() != nullptr);
    EXPECT_EQ(chooser->GetMoney(), 12);
    // Every item is one of the local side's types of the shown tab, priced as the bank allows.
    const int32_t faction = game.GetLocalPlayer().GetFaction();
    int32_t items = 0, enabled = 0;
    for (int32_t type = 0; type < XTolvSelectNewUnitCtrl::kBuyableTypes; ++type) {
        XTolvUnitInfoCtrlItem* item = chooser->GetItem(type);
        // Types that are not offered on the shown tab have no item.
        if (!item) continue;
        ++items;
        const UNIT* desc = GetUnitDesc(type);
        EXPECT_EQ(desc->race, faction) << type;
        EXPECT_EQ(desc->group, chooser->GetTab()) << type;
        // The check goes one way: a type costing 13 must be disabled, but one costing 12 or less
        // may still be disabled for another reason, such as its placement.
        if (desc->value > 12) {
            EXPECT_TRUE(item->IsDisabled()) << type;
        }
        enabled += item->IsDisabled() ? 0 : 1;
    }
    // Without these two counts the loop would also pass with no items, or with all of them
    // disabled.
    EXPECT_GT(items, 1);
    EXPECT_GT(enabled, 0);
    // The type picked by the chooser must have an item on the shown tab and be one that can be
    // bought.
    EXPECT_FALSE(chooser->GetItem(gChosenUnitType)->IsDisabled());
    chooser->RemoveFromParent();
    chooser->Destroy();
    gChosenUnitType = kNoChosenUnitType;
}

}  // namespace hot_seat_chooser
