// Starting the sample games on the null device: the views rebuilt, the computer player made by
// the mode's flags (and playing first for a side-2 career player), the hot seat's kept view and
// owners, the start events, the restart of the scenario and the menu background.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/base/texts/string_helpers.h"
#include "ingame/clicks/clicks_room.h"
#include "ingame/computer_player/computer_player_room.h"
#include "ingame/game_start.h"
#include "ingame/hud/room/hud_room.h"
#include "ingame/menu_background.h"
#include "ingame/network/network_room.h"
#include "ingame/phases/first_view.h"
#include "ingame/phases/phases_room.h"
#include "ingame/pipeline/pipeline_room.h"
#include "ingame/screen_mode.h"
#include "ingame/screen_widgets.h"
#include "ingame/tests/dialog_player.h"
#include "ingame/tests/views_test_support.h"
#include "ingame/undo/undo_room.h"
#include "lua.hpp"
#include "model/commands/turns/end_phase_cmd.h"
#include "model/commands/turns/end_turn_cmd.h"
#include "model/games/local_game.h"
#include "model/history/shared_command_streams.h"
#include "model/history/turn_handover.h"
#include "model/links/computer_player.h"
#include "model/links/local_game_link.h"
#include "model/maps/map_description.h"
#include "model/maps/map_file.h"
#include "platform/sys/files.h"
#include "platform/tests/source_tree.h"
#include "script/tests/sample_planet_game.h"
#include "script/host/lua_vm.h"
#include "script/host/script_hosts.h"
#include "script/scenario/lua_script_parser.h"
#include "script/scenario/running_scenario_scripts.h"
#include "script/scenario/scenario_events.h"
#include "script/scenario/scenario_factory.h"
#include "script/scenario/scenario_local_game_link.h"
#include "script/scenario/scenario_paths.h"
#include "script/scenario/unit_script.h"
#include "script/tests/script_test_support.h"
#include "ui/focus.h"
#include "ui/window_registry.h"

