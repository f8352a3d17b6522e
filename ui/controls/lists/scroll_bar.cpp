/*
 * Converts between a position and the knob's place in the track, in both directions. Arrow and
 * wheel steps change the position first and derive the knob from it; a drag goes from the knob to
 * its parent bar's OnMouseMove, which places the knob under the pointer and derives the position
 * from that. Both ways end in the change handler, which may take the bar down, so a reference is
 * held across the call. SetRange and SetPosition only move the knob.
 */
#include "ui/controls/lists/scroll_bar.h"

#include <cmath>

#include "core/engine/engine.h"
#include "core/render/complex_sprite.h"
#include "ui/draw_target.h"
#include "ui/looks/load_sprite.h"

namespace {

bool ScrollLeftButtonDown() {
    return gEngine && gEngine->input && gEngine->input->mouse.isDown(kMouseLeft);
}

}  // namespace

XScrollBarSlider::XScrollBarSlider(const std::string& recordName, XScrollBar* bar)
    : XLocalButton(XCallback<>(), recordName), bar_(bar) {
    SetFlags(kWinDraggable);
}

// The knob is a child of the bar, so the parent call lands in XScrollBar::OnMouseMove, which does
// the placing and reporting.
int XScrollBarSlider::OnDrag(XPoint point, XPoint step) {
    step_ = step;
    return parent ? parent->OnMouseMove(point, step) : 0;
}

XScrollBar::XScrollBar(uint32_t style, int32_t length, XCallback<int32_t> change)
    : style_(style), change_(std::move(change)) {
    const bool compact = (style_ & kScrollCompact) != 0;
    if (!compact) {
        up_ = new XLocalButton(XCallback<>([this] {
                                   StepBack();
                                   return 0;
                               }),
                               "tolv_scroll_up");
        down_ = new XLocalButton(XCallback<>([this] {
                                     StepForward();
                                     return 0;
                                 }),
                                 "tolv_scroll_down");
    }
    background_ = LoadSprite(compact ? "slider_background.dds" : "Multiplayer_slider_middletile.dds");
    if (up_) AddChild(up_, false);
    if (down_) AddChild(down_, false);
    knob_ = new XScrollBarSlider(compact ? "tolv_slider" : "tolv_brief_slider", this);
    AddChild(knob_, false);
    // Needs the arrows and the knob to exist, since the layout is computed from their sizes. It
    // places the arrows but not the knob, which is put at the start of the track below.
    SetLength(length);
    if (IsVertical())
        knob_->MoveTo(rect.left, upLength_);
    else
        knob_->MoveTo(upLength_, rect.top);
}

XScrollBar::~XScrollBar() {
    if (background_) background_->Release();
}

void XScrollBar::SetLength(int32_t length) {
    if (IsVertical()) {
        upLength_ = up_ ? up_->GetHeight() : 0;
        downLength_ = down_ ? down_->GetHeight() : 0;
        const int32_t thickness = up_ ? up_->GetWidth() : kButtonlessThickness;
        SetSize(thickness, length);
    } else {
        upLength_ = up_ ? up_->GetWidth() : 0;
        downLength_ = down_ ? down_->GetWidth() : 0;
        const int32_t thickness = up_ ? up_->GetHeight() : kButtonlessThickness;
        SetSize(length, thickness);
    }
    knobLength_ = knob_->GetHeight();
    // The track is what the arrows leave: a length of 200 with two arrows of 16 gives 168. Without
    // arrows it is the whole length.
    trackLength_ = length - upLength_ - downLength_;
    if (up_) up_->MoveTo(rect.left, rect.top);
    if (down_) {
        if (IsVertical())
            down_->MoveTo(rect.left, rect.top + upLength_ + trackLength_);
        else
            down_->MoveTo(rect.right - down_->GetWidth(), rect.top);
    }
}

int32_t XScrollBar::KnobOffset(int32_t position) const {
    if (count_ == 0 || position == 0) return 0;
    // The knob's travel is the track less its own length: with a track of 168, a knob of 18 and
    // position 5 of 10, the offset is 150 * 5 / 10 = 75. The product is 64-bit so that long lists
    // cannot overflow it.
    const int64_t product = static_cast<int64_t>(trackLength_ - knobLength_) * position;
    return static_cast<int32_t>(std::trunc(static_cast<double>(product) / count_));
}

