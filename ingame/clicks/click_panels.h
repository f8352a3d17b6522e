#pragma once
// What the screen's selection, clicks, hover and hints ask of the panels around the battlefield:
// the new-unit chooser, the right panel with its unit and country panels, the passengers panel
// and the weapon chooser of the combat controls, the hint panel and the help window. The game's
// panels (XScreenClickPanels) answer by default; tests register a recording fake.
#include <cstdint>
#include <string>

class XUnit;
struct UNIT;

class XClickPanels {
public:
    virtual ~XClickPanels() = default;

    // ---- New-unit chooser -----------------------------------------------------------------------
    virtual bool IsChooserShown() = 0;
    // The chooser's country, 0 none.
    virtual int32_t ChooserCountry() = 0;
    // The chosen unit type, null none.
    virtual const UNIT* ChosenType() = 0;
    virtual void ShowChooserTab(int32_t group) = 0;
    virtual void SelectChooserType(int32_t type) = 0;
    virtual void RefreshChooserItems(int32_t phase, int32_t countryId) = 0;
    // The type whose entry is under the mouse; 43 none.
    virtual int32_t ChooserTypeUnderMouse() = 0;

    // ---- Right panel ----------------------------------------------------------------------------
    virtual bool IsRightPanelShown() = 0;
    virtual bool IsEndPhaseButtonActive() = 0;
    virtual bool IsMouseInRightPanel() = 0;
    virtual void ShowUnitInfo(const XUnit* unit) = 0;
    virtual void ShowUnitTypeInfo(int32_t type) = 0;
    virtual void ShowCountry(int32_t countryId) = 0;

    // ---- Combat controls ------------------------------------------------------------------------
    virtual bool IsPassengersPanelShown() = 0;
    virtual void ClosePassengersPanel() = 0;
    // Runs the passengers panel modally on a carrier's or a capital's units.
    virtual void RunPassengersPanel(int32_t holderId) = 0;
    virtual bool IsWeaponChooserShown() = 0;
    virtual void CloseWeaponChooser() = 0;
    // Runs the weapon choice modally; 0 or 1 a weapon, anything else cancelled.
    virtual int32_t RunWeaponChooser(const XUnit& unit) = 0;

    // ---- Hints and help -------------------------------------------------------------------------
    virtual void ClearHints() = 0;
    virtual void AddHint(const std::wstring& text) = 0;
    virtual void SetHintWidth(int32_t width) = 0;
    // Moves the hint panel; y is its top.
    virtual void PlaceHints(int32_t x, int32_t bottom) = 0;
    virtual bool IsChatShown() = 0;
    // The help window on a unit type's page, modally.
    virtual void ShowUnitHelpPage(int32_t type) = 0;
};

// The panels of the running in-game screen, and the help window.
class XScreenClickPanels : public XClickPanels {
public:
    bool IsChooserShown() override;
    int32_t ChooserCountry() override;
    const UNIT* ChosenType() override;
    void ShowChooserTab(int32_t group) override;
    void SelectChooserType(int32_t type) override;
    void RefreshChooserItems(int32_t phase, int32_t countryId) override;
    int32_t ChooserTypeUnderMouse() override;
    bool IsRightPanelShown() override;
    bool IsEndPhaseButtonActive() override;
    bool IsMouseInRightPanel() override;
    void ShowUnitInfo(const XUnit* unit) override;
    void ShowUnitTypeInfo(int32_t type) override;
    void ShowCountry(int32_t countryId) override;
    bool IsPassengersPanelShown() override;
    void ClosePassengersPanel() override;
    void RunPassengersPanel(int32_t holderId) override;
    bool IsWeaponChooserShown() override;
    void CloseWeaponChooser() override;
    int32_t RunWeaponChooser(const XUnit& unit) override;
    void ClearHints() override;
    void AddHint(const std::wstring& text) override;
    void SetHintWidth(int32_t width) override;
    void PlaceHints(int32_t x, int32_t bottom) override;
    bool IsChatShown() override;
    void ShowUnitHelpPage(int32_t type) override;
};

// The registered panels; the game's when none is. Set null to go back.
XClickPanels& GetClickPanels();
void SetClickPanels(XClickPanels* panels);

// The help window on the type's page, run modally; the key that closed it is not seen again.
void ShowUnitHelp(int32_t type);
