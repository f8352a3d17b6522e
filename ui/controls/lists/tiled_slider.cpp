/*
 * A press sets dragging_, mouse moves then shift the knob and call change_ with the new value, and
 * a release ends the drag. The knob passes its own presses and releases up to the bar, so one set
 * of handlers serves both.
 */
#include "ui/controls/lists/tiled_slider.h"

#include "core/engine/engine.h"

XTiledSlider::XTiledSlider() : XTiledLocalCtrlItem(L"", kWidth, -1, -1, kSliderSkin) {}

int XTiledSlider::OnLButtonDown(XPoint point) {
    return parent ? parent->OnLButtonDown(point) : XWin::OnLButtonDown(point);
}

int XTiledSlider::OnLButtonUp(XPoint point) {
    return parent ? parent->OnLButtonUp(point) : XWin::OnLButtonUp(point);
}

XTiledSliderBar::XTiledSliderBar(XCallback<double> change, int32_t width, int32_t maximum)
    : change_(std::move(change)), maximum_(maximum) {
    knob_ = new XTiledSlider();
    AddChild(knob_, false);
    knob_->MoveTo(rect.left, rect.top);
    // The bar takes its height from the knob, so the knob must exist first.
    SetSize(width, knob_->GetHeight());
}

int XTiledSliderBar::OnLButtonDown(XPoint point) {
    grabOffset_ = 0;
    dragging_ = 1;
    return XWin::OnLButtonDown(point);
}

int XTiledSliderBar::OnLButtonUp(XPoint point) {
    grabOffset_ = 0;
    dragging_ = 0;
    return XWin::OnLButtonUp(point);
}

int XTiledSliderBar::OnMouseMove(XPoint point, XPoint delta) {
    // The button state is checked as well as dragging_, so a release the bar did not receive still
    // stops the knob.
    const bool held = gEngine && gEngine->input && gEngine->input->mouse.isDown(kMouseLeft);
    if (dragging_ && held && point.x > rect.left && point.x < rect.right) {
        const int32_t travel = GetWidth() - knob_->GetWidth();
        // Taken on the first move of a drag, so the knob keeps its place under the pointer instead
        // of jumping to it.
        if (grabOffset_ == 0) grabOffset_ = point.x - knob_->rect.left;
        int32_t d = point.x - rect.left - grabOffset_;
        if (d > travel) d = travel;
        if (d < 0) d = 0;
        knob_->MoveTo(rect.left + d, rect.top);
        // A bar no wider than its knob has nowhere to go: it reports the start.
        const double value =
            travel > 0 ? static_cast<float>(static_cast<double>(maximum_) / travel * d + 0.0001) : 0.0;
        XWinRef self(this);
        change_(value);
    }
    return XWin::OnMouseMove(point, delta);
}
