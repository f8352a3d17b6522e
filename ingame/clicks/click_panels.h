#pragma once
// What the screen's selection, clicks, hover and hints ask of the panels around the battlefield:
// the new-unit chooser, the right panel with its unit and country panels, the passengers panel
// and the weapon chooser of the combat controls, the hint panel and the help window. The game's
// panels answer by default; tests register a recording fake.
#include <cstdint>
#include <string>

class XUnit;
struct UNIT;

class XClickPanels {
public:
    virtual ~XClickPanels() = default;

    // ---- New-unit chooser -----------------------------------------------------------------------
    virtual bool IsChooserShown();
    // The chooser's country, 0 none.
    virtual int32_t ChooserCountry();
    // The chosen unit type, null none.
    virtual const UNIT* ChosenType();
    virtual void ShowChooserTab(int32_t group);
    virtual void SelectChooserType(int32_t type);
    virtual void RefreshChooserItems(int32_t phase, int32_t countryId);
    // The type whose entry is under the mouse; 43 none.
    virtual int32_t ChooserTypeUnderMouse();

    // ---- Right panel ----------------------------------------------------------------------------
    virtual bool IsRightPanelShown();
    virtual bool IsEndPhaseButtonActive();
    virtual bool IsMouseInRightPanel();
    virtual void ShowUnitInfo(const XUnit* unit);
    virtual void ShowUnitTypeInfo(int32_t type);
    virtual void ShowCountry(int32_t countryId);

    // ---- Combat controls ------------------------------------------------------------------------
    virtual bool IsPassengersPanelShown();
    virtual void ClosePassengersPanel();
    // Runs the passengers panel modally on a carrier's or a capital's units.
    virtual void RunPassengersPanel(int32_t holderId);
    virtual bool IsWeaponChooserShown();
    virtual void CloseWeaponChooser();
    // Runs the weapon choice modally; 0 or 1 a weapon, anything else cancelled.
    virtual int32_t RunWeaponChooser(const XUnit& unit);

    // ---- Hints and help -------------------------------------------------------------------------
    virtual void ClearHints();
    virtual void AddHint(const std::wstring& text);
    virtual void SetHintWidth(int32_t width);
    // Moves the hint panel; y is its top.
    virtual void PlaceHints(int32_t x, int32_t bottom);
    virtual bool IsChatShown();
    // The help window on a unit type's page, modally.
    virtual void ShowUnitHelpPage(int32_t type);
};

// The registered panels; the game's when none is. Set null to go back.
XClickPanels& GetClickPanels();
void SetClickPanels(XClickPanels* panels);

// The help window on the type's page, run modally; the key that closed it is not seen again.
void ShowUnitHelp(int32_t type);
