#pragma once
// XRaceLogoCtrl: the side badge of the lobby's challenge dialogs. The lobby builds it; the badge
// it shows is set here.
#include <cstdint>

#include "ui/win.h"

class XIcon;

class XRaceLogoCtrl : public XWin {
public:
    XRaceLogoCtrl() = default;
    ~XRaceLogoCtrl() override;

    // Replaces the badge with the side's (1 "League", 0 "FNU", any other the random badge), its
    // name as the tooltip, at (10, 13); the control takes the badge's size.
    void SetSide(int32_t side);

    int32_t GetSide() const { return side_; }
    XIcon* GetBadge() const { return badge_; }

    // Set by the lobby.
    uint8_t flag = 0;

private:
    void DropBadge();

    XIcon* badge_ = nullptr;
    int32_t side_ = 0;
};
