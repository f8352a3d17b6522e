/*
 * Builds the application's root window, picks its first screen and serves its global keys and
 * per-frame work. The constructor publishes the globals other code reaches the root through and
 * tries a command-line replay; the choice of a screen waits for the first show, which reads the
 * outcome of that attempt. Each tick then advances a pending scenario restart and pumps the server
 * connection before the base window's tick. The destructor destroys the windows held in globals
 * and withdraws the registrations.
 */
#include "frontend/root/root_window.h"

#include "core/base/texts/text_table.h"
#include "core/base/user_data/log.h"
#include "core/base/user_data/settings.h"
#include "core/engine/engine.h"
#include "frontend/profiles/profiles.h"
#include "frontend/root/front_screens.h"
#include "frontend/root/game_screen_link.h"
#include "frontend/root/instant_menu.h"
#include "frontend/root/instant_menu_host.h"
#include "frontend/root/online_links.h"
#include "model/god_mode.h"
#include "platform/input/scan_codes.h"
#include "ui/controls/menus/context_menu.h"
#include "ui/controls/text/text_ctrl.h"
#include "ui/input_routing.h"
#include "ui/looks/ui_fonts.h"
#include "ui/window_tree.h"

XGame* gGame = nullptr;
std::string gStartFilePath;
uint8_t gCommandLineReplay = 0;
XTextCtrl* gVersionLabel = nullptr;
uint8_t gRestartRequested = 0;

namespace {

// The connection information panel the lobby made for the root window, or null.
XWin* gRootConnInfo = nullptr;

constexpr int32_t kDefaultServerPort = 6006;
constexpr int32_t kTestServerPort = 6789;
constexpr const char* kDefaultChatPort = "6544";
constexpr const char* kTestChatPort = "6789";
// Frames the special keys' series of screenshots takes, and the frame steps they set.
constexpr int32_t kCaptureSeries = 10000;
constexpr float kSeriesFrameCap = 0.04f;
constexpr float kNormalFrameCap = 1.0f / 15.0f;

bool RootKeyDown(uint8_t scan) {
    return IsKeyDown(scan, false);
}

// With developer keys on, parentless scripted dialogs hand their key-downs to the root window.
bool ForwardParentlessKeyInGodMode(XWin*) {
    return gGodMode != 0;
}

// Accepts null, since the connection panel is missing in a program without network.
void DestroyRootGlobal(XWin* win) {
    if (win) win->Destroy();
}

}  // namespace

XGame::XGame(int32_t godMode, const std::string& path) : XWin(XRect{0, 0, GetScreenSize().width, GetScreenSize().height}) {
    SetName("XGame");
    restartArmed = 0;
    gInstantMenu = new XInstantMenu();
    if (gFrontScreens.scanNetworkScenarios) gFrontScreens.scanNetworkScenarios();
    gStartFilePath = path;
    gGame = this;
    gAppRootWindow = this;
    gForwardParentlessKey = ForwardParentlessKeyInGodMode;
    launchMode = kLaunchNormal;
    CreateContextMenu();

    XGameScreenLink* screen = GetGameScreenLink();
    if (XWin* viewport = screen->Viewport()) AddChild(viewport, true);

    // The label is made in either mode but attached only without developer mode, so the destructor
    // cannot count on the child list to destroy it.
    gVersionLabel = new XTextCtrl(kVersionText, kVersionColour, gUIFonts[kSystemFont13], -1);
    if (godMode == 0) {
        AddChild(gVersionLabel, true);
        gVersionLabel->MoveTo(rect.left + 5, rect.top);
    }

    if (!path.empty()) {
        // Set before PlayReplay so that it already holds while the replay starts; a failure takes
        // it back. Developer keys stay off with a replay, whatever godMode says.
        gCommandLineReplay = 1;
        gGodMode = 0;
        if (!screen->PlayReplay(this, path)) {
            // Nothing would be left on the screen: the first show says so and opens the menu.
            LogError("the replay %s could not be played", path.c_str());
            replayFailed_ = true;
            gCommandLineReplay = 0;
        }
    } else {
        gGodMode = godMode;
    }
    gRootConnInfo = GetOnlineLinks()->GetConnInfo();
}

XGame::~XGame() {
    DestroyRootGlobal(gVersionLabel);
    gVersionLabel = nullptr;
    DestroyRootGlobal(gRootConnInfo);
    gRootConnInfo = nullptr;
    DestroyContextMenu();
    DestroyRootGlobal(gInstantMenu);
    gInstantMenu = nullptr;
    // The shared pointers are cleared only while they still name this window, so a root registered
    // later keeps its own.
    if (gAppRootWindow == this) gAppRootWindow = nullptr;
    if (gForwardParentlessKey == ForwardParentlessKeyInGodMode) gForwardParentlessKey = nullptr;
    if (gGame == this) gGame = nullptr;
}

