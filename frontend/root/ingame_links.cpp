/*
 * Connects the front end and the in-game screen through four adapter objects that
 * InstallInGameLinks registers. The adapters hold no data of their own: they look up the current
 * screen, the quick tools or the online links at each call and give a neutral answer when there is
 * none. A local game passes through NewGameScreen, StartLocalGame and ShowStartedGame in that
 * order, the later steps working on the screen the first one made current. The file and victory
 * dialogs run modally, and their results are copied out before they are destroyed.
 */
#include "frontend/root/ingame_links.h"

#include <functional>

#include "core/base/user_data/log.h"
#include "frontend/files/file_dialog.h"
#include "frontend/game_end/victory_dialog.h"
#include "frontend/menus/train_with_ai_menu.h"
#include "frontend/profiles/profiles.h"
#include "frontend/root/front_screens.h"
#include "frontend/root/front_tip_host.h"
#include "frontend/root/instant_menu.h"
#include "frontend/root/online_links.h"
#include "frontend/root/root_window.h"
#include "frontend/scenarios/completion_record.h"
#include "frontend/scenarios/scenario_catalogue.h"
#include "ingame/game_screen.h"
#include "ingame/menu_background.h"
#include "ingame/view/battlefield_view.h"
#include "ingame/view/x3d_viewport.h"
#include "model/game_data.h"
#include "model/games/local_game.h"
#include "model/god_mode.h"
#include "ui/controls/text/text_ctrl.h"
#include "ui/focus.h"

namespace {

// The registries keep plain pointers to these four, so they live in static storage and not on a
// stack.
XInGameScreenLink gInGameScreenLink;
XFrontEndSide gFrontEndSide;
XGameEndSide gGameEndSide;
XFrontTipHost gFrontTipHost;

// Null without a screen as well as for a screen without a game, so a non-null result means that
// CurrentGameScreen() can be dereferenced.
XGameData* ScreenGame() {
    XGameScreen* screen = CurrentGameScreen();
    return screen ? screen->GetGame() : nullptr;
}

// A screen added to parent (the root window when none is given); false when none was made.
bool OpenScreenUnder(XWin* parent, const std::function<XWin*()>& create) {
    XWin* under = parent ? parent : gGame;
    // The parent is checked before create runs, so that no screen is made which nothing could take
    // over.
    if (!create || !under) return false;
    XWin* screen = create();
    if (!screen) return false;
    under->AddChild(screen, false);
    return true;
}

// The built game goes to the new screen, which starts it (the computer player, the views, the
// first phase).
bool HandGameToScreen(XGameScreen& screen, std::unique_ptr<XGameData> game, std::unique_ptr<XGameData> computerCopy) {
    // StartGame answers with a number; any value but 0 counts as started.
    return screen.StartGame(std::move(game), std::move(computerCopy)) != 0;
}

}  // namespace

// The game is tested first, because CurrentGameScreen() may be null. A game whose screen is
// already exiting no longer counts.
bool XInGameScreenLink::IsGameOnScreen() {
    return ScreenGame() != nullptr && !CurrentGameScreen()->IsExiting();
}

int32_t XInGameScreenLink::CurrentPhase() {
    XGameData* game = ScreenGame();
    return game ? game->GetPhase() : 0;
}

void XInGameScreenLink::ToggleThreatView() {
    if (XGameScreenTools* tools = CurrentGameScreen()) tools->ToggleThreatView();
}

bool XInGameScreenLink::IsThreatViewOn() {
    XGameScreen* screen = CurrentGameScreen();
    return screen && screen->IsThreatViewOn();
}

void XInGameScreenLink::UpdateHover() {
    if (XBattlefieldView* view = GetBattlefieldView()) view->UpdateHover();
}

void XInGameScreenLink::ExitToMenu() {
    if (XGameScreen* screen = CurrentGameScreen()) screen->ExitToMenu();
}

void XInGameScreenLink::RestartScenario() {
    if (XGameScreen* screen = CurrentGameScreen()) screen->RestartScenario();
}

// The :: in the call picks the free function; without it the method would call itself without end.
void XInGameScreenLink::ShowMenuBackground(bool noReplay) {
    ::ShowMenuBackground(noReplay);
}

void XInGameScreenLink::CloseCurrentGame() {
    CloseCurrentGameScreen();
}

void XInGameScreenLink::NewGameScreen() {
    // It becomes the current screen; the tree takes its reference when it is shown, and closing
    // it without a game destroys it.
    OpenGameScreen();
}

