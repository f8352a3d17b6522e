/*
 * Makes and drives the windows a scripted scene needs: the scene dialog behind gMobDialog, the
 * brief panel and one balloon for a replayed message. A scene is begun first and then run modally.
 * The brief panel is created on first use, filled with text and shown. Objectives come from a
 * script call that leaves its texts pending for collection.
 */
#include "ingame/waits/toolkit_scene_dialogs.h"

#include "ingame/view/battlefield_view.h"
#include "ingame/waits/scene_waits.h"
#include "model/game_data.h"
#include "script/host/instances/lua_script_instance.h"
#include "script/host/lua_vm.h"
#include "script/host/script_hosts.h"
#include "script/mission/turn_flow_functions.h"
#include "ui/drop_child.h"
#include "ui/modal_stack.h"
#include "ui/scripted_scene/ballon_box.h"
#include "ui/scripted_scene/mob_dialog.h"
#include "ui/scripted_scene/scenario_brief_description.h"
#include "ui/window_tree.h"

namespace {
// The balloon of a replayed message: style and picture of the scripted scenes' balloons.
constexpr int32_t kReplayBalloonStyle = 32;
constexpr int32_t kReplayBalloonPicture = 43;
}  // namespace

// A null instance begins the scene in mode 0. An existing dialog is begun again rather than
// replaced.
void XToolkitSceneDialogs::BeginScene(enLuaScriptInstance* instance) {
    const int32_t mode = instance ? instance->sequenceMode : 0;
    if (!gMobDialog)
        new XLuaMOBDialog(mode);  // becomes gMobDialog; destroyed with the game screen
    else
        gMobDialog->Begin(mode);
}

void XToolkitSceneDialogs::RunScene() {
    if (!gMobDialog) return;
    // The reference holds the dialog while its modal loop runs.
    XWinRef keep(gMobDialog);
    gMobDialog->DoModal(false);
    gMobDialog->ClearSkipped();
}

bool XToolkitSceneDialogs::IsSceneCameraRunning() {
    XBattlefieldView* view = GetBattlefieldView();
    return gMobDialog && view && view->IsCameraFlying();
}

void XToolkitSceneDialogs::DestroySceneDialog() {
    if (gMobDialog) gMobDialog->Destroy();
    ReleaseBriefing();
}

// The script's OnShowObjectives leaves its texts in the pending list, which is emptied before the
// call and taken after it. Without a script machine the result is empty.
std::vector<std::string> XToolkitSceneDialogs::CollectObjectives() {
    TakePendingObjectives();  // nothing older than this request
    if (enLuaVM* host = EnsureGameLuaVM()) host->doString("OnShowObjectives()");
    return TakePendingObjectives();
}

XScenarioBriefDescription* XToolkitSceneDialogs::Briefing() {
    if (!briefing_) briefing_ = new XScenarioBriefDescription(kBriefingWidth, kBriefingHeight);
    return briefing_;
}

// Tests briefing_ directly, since going through Briefing() would create the panel just to ask.
bool XToolkitSceneDialogs::IsBriefingShown() {
    return briefing_ && (briefing_->parent || IsInModalStack(briefing_));
}

void XToolkitSceneDialogs::ClearBriefing() {
    Briefing()->ClearText();
}

void XToolkitSceneDialogs::AddBriefingText(const std::string& textOrKey) {
    Briefing()->AddText(textOrKey.c_str());
}

void XToolkitSceneDialogs::ShowBriefingModal() {
    Briefing()->DoModal(false);
}

void XToolkitSceneDialogs::CloseBriefing() {
    if (briefing_) briefing_->Close(1);
}

void XToolkitSceneDialogs::ReleaseBriefing() {
    DropChild(briefing_);
}

void XToolkitSceneDialogs::ShowBalloon(const std::wstring& text) {
    RemoveBalloon();
    XSceneWaits* waits = XSceneWaits::Running();
    if (!waits) return;
    balloon_ = new XBallonBox(text, kReplayBalloonStyle, kReplayBalloonPicture);
    balloon_->AddRef();  // ours too: the screen may go while the balloon shows
    const XScreenSize screen = GetScreenSize();
    waits->BalloonParent().AddChild(balloon_, false);
    // Centred: a balloon 300 wide on a screen 1024 wide goes to x = 362.
    balloon_->MoveTo((screen.width - balloon_->GetWidth()) / 2, (screen.height - balloon_->GetHeight()) / 2);
}

void XToolkitSceneDialogs::RemoveBalloon() {
    if (!balloon_) return;
    XBallonBox* balloon = balloon_;
    // Cleared before the removal, so a nested call finds no balloon to release twice.
    balloon_ = nullptr;
    balloon->RemoveFromParent();  // the tree's: destroyed on removal
    balloon->Release();
}