int XGame::OnShow() {
    if (!shown_) {
        // Marked before the call, because OnFirstShow can run a modal box and a further show
        // during it must not choose a screen again.
        shown_ = true;
        OnFirstShow();
    }
    return XWin::OnShow();
}

void XGame::OnFirstShow() {
    if (!gStartFilePath.empty()) {
        // A replay that started needs no other screen. gStartFilePath stays set after a failure
        // too, so replayFailed_ is what tells the two cases apart.
        if (!replayFailed_) return;
        GetInstantMenuHost()->RunMessageBox(GetText("warning_replay_failed"), 4, nullptr);
        OpenMainMenu(this);
        return;
    }
    if (GetLoadMode() == 1) {
        launchMode = kLaunchNetwork;
        char alias[kMaxAliasLength + 1] = {};
        GetSettingString("misc", "last_network_alias", kDefaultProfileAlias, alias, sizeof alias);
        // The lobby opens only for a remembered alias other than the default one whose profile can
        // be switched to. Every other outcome, a null lobby included, puts launchMode back to
        // normal and ends in the main menu.
        if (std::string(alias) != kDefaultProfileAlias && SwitchProfile(alias, false)) {
            SetCurrentAlias(alias);
            if (XWin* lobby = GetOnlineLinks()->CreateLobbyWindow()) {
                AddChild(lobby, true);
                return;
            }
            LogDebug("no lobby: the main menu opens");
        }
        launchMode = kLaunchNormal;
    }
    OpenMainMenu(this);
}

int XGame::OnKeyDown() {
    if (RootKeyDown(plat::kScanLeftAlt) && RootKeyDown(plat::kScanF7)) ClearSettingsCache();
    if (RootKeyDown(plat::kScanF5) ||
        (RootKeyDown(plat::kScanR) && (RootKeyDown(plat::kScanLeftCtrl) || RootKeyDown(plat::kScanRightCtrl)))) {
        if (GetOnlineLinks()->LobbyExists()) GetOnlineLinks()->RequestLobbyRefresh();
    }
    // Tests the engine once for the whole method: the block under specialKeys below relies on it
    // when it uses gEngine unchecked. It also keeps the two meanings of F10 and F11 apart, as the
    // QA keys work only while this is false.
    const bool specialKeys = gEngine && gEngine->specialKeys != 0;
    if (GetSettingInt("misc", "QA", 0) != 0 && !specialKeys) {
        if (RootKeyDown(plat::kScanF10)) {
            const int32_t port = GetSettingInt("network", "battlenet_port", kDefaultServerPort);
            // Flips between the two ports: 6006 becomes 6789, and any other stored value, 6789 or
            // 7000 alike, goes back to 6006.
            SetSettingInt("network", "battlenet_port", port == kDefaultServerPort ? kTestServerPort : kDefaultServerPort);
            return 0;
        }
        if (RootKeyDown(plat::kScanF11)) {
            char port[256] = {};
            GetSettingString("network", "chat_port", kDefaultChatPort, port, sizeof port);
            SetSettingString("network", "chat_port",
                             std::string(port) == kDefaultChatPort ? kTestChatPort : kDefaultChatPort);
            // The new port is stored first because the reconnect reads it from the settings.
            GetOnlineLinks()->ReconnectChat();
            return 0;
        }
    }
    if (specialKeys) {
        if (RootKeyDown(plat::kScanF10)) {
            // Capping the step at 0.04 s holds the series to at least 25 frames per second of game
            // time, however long a frame takes to save: 10000 frames cover at most 400 seconds.
            // F11 ends the series early and restores the cap of 1/15 s.
            gEngine->captureCount = kCaptureSeries;
            if (gEngine->timer) gEngine->timer->frameStepCap = kSeriesFrameCap;
        } else if (RootKeyDown(plat::kScanF11)) {
            gEngine->captureCount = 0;
            if (gEngine->timer) gEngine->timer->frameStepCap = kNormalFrameCap;
        }
    }
    return 0;
}

void XGame::Tick() {
    // A request seen on tick N only arms the restart; tick N + 1 performs it, which gives the
    // dialog that asked a frame to go away. Both flags are cleared before RestartScenario, so a
    // request raised during the restart survives and goes through its own two ticks.
    if (gRestartRequested) {
        if (restartArmed) {
            restartArmed = 0;
            gRestartRequested = 0;
            GetGameScreenLink()->RestartScenario();
        } else {
            restartArmed = 1;
        }
    }
    GetOnlineLinks()->PumpConnection();
    XWin::Tick();
}
