#pragma once
// XTolvStatsDialog: the 800 x 600 statistics dialog comparing both sides of a game at the moment
// it is built: the title line, the local side's and the opponent's unit tables, the country table
// and an OK button. The right panel's statistics button and the quick menu show one through the
// in-game screen; the victory screen keeps one of its own.
#include <array>
#include <cstdint>

#include "ui/controls/dialogs/dialog.h"

class XButtonsBlock;
class XGameData;
class XTextCtrlEx;
class XTiledSliderBar;
class XTolvCountryStatsCtrl;
class XTolvUnitStatsCtrl;

class XTolvStatsDialog : public XDialog {
public:
    static constexpr int32_t kWidth = 800;
    static constexpr int32_t kHeight = 600;
    static constexpr int32_t kButtonsTop = 533;
    static constexpr int32_t kSliderWidth = 610;
    static constexpr int32_t kSliderRange = 3;

    // The game of the in-game screen unless one is given; the first value has no effect.
    explicit XTolvStatsDialog(int32_t unused, const XGameData* game = nullptr);
    ~XTolvStatsDialog() override;

    int OnOk();
    // The slider's change: every table that needs scrolling shows its columns from first.
    int ScrollUnitStats(int32_t first);

    void Draw() override;
    // Enter, Escape and Space close the dialog; other characters go to the dialog base.
    int OnChar(uint32_t character) override;
    // Centred on the screen, the OK button centred at 533.
    int OnScreenResize() override;

    XButtonsBlock* Buttons() const { return buttons_; }
    XTolvUnitStatsCtrl* LocalUnits() const { return localUnits_; }
    XTolvUnitStatsCtrl* OpponentUnits() const { return opponentUnits_; }
    XTolvCountryStatsCtrl* Countries() const { return countries_; }
    XTiledSliderBar* Slider() const { return slider_; }
    XTextCtrlEx* Title() const { return title_; }

private:
    std::array<enComplexSprite*, 4> backgrounds_{};
    XButtonsBlock* buttons_ = nullptr;
    XTolvUnitStatsCtrl* localUnits_ = nullptr;
    XTolvUnitStatsCtrl* opponentUnits_ = nullptr;
    XTiledSliderBar* slider_ = nullptr;
    XTolvCountryStatsCtrl* countries_ = nullptr;
    XTextCtrlEx* title_ = nullptr;
};
