#pragma once
// What the movement display's skip and the assault landing ask of the in-game screen: the
// playback's camera state, the events they show, the views they renew, and the report and leave of
// a network game whose commands cannot be applied.
#include <cstdint>

#include "ingame/phases/phase_host_screen.h"
#include "model/links/view_event.h"

class XMovementDisplayScreen : public virtual XPhaseHostScreen {
public:
    // ---- The playback's camera state ------------------------------------------------------------------
    // Back to idle; the landing display (the map's panels wait for it).
    virtual void SetCameraIdle() = 0;
    virtual void SetCameraLanding() = 0;

    // ---- What is shown ---------------------------------------------------------------------------------
    virtual void ShowEvent(const XViewEvent& ev) = 0;
    virtual void FlyCameraToHex(int32_t col, int32_t row, bool wait) = 0;
    virtual void RemoveHistoryModels() = 0;
    virtual void ClearAllUnitModels() = 0;
    virtual void RefreshAllCapitals() = 0;
    virtual void RefreshAllUnitViews() = 0;
    virtual void RefreshCountryOwners(bool withColour) = 0;
    virtual void RefreshReplayBar() = 0;
    // The pending commands applied at once become the phase's snapshot.
    virtual void TakePhaseSnapshot() = 0;

    // ---- A broken network game -------------------------------------------------------------------------
    // The problem report; 1 when the mail program was started.
    virtual int ReportProblem(int32_t reason) = 0;
    // Leaves the game for the menus (without the menu question when noMenu).
    virtual void Leave(bool noMenu) = 0;
};
