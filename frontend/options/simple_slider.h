#pragma once
// XSimpleSlider: a labelled horizontal slider of the options, valued 0 to 100: a track picture
// with a knob that follows the value, dragged with the left button or moved one step at a time
// with the Left and Right arrows (which repeat every frame while the slider has the focus). Its
// caption sits above the track and shows the value; it turns yellow while the slider has the
// focus. The owner reads the value when it needs it.
#include <cstdint>
#include <string>

#include "ui/win.h"

class enComplexSprite;
class XTextCtrl;

class XSimpleSlider : public XWin {
public:
    static constexpr int32_t kWidth = 190;
    static constexpr int32_t kHeight = 40;
    static constexpr int32_t kMaximum = 100;
    static constexpr int32_t kTrackX = 40;
    static constexpr int32_t kKnobY = 20;
    // The pointer's x less the slider's left and this is the value.
    static constexpr int32_t kPointerOffset = 60;
    static constexpr int32_t kCaptionX = 40;
    static constexpr int32_t kCaptionY = -15;
    static constexpr uint32_t kCaptionColor = 0xFFD0D0D0;
    static constexpr uint32_t kFocusedCaptionColor = 0xFFFFFF00;
    static constexpr const char* kTrackName = "8201.dds";
    static constexpr const char* kKnobName = "8200.dds";
    // DirectInput scan codes of the arrows.
    static constexpr uint8_t kKeyLeft = 203;
    static constexpr uint8_t kKeyRight = 205;

    XSimpleSlider(const std::wstring& caption, int32_t value);
    ~XSimpleSlider() override;

    void Draw() override;
    int OnLButtonDown(XPoint point) override;
    int OnLButtonUp(XPoint point) override;
    int OnMouseMove(XPoint point, XPoint delta) override;
    int OnKeyDown() override;
    void Tick() override;
    int OnSetFocus() override;
    int OnKillFocus(XWin* newFocus) override;

    int32_t GetValue() const { return value_; }
    // Clamped to 0..100.
    void SetValue(int32_t value);
    bool IsDragging() const { return dragging_ != 0; }
    XTextCtrl* Caption() const { return label_; }
    // Where the knob is drawn, relative to the slider.
    int32_t KnobX() const;
    // The caption's text for the current value.
    virtual std::wstring CaptionText() const;

protected:
    // Brings the caption up to date with the value.
    void RefreshCaption();
    const std::wstring& CaptionName() const { return caption_; }

private:
    void StepByArrows();
    void FollowPointer(XPoint point);

    int32_t value_ = 0;
    std::wstring caption_;
    uint8_t dragging_ = 0;
    enComplexSprite* track_ = nullptr;
    enComplexSprite* knob_ = nullptr;
    XTextCtrl* label_ = nullptr;
};
