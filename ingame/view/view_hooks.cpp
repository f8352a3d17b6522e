/*
 * Keeps one pointer to the running screen's side and answers the view's questions from it and from
 * the program's globals, read afresh at each call.
 */
#include "ingame/view/view_hooks.h"

#include "core/engine/engine.h"
#include "model/god_mode.h"

namespace {

// Not owned: a screen has to take itself out before it dies, or the next question reaches a dead
// object.
XViewHooksScreen* gRunningHooksScreen = nullptr;

}  // namespace

void InstallRunningHooksScreen(XViewHooksScreen* screen) {
    gRunningHooksScreen = screen;
}

void RemoveRunningHooksScreen(const XViewHooksScreen& screen) {
    // Comparing addresses keeps a screen that leaves late from removing its successor.
    if (gRunningHooksScreen == &screen) gRunningHooksScreen = nullptr;
}

void XGlobalViewHooks::InvalidateMinimap() {
    if (gRunningHooksScreen) gRunningHooksScreen->InvalidateMinimap();
}

bool XGlobalViewHooks::RightPanelAttached() {
    return !gRunningHooksScreen || gRunningHooksScreen->RightPanelAttached();
}

bool XGlobalViewHooks::DeveloperMode() {
    return gGodMode != 0;
}

bool XGlobalViewHooks::UnitsShadingOn() {
    // Every device this program draws with runs the shaded unit program; the setting decides.
    return gEngine && gEngine->settings.unitsShading != 0;
}

XViewHooks& DefaultViewHooks() {
    static XGlobalViewHooks hooks;
    return hooks;
}
