#pragma once
// XTextCtrl: a one-line text label sized to its text, optionally cut with "..." to a maximum
// width; a cut label shows its whole text as its tooltip.
#include <string>

#include "ui/win.h"

class enFont;

class XTextCtrl : public XWin {
public:
    // maxWidth < 0: no limit.
    XTextCtrl(const std::wstring& text, uint32_t argb, enFont* font, int32_t maxWidth);
    ~XTextCtrl() override;

    // The new text, cut as at construction (the tooltip is left alone); the label becomes the
    // text's width and 16 pixels high.
    void SetText(const std::wstring& text);
    void SetColor(uint32_t argb) { color_ = argb; }
    // An outline one pixel wide in this colour behind the text (0: none), for labels over the
    // battlefield, whose ground may be as light as the text.
    void SetOutline(uint32_t argb) { outline_ = argb; }
    uint32_t GetOutline() const { return outline_; }
    uint32_t GetColor() const { return color_; }
    // The shown text.
    std::wstring GetText() const;
    enFont* GetFont() const { return font_; }
    enScreenText* TextObject() const { return text_; }

    void Draw() override;

private:
    std::wstring Fit(const std::wstring& text) const;

    enScreenText* text_ = nullptr;
    uint32_t color_ = 0;
    uint32_t outline_ = 0;
    enFont* font_ = nullptr;
    int32_t maxWidth_ = -1;
};
