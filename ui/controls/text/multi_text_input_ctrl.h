#pragma once
// XMultiTextInputCtrl: the multi-line text input of the input box. Its text is laid out character
// by character in an XTextCtrlEx child, and any edit that would make the text overflow the box is
// undone. Up and Down keep the column the caret had when it last moved sideways. It edits only
// while it has the focus; what it cannot take (a character when full, Enter when full, other
// control characters) goes on to its parent.
#include <cstdint>
#include <string>

#include "ui/win.h"

class XCaretBlink;
class XTextCtrlEx;

class XMultiTextInputCtrl : public XWin {
public:
    static constexpr uint32_t kTextColor = 0x67A3D4;

    XMultiTextInputCtrl(int32_t width, int32_t height, int32_t maximumLength);
    ~XMultiTextInputCtrl() override;

    // The text with every '[' made '{' and every ']' made '}' in the buffer itself, so that a
    // typed text can never form a markup tag.
    const std::wstring& GetText();
    // The buffer as typed, brackets and all.
    const std::wstring& RawText() const { return text; }
    int32_t GetCaret() const { return caret; }
    XPoint GetCaretPosition() const { return XPoint{caretX, caretY}; }
    int32_t GetMaximumLength() const { return maximumLength; }
    XTextCtrlEx* Display() const { return display_; }

    // Inserts at the caret as much of the text as the maximum length allows; false (nothing
    // changed) when the result would overflow the box.
    bool InsertText(const std::wstring& inserted);
    // Removes the character at the caret; false (nothing changed) when the result would overflow.
    bool DeleteAtCaret();

    void Draw() override;
    int OnLButtonDown(XPoint point) override;
    int OnChar(uint32_t character) override;
    int OnKeyDown() override;
    void Tick() override;

    static XCaretBlink& Blink();

private:
    // Lays the text out and takes the caret's position from it; the wanted column follows it
    // unless kept.
    void Layout(bool keepColumn);
    bool Fits() const;
    void Paste();
    void CaretUp();
    void CaretDown();

    std::wstring text;
    int32_t maximumLength = 0;
    XTextCtrlEx* display_ = nullptr;
    enScreenText* caretObject_ = nullptr;
    int32_t caret = 0;
    uint8_t caretShown = 0;
    int32_t caretX = 0;
    int32_t caretY = 0;
    float repeatTimer = 0.0f;
    int32_t wantedColumn = 0;
};
