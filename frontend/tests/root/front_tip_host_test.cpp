// The program's answer to the tips: while a replay named on the command line plays no tip shows,
// and the in-game screen's playback ends the process through its exit seam, with 0 when the
// replay has been shown to its end and 2 when a command of it cannot be made.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <vector>

#include "frontend/root/front_tip_host.h"
#include "frontend/root/ingame_links.h"
#include "frontend/root/root_window.h"
#include "frontend/tests/root/root_test_support.h"
#include "ingame/front_end_link.h"
#include "ingame/game_main.h"
#include "ingame/pipeline/close_camera.h"
#include "ingame/pipeline/pipeline_room.h"
#include "model/commands/units/fire_cmd.h"
#include "model/game_data.h"
#include "model/links/scenario_link.h"
#include "model/maps/map_description.h"
#include "platform/tests/source_tree.h"
#include "script/scenario/lua_script_parser.h"
#include "ui/controls/dialogs/std_dialog.h"
#include "ui/window_tree.h"

namespace {

std::vector<int>& Exits() {
    static std::vector<int> codes;
    return codes;
}
void RecordExit(int code) {
    Exits().push_back(code);
}

// The front end without the menu that follows a game (its replay behind the menu is a game screen
// of its own).
class NoMenuFrontEnd : public XFrontEndSide {
public:
    void OpenMenuAfterGame(XWin*, bool) override { ++menus; }
    int menus = 0;
};

// Scenario scripts of a game whose properties the test then changes.
class ParserFactory : public XScenarioFactory {
public:
    std::unique_ptr<XScenarioScript> CreateScript(bool events) override {
        auto parser = std::make_unique<XLuaScriptParser>(events ? 1 : 0);
        made = parser.get();
        return parser;
    }
    std::unique_ptr<XScenarioRules> CreateRules(XGameData&, int32_t, int32_t, int32_t) override {
        return nullptr;
    }
    XLuaScriptParser* made = nullptr;
};

class FrontTipHostTest : public fetest::RootFixture {
protected:
    void SetUp() override {
        RootFixture::SetUp();
        InstallInGameLinks();
        SetFrontEndLink(&frontEnd);
        SetPlaybackExit(&RecordExit);
        Exits().clear();
    }
    void TearDown() override {
        XGameMain::CloseCurrent();
        if (screen && screen->parent) screen->RemoveFromParent();
        keep.reset();
        gCommandLineReplay = 0;
        SetPlaybackExit(nullptr);
        UninstallInGameLinks();
        RootFixture::TearDown();
    }

    // A replay on the screen, in the display of its moves, with the command still to be shown.
    void ShowReplay(XBasicCmdPtr pending) {
        auto game = std::make_unique<XGameData>();
        game->SetModeFlags(kModeReplay);
        game->SetPhase(kPhaseShowMovement);
        if (pending) game->GetMainHistory().Append(std::move(pending));
        screen = new XGameMain();
        keep = std::make_unique<XWinRef>(screen);
        gDesktop->AddChild(screen, false);
        screen->SetGame(std::move(game));
    }

    NoMenuFrontEnd frontEnd;
    XGameMain* screen = nullptr;
    std::unique_ptr<XWinRef> keep;
};

TEST_F(FrontTipHostTest, TheFrontEndAnswersForTheCommandLineReplayAndTheRunningGame) {
    XTipHost* host = GetTipHost();
    ASSERT_NE(dynamic_cast<XFrontTipHost*>(host), nullptr) << "the front end's links register it";
    EXPECT_FALSE(host->CommandLineReplayPlaying());
    EXPECT_TRUE(IsTipEnabled(1));
    EXPECT_EQ(host->RunningGameProperties(), nullptr) << "no game runs";
    gCommandLineReplay = 1;
    EXPECT_TRUE(host->CommandLineReplayPlaying());
    EXPECT_FALSE(IsTipEnabled(1)) << "no tip while the command line's replay plays";
    UninstallInGameLinks();
    EXPECT_EQ(GetTipHost(), nullptr);
}

TEST_F(FrontTipHostTest, TheRunningGamesScenarioSwitchesTipsOff) {
    ParserFactory factory;
    SetScenarioFactory(&factory);
    std::ifstream in(qrvtest::SourcePath("content/maps/sample_planet.txt"));
    std::stringstream text;
    text << in.rdbuf();
    XMapDescription map;
    std::string error;
    XMemoryStream mapData;
    ASSERT_TRUE(ParseMapDescription(text.str(), map, error)) << error;
    ASSERT_TRUE(WriteMapStream(map, mapData));
    mapData.Seek(0, 0);
    auto game = std::make_unique<XGameData>("sample_planet.map", nullptr, nullptr, 1, false, &mapData);
    SetScenarioFactory(nullptr);
    ASSERT_NE(factory.made, nullptr);
    factory.made->properties.vShowMessageBoxes[4] = false;
    screen = new XGameMain();
    keep = std::make_unique<XWinRef>(screen);
    gDesktop->AddChild(screen, false);
    screen->SetGame(std::move(game));

    EXPECT_EQ(GetTipHost()->RunningGameProperties(), &factory.made->properties);
    EXPECT_FALSE(IsTipEnabled(5)) << "the scenario's fifth message kind is off";
    EXPECT_TRUE(IsTipEnabled(6));
}

TEST_F(FrontTipHostTest, TheEndOfTheCommandLineReplayEndsTheProcessWithItsCode) {
    struct Case {
        const char* name;
        bool commandLine;
        bool brokenCommand;
        std::vector<int> exits;
    };
    const Case cases[] = {
        {"shown to its end", true, false, {0}},
        {"a command that cannot be made", true, true, {2}},
        {"a replay opened in the program", false, false, {}},
    };
    for (const Case& c : cases) {
        Exits().clear();
        gCommandLineReplay = c.commandLine ? 1 : 0;
        // The shot of units that do not exist cannot be made.
        ShowReplay(c.brokenCommand ? XBasicCmdPtr(std::make_unique<XFireCmd>(901, 902)) : nullptr);
        for (int frame = 0; frame < 3 && Exits().empty(); ++frame) screen->Pipeline().PlayReceivedTurn();
        EXPECT_EQ(Exits(), c.exits) << c.name;
        XGameMain::CloseCurrent();
        if (screen->parent) screen->RemoveFromParent();
        keep.reset();
        screen = nullptr;
    }
}

}  // namespace
