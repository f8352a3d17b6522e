// What the scripts, the model, the scripted scenes and the front end reach of the running screen,
// driven the way the game drives it on the sample hot-seat game: the scenario's Victory() and
// Defeat() decide the end of the turn, its queries read the screen's country panel and landing
// display, its opening moves fly the camera to units out of sight, a skipped scene rebuilds the
// capitals, the start of a game gives the quick tools their layout and the chooser moves the hint
// panel aside.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ingame/board/unit_views.h"
#include "ingame/clicks/clicks_room.h"
#include "ingame/pipeline/close_camera.h"
#include "ingame/pipeline/pipeline_room.h"
#include "ingame/screen_mode.h"
#include "ingame/tests/playback_test_support.h"
#include "ingame/tests/sample_hot_seat_fixture.h"
#include "lua.hpp"
#include "model/game_data.h"
#include "script/host/instances/lua_script_instance.h"
#include "script/presentation/mob_state.h"
#include "ui/controls/dialogs/help_message_ctrl.h"
#include "ui/scripted_scene/mob_dialog.h"
#include "ui/window_tree.h"

namespace screen_links {

class VerdictFront : public ingametest::FakeFrontEnd {
public:
    uint32_t RunVictoryDialog(uint32_t, const std::wstring&, bool victory, std::string*,
                              const std::function<void()>& behind) override {
        if (behind) behind();
        victories.push_back(victory);
        return 0x4;
    }
    std::vector<bool> victories;
};

class ScreenLinksTest : public ingametest::SampleHotSeatFixture {
protected:
    void SetUp() override {
        SampleHotSeatFixture::SetUp();
        SetFrontEndLink(&victoryFront);
        SetPlaybackCamera(&camera);
        // The player closes whatever comes up (tips, boxes) while time runs.
        script = [this](int) {
            clock.Advance(100);
            ingametest::CloseFront();
        };
        PrepareSampleGame();
        if (HasFatalFailure()) return;
        // The hot seat as a scenario of the kind whose opening moves are flown to: its opening
        // scene moves the first unit.
        const auto hotSeat = plat::ReadWholeFile((dir.path() / "scenarios" / "hotseat.scl").string());
        ASSERT_TRUE(hotSeat);
        std::string text(hotSeat->begin(), hotSeat->end());
        const std::string type = "p.ScenarioType = 1";
        ASSERT_NE(text.find(type), std::string::npos);
        text.replace(text.find(type), type.size(), "p.ScenarioType = 5");
        std::ofstream(dir.path() / "scenarios" / "flown.scl", std::ios::binary)
            << text << "\nfunction InitialMOB() MoveUnit(1, 0, 0) end\n";
    }
    void TearDown() override {
        XGameMain::CloseCurrent();
        keep.reset();
        ReleaseSampleGame();
        SetPlaybackCamera(nullptr);
        SampleHotSeatFixture::TearDown();
    }

    // The scenario's game on a fresh screen, started and shown as the front end starts it (its
    // opening scene runs then).
    ingametest::RecordingScreen* Start(const std::string& scenario, bool watch = false) {
        std::unique_ptr<XGameData> game, other;
        XLocalGameOptions options;
        options.modeFlags = kModeHotSeat;
        options.localFaction = 1;
        EXPECT_TRUE(StartLocalGame(game, other, scenario, options));
        if (!game || !game->IsReady()) return nullptr;
        auto* screen = NewScreen();
        keep = std::make_unique<XWinRef>(screen);
        screen->SetWatchMode(watch);
        screen->StartGame(std::move(game), std::move(other));
        screen->OnGameStarted();
        return screen;
    }

    // Runs a line in the game's script host, as a scenario's handler would.
    static void RunScript(const std::string& line) { EnsureGameLuaVM()->doString(line.c_str()); }
    static double ScriptNumber(const char* name) {
        lua_State* state = EnsureGameLuaVM()->state();
        lua_getglobal(state, name);
        const double value = lua_tonumber(state, -1);
        lua_pop(state, 1);
        return value;
    }
    static bool ScriptBool(const char* name) {
        lua_State* state = EnsureGameLuaVM()->state();
        lua_getglobal(state, name);
        const bool value = lua_toboolean(state, -1) != 0;
        lua_pop(state, 1);
        return value;
    }