// Works on the screen NewGameScreen made current and fails without one. A build counts only when
// the call succeeds, a game came out and that game is ready. On failure the two local owners free
// whatever was built, and this method leaves the screen open.
bool XInGameScreenLink::StartLocalGame(const std::string& scenarioPath, const XLocalGameOptions& options) {
    XGameScreen* screen = CurrentGameScreen();
    if (!screen) return false;
    std::unique_ptr<XGameData> game;
    std::unique_ptr<XGameData> computerCopy;
    if (!::StartLocalGame(game, computerCopy, scenarioPath, options) || !game || !game->IsReady()) {
        LogError("StartLocalGame: no game could be built from %s", scenarioPath.c_str());
        return false;
    }
    // Both games change owner here, so game and computerCopy must not be used afterwards.
    return HandGameToScreen(*screen, std::move(game), std::move(computerCopy));
}

void XInGameScreenLink::ShowStartedGame(XWin* parent) {
    XGameScreen* screen = CurrentGameScreen();
    if (!screen || !parent) return;
    // The tree is about to take over the screen's own reference. This extra one keeps the window
    // valid until OnGameStarted has returned, even if the focus change leads to its removal.
    XWinRef keep(&screen->Window());
    parent->AddChild(&screen->Window(), false);
    SetFocus(&screen->Window());
    screen->OnGameStarted();
}

// The replay is loaded before the window is attached, so one that fails to load never appears
// under parent.
bool XInGameScreenLink::PlayReplay(XWin* parent, const std::string& path) {
    if (!parent) return false;
    XGameScreen& screen = OpenGameScreen();
    XWinRef keep(&screen.Window());
    if (!screen.LoadReplay(path, false, 0, 0)) {
        // A refused replay leaves no empty screen behind.
        CloseCurrentGameScreen();
        return false;
    }
    parent->AddChild(&screen.Window(), false);
    SetFocus(&screen.Window());
    return true;
}

// With firstMenu set the main menu opens at once. Otherwise the single-player screen is tried, and
// the main menu takes its place when that screen is not registered or its creator returns null.
// The background is rebuilt in both cases, with an intro replay allowed.
void XFrontEndSide::OpenMenuAfterGame(XWin* parent, bool firstMenu) {
    const bool opened = !firstMenu && OpenScreenUnder(parent, gFrontScreens.createSinglePlayerScreen);
    if (!opened) OpenScreenUnder(parent, gFrontScreens.createMainMenu);
    GetGameScreenLink()->ShowMenuBackground(false);
}

void XFrontEndSide::OpenLobbyAfterGame(XWin* parent) {
    XWin* under = parent ? parent : gGame;
    XWin* lobby = under ? GetOnlineLinks()->CreateLobbyWindow() : nullptr;
    if (lobby) {
        // Unlike the menus, the lobby is added with true: the reference from CreateLobbyWindow is
        // not handed to the tree.
        under->AddChild(lobby, true);
        return;
    }
    // Without a lobby the player lands in the main menu rather than on an empty screen.
    OpenScreenUnder(under, gFrontScreens.createMainMenu);
}

void XFrontEndSide::RequestLobbyRefresh() {
    GetOnlineLinks()->RequestLobbyRefresh();
}

bool XFrontEndSide::HasQuickMenu() {
    return GetInstantMenu() != nullptr;
}

void XFrontEndSide::ApplyQuickMenuLayout() {
    if (XInstantMenu* menu = GetInstantMenu()) menu->ApplyDefaultLayout();
}

void XFrontEndSide::OpenQuickMenu() {
    if (XInstantMenu* menu = GetInstantMenu()) menu->OpenMenu();
}

void XFrontEndSide::ShowHelp() {
    if (XInstantMenu* menu = GetInstantMenu()) menu->ShowHelp();
}

bool XFrontEndSide::IsGridShown() {
    XInstantMenu* menu = GetInstantMenu();
    return menu && menu->IsGridShown();
}

bool XFrontEndSide::IsDistanceToolOn() {
    XInstantMenu* menu = GetInstantMenu();
    return menu && menu->IsDistanceToolOn();
}

void XFrontEndSide::SetDistanceTool(bool on) {
    if (XInstantMenu* menu = GetInstantMenu()) menu->SetDistanceTool(on);
}

// SetEnabled takes a suspend flag in spite of its name, so hidden is passed on without negation.
void XFrontEndSide::SetQuickToolsHidden(bool hidden) {
    if (XInstantMenu* menu = GetInstantMenu()) menu->SetEnabled(hidden);
}

