#pragma once
// XDeathMatchOptions: the options of a deathmatch against the computer: the density of secret
// allies (those the scenario's SetAllies table defines for the difficulty) and the number of
// revenue turns. Shown modally as often as the player asks, keeping its choices between showings;
// only OK hands them to the owner.
#include <cstdint>

#include "ui/callback.h"
#include "ui/controls/dialogs/dialog.h"

class XSimpleSelectBox;
class XTiledWin;
class XButtonsBlock;

class XDeathMatchOptions : public XDialog {
public:
    static constexpr int32_t kWidth = 450;
    static constexpr int32_t kHeight = 180;
    static constexpr uint32_t kOptionColour = 0x67A3D4;
    static constexpr uint32_t kCheckedOptionColour = 0x30A4E8;
    // OK with an empty density box reports this: no density chosen.
    static constexpr int32_t kNoDensity = -1;

    // changed: called with (density, revenue turns) on OK.
    explicit XDeathMatchOptions(XCallback<int32_t, int32_t> changed);
    ~XDeathMatchOptions() override;

    // Esc cancels, Enter confirms; other keys as any window.
    int OnKeyDown() override;
    int OnScreenResize() override;

    int OnOk();
    int OnCancel();

    // The difficulty row whose densities are offered: "AILevel" (0..4) for the kind 4 panel, 2 for
    // every other kind.
    static int32_t DifficultyRow();
    // Whether the table offers a density at the difficulty row.
    static bool DensityOffered(int32_t row, int32_t density);

    XSimpleSelectBox* GetDensityBox() const { return density_; }
    XSimpleSelectBox* GetRevenueBox() const { return revenue_; }
    XButtonsBlock* GetButtons() const { return buttons_; }

private:
    XTiledWin* background_ = nullptr;
    XSimpleSelectBox* density_ = nullptr;
    XSimpleSelectBox* revenue_ = nullptr;
    XCallback<int32_t, int32_t> changed_;
    XButtonsBlock* buttons_ = nullptr;
};
