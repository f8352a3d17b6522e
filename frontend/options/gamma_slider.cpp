/*
 * Draws a slider whose changes reach the engine's gamma on the next draw; applied_ remembers the
 * last value sent or shown, so an unmoved knob sends nothing.
 */
#include "frontend/options/gamma_slider.h"

#include "core/base/texts/text_format.h"
#include "core/engine/engine.h"
#include "frontend/options/option_values.h"

XGammaSlider::XGammaSlider(const std::wstring& caption, int32_t value)
    : XSimpleSlider(caption, value), applied_(GetValue()) {
    // Needed here because the base constructor cannot reach this class's CaptionText.
    RefreshCaption();
}

void XGammaSlider::ShowValue(int32_t value) {
    SetValue(value);
    applied_ = GetValue();
}

void XGammaSlider::Draw() {
    if (GetValue() != applied_) {
        applied_ = GetValue();
        if (gEngine) gEngine->setGamma(GammaOfSliderValue(applied_));
    }
    XSimpleSlider::Draw();
}

std::wstring XGammaSlider::CaptionText() const {
    // Value 50 is gamma 1.0 and reads 1.00; value 100 is gamma 0.5 and reads 2.00.
    return FormatText(L"%s %.2f", CaptionName(), 1.0 / static_cast<double>(GammaOfSliderValue(GetValue())));
}
