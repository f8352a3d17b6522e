/*
 * Answers the quick tools strip from the running engine and runs the dialogs it opens. The engine
 * is looked up at every call, so calls may come before it exists: queries then give false, zero or
 * the global frame time, and commands do nothing. The quick and options menus run through hooks in
 * gFrontScreens, while the message box and the help browser are built here and run modally,
 * holding up the caller until they close.
 */
#include "frontend/root/instant_menu_host.h"

#include <algorithm>

#include "core/base/engine_time.h"
#include "core/engine/engine.h"
#include "core/gfx/device.h"
#include "core/gfx/device_install.h"
#include "frontend/root/front_screens.h"
#include "platform/input/scan_codes.h"
#include "ui/controls/dialogs/help_ctrl.h"
#include "ui/controls/dialogs/message_box.h"

namespace {

XEngineInstantMenuHost gEngineInstantMenuHost;
XInstantMenuHost* gInstantMenuHost = nullptr;

// The sound the toolkit's message boxes play when they open.
constexpr int32_t kMessageBoxSound = 714;

}  // namespace

bool XEngineInstantMenuHost::IsFullScreen() {
    return gEngine && gEngine->isFullScreen();
}

void XEngineInstantMenuHost::SwitchToFullScreen() {
    if (!gEngine) return;
    enEngineSettings copy = gEngine->settings;
    copy.fullScreen = true;
    gEngine->setVideoMode(copy);
    gEngine->settings.fullScreen = false;
}

int32_t XEngineInstantMenuHost::CaptureCount() {
    return gEngine ? gEngine->captureCount : 0;
}

void XEngineInstantMenuHost::SetCaptureCount(int32_t count) {
    if (gEngine) gEngine->captureCount = count;
}

// Reading leaves the report standing, so the same screenshot is reported again until
// ClearScreenshotReport is called. On false the caller's string is untouched; null asks for the
// flag alone.
bool XEngineInstantMenuHost::ScreenshotReported(std::string* fileName) {
    enDevice* device = EngineDevice();
    if (!device || !device->screenshotTaken) return false;
    if (fileName) *fileName = device->screenshotFileName;
    return true;
}

void XEngineInstantMenuHost::ClearScreenshotReport() {
    if (enDevice* device = EngineDevice()) device->screenshotTaken = false;
}

float XEngineInstantMenuHost::FrameDelta() {
    if (gEngine && gEngine->timer) return gEngine->timer->getFrameDelta();
    return gFrameTime;
}

bool XEngineInstantMenuHost::AltDown() {
    if (!gEngine || !gEngine->input) return false;
    return gEngine->input->asyncKeyDown(plat::kScanLeftAlt) || gEngine->input->asyncKeyDown(plat::kScanRightAlt);
}

void XEngineInstantMenuHost::SettleKeyboard() {
    if (gEngine && gEngine->input) gEngine->input->keyboard.prevState = gEngine->input->keyboard.state;
}

int32_t XEngineInstantMenuHost::RunMessageBox(const std::wstring& text, uint32_t buttonFlags, const char* name) {
    // The box is gone once DoModal returns, so its name must be set before and the pointer not
    // used after.
    auto* box = new XMessageBox(text, buttonFlags, name, kMessageBoxSound);
    // The strip finds its own dialogs by name.
    if (name) box->SetName(name);
    return box->DoModal(true);
}

void XEngineInstantMenuHost::RunHelp(bool outsideGame, int32_t chapter) {
    auto* help = new XHelpCtrl("help.txt", outsideGame ? XHelpCtrl::kNetworkHelp : XHelpCtrl::kIngameHelp, chapter);
    help->DoModal(true);
}

// With no quick menu registered nothing opens and the result is 0.
int32_t XEngineInstantMenuHost::RunQuickMenu() {
    return gFrontScreens.runQuickMenu ? gFrontScreens.runQuickMenu() : 0;
}

void XEngineInstantMenuHost::RunOptionsMenu() {
    if (gFrontScreens.runOptionsMenu) gFrontScreens.runOptionsMenu(true);
}

void XEngineInstantMenuHost::CloseMainWindow() {
    if (gEngine) gEngine->windowProc({plat::WindowMessageType::kClose, 0});
}

XInstantMenuHost* GetInstantMenuHost() {
    return gInstantMenuHost ? gInstantMenuHost : &gEngineInstantMenuHost;
}

// Only the pointer is kept: the host stays the caller's and must outlive its registration.
void SetInstantMenuHost(XInstantMenuHost* host) {
    gInstantMenuHost = host;
}
