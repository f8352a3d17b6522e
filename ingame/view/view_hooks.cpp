#include "ingame/view/view_hooks.h"

#include "core/engine/engine.h"
#include "model/god_mode.h"

namespace {

XViewHooksScreen* gRunningHooksScreen = nullptr;

}  // namespace

void InstallRunningHooksScreen(XViewHooksScreen* screen) {
    gRunningHooksScreen = screen;
}

void RemoveRunningHooksScreen(const XViewHooksScreen& screen) {
    if (gRunningHooksScreen == &screen) gRunningHooksScreen = nullptr;
}

void XViewHooks::InvalidateMinimap() {
    if (gRunningHooksScreen) gRunningHooksScreen->InvalidateMinimap();
}

bool XViewHooks::RightPanelAttached() {
    return !gRunningHooksScreen || gRunningHooksScreen->RightPanelAttached();
}

bool XViewHooks::DeveloperMode() {
    return gGodMode != 0;
}

bool XViewHooks::UnitsShadingOn() {
    // Every device this program draws with runs the shaded unit program; the setting decides.
    return gEngine && gEngine->settings.unitsShading != 0;
}

XViewHooks& DefaultViewHooks() {
    static XViewHooks hooks;
    return hooks;
}
