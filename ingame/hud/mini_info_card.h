#pragma once
// XMiniInfoCard: the unit card's small table: five rows of caption and value (hit points,
// movement in hexes, damage, range, price) for a unit type, as labels placed relative to the
// card's own top-left corner.
#include <array>
#include <cstdint>
#include <string>

#include "ui/win.h"

class XTextCtrl;

class XMiniInfoCard : public XWin {
public:
    static constexpr int32_t kRows = 5;

    // A type outside the unit table shows the captions and empty values.
    explicit XMiniInfoCard(int32_t unitType);

    // The value text of a row (0 HP ... 4 price).
    std::wstring ValueText(int32_t row) const;
    std::wstring CaptionText(int32_t row) const;

private:
    std::array<XTextCtrl*, kRows> captions_{};
    std::array<XTextCtrl*, kRows> values_{};
};