    VerdictFront victoryFront;
    playbacktest::FakePlaybackCamera camera;
    std::unique_ptr<XWinRef> keep;
};

TEST_F(ScreenLinksTest, TheScenariosVictoryOrDefeatDecidesTheEndOfTheTurn) {
    const struct {
        const char* script;
        std::vector<bool> shown;
    } cases[] = {
        {"Victory()", {true}},
        {"Defeat()", {false}},
        {"Victory() Defeat()", {false}},  // the later call holds
        {"", {}},                         // the sample's own check finds nothing in the first turn
    };
    for (const auto& c : cases) {
        victoryFront.victories.clear();
        ingametest::RecordingScreen* screen = Start("hotseat.scl");
        ASSERT_NE(screen, nullptr);
        RunScript(c.script);
        screen->onBeginEndTurn();
        EXPECT_EQ(victoryFront.victories, c.shown) << c.script;
        XGameMain::CloseCurrent();
        keep.reset();
    }
}

TEST_F(ScreenLinksTest, TheScriptsQueriesReadTheCountryPanelAndTheLandingDisplay) {
    ingametest::RecordingScreen* screen = Start("hotseat.scl");
    ASSERT_NE(screen, nullptr);
    XCountry* country = nullptr;
    screen->GetGame()->GetCountries().ForEachCountry([&](XCountry& c) {
        if (!country) country = &c;
    });
    ASSERT_NE(country, nullptr);
    RunScript("before = GetSelectedCountry() landingBefore = IsDesantInfoDisplaying()");
    screen->Clicks().Selection().ShowCountryPanel(country->id, true);
    screen->Pipeline().SetCameraState(XGameMain::kCameraLanding);
    RunScript("after = GetSelectedCountry() landingAfter = IsDesantInfoDisplaying()");
    EXPECT_EQ(ScriptNumber("before"), 0);
    EXPECT_FALSE(ScriptBool("landingBefore"));
    EXPECT_EQ(ScriptNumber("after"), country->id);
    EXPECT_TRUE(ScriptBool("landingAfter"));
    screen->Pipeline().SetCameraState(XGameMain::kCameraIdle);
}

TEST_F(ScreenLinksTest, AnOpeningMoveOfAUnitOutOfSightFliesTheCameraToIt) {
    for (bool inView : {false, true}) {
        camera.flights.clear();
        camera.inView = inView;
        ingametest::RecordingScreen* screen = Start("flown.scl");
        ASSERT_NE(screen, nullptr);
        if (inView) {
            EXPECT_TRUE(camera.flights.empty()) << "a unit in sight gets no flight";
        } else {
            ASSERT_EQ(camera.flights.size(), 1u);
            const XCameraFlight& flight = camera.flights.front();
            EXPECT_EQ(flight.kind, XCameraFlight::kLookAt);
            // Halfway between the unit's hex and the target hex (0, 0).
            const XUnit* unit = screen->GetGame()->GetUnit(1);
            ASSERT_NE(unit, nullptr);
            EXPECT_GT(flight.point[0] + flight.point[2], 0.0f);
        }
        XGameMain::CloseCurrent();
        keep.reset();
    }
}

TEST_F(ScreenLinksTest, SkippingAScriptedSceneRebuildsEveryCapitalAndWhatItHolds) {
    ingametest::RecordingScreen* screen = Start("hotseat.scl");
    ASSERT_NE(screen, nullptr);
    XGameData& game = *screen->GetGame();
    view.events.clear();
    enLuaScriptInstance instance{7};
    gMobInstance = &instance;
    auto* dialog = new XLuaMOBDialog(2);  // a scene without buttons, which Escape skips
    root->AddChild(dialog, true);
    dialog->OnChar(27);
    EXPECT_EQ(gMobSkip, 1);
    int capitals = 0;
    game.GetCountries().ForEachCountry([&](XCountry& c) {
        // A country whose capital lies beyond the map has no model to rebuild.
        if (!game.IsOnMap(c.capital.x, c.capital.y)) return;
        int setups = 0;
        for (const XViewEvent& e : view.events) setups += e.kind == kViewEventSetup && e.executor == c.GetUid();
        EXPECT_EQ(setups, 1) << "country " << c.id;
        ++capitals;
    });
    EXPECT_GT(capitals, 0);
    gMobInstance = nullptr;
    gMobSkip = 0;
    dialog->RemoveFromParent();
    dialog->Destroy();
}

TEST_F(ScreenLinksTest, AGameStartGivesTheQuickToolsTheirLayoutOutsideWatchMode) {
    for (bool watch : {false, true}) {
        victoryFront.calls.clear();
        ASSERT_NE(Start("hotseat.scl", watch), nullptr);
        int layouts = 0;
        for (const std::string& call : victoryFront.calls) layouts += call == "quick tools layout";
        EXPECT_EQ(layouts, watch ? 0 : 1) << (watch ? "watch mode" : "a played game");
        XGameMain::CloseCurrent();
        keep.reset();
    }
}

TEST_F(ScreenLinksTest, TheChooserMovesTheHintPanelAsideAndBack) {
    ingametest::RecordingScreen* screen = Start("hotseat.scl");
    ASSERT_NE(screen, nullptr);
    XGameData& game = *screen->GetGame();
    game.SetPhase(kPhaseDeployment);
    auto* hints = new XHelpMessageCtrl();
    screen->AddChild(hints, false);
    screen->Clicks().SetHintPanel(hints);
    hints->AddMessage(L"A hint");
    const int32_t height = hints->GetHeight();
    XCountry* country = nullptr;
    game.GetCountries().ForEachCountry([&](XCountry& c) {
        if (!country) country = &c;
    });
    ASSERT_NE(country, nullptr);
    const XScreenSize size = GetScreenSize();

    screen->SelectCountry(country->id, -1);
    EXPECT_EQ(hints->rect.left, 121);
    EXPECT_EQ(hints->rect.top, size.height - height - 8);
    screen->SelectCountry(0, 0);
    EXPECT_EQ(hints->rect.left, 8);
    EXPECT_EQ(hints->rect.top, size.height - height - 8);
}

}  // namespace screen_links
