#pragma once
// XSkinItem: a selectable item (XCtrlItem) drawn as a tiled skin of one of 13 styles (a left cap,
// a stretched middle and a right cap, each a record of the buttons file with five looks) with a
// one-line caption in the menu font; the selected flag draws the pressed look, and a tint colours
// every piece (the highlighted rows of lists). Tab buttons, column headers, list rows, the select
// control's field and the slider's knob are built on it.
#include <array>
#include <string>

#include "ui/controls/ctrl_item.h"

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

class XSkinItem : public XCtrlItem {
public:
    // width < 0: the caption's width plus 30; captionX or captionY < 0: the caption centred.
    XSkinItem(const std::wstring& caption, int32_t width, int32_t captionX, int32_t captionY, int32_t skin);
    ~XSkinItem() override;

    void Draw() override;
    // Stops blinking, then the item's press.
    int OnLButtonDown(XPoint point) override;

    // The caption, cut to the room it has; with helpText the help text becomes it when the
    // caption fits and the whole caption when it was cut.
    void SetText(const std::wstring& caption, const wchar_t* helpText);
    const std::wstring& GetText() const { return caption_; }
    std::wstring GetShownText() const;
    // A new width (nothing when unchanged): the middle grows or shrinks and the caption is fitted
    // again.
    virtual void SetWidth(int32_t width);


    // Blinking between the normal and the hover look every 0.4 s, until pressed or cleared.
    void SetChecked();
    void ClearChecked();
    bool IsChecked() const { return blinking_ != 0; }

    // Every piece of the skin drawn in this colour (1, 1, 1 is the picture's own).
    void SetTint(float red, float green, float blue);
    float TintBlue() const { return tint_[2]; }

    int32_t GetSkin() const { return skin_; }
    int32_t CaptionX() const { return captionX_; }
    int32_t CaptionY() const { return captionY_; }

protected:
    void DrawCaption(int32_t shift);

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
};