void XScrollBar::MoveKnob() {
    const int32_t offset = KnobOffset(position_);
    if (IsVertical())
        knob_->MoveTo(rect.left, rect.top + upLength_ + offset);
    else
        knob_->MoveTo(rect.left + upLength_ + offset, rect.top);
}

void XScrollBar::SetRange(int32_t count, int32_t position, int32_t page) {
    // The call is dropped, not postponed: count, position and page keep their old values until the
    // next call made without a press inside the bar.
    if (ScrollLeftButtonDown()) {
        const enMouse& mouse = gEngine->input->mouse;
        if (mouse.posX >= rect.left && mouse.posX < rect.right && mouse.posY >= rect.top &&
            mouse.posY < rect.bottom)
            return;
    }
    count_ = count;
    position_ = position;
    page_ = page;
    MoveKnob();
}

void XScrollBar::SetPosition(int32_t position) {
    position_ = position;
    MoveKnob();
}

void XScrollBar::StepBack() {
    // Stops at 0, yet the handler still runs there and is given 0 again.
    position_ = position_ - 1 < 0 ? 0 : position_ - 1;
    XWinRef self(this);  // the handler may take the bar's list down
    change_(position_);
    MoveKnob();
}

void XScrollBar::StepForward() {
    // The count itself is a valid position, so with a count of 10 the steps end at 10, not 9.
    position_ = position_ + 1 > count_ ? count_ : position_ + 1;
    XWinRef self(this);
    change_(position_);
    MoveKnob();
}

void XScrollBar::Draw() {
    const float w = static_cast<float>(SpriteTextureSize(background_).width);
    if (IsVertical())
        StretchSprite(background_, static_cast<float>(rect.left), static_cast<float>(rect.top + upLength_),
                      static_cast<float>(rect.left) + w, static_cast<float>(rect.bottom - downLength_));
    else
        StretchSprite(background_, static_cast<float>(rect.left + upLength_), static_cast<float>(rect.top),
                      static_cast<float>(rect.right - downLength_), static_cast<float>(rect.top) + w);
    XWin::Draw();
}

// A press on the bar's own area moves nothing; the position changes once the mouse moves with the
// button held.
int XScrollBar::OnLButtonDown(XPoint) {
    return 0;
}

int XScrollBar::OnMouseMove(XPoint point, XPoint step) {
    if (ScrollLeftButtonDown()) {
        const bool vertical = IsVertical();
        const int32_t at = vertical ? point.y : point.x;
        const int32_t start = vertical ? rect.top : rect.left;
        const int32_t end = vertical ? rect.bottom : rect.right;
        // Only the track between the arrows counts; a pointer over an arrow or past an end leaves
        // knob and position as they are.
        if (start + upLength_ < at && at < end - downLength_) {
            const int32_t room = trackLength_ - knobLength_;
            // Centres the knob on the pointer. With the bar at 0, an arrow of 16, a knob of 18 and
            // a track of 168, a pointer at 100 gives 100 - 9 - 16 = 75; of a room of 150 and a
            // count of 10 that is position 5. The small constant added below keeps a quotient just
            // short of a whole number from being cut to the one before.
            int32_t e = at - knobLength_ / 2 - start - upLength_;
            if (e > room) e = room;
            if (e < 0) e = 0;
            if (vertical)
                knob_->MoveTo(rect.left, rect.top + upLength_ + e);
            else
                knob_->MoveTo(rect.left + upLength_ + e, rect.top);
            // A track no longer than the knob leaves nothing to choose: the start.
            position_ = room > 0 ? static_cast<int32_t>(
                                       static_cast<float>(static_cast<double>(count_) / room * e + 0.0001))
                                 : 0;
            XWinRef self(this);
            change_(position_);
        }
    }
    return XWin::OnMouseMove(point, step);
}

int XScrollBar::OnMouseWheel(XPoint) {
    // Only the sign of the wheel movement matters: a large turn is still one step.
    const int32_t delta = gEngine && gEngine->input ? gEngine->input->mouse.z : 0;
    if (delta > 0)
        StepBack();
    else if (delta < 0)
        StepForward();
    return 0;
}