int32_t XFrontEndSide::QuickMenuBottom() {
    XInstantMenu* menu = GetInstantMenu();
    return menu ? menu->rect.bottom : 0;
}

// A label that exists but hangs under no parent is not visible and counts as width 0.
int32_t XFrontEndSide::VersionTextWidth() {
    return gVersionLabel && gVersionLabel->parent ? gVersionLabel->GetWidth() : 0;
}

void XFrontEndSide::TakeScreenshot() {
    if (XInstantMenu* menu = GetInstantMenu()) menu->TakeScreenshot();
}

bool XFrontEndSide::IsGodMode() {
    return gGodMode != 0;
}

void XFrontEndSide::ShowConnectionPanel() {
    GetOnlineLinks()->ShowConnectionPanel();
}

// A profile switch replaces this text, so ask again instead of keeping a copy.
std::string XFrontEndSide::OwnAccountAddress() {
    return gOwnEmail;
}

// Only kFileAccepted and kFileScript are passed on; every other modal result becomes
// kFileCancelled. A given path is written in both cases and is empty after a cancel, so an old
// value never survives.
int32_t XFrontEndSide::RunFileDialog(uint32_t mode, const std::string& folder, const std::string& extension,
                                     const std::string& proposedName, std::string* path) {
    auto* dialog = new XFileDialog("*.*", folder, mode, extension);
    if (!proposedName.empty()) dialog->SetFileName(proposedName);
    const int32_t result = dialog->DoModal(false);
    const bool accepted = result == kFileAccepted || result == kFileScript;
    // Read before Destroy, since the dialog may be gone after it.
    if (path) *path = accepted ? dialog->GetSelectedPath() : std::string();
    dialog->Destroy();
    return accepted ? result : kFileCancelled;
}

uint32_t XFrontEndSide::RunVictoryDialog(uint32_t buttonFlags, const std::wstring& playerName, bool victory,
                                         std::string* loadPath, const std::function<void()>& behind) {
    auto* dialog = new XVictoryDialog(buttonFlags, playerName, victory);
    // Keeps the dialog valid while behind and the modal loop run, because its action and path are
    // read from it afterwards.
    XWinRef keep(dialog);
    // Runs when the dialog has been built but is not yet modal.
    if (behind) behind();
    dialog->DoModal(false);
    const uint32_t action = dialog->GetChosenAction();
    // Only the load action carries a path; for every other action the caller's string is emptied.
    if (loadPath) *loadPath = action == kVictoryLoad ? dialog->GetLoadPath() : std::string();
    dialog->Destroy();
    return action;
}

bool XFrontEndSide::StartScenario(const std::string& name, int32_t kind, int32_t side) {
    return ::StartScenario(name, kind, side);
}

// Appends to out without clearing it, one mark for each catalogue entry in the order of the scan.
// out must not be null.
void XFrontEndSide::ListScenarioCatalogue(const std::string& folder, std::vector<XScenarioMark>* out) {
    std::vector<ScenarioCatalogueEntry> catalogue;
    ScanScenarioCatalogue(folder.c_str(), catalogue, false);
    for (const ScenarioCatalogueEntry& entry : catalogue) out->push_back({entry.fileName, entry.completed});
}

void XFrontEndSide::MarkScenarioCompleted(const std::string& scenarioFile) {
    ::MarkScenarioCompleted(scenarioFile.c_str());
}

// Keep the four registrations in step with UninstallInGameLinks, or a link stays set after the
// uninstall.
void InstallInGameLinks() {
    SetGameScreenLink(&gInGameScreenLink);
    SetFrontEndLink(&gFrontEndSide);
    SetGameEndLink(&gGameEndSide);
    SetTipHost(&gFrontTipHost);
}

// After this GetGameScreenLink() answers with the link that has no game screen.
void UninstallInGameLinks() {
    SetGameScreenLink(nullptr);
    SetFrontEndLink(nullptr);
    SetGameEndLink(nullptr);
    SetTipHost(nullptr);
}

XWin* XInGameScreenLink::Viewport() { return gViewport; }

// Asks only for a game, so a screen that is already exiting still counts, unlike in
// IsGameOnScreen.
bool XInGameScreenLink::ScreenHasGame() { return ScreenGame() != nullptr; }

bool XFrontEndSide::IsClanWarMode() {
    return gGame && gGame->IsClanWarMode();
}
