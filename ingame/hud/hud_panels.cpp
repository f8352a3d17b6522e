/*
 * Makes a screen's panels through the installed factory, or the plain set while the factory is
 * null.
 */
#include "ingame/hud/hud_panels.h"

namespace {
XHudPanelsFactory gHudPanelsFactory = nullptr;
}

void SetHudPanelsFactory(XHudPanelsFactory factory) { gHudPanelsFactory = factory; }

std::unique_ptr<XHudPanels> MakeHudPanels(XHudPanelsScreen& screen) {
    return gHudPanelsFactory ? gHudPanelsFactory(screen) : std::make_unique<XPlainHudPanels>();
}