namespace {

using XIndicator = XNetworkRoom::XIndicator;

// A computer player that ends its turn at once and hands it over.
class QuickComputer : public XAITemplate {
public:
    // Keeps a reference to the game and a pointer to the factory's counter without owning either,
    // so both have to outlive the player.
    explicit QuickComputer(XGameData& game, int* turns) : game_(game), turns_(turns) {}
    // Plays the shortest complete turn. The two phase commands join up, 7 to 1 and then 1 to 6,
    // and the end of the turn follows them. SendTurn comes last because the commands must be in
    // the main history before the turn is handed over.
    void PlayTurn() override {
        const int32_t side = game_.GetLocalSide();
        XHistory& h = game_.GetMainHistory();
        h.AddAndApply(std::make_unique<XEndPhaseCmd>(7, 1, side), false);
        h.AddAndApply(std::make_unique<XEndPhaseCmd>(1, 6, side), false);
        h.AddAndApply(std::make_unique<XEndTurnCmd>(side), false);
        SendTurn(game_);
        ++*turns_;
    }
    // There is no state to keep, so Load and Save report success and leave the stream untouched.
    bool Load(XStream&) override { return true; }
    bool Save(XStream&) override { return true; }

private:
    XGameData& game_;
    int* turns_;
};

class QuickComputerFactory : public XComputerPlayerFactory {
public:
    // Notes which copy of the game the player was made for and lends it the counter. The count
    // lives in the factory, so tests can still read it after the player is gone.
    std::unique_ptr<XAITemplate> Create(XGameData& game) override {
        made.push_back(&game);
        return std::make_unique<QuickComputer>(game, &turns);
    }
    // Compared by address only; the games belong to the screen and may be gone while their
    // pointers are still listed.
    std::vector<XGameData*> made;
    int turns = 0;
};

// Replaces the loading of a replay with a line in the log, so the menu background can be tested
// with files that hold no real replay.
class StartScreen : public ingametest::RecordingScreen {
public:
    // The path is logged as it was passed in, and " watched" is added only in watch mode, so one
    // string comparison checks both.
    bool LoadReplay(const std::string& path, bool watch, int32_t, int32_t) override {
        log.push_back("replay " + path + (watch ? " watched" : ""));
        return true;
    }
};

// Each test gets its own copy of the sample planet, its own recording view and a factory of quick
// computer players. Start builds a game and gives it to a new screen; StartIn does the same for a
// screen that is already there.
class GameStartTest : public ingametest::ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        // Done after the base set-up, so that cview is the view in place when the test starts its
        // game.
        SetBattlefieldView(&cview);
        planet = std::make_unique<qrvtest::SamplePlanetGame>(qrvtest::SourcePath("content"), dir.path());
        ASSERT_TRUE(planet->Ready()) << planet->Error();
        // The hot-seat scenario with start handlers that leave a trace.
        {
            // The file is the hot-seat script with two functions added at its end. In Lua a later
            // definition of a global function replaces an earlier one, so these handlers are the
            // ones that run. Each adds its own letter to startEvents, which shows both how often
            // and in what order they ran. The stream closes with the block, so the file is
            // complete before a test opens it.
            std::ofstream started(dir.path() / "scenarios" / "started.scl", std::ios::binary);
            const auto hotSeat = plat::ReadWholeFile((dir.path() / "scenarios" / "hotseat.scl").string());
            ASSERT_TRUE(hotSeat);
            started << std::string(hotSeat->begin(), hotSeat->end())
                    << "\nfunction OnCommonInit() startEvents = (startEvents or '') .. 'c' end\n"
                       "function InitialMOB() startEvents = (startEvents or '') .. 'm' end\n";
        }
        // The factory must be in place before a game starts, because starting the game is what
        // makes the computer player.
        SetComputerPlayerFactory(&factory);
        // The 3 that the level table expects for games with an AI level is this setting.
        SetSettingInt("misc", "AILevel", 3);
    }
    // The screen goes first, while the factory, the planet and the view it may still use exist.
    // The factory is then unregistered, because it is a member and dies with the fixture.
    void TearDown() override {
        XGameMain::CloseCurrent();
        SetComputerPlayerFactory(nullptr);
        planet.reset();
        ScreenFixture::TearDown();
    }

    // A local game of the scenario on a fresh screen, started.
    StartScreen* Start(const std::string& scenario, int32_t flags, int32_t faction, int32_t extraFlags = 0) {
        // Gives null when no game could be built, so callers check the result with ASSERT_NE
        // before using it.
        auto* screen = NewScreen<StartScreen>();
        return StartIn(screen, scenario, flags, faction, extraFlags) ? screen : nullptr;
    }
    // The same in a screen that may already show a game.
    bool StartIn(StartScreen* screen, const std::string& scenario, int32_t flags, int32_t faction,
                 int32_t extraFlags = 0) {
        std::unique_ptr<XGameData> game;
        std::unique_ptr<XGameData> second;
        XLocalGameOptions options;
        options.modeFlags = flags;
        options.localFaction = faction;
        // EXPECT and not ASSERT, because a failing ASSERT returns without a value and doesn't
        // compile in a function that returns bool. The null check that follows does the stopping
        // instead.
        EXPECT_TRUE(StartLocalGame(game, second, scenario, options));
        EXPECT_TRUE(game && game->IsReady());
        if (!game) return false;
        // The extra flags are added only after the game is built. A hot seat with kModeReplay is
        // thus set up as a plain hot seat and becomes a replay just before the screen starts it.
        game->SetModeFlags(flags | extraFlags);
        EXPECT_EQ(screen->StartGame(std::move(game), std::move(second)), 1);
        return true;
    }

    // What the start handlers of the traced scenario left, then cleared.
    static std::string TakeStartTrace() {
        lua_State* state = EnsureGameLuaVM()->state();
        lua_getglobal(state, "startEvents");
        // The pointer is null when startEvents was never set, and otherwise points into a string
        // that Lua owns. It is therefore copied before the value is popped, after which Lua may
        // collect it.
        const char* text = lua_tostring(state, -1);
        std::string trace = text ? text : "";
        lua_pop(state, 1);
        EnsureGameLuaVM()->doString("startEvents = ''");
        return trace;
    }

    // The object is the uid of a unit, a capital or a flag, matched against the event's executor.
    int CountEvents(int32_t kind, int32_t object) const {
        int n = 0;
        for (const XViewEvent& e : cview.events) n += e.kind == kind && e.executor == object;
        return n;
    }

    std::unique_ptr<qrvtest::SamplePlanetGame> planet;
    viewstest::CountryView cview;
    QuickComputerFactory factory;
};

