// The screen's life: construction (the previous screen leaves first), the second stage, the
// game it is given, and destruction in an order that ends the worker before the games it plays on.
#include "ingame/game_main.h"

#include "core/base/streams/memory_stream.h"
#include "core/base/user_data/log.h"
#include "core/base/user_data/settings.h"
#include "ingame/board/board_room.h"
#include "ingame/board/board_screen.h"
#include "ingame/clicks/click_panels_screen.h"
#include "ingame/clicks/click_screen.h"
#include "ingame/clicks/clicks_room.h"
#include "ingame/computer_player/computer_player_room.h"
#include "ingame/hud/hud_panels.h"
#include "ingame/hud/hud_panels_screen.h"
#include "ingame/hud/new_unit_chooser_host.h"
#include "ingame/hud/room/hud_room.h"
#include "ingame/hud/room/hud_screen.h"
#include "ingame/network/net_play.h"
#include "ingame/network/network_room.h"
#include "ingame/network/network_screen.h"
#include "ingame/phases/phase_flow_state.h"
#include "ingame/phases/phase_screen.h"
#include "ingame/phases/phases_room.h"
#include "ingame/pipeline/event_notice_host.h"
#include "ingame/pipeline/pipeline_room.h"
#include "ingame/pipeline/pipeline_screen.h"
#include "ingame/saves/saves_room.h"
#include "ingame/saves/saves_screen.h"
#include "ingame/screen_mode.h"
#include "ingame/undo/undo_room.h"
#include "ingame/undo/undo_screen.h"
#include "ingame/view/battlefield_view.h"
#include "ingame/view/room/view_room.h"
#include "ingame/view/room/view_room_screen.h"
#include "ingame/waits/scene_dialogs.h"
#include "ingame/waits/scene_waits.h"
#include "ingame/waits/scene_waits_screen.h"
#include "model/game_data.h"
#include "model/links/computer_player.h"
#include "ui/controls/text/text_ctrl.h"
#include "ui/controls/text/text_ctrl_ex.h"
#include "ui/scripted_scene/prompt_host.h"
#include "ui/window_tree.h"

XGameMain* gGameMain = nullptr;

static_assert(XGameMain::kCameraIdle == XPipelineRoom::kCameraIdle &&
                  XGameMain::kCameraFlyBack == XPipelineRoom::kCameraFlyBack,
              "the screen's camera states are the pipeline room's");

// Made in this order with the screen, and gone in the reverse: the network room, whose worker
// plays through the computer player, goes before it.
struct XGameMain::XRecords {
    // The rooms ask the screen through links made before them.
    explicit XRecords(XGameMain& screen)
        : hudLink(MakeHudLink(screen)),
          hudRoom(*hudLink),
          boardLink(MakeBoardLink(screen)),
          boardRoom(*boardLink),
          savesLink(MakeSavesLink(screen)),
          savesRoom(*savesLink),
          clickLink(MakeClickLink(screen)),
          clicksRoom(*clickLink),
          clickPanelsLink(MakeClickPanelsLink(screen)),
          noticeLink(MakeNoticeLink(screen)),
          pipelineLink(MakePipelineLink(screen)),
          pipelineRoom(*pipelineLink),
          viewLink(MakeViewLink(screen)),
          viewRoom(*viewLink),
          sceneWaitsLink(MakeSceneWaitsLink(screen)),
          sceneWaits(*sceneWaitsLink),
          undoLink(MakeUndoLink(screen)),
          undoRoom(*undoLink),
          phaseLink(MakePhaseLink(screen)),
          phasesRoom(*phaseLink),
          networkLink(MakeNetworkLink(screen)),
          networkRoom(*networkLink),
          hudPanelsLink(MakeHudPanelsLink(screen)) {}

