#pragma once
// What the phase flow (the begin and end handlers of the phases and their shared steps) asks of
// the in-game screen: the lock and focus of a phase change, the commands it issues and the events
// it shows, the selection and the new-unit chooser, the panels and markers, the camera, and the
// handlers of other parts it calls through the screen (tests override them there).
#include <cstdint>

#include "core/base/critical_section.h"
#include "ingame/phases/phase_host_screen.h"
#include "model/commands/basic_cmd.h"
#include "model/links/view_event.h"

class XUnit;

class XPhaseFlowScreen : public virtual XPhaseHostScreen {
public:
    // ---- The phase change -------------------------------------------------------------------------
    // Held while the phase changes under the computer player's eyes.
    virtual XCriticalSection& ScreenLock() = 0;
    // The screen takes the keyboard focus.
    virtual void TakeFocus() = 0;
    // A new guerilla phase may be timed out by the chess clock again.
    virtual void ForgetChessClockTimeOut() = 0;

    // ---- Commands and events ------------------------------------------------------------------------
    virtual void AddCommand(XBasicCmdPtr cmd) = 0;
    virtual void ApplyPendingCommand() = 0;
    virtual void ShowEvent(const XViewEvent& ev) = 0;
    virtual int32_t PickSoundVariant(int32_t group) = 0;
    virtual void TakePhaseSnapshot() = 0;

    // ---- Selection, chooser, panels and markers -----------------------------------------------------
    virtual void ClearSelection() = 0;
    virtual void SelectUnit(int32_t unitId, int32_t flag) = 0;
    virtual void SelectCountry(int32_t countryId, int32_t flag) = 0;
    virtual int32_t ChooserCountry() const = 0;
    virtual void HideNewUnitChooser() = 0;
    // The right panel's phase title.
    virtual void RefreshPhaseTitle() = 0;
    virtual void UpdateTurnsLeft() = 0;
    // The countries with money to spend are marked on the minimap.
    virtual void MarkPurchaseCountries() = 0;
    virtual void ClearCountryMarkers() = 0;
    // The whole head-up display brought up to date with the game (panels, camera limits).
    virtual void RefreshHud() = 0;
    virtual void FlyCameraToHex(int32_t col, int32_t row, bool wait) = 0;
    // The country panel shows the country a turn's tip names and the camera visits.
    virtual void ShowCountryPanel(int32_t countryId) = 0;

    // ---- Handlers asked through the screen ------------------------------------------------------------
    virtual void ShowHotSeatTurn() = 0;
    virtual void ShowAssaultLanding() = 0;
    virtual bool CanFireThisPhase(const XUnit& unit, bool allowImplicit, bool ignoreCarrier) = 0;
    virtual bool DisclosedMoneySpent() = 0;
    // 0 none, 1 one, 2 both players in the game's room of the chat.
    virtual int32_t PlayersOnline() = 0;
};