TEST_F(GameStartTest, TheSampleHotSeatGameStartsWithItsModelsOwnersKeptViewAndMusic) {
    // Sixteen different values, each one more than its index, so element 5 must come back as 6 and
    // element 15 as 16. A shifted or partial copy would show.
    for (int i = 0; i < 16; ++i) cview.camera[i] = static_cast<float>(i + 1);
    StartScreen* screen = Start("hotseat.scl", kModeHotSeat, 1);
    ASSERT_NE(screen, nullptr);
    XGameData& game = *screen->GetGame();
    EXPECT_EQ(game.GetAILevel(), -1) << "no computer player in a hot seat";
    EXPECT_TRUE(factory.made.empty());
    EXPECT_EQ(cview.unmarked, kMaxCountryId);
    EXPECT_EQ(cview.rebuilds, 1);
    EXPECT_EQ(cview.grid, &game.GetGrid());

    // Every capital removed and set up again, every unit placed once; the countries the built-in
    // table holds for larger maps get no capital on this one.
    int offMap = 0;
    game.GetCountries().ForEachCountry([&](XCountry& c) {
        const bool onMap = game.GetGrid().IsValidPos(c.capital);
        offMap += onMap ? 0 : 1;
        EXPECT_EQ(CountEvents(kViewEventUnitRemoved, c.GetUid()), 1) << c.id;
        EXPECT_EQ(CountEvents(3, c.GetUid()), onMap ? 1 : 0) << c.id;
        EXPECT_EQ(cview.borders.count(c.id), 1u) << c.id;
    });
    // Seventeen countries in the table less the twelve on this map leave five whose capital is no
    // valid position.
    EXPECT_EQ(offMap, 5) << "the sample planet has twelve of the seventeen countries";
    int units = 0;
    for (const auto& [id, unit] : game.GetUnitStore().Units()) {
        if (unit->GetType() == 99) continue;
        ++units;
        EXPECT_EQ(CountEvents(3, id), 1) << id;
    }
    // Without this, an empty unit store would pass the loop with nothing checked.
    EXPECT_GT(units, 0);

    // The second player's countries stay hidden in the first turn.
    int hidden = 0;
    game.GetCountries().ForEachCountry([&](XCountry& c) {
        if (c.GetCountryControl(game.GetGrid()) != 2) return;
        ++hidden;
        EXPECT_EQ(c.recordedControl, 2) << c.id << ": hidden on the screen only, the commands' record stays";
        // The expression 3 - side gives the other side, 1 for 2 and 2 for 1. A capital owned by
        // side 2 is thus expected with the border pair (2, 1).
        EXPECT_EQ(cview.borders[c.id], std::make_pair(c.capitalOwnerSide, 3 - c.capitalOwnerSide)) << c.id;
    });
    EXPECT_GT(hidden, 0) << "the sample gives side 2 a country of its own";

    EXPECT_EQ(game.savedCamera[5], 6.0f) << "the camera is the kept view of both sides";
    ASSERT_NE(screen->GetAIGame(), nullptr);
    // The second copy gets the camera as well, so the other player of the hot seat begins with the
    // same view.
    EXPECT_EQ(screen->GetAIGame()->savedCamera[15], 16.0f);
    EXPECT_EQ(sounds.playlist.size(), 17u);
    EXPECT_TRUE(sounds.shuffled);
    EXPECT_EQ(log.Count("GAME TYPE: HOT-SEAT GAME"), 1);
    EXPECT_EQ(screen->Pipeline().CameraState(), XGameMain::kCameraIdle);
    EXPECT_TRUE(screen->Undo().HasSnapshot());
    EXPECT_EQ(ingametest::PlainHud(*screen).chooserRenewals, 1);
    EXPECT_EQ(ingametest::PlainHud(*screen).combatPanelRenewals, 1);
}

