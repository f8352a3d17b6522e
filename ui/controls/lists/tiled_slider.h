#pragma once
// XTiledSliderBar: a horizontal slider. The user drags its knob (XTiledSlider) along the bar with
// the left button, and the bar reports a value from 0 to its maximum while the knob moves. The
// knob starts at the left end; no operation places it from a value.
#include <cstdint>

#include "ui/callback.h"
#include "ui/controls/buttons/tiled_local_ctrl_item.h"

class XTiledSlider : public XTiledLocalCtrlItem {
public:
    static constexpr int32_t kWidth = 508;
    static constexpr int32_t kSliderSkin = 11;

    XTiledSlider();
    // A press or release on the knob is the bar's: it starts and ends the drag.
    int OnLButtonDown(XPoint point) override;
    int OnLButtonUp(XPoint point) override;
};

class XTiledSliderBar : public XWin {
public:
    XTiledSliderBar(XCallback<double> change, int32_t width, int32_t maximum);

    int OnLButtonDown(XPoint point) override;
    int OnLButtonUp(XPoint point) override;
    int OnMouseMove(XPoint point, XPoint delta) override;

    XTiledSlider* Knob() const { return knob_; }
    bool IsDragging() const { return dragging_ != 0; }
    int32_t GrabOffset() const { return grabOffset_; }

private:
    XCallback<double> change_;
    XTiledSlider* knob_ = nullptr;
    int32_t grabOffset_ = 0;
    uint8_t dragging_ = 0;
    int32_t maximum_ = 0;
};
