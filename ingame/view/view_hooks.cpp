#include "ingame/view/view_hooks.h"

#include "core/engine/engine.h"
#include "ingame/game_main.h"
#include "ingame/hud/hud_panels.h"
#include "model/god_mode.h"

void XViewHooks::InvalidateMinimap() {
    if (gGameMain) gGameMain->Hud().InvalidateMinimap();
}

bool XViewHooks::RightPanelAttached() {
    return !gGameMain || gGameMain->Hud().IsRightPanelShown();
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
