#include "ui/window_tree_host.h"

#include "core/base/engine_time.h"
#include "core/engine/engine.h"
#include "core/engine/engine_slots.h"
#include "core/engine/start_up.h"
#include "ui/controls/buttons/buttons_file.h"
#include "ui/controls/dialogs/warning_box.h"
#include "ui/focus.h"
#include "ui/intro/first_pictures.h"
#include "ui/input_routing.h"
#include "ui/looks/progress_bar.h"
#include "ui/looks/ui_fonts.h"
#include "ui/modal_stack.h"
#include "ui/win.h"
#include "ui/window_tree.h"

namespace {

class XWindowTreeHost : public enWindowTreeHost {
public:
    bool hasDesktop() override { return gDesktop != nullptr; }
    void keyPressed(bool tabHeld) override { HandleKeyPress(tabHeld); }
    void charTyped(uint32_t character) override { DeliverChar(character); }
    int32_t dispatchMouse(bool hoverOnly) override { return DispatchMouse(hoverOnly); }
    void tickWindows() override { TickWindows(); }
    void processPostedWindows() override { ProcessPostedWindows(); }
    void setScreenSize(int32_t width, int32_t height) override { SetScreenSize(width, height); }
    void releaseHover() override { SetWindowRef(gHoverWin, nullptr); }
    void drawWindows() override { DrawWindowTree(); }
};

XWindowTreeHost gHost;

}  // namespace

void InstallWindowTree() {
    SetWindowTreeHost(&gHost);
}

void CreateDesktop() {
    if (gDesktop) return;
    const XScreenSize screen = GetScreenSize();
    gDesktop = new XWin(XRect{0, 0, screen.width, screen.height});
    gDesktop->AddRef();  // held by the start-up until shutdown
}

void DestroyDesktop() {
    // Boxes still open without a loop of their own when the main loop ended (a warning pushed over
    // the game screen) go with the desktop, while the device they draw with still exists.
    CloseAllModals();
    if (!gDesktop) return;
    XWin* desktop = gDesktop;
    desktop->Destroy();
    gDesktop = nullptr;
    desktop->Release();
}

void ClearInputWindows() {
    SetFocus(nullptr);
    SetWindowRef(gHoverWin, nullptr);
    SetWindowRef(gCaptureWin, nullptr);
}

void InstallWindowTreeStartUp(XStartUpHooks& hooks) {
    // The fonts and the intro's pictures convert while the window and the device start.
    gEngineFactories.loadAhead = [] {
        if (gEngine && gEngine->fileSystem && gEngine->resourceManager)
            QueueFirstPicturesAhead(*gEngine->fileSystem, *gEngine->resourceManager);
    };
    hooks.createDesktop = [] {
        // Every button looks its record up by name from the first window on; the file is read
        // once, here, where its warnings reach the log.
        if (gButtonTable.empty()) LoadButtonTable(kButtonsFilePath);
        CreateDesktop();
        LoadUIFonts();
    };
    hooks.showProgressBar = [] { ShowProgressBar(kProgressGameLoading, nullptr); };
    hooks.setProgress = [](int percent) { SetProgress(percent); };
    hooks.hideProgressBar = HideProgressBar;
    hooks.clearInputWindows = ClearInputWindows;
    hooks.releaseUIFonts = ReleaseUIFonts;
    hooks.destroyDesktop = [] {
        UninstallWarningBoxes();
        DestroyDesktop();
    };
    // Warnings no system box could show come up in the window once it stands.
    InstallWarningBoxes();
}
