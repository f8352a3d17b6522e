// Clicks on the sample hot-seat game: selecting a unit, moving it, firing at an enemy next to it,
// and setting up a unit in the deployment phase, each found as a command in the history.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "ingame/clicks/clicks_room.h"
#include "ingame/tests/sample_hot_seat_fixture.h"
#include "ingame/tests/clicks/click_test_support.h"
#include "ingame/view/fire_arrow_key.h"
#include "model/commands/command_types.h"
#include "model/commands/turns/end_phase_cmd.h"
#include "model/history/shared_command_streams.h"
#include "model/games/local_game.h"
#include "model/links/local_game_link.h"
#include "model/maps/map_description.h"
#include "model/maps/map_file.h"
#include "platform/sys/files.h"
#include "platform/tests/source_tree.h"
#include "script/host/lua_vm.h"
#include "script/scenario/running_scenario_scripts.h"
#include "script/scenario/scenario_factory.h"
#include "script/scenario/scenario_local_game_link.h"
#include "script/scenario/scenario_paths.h"
#include "script/host/script_hosts.h"
#include "script/tests/script_test_support.h"
#include "script/scenario/unit_script.h"
#include "ui/input_routing.h"

namespace {

using clicktest::ClickScreen;
using clicktest::FakePanels;

// Plays clicks on a real sample game and looks for their outcome in the command history. SetUp
// prepares the sample, starts it as two game objects and gives one to the screen; the other is
// held by the fixture. Each test first enters its phase through commands, then picks units and
// hexes by asking the game, because the sample's layout is not fixed here. The click panels are a
// fake that the test fills in, and the tip player answers modal windows while they run.
class HotSeatClicksTest : public ingametest::SampleHotSeatFixture {
protected:
    void SetUp() override {
        SampleHotSeatFixture::SetUp();
        SetClickPanels(&panels);
        script = [this](int) { tipPlayer.OnFrame(); };
        PrepareSampleGame();
        // A failed ASSERT in a helper returns from that helper only, so the failure is looked up
        // here before the set-up goes on with a half-made sample.
        if (HasFatalFailure()) return;
        std::unique_ptr<XGameData> game;
        StartSampleGame(game, otherSide);
        if (HasFatalFailure()) return;
        screen = NewScreen<ClickScreen>();
        // The screen owns the game from here on; tests reach it through GetGame.
        screen->SetGame(std::move(game));
    }
    // The screen goes first and takes its game along, then the other side's game, and only then is
    // the sample released. The panels are unhooked because they are a member of this fixture and
    // end with it.
    void TearDown() override {
        XGameMain::CloseCurrent();
        otherSide.reset();
        ReleaseSampleGame();
        SetClickPanels(nullptr);
        SampleHotSeatFixture::TearDown();
    }
    // Gets to the phase by two end-phase commands, from 7 to 1 and from 1 to the wanted phase, so
    // that the history tells of the phase as well as the game's own field. The history therefore
    // holds commands before the first click.
    void EnterPhase(int32_t phase) {
        XGameData& game = *screen->GetGame();
        XHistory& history = game.GetMainHistory();
        ASSERT_EQ(history.AddAndApply(std::make_unique<XEndPhaseCmd>(7, 1, 1), false), 1);
        ASSERT_EQ(history.AddAndApply(std::make_unique<XEndPhaseCmd>(1, phase, 1), false), 1);
        game.SetPhase(phase);
    }
    int32_t LastCommandType() {
        const XHistory& history = screen->GetGame()->GetMainHistory();
        return history.Commands().empty() ? 0 : history.Commands().back()->GetTypeId();
    }