// An online game opens over the local side's own capital while the side has kept no view of it
// here, though the server dealt it with the other side's opening turn ended; a side that ended a
// turn, or left a camera file, keeps its view.
TEST_F(GameStartTest, AnOnlineGameOpensOverTheSidesCapitalUntilTheSideKeepsAView) {
    cview.hexCentres = true;
    const std::string cameraFile = dir.str() + "/game.cam";
    std::ofstream(cameraFile, std::ios::binary) << std::string(24, '\0');
    struct Case {
        const char* what;
        int32_t endedBySide1, endedBySide2;
        bool cameraFile, opensOverCapital;
    };
    const Case cases[] = {
        {"a new game", 0, 0, false, true},
        {"the other side's opening turn ended", 0, 1, false, true},
        {"a turn of its own ended", 1, 1, false, false},
        {"a camera file left on leaving", 0, 1, true, false},
    };
    for (const Case& c : cases) {
        // Emptied for each case, so that an empty list means this start did not move the camera.
        cview.movedTo.clear();
        // The file itself exists in all four cases; whether a side has one is decided by the path
        // alone, which is empty when there is none.
        net.cameraPath = c.cameraFile ? cameraFile : std::string();
        auto* screen = NewScreen<StartScreen>();
        std::unique_ptr<XGameData> game;
        std::unique_ptr<XGameData> second;
        XLocalGameOptions options;
        options.modeFlags = kModeHotSeat;
        options.localFaction = 1;
        ASSERT_TRUE(StartLocalGame(game, second, "hotseat.scl", options)) << c.what;
        // Built as a local hot seat, then turned into a network game before the screen sees it, so
        // no server is needed.
        game->SetModeFlags(kModeNetwork);
        for (int32_t side : {1, 2}) {
            // Each ended turn becomes one end-turn command in the previous history. The pair 0 and
            // 1 adds a single command, of side 2, and side 1 still counts as having kept no view.
            const int32_t ended = side == 1 ? c.endedBySide1 : c.endedBySide2;
            for (int32_t i = 0; i < ended; ++i)
                game->GetPreviousHistory().Append(std::make_unique<XEndTurnCmd>(side));
        }
        XPOS capital;
        // The capital and its centre are worked out before StartGame, because the game is moved
        // into the screen there and the local pointer is null afterwards.
        ASSERT_TRUE(FirstViewHex(*game, &capital)) << c.what;
        float centre[3];
        ASSERT_TRUE(cview.HexCentre(capital, centre));
        ASSERT_EQ(screen->StartGame(std::move(game), std::move(second)), 1) << c.what;
        if (!c.opensOverCapital) {
            EXPECT_TRUE(cview.movedTo.empty()) << c.what;
            continue;
        }
        // Stops the case before the elements up to index 5 are read from a shorter list.
        ASSERT_EQ(cview.movedTo.size(), 6u) << c.what;
        // The camera looks at the capital: its point plus the way it looks meets the hex's centre.
        const float reach = (centre[1] - cview.movedTo[1]) / cview.movedTo[4];
        // Elements 0 to 2 are the camera's point and 3 to 5 its direction, with the height in the
        // middle of each. From a height of 10 above the hex and a downward part of -0.5, reach is
        // -10 / -0.5 = 20. Twenty times the direction, added to the point, must then land within
        // 0.5 of the centre on both ground axes.
        EXPECT_NEAR(cview.movedTo[0] + reach * cview.movedTo[3], centre[0], 0.5f) << c.what;
        EXPECT_NEAR(cview.movedTo[2] + reach * cview.movedTo[5], centre[2], 0.5f) << c.what;
    }
}

