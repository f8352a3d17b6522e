#pragma once
// XGammaSlider: the slider of the display gamma. Its value v stands for the gamma 1.5 - v / 100;
// the gamma follows the knob at once (the engine applies it to the display and stores it), and
// the caption shows the brightness it gives, 1 / gamma.
#include "frontend/options/simple_slider.h"

class XGammaSlider : public XSimpleSlider {
public:
    XGammaSlider(const std::wstring& caption, int32_t value);

    // Applies a changed value to the engine before drawing.
    void Draw() override;
    std::wstring CaptionText() const override;

    int32_t AppliedValue() const { return applied_; }
    // Shows a value the display already has (the stored gamma): nothing is applied for it.
    void ShowValue(int32_t value);

private:
    int32_t applied_ = 0;
};
