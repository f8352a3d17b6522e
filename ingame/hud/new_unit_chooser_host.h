#pragma once
// What the new-unit chooser asks of the running game and of the in-game screen around it: the
// local player's faction, the phase, a country's purchase rights, enterable hexes and money, the
// report of a chosen type (which counts, marks or places), the move-range marks, the right
// panel's unit panel and the unit help. XScreenNewUnitChooserHost answers through the in-game
// screen the screen gives it while it runs, and from its game; tests register a recording host.
#include <cstdint>

class XHudPanelsScreen;
struct UNIT;

class XNewUnitChooserHost {
public:
    virtual ~XNewUnitChooserHost() = default;

    // ---- The running game (every answer is 0, false or nothing without one) ---------------------
    // 1 when the local player plays side 1, whose unit types have race 1; else 0.
    virtual int32_t LocalFaction() = 0;
    // The developer switch that offers the types of both sides and never compares money.
    virtual bool IsBothSidesMode() = 0;
    virtual int32_t CurrentPhase() = 0;
    virtual bool CountryExists(int32_t countryId) = 0;
    // The local side may buy the type in the country.
    virtual bool IsPurchaseAllowed(int32_t type, int32_t countryId) = 0;
    // At least one hex of the country can be entered by the movement class.
    virtual bool HasEnterableHex(int32_t countryId, int32_t moveClass) = 0;
    virtual int32_t GuerrillaMoney(int32_t countryId) = 0;
    // The country's money for the local side in the current phase.
    virtual int32_t AvailableMoney(int32_t countryId) = 0;

    // ---- The screen -----------------------------------------------------------------------------
    // A chosen type. With the flag clear: the number of the country's hexes where the local side
    // may set the type up now (1 for any existing country in the both-sides mode), nothing shown.
    // With it set the screen marks those hexes, or places an aircraft at the capital at once.
    virtual int32_t OnNewUnitTypeChosen(int32_t countryId, const UNIT& type, bool flag) = 0;
    // Takes the placement marks off the map.
    virtual void ClearMoveRange() = 0;
    // The right panel's unit panel for a type, or none.
    virtual void ShowUnitTypeInfo(int32_t type) = 0;
    virtual void HideUnitInfo() = 0;
    // The help window on the type's page, modally.
    virtual void ShowUnitHelp(int32_t type) = 0;
    // An in-game screen exists.
    virtual bool IsScreenRunning() = 0;
};

// The game's host: answers from the running in-game screen it is given and from its game.
class XScreenNewUnitChooserHost : public XNewUnitChooserHost {
public:
    int32_t LocalFaction() override;
    bool IsBothSidesMode() override;
    int32_t CurrentPhase() override;
    bool CountryExists(int32_t countryId) override;
    bool IsPurchaseAllowed(int32_t type, int32_t countryId) override;
    bool HasEnterableHex(int32_t countryId, int32_t moveClass) override;
    int32_t GuerrillaMoney(int32_t countryId) override;
    int32_t AvailableMoney(int32_t countryId) override;
    int32_t OnNewUnitTypeChosen(int32_t countryId, const UNIT& type, bool flag) override;
    void ClearMoveRange() override;
    void ShowUnitTypeInfo(int32_t type) override;
    void HideUnitInfo() override;
    void ShowUnitHelp(int32_t type) override;
    bool IsScreenRunning() override;
};

// The registered host; the game's host when none is. Set null to go back.
XNewUnitChooserHost& GetNewUnitChooserHost();
void SetNewUnitChooserHost(XNewUnitChooserHost* host);
// The running in-game screen the game's host answers through; null when none runs.
void SetNewUnitChooserScreen(XHudPanelsScreen* screen);
// A screen that goes away is forgotten when it is the one answered through.
void ForgetNewUnitChooserScreen(const XHudPanelsScreen& screen);