    // What the HUD room asks of the screen: made before the room, gone after it.
    std::unique_ptr<XHudScreen> hudLink;
    XHudRoom hudRoom;
    // What the board room asks of the screen: made before the room, gone after it.
    std::unique_ptr<XBoardScreen> boardLink;
    XBoardRoom boardRoom;
    // What the saves room asks of the screen: made before the room, gone after it.
    std::unique_ptr<XSavesScreen> savesLink;
    XSavesRoom savesRoom;
    // What the clicks room asks of the screen: made before the room, gone after it.
    std::unique_ptr<XClickScreen> clickLink;
    XClicksRoom clicksRoom;
    // What the game's click panels and the default notice host ask of the current screen.
    std::unique_ptr<XClickPanelsScreen> clickPanelsLink;
    std::unique_ptr<XEventNoticeScreen> noticeLink;
    // The pipeline room and what it asks of the screen.
    std::unique_ptr<XPipelineScreen> pipelineLink;
    XPipelineRoom pipelineRoom;
    // The screen's side of the 3D view and the camera, and what it asks of the screen.
    std::unique_ptr<XViewRoomScreen> viewLink;
    XViewRoom viewRoom;
    // The scene waits and what they ask of the screen.
    std::unique_ptr<XSceneWaitsScreen> sceneWaitsLink;
    XSceneWaits sceneWaits;
    // What the undo room asks of the screen: made before the room, gone after it.
    std::unique_ptr<XUndoScreen> undoLink;
    XUndoRoom undoRoom;
    // The phase flow and what it asks of the screen.
    std::unique_ptr<XPhaseScreen> phaseLink;
    XPhasesRoom phasesRoom;
    XScreenMode screenMode;
    XComputerPlayerRoom computerPlayerRoom;
    // What the network room asks of the screen.
    std::unique_ptr<XNetworkScreen> networkLink;
    XNetworkRoom networkRoom;
    // What the HUD's panels ask of the screen: made before the panels, gone after them.
    std::unique_ptr<XHudPanelsScreen> hudPanelsLink;
};

namespace {

void ReadEngineDrawingSwitches() {
    if (XBattlefieldView* view = GetBattlefieldView())
        view->SetDrawSwitches(GetSettingInt("Graphix", "DrawHitpoints", 1) != 0,
                              GetSettingInt("Graphix", "DrawFireArrows", 1) != 0);
}

}  // namespace

XGameMain::XGameMain()
    : records(std::make_unique<XRecords>(*this)),
      undoRoom(records->undoRoom),
      phasesRoom(records->phasesRoom),
      savesRoom(records->savesRoom),
      boardRoom(records->boardRoom),
      networkRoom(records->networkRoom),
      hudRoom(records->hudRoom),
      clicksRoom(records->clicksRoom),
      pipelineRoom(records->pipelineRoom),
      computerPlayerRoom(records->computerPlayerRoom),
      viewRoom(records->viewRoom),
      sceneWaits(records->sceneWaits),
      screenMode(records->screenMode),
      hud(MakeHudPanels(*records->hudPanelsLink)),
      prompt(std::make_unique<XPromptHost>(this)) {
    clicksRoom.ResetHover();
    // The previous screen is gone before this one exists.
    CloseCurrent();
    Init();
    phasesRoom.SetWaitingForOpponent(false);
}

XHudPanelsScreen& XGameMain::PanelsScreen() const {
    return *records->hudPanelsLink;
}

