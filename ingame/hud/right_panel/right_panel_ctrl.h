#pragma once
// XRightPanelCtrl: the fixed part of the in-game HUD in the bottom-right corner: the phase title,
// the country panel, and the statistics, menu, rewind, undo and end-phase buttons. It also places
// the unit panel beside itself when the screen shows a unit or a unit type.
//
// Modes (bits: 1 country panel, 2 bank line, 4 buttons): 5 the game, 1 the country panel alone
// (observers, the opponent's moves), 4 and 6 the buttons alone (assault combat and drop), 0
// nothing. The screen chooses the mode on every refresh.
#include <array>
#include <cstdint>

#include "ui/win.h"

class XCountryCtrl;
class XLocalButton;
class XRightPanelHost;
class XTolvInfoCtrl;
class XUnit;
struct UNIT;

class XRightPanelCtrl : public XWin {
public:
    enum Button : int32_t { kStatsButton = 0, kMenuButton, kRewindButton, kUndoButton, kEndPhaseButton, kButtonCount };
    static constexpr int32_t kModeCountry = 1;
    static constexpr int32_t kModeBankLine = 2;
    static constexpr int32_t kModeButtons = 4;
    static constexpr int32_t kInitialMode = 5;
    static constexpr int32_t kBankLineY = 30;
    static constexpr int32_t kTitleYWithoutCountry = 110;

    // The host answers for the running game and the buttons' actions; it outlives the panel.
    explicit XRightPanelCtrl(XRightPanelHost* host);
    ~XRightPanelCtrl() override;

    void Draw() override;
    int OnScreenResize() override;

    void SetMode(int32_t mode);
    int32_t GetMode() const { return mode_; }
    // The title of the running game's phase; nothing without a game.
    void UpdatePhaseTitle();

    void EnableUndoButton();
    void DisableUndoButton();
    void EnableRewindButton();
    void DisableRewindButton();
    void EnableEndPhaseButton();
    void DisableEndPhaseButton();
    // The panel is on the screen and the button is attached and not disabled.
    bool IsUndoButtonActive() const { return IsButtonActive(kUndoButton); }
    bool IsEndPhaseButtonActive() const { return IsButtonActive(kEndPhaseButton); }
    bool IsRewindButtonActive() const { return IsButtonActive(kRewindButton); }

    // The end-phase button's action, by the game's phase.
    int OnEndPhase();

    // The unit panel beside the right panel for the unit; null only takes it away.
    void ShowUnitInfo(const XUnit* unit);
    // The same for a unit type as the local player would buy it; a type outside 0..42 only
    // takes the panel away.
    void ShowUnitTypeInfo(int32_t unitType);
    // Takes the unit panel off the screen.
    void HideUnitInfo();

    XCountryCtrl* CountryPanel() const { return country_; }
    XTolvInfoCtrl* UnitPanel() const { return unitPanel_; }
    XLocalButton* GetButton(int32_t index) const { return buttons_[static_cast<size_t>(index)]; }
    const std::wstring& PhaseTitle() const { return phaseTitle_; }

    // The local player's bonus flags applied to a unit type's record, as for a bought unit.
    static void ApplyPlayerBonus(UNIT& type, int32_t playerFlags);

private:
    bool IsButtonActive(int32_t index) const;
    void SetButtonEnabled(int32_t index, bool enabled);
    // Attaches the unit panel and places it beside the right panel.
    void PlaceUnitPanel();

    XRightPanelHost* host_ = nullptr;
    int32_t mode_ = kInitialMode;
    enComplexSprite* gameBackground_ = nullptr;
    enComplexSprite* countryBackground_ = nullptr;
    enComplexSprite* buttonsBackground_ = nullptr;
    std::array<XLocalButton*, kButtonCount> buttons_{};
    enScreenText* title_ = nullptr;
    enScreenText* bankLine_ = nullptr;
    // The amount the bank line shows: its text is laid out again only when it changes.
    int64_t bankLineAmount_ = INT64_MIN;
    std::wstring phaseTitle_;
    int32_t titleX_ = 0, titleY_ = 0, titleWidth_ = 0;
    uint32_t titleColor_ = 0;
    int32_t unitOffsetX_ = 0, unitOffsetY_ = 0;
    int32_t panelWidth_ = 0, panelHeight_ = 0;
    XTolvInfoCtrl* unitPanel_ = nullptr;
    XCountryCtrl* country_ = nullptr;
};
