#pragma once
// XSkinItem: a selectable item drawn as a tiled skin of one of 13 styles (a left cap, a stretched
// middle and a right cap, each a record of the buttons file with five looks) with a one-line
// caption in the menu font. It has the four states of the toolkit's items (0 normal, 1 hover,
// 2 pressed, 3 disabled), a selected flag drawn as the pressed look, a press handler called with
// the item and a click handler called on the press, and a tint (the highlighted rows of lists).
// Tab buttons, column headers, list rows, the select control's field and the slider's knob are
// built on it.
#include <array>
#include <string>

#include "ui/callback.h"
#include "ui/win.h"

class enScreenText;

// Skin styles used by the lists and tables.
constexpr int32_t kSkinSortHeader = 6;
constexpr int32_t kSkinListRow = 8;
constexpr int32_t kSkinTab = 9;
constexpr int32_t kSkinSlider = 11;
constexpr int32_t kSkinGreyTab = 12;
constexpr int32_t kSkinStyleCount = 13;

// The emissive blue of a highlighted row's tint (red and green stay 1).
constexpr float kHighlightBlue = 0.3785f;

class XSkinItem : public XWin {
public:
    enum State : int32_t { kNormal = 0, kHover = 1, kPressed = 2, kDisabled = 3 };

    // width < 0: the caption's width plus 30; captionX or captionY < 0: the caption centred.
    XSkinItem(const std::wstring& caption, int32_t width, int32_t captionX, int32_t captionY, int32_t skin);
    ~XSkinItem() override;

    void Draw() override;
    int OnLButtonDown(XPoint point) override;
    int OnLButtonUp(XPoint point) override;
    int OnMouseEnter() override;
    int OnMouseLeave() override;

    // The caption, cut to the room it has; with helpText the help text becomes it when the
    // caption fits and the whole caption when it was cut.
    void SetText(const std::wstring& caption, const wchar_t* helpText);
    const std::wstring& GetText() const { return caption_; }
    std::wstring GetShownText() const;
    // A new width (nothing when unchanged): the middle grows or shrinks and the caption is fitted
    // again.
    virtual void SetWidth(int32_t width);

    virtual void Select() { selected_ = 1; }
    virtual void Deselect() { selected_ = 0; }
    bool IsSelected() const { return selected_ != 0; }
    bool IsEnabled() const { return state_ != kDisabled; }
    virtual void Disable() {
        if (IsEnabled()) state_ = kDisabled;
    }
    virtual void Enable() {
        if (!IsEnabled()) state_ = kNormal;
    }
    int32_t GetState() const { return state_; }
    virtual void SetState(int32_t state) { state_ = state; }
    void SetValue(int32_t value) { value_ = value; }
    int32_t GetValue() const { return value_; }

    // Blinking between the normal and the hover look every 0.4 s, until pressed or cleared.
    void SetChecked();
    void ClearChecked();
    bool IsChecked() const { return blinking_ != 0; }

    // Called on every press of an enabled item, the click handler after the press handler.
    void SetClickHandler(XCallback<> click) { click_ = std::move(click); }
    void SetPressHandler(XCallback<XSkinItem*> press) { press_ = std::move(press); }

    // Every piece of the skin drawn in this colour (1, 1, 1 is the picture's own).
    void SetTint(float red, float green, float blue);
    float TintBlue() const { return tint_[2]; }

    int32_t GetSkin() const { return skin_; }
    int32_t CaptionX() const { return captionX_; }
    int32_t CaptionY() const { return captionY_; }
    int32_t ClickCount() const { return clickCount_; }

protected:
    void DrawCaption(int32_t shift);

    int32_t state_ = kNormal;
    uint8_t selected_ = 0;
    int32_t clickCount_ = 0;

private:
    using Looks = std::array<enComplexSprite*, 5>;
    // Loads the five looks of one piece (0 left, 1 middle, 2 right) and returns the record's
    // width and height.
    void LoadPiece(int piece, int32_t& width, int32_t& height);
    int32_t MiddleCount(int32_t width) const;
    int32_t CentredX() const;

    std::array<Looks, 3> pieces_{};
    int32_t leftWidth_ = 0;
    int32_t rightWidth_ = 0;
    int32_t middleWidth_ = 0;
    int32_t middleHeight_ = 0;
    int32_t middleCount_ = 0;
    std::wstring caption_;
    enScreenText* shown_ = nullptr;
    int32_t skin_ = 0;
    int32_t limit_ = 0;
    int32_t captionX_ = 0;
    int32_t captionY_ = 0;
    uint8_t centred_ = 0;
    uint8_t blinking_ = 0;
    uint8_t blinkPhase_ = 0;
    float blinkTime_ = 0.0f;
    float tint_[3] = {1.0f, 1.0f, 1.0f};
    int32_t value_ = 0;
    XCallback<> click_;
    XCallback<XSkinItem*> press_;
};
