#include "frontend/menus/train_with_ai_menu.h"

#include <cstdio>
#include <memory>

#include "core/base/texts/text_table.h"
#include "core/base/user_data/log.h"
#include "core/base/user_data/settings.h"
#include "frontend/root/front_screens.h"
#include "frontend/root/game_screen_link.h"
#include "frontend/root/instant_menu.h"
#include "frontend/root/instant_menu_host.h"
#include "frontend/root/root_window.h"
#include "frontend/scenarios/scenario_catalogue.h"
#include "frontend/scenarios/scenario_ctrl.h"
#include "model/games/ai_vs_ai.h"
#include "model/games/local_game.h"
#include "platform/sys/files.h"
#include "script/scenario/lua_script_parser.h"
#include "ui/focus.h"
#include "ui/looks/progress_bar.h"
#include "ui/window_registry.h"
#include "ui/window_tree.h"

int32_t gAiSimulation = 0;

XAiVsAiRunner gAiVsAiRunner;

namespace {

// The panel kind whose games take the deathmatch options (and may run as a batch).
constexpr int32_t kDeathMatchKind = 4;
constexpr int32_t kLoadingScreenKind = 1;
constexpr int32_t kProgressBuilding = 10;
constexpr int32_t kProgressDone = 100;
constexpr uint32_t kMessageOk = 4;

bool TrainMenuFileOpens(const std::string& path) {
    return plat::IsReadableRegularFile(path);
}

// The loading screen with the scenario's own picture; a script that cannot be read gives none.
void OpenScenarioLoadingScreen(const std::string& path) {
    std::string picture;
    {
        XLuaScriptParser parser(0);
        if (parser.Load(path) && parser.GetWallpaper()) picture = parser.GetWallpaper();
    }
    ShowProgressBar(kLoadingScreenKind, picture.empty() ? nullptr : picture.c_str());
}

// A game that could not be built leaves no half-made screen behind: the new in-game screen goes,
// the loading screen closes and the player is told.
void ReportGameNotBuilt(const std::string& path) {
    LogError("the game of %s could not be built", path.c_str());
    GetGameScreenLink()->CloseCurrentGame();
    HideProgressBar();
    GetInstantMenuHost()->RunMessageBox(GetText("warning_game_not_built"), kMessageOk, nullptr);
}

// Builds and shows a local game; false after ReportGameNotBuilt.
bool BuildAndShowLocalGame(const std::string& path, const XLocalGameOptions& options, XWin* home) {
    XGameScreenLink* link = GetGameScreenLink();
    SetProgress(kProgressBuilding);
    if (!link->StartLocalGame(path, options)) {
        ReportGameNotBuilt(path);
        return false;
    }
    SetProgress(kProgressDone);
    HideProgressBar();
    link->ShowStartedGame(gGame ? gGame : home);
    return true;
}

}  // namespace

std::string AiBatchReplayName(int32_t index) {
    char name[48];
    std::snprintf(name, sizeof name, "replays//ai%05d.rep", index < 0 ? 0 : index);
    return name;
}

XLocalGameOptions LocalGameOptionsFor(int32_t kind, int32_t side, int32_t density, int32_t revenueTurns) {
    XLocalGameOptions options;
    options.localFaction = side;
    if (kind == kDeathMatchKind) {
        options.modeFlags = kDeathMatchKind;
        options.runScript = false;
        options.aiLevel = GetSettingInt("misc", "AILevel", 0);
        options.density = density;
        options.revenue = revenueTurns;
    } else {
        options.modeFlags = GetSettingInt("misc", "menu", 1);
        options.runScript = true;
        options.aiLevel = -1;
        options.density = -1;
        options.revenue = -1;
    }
    return options;
}

XTrainWithAIMenu::XTrainWithAIMenu() {
    SetSize(kWidth, kHeight);
    MoveTo(0, 0);
    SetName(kWindowName);
    if (!GetGameScreenLink()->IsGameOnScreen()) GetGameScreenLink()->ShowMenuBackground(false);
    panel_ = new XScenarioCtrl(GetSettingInt("misc", "menu", 1));
    panel_->SetStartHandler(XCallback<>(&XTrainWithAIMenu::OnStart, this));
    AddChild(panel_, false);
    panel_->MoveToInParent(0, 0);
    panel_->SetButtons(XCallback<>(&XTrainWithAIMenu::OnStart, this), XCallback<>(&XTrainWithAIMenu::OnBack, this));
}