// The level and the computer player are separate results. A replay of a single game keeps level 3
// but gets no player, while a training game gets a player at level -1.
TEST_F(GameStartTest, TheAILevelAndTheComputerPlayerFollowTheModeFlags) {
    const struct {
        const char* scenario;
        int32_t flags, extra, level;
        bool computer;
    } cases[] = {
        {"hotseat.scl", kModeHotSeat, 0, -1, false},
        {"versus_ai.scl", kModeSingle, 0, 3, true},
        {"versus_ai.scl", kModeRandomOrder, 0, 3, true},
        {"versus_ai.scl", kModeCampaign, 0, 3, true},
        {"versus_ai.scl", kModeSingle, kModeReplay, 3, false},
        {"versus_ai.scl", kModeTraining, 0, -1, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.flags | c.extra));
        // Emptied so that a size of 1 means one player made for this case.
        factory.made.clear();
        StartScreen* screen = Start(c.scenario, c.flags, 1, c.extra);
        ASSERT_NE(screen, nullptr);
        EXPECT_EQ(screen->GetGame()->GetAILevel(), c.level);
        EXPECT_EQ(screen->ComputerPlayer().Player() != nullptr, c.computer);
        if (c.computer) {
            ASSERT_EQ(factory.made.size(), 1u);
            EXPECT_EQ(factory.made[0], screen->GetAIGame()) << "the computer plays on the second copy";
        }
        // The next case must find neither the old screen nor the old scenario's scripts.
        XGameMain::CloseCurrent();
        ClearRunningScenarioScripts();
    }
}

// Local faction 0 puts the player on side 2 and faction 1 on side 1. Only in the first case does
// the computer have a turn to play before the player's own.
TEST_F(GameStartTest, ASide2CareerPlayerSeesTheComputersFirstTurn) {
    StartScreen* screen = Start("versus_ai.scl", kModeRandomOrder, 0);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->GetGame()->GetLocalSide(), 2);
    EXPECT_EQ(factory.turns, 1);
    // This is the player's own copy. The computer played on the second one, so its command is
    // found here only after the turn was handed over.
    XHistory& main = screen->GetGame()->GetMainHistory();
    EXPECT_TRUE(main.HasCommandOfType(64, true)) << "the computer's turn waits to be shown";
    XGameMain::CloseCurrent();
    ClearRunningScenarioScripts();

    // Side 1 moves first itself.
    factory.turns = 0;
    screen = Start("versus_ai.scl", kModeRandomOrder, 1);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(factory.turns, 0);
}

