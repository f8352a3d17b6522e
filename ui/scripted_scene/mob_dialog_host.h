#pragma once
// What the scripted-scene dialog needs of the in-game screen, which sits above the toolkit: the
// refreshes around a skipped scene, the briefing, the hover and the game's mode flags. The
// in-game screen registers its implementation while it exists; without one these steps are
// left out. The camera is reached through the script layer's camera
// (script/presentation/script_camera.h), the scene objects through the presentation screen
// (script/presentation/presentation_screen.h).
#include <cstdint>

class XMobDialogHost {
public:
    virtual ~XMobDialogHost() = default;
    // Closes the brief panel when it is shown.
    virtual void RefreshBriefing() = 0;
    virtual void RebuildCapitalViews() = 0;
    virtual void ClearAllUnitModels() = 0;
    virtual void RefreshAllCapitals() = 0;
    virtual void RefreshAllUnitViews() = 0;
    virtual void RefreshCountryOwners(int32_t how) = 0;
    // The hovered hex is looked up again (a click that continued the scene).
    virtual void UpdateHover() = 0;
    // The running game's mode flags (bit 8 keeps the skip button off).
    virtual uint32_t GameModeFlags() = 0;
};

void SetMobDialogHost(XMobDialogHost* host);
XMobDialogHost* GetMobDialogHost();
