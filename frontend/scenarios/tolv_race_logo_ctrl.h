#pragma once
// XTolvRaceLogoCtrl: the side chooser of the scenario panel: the chosen side's badge on its
// background with the side's name. The side shown comes from [misc] "side" or the scenario; only
// the player's toggling writes it back.
#include <cstdint>

#include "ui/win.h"

class XTextCtrlEx;

class XTolvRaceLogoCtrl : public XWin {
public:
    static constexpr const char* kBackgroundName = "Change_side_background.dds";
    static constexpr uint32_t kNameColour = 0xFFFF6901;

    explicit XTolvRaceLogoCtrl(bool allowRandom);
    ~XTolvRaceLogoCtrl() override;

    void Draw() override;

    // Shows the side (0, 1, or 2 for random); the setting is not written.
    void SetSide(int32_t side);
    // 0 -> 1; 1 -> 2 when random is allowed, else 0; 2 -> 0. Writes [misc] "side".
    void ToggleSide();
    int32_t GetSide() const { return side_; }
    bool AllowsRandom() const { return allowRandom_ != 0; }
    XTextCtrlEx* GetNameLabel() const { return name_; }
    // The badge drawn for the current side.
    enComplexSprite* CurrentBadge() const;

private:
    enComplexSprite* background_ = nullptr;
    enComplexSprite* badges_[3] = {};
    int32_t side_ = 0;
    uint8_t allowRandom_ = 0;
    XTextCtrlEx* name_ = nullptr;
};