bool XGameMain::Init() {
    pipelineRoom.Reset();
    viewRoom.Reset();
    networkRoom.Reset();
    clicksRoom.SetDistanceStart(XPOS(-1, -1));

    gGameMain = this;
    viewRoom.TakeView();
    sceneWaits.TakeRunning();
    SetNewUnitChooserScreen(&PanelsScreen());
    SetClickPanelsScreen(records->clickPanelsLink.get());
    SetEventNoticeScreen(records->noticeLink.get());
    game.reset();
    screenMode.exiting = 0;

    const XScreenSize screen = GetScreenSize();
    MoveTo(0, 0);
    SetSize(screen.width, screen.height);
    SetFlags(flags | kWinFocusable);
    clicksRoom.ResetSelection();

    XClicksRoom::SetTextTipsOn(GetSettingInt("dialogs", "ShowTextTips", 1) != 0);
    if (XBattlefieldView* view = GetBattlefieldView()) view->SetScreenSize(screen.width, screen.height);

    undoRoom.Reset();
    savesRoom.MarkChanged();
    screenMode.showAI = GetSettingInt("Misc", "ShowAI", 0) != 0 ? 1 : 0;
    aiGame.reset();
    computerPlayerRoom.ForgetPlayer();
    phasesRoom.ForgetResult();
    screenMode.watchMode = 0;
    phasesRoom.SetPhaseBegun(false);
    clicksRoom.ClearHoverFlags();
    return true;
}

void XGameMain::CloseCurrent() {
    if (gGameMain) gGameMain->Exit(false, 0, true, 0);
    gGameMain = nullptr;
    XViewRoom::ClearView();
    XSceneWaits::ClearRunning();
    SetNewUnitChooserScreen(nullptr);
    SetClickPanelsScreen(nullptr);
    SetEventNoticeScreen(nullptr);
    ReadEngineDrawingSwitches();
}

XGameMain::~XGameMain() {
    // The worker plays on the persona's copy through this screen: it goes first. It is asked to
    // stop and joined, never killed: it may hold the game's locks.
    if (networkRoom.PersonaWorker()) {
        LogNotice("Trying to destroy AI thread");
        networkRoom.StopPersonaWorker();
        LogNotice("AI thread destroyed");
    }
    prompt.reset();
    undoRoom.DropSnapshot();
    game.reset();
    GetSceneDialogs().DestroySceneDialog();
    hudRoom.DestroyHeader();
    hudRoom.DestroyDebugText();
    networkRoom.DestroyChessClockLabel();
    networkRoom.ReleaseIndicators();
    XPipelineRoom::SetObserverCatchUp(0);
    if (gGameMain == this) gGameMain = nullptr;
    viewRoom.LeaveView();
    sceneWaits.LeaveRunning();
    ForgetNewUnitChooserScreen(PanelsScreen());
    ForgetClickPanelsScreen(*records->clickPanelsLink);
    ForgetEventNoticeScreen(*records->noticeLink);
    computerPlayerRoom.ForgetPlayer();
    aiGame.reset();
    pipelineRoom.ClearPendingEvents();
}

void XGameMain::SetAIGame(std::unique_ptr<XGameData> copy) {
    aiGame = std::move(copy);
}

bool XGameMain::IsExiting() const {
    return screenMode.exiting != 0;
}

void XGameMain::SetWatchMode(bool watching) {
    screenMode.watchMode = watching ? 1 : 0;
}

void XGameMain::SetBothSidesMode(bool bothSides) {
    screenMode.bothSidesMode = bothSides ? 1 : 0;
}

void XGameMain::SetShowAI(bool showAI) {
    screenMode.showAI = showAI ? 1 : 0;
}

void XGameMain::SetExiting(bool exiting) {
    screenMode.exiting = exiting ? 1 : 0;
}

bool XGameMain::IsGameOver() const {
    return phasesRoom.Flow().victoryState != 0;
}

void XGameMain::SetServerEndState(int32_t state) {
    phasesRoom.SetVictoryState(state);
}

void XGameMain::Destroy() {
    if (prompt) prompt->Hide();
    networkRoom.ReleaseIndicators();
    XWin::Destroy();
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
    if (screenMode.watchMode && hit == this) return nullptr;
    return hit;
}

int XGameMain::OnScreenResize() {
    const XScreenSize screen = GetScreenSize();
    MoveTo(0, 0);
    SetSize(screen.width, screen.height);
    if (XBattlefieldView* view = GetBattlefieldView()) view->SetScreenSize(screen.width, screen.height);
    return XWin::OnScreenResize();
}
