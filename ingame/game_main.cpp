// The screen's life: construction (the previous screen leaves first), the second stage, the
// game it is given, and destruction in an order that ends the worker before the games it plays on.
#include "ingame/game_main.h"

#include "core/base/log.h"
#include "core/base/memory_stream.h"
#include "core/base/settings.h"
#include "ingame/hud/hud_panels.h"
#include "ingame/net_play.h"
#include "ingame/view/battlefield_view.h"
#include "ingame/waits/scene_dialogs.h"
#include "model/computer_player.h"
#include "model/game_data.h"
#include "ui/controls/text/text_ctrl.h"
#include "ui/scripted_scene/prompt_host.h"
#include "ui/window_tree.h"

XGameMain* gGameMain = nullptr;

namespace {

// The camera parked before the computer's turn starts looking straight down the map.
constexpr std::array<float, 16> kInitialSavedCamera = {1, 0, 0, 0, 0, 0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1};

void ReadEngineDrawingSwitches() {
    if (XBattlefieldView* view = GetBattlefieldView())
        view->SetDrawSwitches(GetSettingInt("Graphix", "DrawHitpoints", 1) != 0,
                              GetSettingInt("Graphix", "DrawFireArrows", 1) != 0);
}

}  // namespace

XGameMain::XGameMain() : hud(MakeHudPanels(*this)), prompt(std::make_unique<XPromptHost>(this)) {
    distanceStart = XPOS(-1, -1);
    mouseHex = XPOS(-1, -1);
    mousePoint = XPoint{0, 0};
    // The previous screen is gone before this one exists.
    CloseCurrent();
    Init();
    waitingForOpponent = 0;
}

bool XGameMain::Init() {
    observerCatchUp = 0;
    chessClockTimeOutHandled = 0;
    distanceStart = XPOS(-1, -1);
    aiStopRequest = 0;
    aiPlayRequest = 0;
    cameraReturnPending = 0;
    savedCamera = kInitialSavedCamera;

    gGameMain = this;
    game.reset();
    exiting = 0;

    const XScreenSize screen = GetScreenSize();
    MoveTo(0, 0);
    SetSize(screen.width, screen.height);
    SetFlags(flags | kWinFocusable);
    selectedUnit = 0;
    lastActor = 0;
    chosenWeapon = -1;
    threatView = 0;

    textTipsOn = GetSettingInt("dialogs", "ShowTextTips", 1) != 0 ? 1 : 0;
    if (XBattlefieldView* view = GetBattlefieldView()) view->SetScreenSize(screen.width, screen.height);

    phaseSnapshot.reset();
    undoUnitBusy = 0;
    undoPhaseBusy = 0;
    playbackPaused = 0;
    gameSaved = 0;
    showAI = GetSettingInt("Misc", "ShowAI", 0) != 0 ? 1 : 0;
    nextCommandTime = 0.0f;
    aiGame.reset();
    ai.reset();
    cameraState = kCameraIdle;
    victoryState = 0;
    scriptedOutcome = 0;
    watchMode = 0;
    phaseBegun = 0;
    hoverFlags[0] = hoverFlags[1] = 0;
    return true;
}

void XGameMain::CloseCurrent() {
    if (gGameMain) gGameMain->Exit(false, 0, true, 0);
    gGameMain = nullptr;
    ReadEngineDrawingSwitches();
}

XGameMain::~XGameMain() {
    prompt.reset();
    phaseSnapshot.reset();
    game.reset();
    GetSceneDialogs().DestroySceneDialog();
    DestroyHeaderTexts();
    if (debugText) {
        debugText->Destroy();
        debugText = nullptr;
    }
    observerCatchUp = 0;
    // The worker is asked to stop and joined, never killed: it may hold the game's locks.
    XNetPlay& net = GetNetPlay();
    if (net.HasWorker()) {
        LogNotice("Trying to destroy AI thread");
        net.StopWorker();
        LogNotice("AI thread destroyed");
    }
    if (gGameMain == this) gGameMain = nullptr;
    ai.reset();
    aiGame.reset();
    pendingScriptEvents.clear();
}

void XGameMain::Destroy() {
    if (prompt) prompt->Hide();
    XWin::Destroy();
}

void XGameMain::DestroyHeaderTexts() {
    for (XTextCtrl*& text : headerTexts) {
        if (!text) continue;
        text->Destroy();
        text = nullptr;
    }
}

void XGameMain::SetGame(std::unique_ptr<XGameData> newGame) {
    game = std::move(newGame);
}

void XGameMain::SetHud(std::unique_ptr<XHudPanels> panels) {
    if (panels) hud = std::move(panels);
}

XWin* XGameMain::HitTest(XPoint point) {
    XWin* hit = XWin::HitTest(point);
    // In watch mode clicks that would land on the screen itself reach nothing.
    if (watchMode && hit == this) return nullptr;
    return hit;
}

int XGameMain::OnScreenResize() {
    const XScreenSize screen = GetScreenSize();
    MoveTo(0, 0);
    SetSize(screen.width, screen.height);
    if (XBattlefieldView* view = GetBattlefieldView()) view->SetScreenSize(screen.width, screen.height);
    return XWin::OnScreenResize();
}
