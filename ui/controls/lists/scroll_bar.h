#pragma once
// XScrollBar: a scroll bar with an optional pair of arrow buttons, a background over the track
// and a draggable knob. It maps a position 0..count onto the knob's place in the track and
// reports every position the user chooses (steps, drags, wheel) to its change handler; setting
// the range or the position from code reports nothing.
#include <cstdint>

#include "ui/callback.h"
#include "ui/controls/buttons/local_button.h"
#include "ui/win.h"

// Style bits.
constexpr uint32_t kScrollCompact = 0x1;      // no arrow buttons, the small knob
constexpr uint32_t kScrollHorizontal = 0x100;
constexpr uint32_t kScrollVertical = 0x200;  // wins over horizontal

class XScrollBar;

// The knob: a draggable button whose drags drive its bar's arithmetic.
class XScrollBarSlider : public XLocalButton {
public:
    XScrollBarSlider(const std::string& recordName, XScrollBar* bar);
    // Keeps the step and hands the move to the bar; the knob is placed by the bar, not moved here.
    int OnDrag(XPoint point, XPoint step) override;
    XPoint LastStep() const { return step_; }

private:
    XScrollBar* bar_;
    XPoint step_{0, 0};
};

class XScrollBar : public XWin {
public:
    static constexpr int32_t kInitialCount = 10;
    static constexpr int32_t kButtonlessThickness = 16;

    XScrollBar(uint32_t style, int32_t length, XCallback<int32_t> change);
    ~XScrollBar() override;

    // Lays the bar out for a new length.
    void SetLength(int32_t length);
    // Ignored while the left button is held inside the bar (the user is dragging); otherwise
    // stores the range and moves the knob.
    void SetRange(int32_t count, int32_t position, int32_t page);
    void SetPosition(int32_t position);
    void StepBack();
    void StepForward();
    void SetChangeHandler(XCallback<int32_t> change) { change_ = std::move(change); }

    void Draw() override;
    int OnLButtonDown(XPoint point) override;
    int OnMouseMove(XPoint point, XPoint step) override;
    int OnMouseWheel(XPoint point) override;

    int32_t GetCount() const { return count_; }
    int32_t GetPosition() const { return position_; }
    int32_t GetPage() const { return page_; }
    int32_t UpLength() const { return upLength_; }
    int32_t DownLength() const { return downLength_; }
    int32_t TrackLength() const { return trackLength_; }
    int32_t KnobLength() const { return knobLength_; }
    bool IsVertical() const { return (style_ & kScrollVertical) != 0; }
    XLocalButton* UpButton() const { return up_; }
    XLocalButton* DownButton() const { return down_; }
    XScrollBarSlider* Knob() const { return knob_; }
    // The knob's offset from the start of the track for a position.
    int32_t KnobOffset(int32_t position) const;

private:
    void MoveKnob();

    XLocalButton* up_ = nullptr;
    XLocalButton* down_ = nullptr;
    XScrollBarSlider* knob_ = nullptr;
    enComplexSprite* background_ = nullptr;
    uint32_t style_ = 0;
    int32_t upLength_ = 0;
    int32_t downLength_ = 0;
    int32_t trackLength_ = 0;
    int32_t knobLength_ = 0;
    int32_t count_ = kInitialCount;
    int32_t position_ = 0;
    int32_t page_ = 0;
    XCallback<int32_t> change_;
};
