// The screen's scene waits: whether only scripted-scene waits hold the screen, the objectives, the
// message of a network game and the brief panel's closing when a scripted scene begins.
#include <array>
#include <cstring>
#include <string>

#include "core/base/texts/text_table.h"
#include "core/base/user_data/log.h"
#include "ingame/view/battlefield_view.h"
#include "ingame/waits/invisible_wait_end_event_mob_dialog.h"
#include "ingame/waits/scene_dialogs.h"
#include "ingame/waits/scene_waits.h"
#include "ingame/waits/scene_waits_screen.h"
#include "model/commands/turns/message_cmd.h"
#include "model/game_data.h"
#include "ui/controls/dialogs/input_box.h"
#include "ui/controls/text/multi_text_input_ctrl.h"
#include "ui/modal_stack.h"
#include "ui/window_tree.h"

namespace {

// The input box's flags: its buttons, and the 250 characters a message may have.
constexpr uint32_t kMessageBoxFlags = 6;
constexpr int32_t kAccepted = 0;
// The 3D view's animations that keep a scripted scene waiting (class 7 excepted).
constexpr int32_t kSceneExcludedClass = 7;

XSceneWaits* gRunningSceneWaits = nullptr;

}  // namespace

XSceneWaits::XSceneWaits(XSceneWaitsScreen& screen) : screen_(screen) {}

XSceneWaits::~XSceneWaits() {
    LeaveRunning();
}

XSceneWaits* XSceneWaits::Running() {
    return gRunningSceneWaits;
}

void XSceneWaits::TakeRunning() {
    gRunningSceneWaits = this;
}

void XSceneWaits::LeaveRunning() {
    if (gRunningSceneWaits == this) gRunningSceneWaits = nullptr;
}

void XSceneWaits::ClearRunning() {
    gRunningSceneWaits = nullptr;
}

XWin& XSceneWaits::BalloonParent() {
    return screen_.Window();
}

bool XSceneWaits::IsMobWaitDialogOpen() {
    for (const XWin* win : gModalStack)
        if (!win || win->GetName() != XInvisibleWaitEndEventMobDialog::kName) return false;
    XBattlefieldView* view = GetBattlefieldView();
    if (view && view->IsAnimating(kSceneExcludedClass)) return false;
    return screen_.CameraState() <= 0 && !screen_.HasPendingEvents();
}

void XSceneWaits::ShowObjectives() {
    XGameData* game = screen_.Game();
    if (!game || game->GetPhase() == kPhaseShowMovement) return;
    XSceneDialogs& dialogs = GetSceneDialogs();
    if (dialogs.IsBriefingShown()) return;
    dialogs.ClearBriefing();
    for (const std::string& text : dialogs.CollectObjectives()) dialogs.AddBriefingText(text);

    // The chat window steps aside while the objectives show.
    XWin* chatParent = gChatWindow ? gChatWindow->parent : nullptr;
    XWinRef keepChat(chatParent ? gChatWindow : nullptr);
    XWinRef keepParent(chatParent);
    if (chatParent) gChatWindow->RemoveFromParent();
    LogNotice("BriefDesc on");
    dialogs.ShowBriefingModal();
    LogNotice("BriefDesc off");
    if (chatParent && gChatWindow && chatParent->alive) chatParent->AddChild(gChatWindow, true);
}

int XSceneWaits::AskMessageText() {
    XGameData* game = screen_.Game();
    if (!game) return 0;
    const int32_t flags = game->GetModeFlags();
    if (!(flags & (kModeNetwork | kModeHotSeatNoCopy | kModeHotSeatDealt))) return 0;
    if (game->GetPhase() == kPhaseShowMovement) return 0;
    auto* box = new XInputBox(GetText("send_message"), kMessageBoxFlags);
    XWinRef keep(box);
    const int32_t answer = box->DoModal(false);
    std::wstring typed;
    if (XMultiTextInputCtrl* input = box->Input()) typed = input->GetText();
    box->Destroy();
    // A modal box runs frames: the game may have gone meanwhile.
    if (answer != kAccepted || !screen_.Game()) return 0;

    std::array<uint8_t, 64> camera{};
    if (XBattlefieldView* view = GetBattlefieldView()) {
        float state[16] = {};
        view->GetCameraState(state);
        std::memcpy(camera.data(), state, sizeof(state));
    }
    std::string narrow;
    for (wchar_t c : typed) narrow.push_back(static_cast<char>(c & 0xFF));
    screen_.AddCommand(std::make_unique<XMessageCmd2>(camera, narrow));
    return 0;
}

void XSceneWaits::RefreshBriefing() {
    XSceneDialogs& dialogs = GetSceneDialogs();
    if (dialogs.IsBriefingShown()) dialogs.CloseBriefing();
}