TEST_F(GameStartTest, TheStartEventsFireExceptInDeathmatchAndASentTurnIsShown) {
    StartScreen* screen = Start("started.scl", kModeHotSeat, 1);
    ASSERT_NE(screen, nullptr);
    // Starting the game already leaves a trace of its own; it is dropped so that the next one
    // holds only what OnGameStarted fired.
    TakeStartTrace();
    EXPECT_EQ(screen->OnGameStarted(), 1);
    EXPECT_EQ(TakeStartTrace(), "cm") << "OnCommonInit, then InitialMOB";
    EXPECT_EQ(gFocusWin, screen);

    // The player answers the hot seat's notice of the turn shown.
    ingametest::DialogPlayer player;
    // Called while a modal window waits. The notice of the turn shown would otherwise stay open
    // with nobody to answer it.
    script = [&player](int) { player.AnswerFront(); };
    screen->GetGame()->SetScenarioType(2);
    screen->GetGame()->SetPhase(kPhaseEndTurn);
    screen->OnGameStarted();
    EXPECT_EQ(TakeStartTrace(), "") << "no start events in deathmatch";
    EXPECT_EQ(screen->GetGame()->GetPhase(), kPhaseShowMovement)
        << "a deathmatch game in phase 6 shows its sent turn";
    EXPECT_EQ(log.Count("Show Movement"), 1);
    EXPECT_EQ(player.CountTips(1), 1);

    // The type is no longer deathmatch, so the missing events now come from the mode flags and not
    // from the scenario type.
    screen->GetGame()->SetScenarioType(1);
    screen->GetGame()->SetModeFlags(kModeNetwork);
    screen->GetGame()->SetPhase(kPhaseEndTurn);
    screen->OnGameStarted();
    EXPECT_EQ(TakeStartTrace(), "") << "no low flag byte";
    EXPECT_EQ(screen->GetGame()->GetPhase(), kPhaseShowMovement);
    // The log is not cleared in between, so the second showing brings the count to 2.
    EXPECT_EQ(log.Count("Show Movement"), 2);
    // The callback refers to player, a local that is gone before TearDown closes the screen.
    script = nullptr;
}

TEST_F(GameStartTest, RestartingTheScenarioBuildsTheGamesAgainFromTheStartCountries) {
    StartScreen* screen = Start("started.scl", kModeHotSeat, 1);
    ASSERT_NE(screen, nullptr);
    const XGameData* before = screen->GetGame();
    // Counted before the store is touched, as the number the restarted game has to reach again.
    const size_t units = before->GetUnitStore().Units().size();
    screen->GetGame()->GetUnitStore().Load(nullptr);
    // A state other than 0, so that the 0 found after the restart is the restart's work.
    screen->Phases().SetVictoryState(2);
    TakeStartTrace();
    // Emptied so that the removals and placements counted afterwards belong to the restart alone.
    cview.events.clear();
    // The flag of each country, one of the history's models.
    std::vector<int32_t> flags;
    // The uids are collected now because the restart replaces this game and its countries. A
    // flag's uid is one more than that of its country.
    screen->GetGame()->GetCountries().ForEachCountry([&](XCountry& c) { flags.push_back(c.GetUid() + 1); });
    ASSERT_FALSE(flags.empty());

    EXPECT_EQ(screen->RestartScenario(), 1);
    ASSERT_NE(screen->GetGame(), nullptr);
    EXPECT_EQ(screen->GetGame()->GetUnitStore().Units().size(), units);
    EXPECT_EQ(screen->GetGame()->GetModeFlags(), kModeHotSeat);
    EXPECT_EQ(screen->GetGame()->GetLocalSide(), 1);
    EXPECT_EQ(screen->GetGame()->GetPhase(), kPhaseShowMovement);
    EXPECT_NE(screen->GetAIGame(), nullptr);
    EXPECT_EQ(screen->Phases().Flow().victoryState, 0);
    for (int32_t flag : flags) EXPECT_GE(CountEvents(kViewEventUnitRemoved, flag), 1) << "the old game's flag " << flag;
    // The set-up leaves one letter and OnGameStarted adds "cm"; substr(1) drops the first. On an
    // empty trace substr(1) would throw std::out_of_range.
    EXPECT_EQ(TakeStartTrace().substr(1), "cm") << "the start events again (the set-up's own first)";
    EXPECT_GT(cview.events.size(), units) << "the models are built again";
}