void XTrainWithAIMenu::Destroy() {
    panel_ = nullptr;
    XWin::Destroy();
}

int XTrainWithAIMenu::OnShow() {
    LogDebug("single-player screen shown (kind %d)", panel_ ? panel_->GetKind() : 0);
    if (panel_) SetFocus(panel_);
    if (XInstantMenu* strip = GetInstantMenu()) strip->SetLayout(XInstantMenu::kHidden);
    return XWin::OnShow();
}

int XTrainWithAIMenu::OnScreenResize() {
    MoveTo(0, 0);
    return XWin::OnScreenResize();
}

int XTrainWithAIMenu::OnChar(uint32_t character) {
    if (character == 13 || character == 32) return OnStart();
    if (character == 27) return OnBack();
    return XWin::OnChar(character);
}

int XTrainWithAIMenu::OnBack() {
    XWinRef self(this);
    LogDebug("single-player screen left");
    if (parent) OpenMainMenu(parent);
    RemoveFromParent();
    return 0;
}

int XTrainWithAIMenu::OnStart() {
    if (!panel_ || panel_->GetChosenScenario().empty()) return 0;
    XWinRef self(this);
    XWinRef keepPanel(panel_);
    // Everything the start needs is read while the panel is still on screen.
    const int32_t kind = panel_->GetKind();
    const std::string path = panel_->GetScenarioPath();
    // The hot-seat panel has no side chooser: the side last chosen stands.
    const int32_t side = panel_->GetSideChooser() ? panel_->GetSide() : GetSettingInt("misc", "side", 1);
    const int32_t density = panel_->GetDensity();
    const int32_t revenueTurns = panel_->GetRevenueTurns();

    OpenScenarioLoadingScreen(path);
    gAiSimulation = kind == kDeathMatchKind ? GetSettingInt("misc", "AiSimulation", 0) : 0;
    if (gAiSimulation != 0) {
        RunSimulationBatch(kind, path, side);
        return 0;
    }

    GetGameScreenLink()->NewGameScreen();
    XWin* home = parent;
    XWinRef keepHome(home);
    RemoveFromParent();
    if (!BuildAndShowLocalGame(path, LocalGameOptionsFor(kind, side, density, revenueTurns), home) && home) {
        // Back to the scenario lists; the panel remembers the scenario that was chosen.
        home->AddChild(new XTrainWithAIMenu(), false);
    }
    return 0;
}

void XTrainWithAIMenu::RunSimulationBatch(int32_t kind, const std::string& path, int32_t side) {
    const XAiVsAiRunner runner = gAiVsAiRunner ? gAiVsAiRunner : XAiVsAiRunner(&RunAiVsAiGames);
    int64_t total = GetSettingInt("misc", "AiSimulationTotalGames", 1000);
    for (int64_t i = 0; i < total && i < INT32_MAX; ++i) {
        const int32_t index = static_cast<int32_t>(i);
        const std::string name = AiBatchReplayName(index);
        if (TrainMenuFileOpens(name)) {
            // An earlier batch's replay stays; the batch still makes total new ones.
            ++total;
            continue;
        }
        const bool played = runner(kind, path, side, name, index);
        if (!played || !TrainMenuFileOpens(name)) {
            LogError("AI batch: the replay %s could not be written; the batch ends", name.c_str());
            break;
        }
    }
    HideProgressBar();
}

bool StartScenario(const std::string& name, int32_t kind, int32_t side) {
    const std::string path = JoinScenarioPath(ScenarioFolderOfKind(kind), name);
    OpenScenarioLoadingScreen(path);
    SetFocus(nullptr);
    GetGameScreenLink()->NewGameScreen();
    XLocalGameOptions options;
    options.modeFlags = kind;
    options.localFaction = side;
    options.runScript = true;
    options.aiLevel = -1;
    options.density = -1;
    options.revenue = -1;
    if (BuildAndShowLocalGame(path, options, gGame)) return true;
    // The game that ended before is gone too: the player lands in the menus, not on an empty
    // screen, unless leaving that game already opened them.
    if (gGame && !FindWindowByName(XTrainWithAIMenu::kWindowName) && !FindWindowByName("main_menu_name")) {
        SetSettingInt("misc", "menu", kind);
        XWin* screen = gFrontScreens.createSinglePlayerScreen ? gFrontScreens.createSinglePlayerScreen() : nullptr;
        if (screen) gGame->AddChild(screen, false);
        else OpenMainMenu(gGame);
    }
    return false;
}
