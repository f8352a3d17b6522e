/*
 * Answers what the event notices ask of the display through whichever XEventNoticeHost is
 * installed, or through a built-in default. The default forwards owner refreshes and camera focus
 * to the registered screen, and turns to the 3D view and modal dialogs for the rest. Both
 * registered pointers are unowned globals, so whoever sets one must clear it before the object
 * goes.
 */
#include "ingame/pipeline/event_notice_host.h"

#include "core/base/texts/text_table.h"
#include "ingame/view/battlefield_view.h"
#include "ingame/waits/invisible_animation_dialog.h"
#include "ingame/waits/invisible_delay_dialog.h"
#include "model/game_data.h"
#include "ui/controls/dialogs/message_box.h"
#include "ui/controls/dialogs/std_dialog.h"

namespace {

XEventNoticeScreen* gEventNoticeScreen = nullptr;

}  // namespace

void SetEventNoticeScreen(XEventNoticeScreen* screen) {
    gEventNoticeScreen = screen;
}

void ForgetEventNoticeScreen(const XEventNoticeScreen& screen) {
    // Clears only its own registration: if screen B has set itself before screen A goes, A's call
    // leaves B in place.
    if (gEventNoticeScreen == &screen) gEventNoticeScreen = nullptr;
}

void XScreenEventNoticeHost::RefreshCountryOwner(int32_t countryId, bool show) {
    if (gEventNoticeScreen) gEventNoticeScreen->RefreshCountryOwner(countryId, show);
}

bool XScreenEventNoticeHost::HasSceneObject(int32_t uid) {
    XBattlefieldView* view = GetBattlefieldView();
    return view && view->HasWorldObject(uid);
}

bool XScreenEventNoticeHost::IsFlagWithdrawn(int32_t) {
    return false;
}

void XScreenEventNoticeHost::FocusCountry(int32_t countryId) {
    if (gEventNoticeScreen) gEventNoticeScreen->FocusCountry(countryId);
}

int32_t XScreenEventNoticeHost::ShowTip(int32_t tip, const std::wstring& text) {
    return ShowTipDialog(tip, text.c_str(), nullptr);
}

int32_t XScreenEventNoticeHost::AskInvasionBox(const std::wstring& text, uint32_t buttons) {
    // The box is made once and shown again on later calls, so the text and buttons of the first
    // call hold until CloseInvasionBox.
    if (!box_) box_ = new XMessageBox(text, buttons, nullptr, 0);
    return box_->DoModal(false);
}

void XScreenEventNoticeHost::CloseInvasionBox() {
    if (box_) box_->Destroy();
    // Nulled so that the next question builds a new box.
    box_ = nullptr;
}

void XScreenEventNoticeHost::WaitForAnimations() {
    (new XInvisibleAnimationDialog())->DoModal(true);
    (new XInvisibleDelayDialog(1))->DoModal(true);
}

namespace {

XScreenEventNoticeHost gDefaultEventNoticeHost;
XEventNoticeHost* gEventNoticeHost = nullptr;

}  // namespace

void SetEventNoticeHost(XEventNoticeHost* host) {
    gEventNoticeHost = host;
}

XEventNoticeHost& GetEventNoticeHost() {
    return gEventNoticeHost ? *gEventNoticeHost : gDefaultEventNoticeHost;
}