TEST_F(GameStartTest, AGameStartedInTheScreenOfAReplayShowsNoneOfTheReplaysTurnPictures) {
    // The replay flag goes in as an extra flag, so the game is built as a hot seat and shown as a
    // replay.
    StartScreen* screen = Start("hotseat.scl", kModeHotSeat, 1, kModeReplay);
    ASSERT_NE(screen, nullptr);
    screen->SetWatchMode(false);
    screen->Network().UpdateReplayIndicators();
    // Which of the two pictures is up depends on whose turn it is, so the test takes the one that
    // exists.
    const XWin* shown = screen->Network().Indicator(XIndicator::kYourTurn)
                            ? screen->Network().Indicator(XIndicator::kYourTurn).get()
                            : screen->Network().Indicator(XIndicator::kOpponentTurn).get();
    ASSERT_NE(shown, nullptr);
    // The id is copied because the window is expected to be destroyed, after which the pointer
    // must not be followed.
    const int32_t id = shown->id;
    ClearRunningScenarioScripts();

    // The same screen is used again on purpose: a new one would have no pictures left over to
    // remove.
    ASSERT_TRUE(StartIn(screen, "hotseat.scl", kModeHotSeat, 1));
    // Gone from the tree and from the registry, not only from the screen.
    EXPECT_EQ(FindWindowById(id), nullptr);
    EXPECT_FALSE(screen->Network().Indicator(XIndicator::kYourTurn) ||
                 screen->Network().Indicator(XIndicator::kOpponentTurn));
}

TEST_F(GameStartTest, TheBannersPronounsComeFromThePlayersRecordsTheOnlineStoreKnows) {
    auto* screen = NewScreen<StartScreen>();
    // Ann plays side 1 here, Bob the other side.
    const auto start = [&] {
        // A failing ASSERT in here leaves only this lambda, not the whole test. The names are set
        // before StartGame, because the start is when the players' records are looked up.
        std::unique_ptr<XGameData> game;
        std::unique_ptr<XGameData> second;
        XLocalGameOptions options;
        options.modeFlags = kModeHotSeat;
        options.localFaction = 1;
        ClearRunningScenarioScripts();
        ASSERT_TRUE(StartLocalGame(game, second, "hotseat.scl", options));
        game->GetPlayerBySide(1).SetName(L"Ann");
        game->GetPlayerBySide(2).SetName(L"Bob");
        ASSERT_EQ(screen->StartGame(std::move(game), std::move(second)), 1);
    };
    const struct {
        std::map<std::string, int32_t> known;
        int32_t local, opponent;
    } cases[] = {
        {{}, -1, -1},                          // the store knows neither
        {{{"Ann", 0}, {"Bob", 1}}, 0, 1},
        {{{"Ann", 1}}, 1, -1},
        {{}, -1, -1},                          // nothing kept from the game before
    };
    // The cases run in order on one screen. The last repeats the first after genders were known,
    // so a value kept from an earlier game would show up instead of -1.
    for (const auto& c : cases) {
        net.genders = c.known;
        start();
        ASSERT_EQ(WStringToString(screen->GetGame()->GetLocalPlayer().GetName()), "Ann");
        EXPECT_EQ(screen->HudRoom().PlayerGender(0), c.local) << "the local player's";
        EXPECT_EQ(screen->HudRoom().PlayerGender(1), c.opponent) << "the opponent's";
    }
}

