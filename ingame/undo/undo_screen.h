#pragma once
// What taking moves back needs of the in-game screen, and nothing more: its game and window, the
// selection, the pieces of the 3D view that the undo brings in line (unit models, fire arrows,
// capital flags, the deferred corrections), the country markers and the new-unit chooser, the
// panels and camera moves of the undo's partners, and whether anyone online sees an undo. The
// screen implements it; tests of the undo may implement it by themselves.
#include <cstdint>
#include <vector>

#include "model/grid/xpos.h"

class XGameData;
class XUnit;
class XWin;
struct XFireRecord;

class XUndoScreen {
public:
    virtual ~XUndoScreen() = default;

    // ---- The game and the screen ----------------------------------------------------------------
    // The running game; null when none (a modal wait may have left it meanwhile).
    virtual XGameData* Game() = 0;
    // The screen's window, held while modal waits run frames.
    virtual XWin& Window() = 0;
    // The camera's flight stops and the playback's camera state goes idle.
    virtual void StopCameraFlight() = 0;
    // The scenario events waiting to be shown go (the commands applied after a restore make them
    // again).
    virtual void ClearPendingScriptEvents() = 0;
    // A single-weapon shot's shooter loses its remaining movement points, as the click took them.
    virtual void TakeShootersMoves() = 0;

    // ---- Selection ------------------------------------------------------------------------------
    virtual int32_t SelectedUnit() const = 0;
    virtual void SelectUnit(int32_t unitId) = 0;
    virtual void ClearSelection() = 0;
    // The last unit that acted, and its carrier, are forgotten.
    virtual void ForgetLastActor() = 0;

    // ---- Pieces of the 3D view ------------------------------------------------------------------
    // The unit's model and what depends on it are queued to be placed anew (null is passed over).
    virtual void RefreshUnitView(XUnit* unit) = 0;
    virtual void QueueModelRemoval(int32_t unitId) = 0;
    virtual void QueueArrowPlacement(int32_t arrowKey) = 0;
    virtual void ClearViewRefreshQueue() = 0;
    virtual void FlushViewRefreshes() = 0;
    // The next phase change of the main history leads into combat.
    virtual bool IsCombatPhaseRecorded() = 0;
    // The arrow key of a shot; false when the ids do not fit the key.
    virtual bool FireArrowKeyOf(const XFireRecord& shot, int32_t* key) = 0;
    // Drops the shots both lists hold; the arrows of shots only the first holds are queued for
    // removal. Whether either list still holds shots.
    virtual int32_t DiffFireArrows(int32_t unitId, std::vector<XFireRecord>& before,
                                   std::vector<XFireRecord>& after) = 0;
    // The unit against the place recorded for it (its hex, its base and that base's type, -1
    // without one): 1 into a carrier, -1 out of one, else 0.
    virtual int32_t CompareBasePosition(XPOS hex, int32_t baseId, int32_t baseType, const XUnit& unit) = 0;
    virtual void ShowFireArrowsOfUnit(int32_t unitId) = 0;
    virtual void RemoveAllFireArrows() = 0;
    // The capital's flag rebuilt from the old flag bits to the new ones.
    virtual void SetCapitalFlag(int32_t countryUid, int32_t oldFlags, int32_t newFlags) = 0;

    // ---- Countries and the new-unit chooser -----------------------------------------------------
    virtual void RefreshCountryOwners() = 0;
    virtual void RefreshMoneyMarkers() = 0;
    virtual void ClearCountryMarkers() = 0;
    virtual void MarkSpentCountries(const std::vector<int32_t>& countryIds) = 0;
    // The chooser's country, 0 none; its chosen unit type (43 none).
    virtual int32_t ChooserCountry() const = 0;
    virtual int32_t ChooserUnitType() = 0;
    // The chooser's items for the phase and country.
    virtual void SetChooserCountry(int32_t phase, int32_t countryId) = 0;
    virtual void HideNewUnitChooser() = 0;
    // Points the chooser at a country (0 closes it).
    virtual void SelectCountry(int32_t countryId, int32_t flag) = 0;
    virtual void ShowCountryPanel(int32_t countryId, bool force) = 0;
    virtual void HighlightSetupHexes(int32_t countryId, int32_t unitType, bool show) = 0;
    virtual void DismissPassengersPanel() = 0;
    // Enters the phase without a command.
    virtual void SetPhase(int32_t phase) = 0;

    // ---- Camera -----------------------------------------------------------------------------------
    virtual void FocusCamera(int32_t objectId, bool wait) = 0;
    virtual void FocusCountry(int32_t countryId, bool wait) = 0;

    // ---- Online -----------------------------------------------------------------------------------
    // 0 none, 1 one, 2 both players in the game's room of the chat.
    virtual int32_t PlayersOnline() = 0;
    virtual bool IsWatchedByObserver() = 0;
};
