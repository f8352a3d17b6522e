#pragma once
// What the new-unit chooser asks of the running game and of the in-game screen around it: the
// local player's faction, the phase, a country's purchase rights, enterable hexes and money, the
// report of a chosen type (which counts, marks or places), the move-range marks, the right
// panel's unit panel and the unit help. The game's host answers through the in-game screen the
// screen gives it while it runs, and from its game; tests register a recording host of their own.
#include <cstdint>

class XHudPanelsScreen;
struct UNIT;

class XNewUnitChooserHost {
public:
    virtual ~XNewUnitChooserHost() = default;

    // ---- The running game (every answer is 0, false or nothing without one) ---------------------
    // 1 when the local player plays side 1, whose unit types have race 1; else 0.
    virtual int32_t LocalFaction();
    // The developer switch that offers the types of both sides and never compares money.
    virtual bool IsBothSidesMode();
    virtual int32_t CurrentPhase();
    virtual bool CountryExists(int32_t countryId);
    // The local side may buy the type in the country.
    virtual bool IsPurchaseAllowed(int32_t type, int32_t countryId);
    // At least one hex of the country can be entered by the movement class.
    virtual bool HasEnterableHex(int32_t countryId, int32_t moveClass);
    virtual int32_t GuerrillaMoney(int32_t countryId);
    // The country's money for the local side in the current phase.
    virtual int32_t AvailableMoney(int32_t countryId);

    // ---- The screen -----------------------------------------------------------------------------
    // A chosen type. With the flag clear: the number of the country's hexes where the local side
    // may set the type up now (1 for any existing country in the both-sides mode), nothing shown.
    // With it set the screen marks those hexes, or places an aircraft at the capital at once.
    virtual int32_t OnNewUnitTypeChosen(int32_t countryId, const UNIT& type, bool flag);
    // Takes the placement marks off the map.
    virtual void ClearMoveRange();
    // The right panel's unit panel for a type, or none.
    virtual void ShowUnitTypeInfo(int32_t type);
    virtual void HideUnitInfo();
    // The help window on the type's page, modally.
    virtual void ShowUnitHelp(int32_t type);
    // An in-game screen exists.
    virtual bool IsScreenRunning();
};

// The registered host; the game's host when none is. Set null to go back.
XNewUnitChooserHost& GetNewUnitChooserHost();
void SetNewUnitChooserHost(XNewUnitChooserHost* host);
// The running in-game screen the game's host answers through; null when none runs.
void SetNewUnitChooserScreen(XHudPanelsScreen* screen);
// A screen that goes away is forgotten when it is the one answered through.
void ForgetNewUnitChooserScreen(const XHudPanelsScreen& screen);