TEST_F(GameStartTest, TheMenuBackgroundPlaysARandomIntroReplayUnlessToldNot) {
    const std::string folder = dir.str() + "/intro/";
    std::filesystem::create_directories(folder);
    // Two replays whose endings differ in case, and one file that is no replay. Both replays may
    // be chosen, the text file may not.
    for (const char* name : {"b.rep", "a.REP", "notes.txt"}) std::ofstream(folder + name) << "x";
    const auto make = [] { return new StartScreen(); };

    // The first argument is true here: no replay is loaded and the screen stays off the tree, but
    // it still becomes the current one and the music plays.
    XGameMain* quiet = ShowMenuBackground(true, root, folder, make);
    EXPECT_EQ(gGameMain, quiet);
    EXPECT_EQ(static_cast<StartScreen*>(quiet)->log, std::vector<std::string>{});
    EXPECT_EQ(quiet->parent, nullptr);
    EXPECT_EQ(sounds.playlist, std::vector<std::string>{"intro.ogg"});
    EXPECT_EQ(sounds.repeats, 1000000) << "the menu music repeats until the menu goes";

    // Both are switched on first, so that finding them off afterwards shows the background did it.
    cview.fireArrows = cview.hitPoints = true;
    auto* shown = static_cast<StartScreen*>(ShowMenuBackground(false, root, folder, make));
    EXPECT_EQ(gGameMain, shown);
    ASSERT_EQ(shown->log.size(), 1u);
    // The choice is random, so either replay is accepted; each is expected with its name spelled
    // as on disk.
    EXPECT_TRUE(shown->log[0] == "replay " + folder + "a.REP watched" || shown->log[0] == "replay " + folder + "b.rep watched")
        << shown->log[0];
    EXPECT_EQ(shown->parent, root);
    EXPECT_FALSE(cview.fireArrows);
    EXPECT_FALSE(cview.hitPoints);

    // The folder still holds its replays, so the setting alone keeps the log empty.
    SetSettingInt("Misc", "ShowIntro", 0);
    auto* off = static_cast<StartScreen*>(ShowMenuBackground(false, root, folder, make));
    EXPECT_TRUE(off->log.empty());
    // Switched on again, so that in the last case only the absent folder can be the reason for the
    // empty log. A screen is still returned there.
    SetSettingInt("Misc", "ShowIntro", 1);
    auto* empty = static_cast<StartScreen*>(ShowMenuBackground(false, root, dir.str() + "/none/", make));
    EXPECT_TRUE(empty->log.empty());
}

// Here the front end makes the screen, builds both copies and fires the start events in one call,
// without the fixture's Start.
TEST_F(GameStartTest, TheFrontEndOpensALocalGameOnAFreshScreen) {
    XLocalGameOptions options;
    options.modeFlags = kModeHotSeat;
    options.localFaction = 1;
    XGameMain* screen = OpenLocalGame(root, "started.scl", options);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(gGameMain, screen);
    EXPECT_EQ(screen->parent, root);
    ASSERT_NE(screen->GetGame(), nullptr);
    EXPECT_NE(screen->GetAIGame(), nullptr) << "the other side's copy";
    EXPECT_EQ(TakeStartTrace().substr(1), "cm");
    // A scenario that can't be found gives null, which callers have to check before they use the
    // screen.
    EXPECT_EQ(OpenLocalGame(root, "missing.scl", options), nullptr);
}

TEST_F(GameStartTest, TheChoiceCallbacksStoreTheWeaponAndSelectAnExistingPassenger) {
    StartScreen* screen = Start("hotseat.scl", kModeHotSeat, 1);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->Clicks().Selection().OnWeaponChosen(1), 1);
    EXPECT_EQ(screen->Clicks().ChosenWeapon(), 1);
    // Passengers are chosen in the combat phase, where units are selected.
    screen->GetGame()->SetPhase(kPhaseCombat);
    // Noted before the two choices. Each adds one hover, even the one that names no existing unit,
    // so the count ends two higher.
    const int hovers = cview.hovers;
    EXPECT_EQ(screen->Clicks().Selection().OnPassengerChosen(1), 0);
    EXPECT_EQ(screen->Clicks().SelectedUnit(), 1);
    // The return value is 0 for a known and an unknown passenger alike; only the selection, still
    // 1, tells them apart.
    EXPECT_EQ(screen->Clicks().Selection().OnPassengerChosen(3999), 0);
    EXPECT_EQ(screen->Clicks().SelectedUnit(), 1) << "no such unit";
    EXPECT_EQ(cview.hovers, hovers + 2);
}

}  // namespace
