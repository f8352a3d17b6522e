#pragma once
// XChallengeMapPreview: the small map of the chosen scenario on the challenge pages, fitted into
// its frame whatever the size of the scenario's picture: the picture is stretched over the
// preview, and the notice of a scenario that cannot be played is drawn over it.
#include <cstdint>

#include "ui/win.h"

class XSmallMapIcon;

class XChallengeMapPreview : public XWin {
public:
    // Takes the creator's reference of the icon.
    XChallengeMapPreview(XSmallMapIcon* icon, int32_t size);
    ~XChallengeMapPreview() override;

    void Destroy() override;
    void Draw() override;

    XSmallMapIcon* Icon() const { return icon_; }

private:
    XSmallMapIcon* icon_ = nullptr;
};
