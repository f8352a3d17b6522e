#pragma once
// XCheckBox: a square box with its caption 4 pixels to its right; a click on the box toggles it
// and calls the change callback. Owners read and set `checked` directly (setting it calls
// nothing). A disabled box ignores the mouse, its caption drawn at half brightness and its box
// at 40 % opacity. Two looks: the standard (26 x 26) and the multiplayer one (24 x 24).
#include <string>

#include "ui/callback.h"
#include "ui/win.h"

class enFont;
class enScreenText;

class XCheckBox : public XWin {
public:
    enum Look { kChecked = 0, kCheckedHover = 1, kUnchecked = 2, kUncheckedHover = 3, kLookCount = 4 };
    static constexpr uint32_t kDefaultColor = 0x67A3D4;

    XCheckBox(const std::wstring& caption, bool checked, XCallback<> change, enFont* font, bool multiplayer);
    ~XCheckBox() override;

    void Draw() override;
    int OnLButtonDown(XPoint point) override;
    int OnLButtonUp(XPoint point) override;
    int OnMouseEnter() override;
    int OnMouseLeave() override;

    void Enable();
    void Disable();
    void SetTextColor(uint32_t color) { captionColor = color; }
    void SetCaption(const std::wstring& caption);
    void SetChangeHandler(XCallback<> change) { change_ = std::move(change); }
    std::wstring GetCaption() const;
    enComplexSprite* LookSprite(int look) const { return looks_[look]; }
    // The caption's colour now (halved while disabled); drawn opaque.
    uint32_t DrawnCaptionColor() const;

    uint8_t checked = 0;
    uint8_t hovered = 0;
    uint8_t pressed = 0;
    uint32_t captionColor = kDefaultColor;
    uint8_t enabled = 1;

private:
    enComplexSprite* looks_[kLookCount] = {};
    enScreenText* caption_ = nullptr;
    uint8_t refresh_[kLookCount] = {};
    XCallback<> change_;
};

// Each of the three low bytes of the colour halved, the top byte 0: the caption of a disabled
// control.
uint32_t HalvedColor(uint32_t color);
// The colour a caption is drawn in: one whose top byte is 0 (the check box's default colour, the
// halved colours) is drawn opaque, as text drawn with no alpha would not show at all.
uint32_t OpaqueTextColor(uint32_t color);
