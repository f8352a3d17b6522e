/*
 * Keeps one number, value_, and derives the knob position and the caption from it. Pointer, arrow
 * keys and owner all change it through SetValue, which clamps it and refreshes the caption. A left
 * press starts a drag and jumps to the pointer, moves follow while the button is held, and a
 * release ends it. The arrows are read on key events and again in every Tick with the focus.
 */
#include "frontend/options/simple_slider.h"

#include <algorithm>

#include "core/base/texts/text_format.h"
#include "core/base/texts/text_table.h"
#include "core/engine/engine.h"
#include "core/render/complex_sprite.h"
#include "ui/controls/text/text_ctrl.h"
#include "ui/input_routing.h"
#include "ui/looks/load_sprite.h"
#include "ui/looks/ui_fonts.h"

namespace {

constexpr size_t kSliderCaptionLimit = 255;

int32_t ClampSliderValue(int32_t value) {
    return std::clamp(value, 0, XSimpleSlider::kMaximum);
}

// Without an engine or its input the button counts as up, so a drag ends at the next move.
bool SliderButtonHeld() {
    return gEngine && gEngine->input && gEngine->input->mouse.isDown(kMouseLeft);
}

}  // namespace

XSimpleSlider::XSimpleSlider(const std::wstring& caption, int32_t value)
    : value_(ClampSliderValue(value)), caption_(caption.substr(0, kSliderCaptionLimit)) {
    SetSize(kWidth, kHeight);
    SetFlags(kWinFocusable);
    track_ = LoadSprite(kTrackName);
    knob_ = LoadSprite(kKnobName);
    label_ = new XTextCtrl(L"", kCaptionColor, gUIFonts[kSystemFont13], -1);
    label_->AddRef();  // ours as well as the tree's: losing the focus may come after the tree let go
    AddChild(label_, false);
    label_->MoveToInParent(kCaptionX, kCaptionY);
    // Needs label_. CaptionText is virtual, but during this constructor the call reaches this
    // class's version; a derived class's text appears with the next SetValue or Draw.
    RefreshCaption();
}

XSimpleSlider::~XSimpleSlider() {
    if (track_) track_->Release();
    if (knob_) knob_->Release();
    if (label_) label_->Release();
}

void XSimpleSlider::SetValue(int32_t value) {
    value_ = ClampSliderValue(value);
    RefreshCaption();
}

// The result runs from 40 to 155, with the fraction cut off: a value of 33 gives 3795 / 100 = 37,
// plus 40 is 77.
int32_t XSimpleSlider::KnobX() const {
    // value x 1.15 in whole numbers: 1.15 has no exact binary form, and 40 x 1.15 in floating
    // point falls just short of 46.
    return value_ * 115 / 100 + kTrackX;
}

std::wstring XSimpleSlider::CaptionText() const {
    // At 0 the pattern comes from the text table, with the same two arguments; above 0 the caption
    // reads like "Name (40%)".
    if (value_ < 1) return FormatText(GetText("g_040"), caption_, value_);
    return FormatText(L"%s (%d%%)", caption_, value_);
}

void XSimpleSlider::RefreshCaption() {
    label_->SetText(CaptionText());
}

void XSimpleSlider::Draw() {
    RefreshCaption();
    DrawSpriteAt(kTrackX, 0, track_);
    DrawSpriteAt(KnobX(), kKnobY, knob_);
    XWin::Draw();
}

void XSimpleSlider::FollowPointer(XPoint point) {
    // With the slider's left at 300, a pointer at 400 gives 40. Positions beyond either end are
    // clamped by SetValue.
    SetValue(point.x - rect.left - kPointerOffset);
}

int XSimpleSlider::OnLButtonDown(XPoint point) {
    dragging_ = 1;
    FollowPointer(point);
    return XWin::OnLButtonDown(point);
}

int XSimpleSlider::OnLButtonUp(XPoint point) {
    dragging_ = 0;
    return XWin::OnLButtonUp(point);
}

int XSimpleSlider::OnMouseMove(XPoint point, XPoint delta) {
    if (dragging_) {
        if (SliderButtonHeld()) FollowPointer(point);
        else dragging_ = 0;  // released somewhere we were not told of
    }
    return XWin::OnMouseMove(point, delta);
}

// With both keys down the steps cancel out, except at 0, where the left step is clamped and the
// right one still gives 1.
void XSimpleSlider::StepByArrows() {
    if (IsKeyDown(kKeyLeft, false)) SetValue(value_ - 1);
    if (IsKeyDown(kKeyRight, false)) SetValue(value_ + 1);
}

int XSimpleSlider::OnKeyDown() {
    StepByArrows();
    return XWin::OnKeyDown();
}

void XSimpleSlider::Tick() {
    if (HasFocus()) StepByArrows();
    XWin::Tick();
}

int XSimpleSlider::OnSetFocus() {
    label_->SetColor(kFocusedCaptionColor);
    return XWin::OnSetFocus();
}

int XSimpleSlider::OnKillFocus(XWin* newFocus) {
    label_->SetColor(kCaptionColor);
    return XWin::OnKillFocus(newFocus);
}
