#pragma once
// XTiledLocalCtrlItem: a selectable item drawn from three buttons-file records, a left cap, a
// middle stretched over the width and a right cap, each in five looks, with a caption in the menu
// font. A caption wider than its room is shown cut with "..." and whole as the tooltip. The item
// can blink between its normal and hover looks to draw attention.
//
// Looks: 0 normal, 1 hover, 2 pressed, 3 disabled, 4 focused, in the records' order; the item
// shows 0 when normal, 4 when hovered, 2 when pressed or selected (the caption one pixel down
// and right), 3 when disabled.
#include <string>

#include "platform/gfx/gfx_device.h"
#include "ui/controls/buttons/buttons_file.h"
#include "ui/controls/buttons/ctrl_item.h"

class enScreenText;

class XTiledLocalCtrlItem : public XCtrlItem {
public:
    static constexpr int32_t kSkinCount = 13;
    static constexpr int32_t kLookCount = 5;
    static constexpr float kBlinkInterval = 0.4f;
    static constexpr uint32_t kCaptionColor = 0xFFFFFFFF;

    // The records of the left, middle and right pieces of each skin style.
    struct Skin {
        const char* left;
        const char* middle;
        const char* right;
    };
    static const Skin kSkins[kSkinCount];

    // width < 0: the caption's width plus 30. captionX or captionY < 0: the caption is centred
    // that way. Records missing from the buttons file are logged here, once each; the pieces they
    // name are not drawn.
    XTiledLocalCtrlItem(const std::wstring& caption, int32_t width, int32_t captionX, int32_t captionY,
                        int32_t skin);
    ~XTiledLocalCtrlItem() override;

    void Draw() override;
    // Stops blinking, then presses the item.
    int OnLButtonDown(XPoint point) override;

    // The item's own operations, in their order.
    // A new caption, cut to the room. With a help text, the tooltip becomes the help text when
    // the caption fits, else the whole caption; without one the tooltip is left alone.
    virtual void SetText(const std::wstring& text, const wchar_t* helpText);
    // A copy of the whole caption.
    virtual void GetText(std::wstring& out);
    // Nothing when the width is unchanged; else the middle, the caption's place and its cut follow
    // the new width.
    virtual void SetWidth(int32_t width);

    // The colours every piece is drawn with (a tint: the emissive colour and alpha).
    void SetCaptionData(const plat::gfx::Material& newMaterial);
    const plat::gfx::Material& GetMaterial() const { return material_; }
    // Blinking on and off.
    void SetChecked();
    void ClearChecked();
    bool IsChecked() const { return blinking_ != 0; }

    int32_t GetSkin() const { return skin_; }
    int32_t GetCaptionX() const { return captionX_; }
    int32_t GetCaptionY() const { return captionY_; }
    int32_t GetCaptionLimit() const { return captionLimit_; }
    int32_t GetMiddleCount() const { return middleCount_; }
    bool IsTextCentred() const { return textCentred_ != 0; }
    // The caption as shown (cut to fit).
    std::wstring GetShownText() const;
    // piece 0 left, 1 middle, 2 right; null where the look is missing.
    enComplexSprite* Piece(int piece, int look) const;
    int32_t PieceWidth(int piece) const;

private:
    bool SkinKnown() const { return skin_ >= 0 && skin_ < kSkinCount; }
    // Loads the piece's five looks when count >= 1 and takes its record's width; the middle
    // stores the count and sizes the item.
    void LoadPieces(int piece, int32_t count);
    int32_t MiddleCountFor(int32_t width) const;
    int32_t CentredX() const;
    int32_t CentredY() const;
    void UpdateBlink();

    uint8_t textCentred_ = 0;
    enComplexSprite* pieces_[3][kLookCount] = {};
    XButtonRecord records_[3];
    bool hasRecord_[3] = {false, false, false};
    int32_t pieceWidth_[3] = {0, 0, 0};  // left cap, middle tile, right cap
    enScreenText* shown_ = nullptr;
    enScreenText* full_ = nullptr;
    int32_t skin_ = 0;
    int32_t captionLimit_ = 0;
    int32_t captionX_ = 0;
    int32_t captionY_ = 0;
    int32_t middleCount_ = 0;
    uint8_t blinking_ = 0;
    uint8_t blinkPhase_ = 0;
    float blinkTime_ = 0.0f;
    plat::gfx::Material material_;
};