    FakePanels panels;
    clicktest::TipPlayer tipPlayer;
    std::unique_ptr<XGameData> otherSide;
    ClickScreen* screen = nullptr;
};

TEST_F(HotSeatClicksTest, SelectMoveAndFireByClicks) {
    EnterPhase(kPhaseCombat);
    XGameData& game = *screen->GetGame();
    XUnit* unit = game.GetUnit(1);
    ASSERT_NE(unit, nullptr);
    const XPOS from = unit->pos;
    screen->OnMapClick(from.x, from.y, 0, false);
    EXPECT_EQ(screen->Clicks().SelectedUnit(), 1);

    XPosList reach;
    game.FindReachableHexes(reach, *unit, nullptr, 0, false);
    XPOS to = from;
    // Keeps the last hex that is free and valid; a target still equal to the start means that none
    // was found.
    for (const XPOS& p : reach)
        if (!(p == from) && !game.GetUnitAt(p) && game.IsMoveValid(p, *unit)) to = p;
    ASSERT_FALSE(to == from);
    screen->OnMapClick(to.x, to.y, 0, false);
    EXPECT_EQ(LastCommandType(), cmdtype::kMove);
    // The command is in the history right after the click, but the unit's position is checked
    // after a tick of the windows.
    TickWindows();
    EXPECT_TRUE(game.GetUnit(1)->pos == to);

    // An enemy brought next to the unit is fired at.
    XUnitPtrList enemies;
    game.CollectOpponentUnits(enemies);
    XUnit* enemy = nullptr;
    for (XUnit* e : enemies)
        if (e->GetMoveClass() != 4 && !e->carried && e->GetType() < 43) enemy = e;
    ASSERT_NE(enemy, nullptr);
    XUnit* moved = game.GetUnit(1);
    XPOS next(-1, -1);
    // The six neighbours of a hex: two rows up or down, or one column and one row aside. From (4,
    // 4) they are (4, 6), (4, 2), (5, 5), (5, 3), (3, 5) and (3, 3), so column plus row keeps its
    // parity.
    for (XPOS d : {XPOS(0, 2), XPOS(0, -2), XPOS(1, 1), XPOS(1, -1), XPOS(-1, 1), XPOS(-1, -1)}) {
        const XPOS p(moved->pos.x + d.x, moved->pos.y + d.y);
        if (game.IsOnMap(p.x, p.y) && !game.GetUnitAt(p)) next = p;
    }
    // Without a free neighbour the hex is still (-1, -1), which is off the map.
    ASSERT_TRUE(game.IsOnMap(next.x, next.y));
    // Moved directly, not by a command, so the last command in the history is still the unit's own
    // move until the shot is added.
    enemy->MoveTo(next.x, next.y);
    if (!game.CanFire(*moved, *enemy)) GTEST_SKIP() << "the sample's first unit cannot fire at its neighbour";
    screen->OnMapClick(next.x, next.y, 0, false);
    EXPECT_TRUE(LastCommandType() == cmdtype::kFire || LastCommandType() == cmdtype::kFire2);
    screen->ApplyPendingCommand();

    // The end of combat takes the shot's marker off the battlefield.
    std::vector<XFireRecord> shots;
    game.GetMainHistory().CollectFires(1, shots);
    ASSERT_EQ(shots.size(), 1u);
    // The marker is known to the view by a key of attacker, target and weapon, so the key is built
    // from the recorded shot and compared with the removed id.
    const int32_t arrow = FireArrowKey(shots[0].attacker, shots[0].target, shots[0].weapon);
    view.events.clear();
    ASSERT_EQ(game.GetMainHistory().AddAndApply(std::make_unique<XEndPhaseCmd>(kPhaseCombat, kPhaseDeployment, 1), true),
              1);
    int removed = 0;
    for (const XViewEvent& e : view.events) removed += e.kind == kViewEventUnitRemoved && e.executor == arrow;
    EXPECT_GE(removed, 1);
}

TEST_F(HotSeatClicksTest, SetUpAUnitInTheDeploymentPhase) {
    EnterPhase(kPhaseDeployment);
    XGameData& game = *screen->GetGame();
    XCountryPtrList countries;
    game.CollectDeploymentCountries(countries);
    XCountry* country = nullptr;
    for (XCountry* c : countries)
        if (c->bank >= GetUnitDesc(0)->value) country = c;
    if (!country) {
        // The sample starts without money: give the first local country some.
        XCountryPtrList all;
        game.GetCountries().CollectAll(all);
        for (XCountry* c : all)
            if (!country && c->IsControlledBy(game.GetLocalSide(), game.GetGrid())) country = c;
        ASSERT_NE(country, nullptr);
        country->bank = 1000;
    }
    const UNIT* type = nullptr;
    XPOS hex(-1, -1);
    // Takes the first type of the local faction that may be set up on one of the country's land
    // hexes; finding it ends both loops, the inner by break and the outer by its condition.
    for (int32_t t = 0; t < 43 && !type; ++t) {
        const UNIT* desc = GetUnitDesc(t);
        if (!desc || desc->ability == 4 || desc->race != game.GetLocalPlayer().GetFaction()) continue;
        for (const XPOS& p : country->landHexes)
            if (game.CanSetupUnit(p.x, p.y, *desc, game.GetLocalSide(), 0)) {
                type = desc;
                hex = p;
                break;
            }
    }
    ASSERT_NE(type, nullptr);
    panels.chooserCountry = country->id;
    panels.chosenType = type;
    // Counted beforehand because entering the phase has already added commands.
    const int32_t before = game.GetMainHistory().Count();
    // Enough for three tips; a further one would be closed unanswered.
    tipPlayer.answers = {1, 1, 1};
    screen->OnMapClick(hex.x, hex.y, 0, false);
    EXPECT_EQ(game.GetMainHistory().Count(), before + 1);
    EXPECT_EQ(LastCommandType(), cmdtype::kSetup);
    ASSERT_NE(game.GetUnitAt(hex), nullptr);
}

}  // namespace
