#pragma once
// XMoneyCtrl: one money value of the country panel: a number centred in a box whose width, text
// offset and colour come from the layout text "tolv_panel_info_data". While the country's money
// is being spent the value blinks: a marker picture ("tolv_panel_leaked_resource") behind it and
// its colour pulsing between dark red and orange on the frame clock.
#include <cstdint>

#include "ui/win.h"

class XMoneyCtrl : public XWin {
public:
    // The pulse, as signed ARGB values, and its speed in colour units a second.
    static constexpr int32_t kPulseLow = static_cast<int32_t>(0xFF880000u);
    static constexpr int32_t kPulseHigh = static_cast<int32_t>(0xFFFF7F00u);
    static constexpr int32_t kPulseSpeed = 15662592;

    XMoneyCtrl();
    ~XMoneyCtrl() override;

    void Draw() override;

    // The number in decimal; visible exactly when it is 0 or more.
    void SetValue(int32_t value);
    // On: the marker shows and the colour starts at the low end, rising. Off: the base colour.
    void SetBlinking(bool on);
    // One drawn frame of the pulse.
    void UpdateBlink();

    int32_t GetValue() const { return value_; }
    bool IsValueVisible() const { return visible_; }
    bool IsBlinking() const { return blinking_; }
    uint32_t CurrentColor() const { return color_; }
    uint32_t BaseColor() const { return baseColor_; }
    bool IsRising() const { return rising_; }

private:
    enScreenText* text_ = nullptr;
    enComplexSprite* marker_ = nullptr;
    int32_t value_ = -1;
    bool visible_ = true;
    int32_t centreWidth_ = 0;
    int32_t textY_ = 0;
    uint32_t baseColor_ = 0;
    uint32_t color_ = 0;
    bool blinking_ = false;
    bool rising_ = true;
};
