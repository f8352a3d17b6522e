#pragma once
// XTextInputCtrl: the one-line text input of the lobby, the profile screens and the chat: a
// blinking caret, a view that scrolls sideways to keep the caret in sight, an optional password
// look ('*' for every character), paste from the clipboard, held keys that repeat, and two
// callbacks (Enter typed, a character that did not fit). It edits only while it has the focus
// and is enabled. Its text never goes to the log: it may be a password.
#include <cstdint>
#include <string>

#include "ui/callback.h"
#include "ui/win.h"

class XBorderWithBg;
class XCaretBlink;

class XTextInputCtrl : public XWin {
public:
    static constexpr const char* kLeftTileName = "Typing_place_left_tile.dds";
    static constexpr const char* kMiddleTileName = "Typing_place_middle_tile.dds";
    static constexpr const char* kRightTileName = "Typing_place_right_tile.dds";
    // Backgrounds: 1 the three typing-place tiles, 2 and 3 a bordered panel of style 2 or 1, any
    // other value none.
    enum Kind : int32_t { kNoBackground = 0, kTiles = 1, kBorderStyle2 = 2, kBorderStyle1 = 3 };
    static constexpr int32_t kTextCursor = 17;
    // Held keys repeat after this long, then every kRepeatSeconds.
    static constexpr float kRepeatDelaySeconds = 0.5f;
    static constexpr float kRepeatSeconds = 0.01f;

    XTextInputCtrl(int32_t width, int32_t maximumLength, bool password, int32_t kind);
    ~XTextInputCtrl() override;

    // Copies at most the maximum length of the text; caret and view go to the start.
    void SetText(const std::wstring& newText);
    void SetWidth(int32_t width);
    void SetEnterHandler(XCallback<> handler) { enterCallback = std::move(handler); }

    const std::wstring& GetText() const { return text; }
    int32_t GetMaximumLength() const { return maximumLength; }
    int32_t GetCaret() const { return caret; }
    int32_t GetFirstVisible() const { return firstVisible; }
    // The characters the view shows now (stars in password mode).
    std::wstring GetViewText() const;

    // Scrolls the view so that the caret shows; returns the caret's x in pixels from the start
    // of the shown text.
    int32_t UpdateView();

    void Draw() override;
    int OnLButtonDown(XPoint point) override;
    int OnChar(uint32_t character) override;
    int OnKeyDown() override;
    void Tick() override;

    // Owners read the text and set these directly.
    std::wstring text;
    uint32_t textColor = 0;
    uint8_t enabled = 1;
    // Called with the character that did not fit.
    XCallback<uint32_t> fullCallback;
    XCallback<> enterCallback;

    static XCaretBlink& Blink();

protected:
    bool Editing() const;
    // Types the clipboard's 8-bit text into the focused window; false when it cannot be read.
    bool Paste();
    void InsertChar(wchar_t c);
    void DeleteAtCaret();

    int32_t maximumLength = 0;
    enScreenText* viewText_ = nullptr;
    uint8_t password = 0;
    int32_t viewWidth = 0;
    enScreenText* caretObject_ = nullptr;
    int32_t caret = 0;
    int32_t firstVisible = 0;
    uint8_t caretShown = 0;
    float repeatTimer = 0.0f;
    int32_t kind_ = 0;
    enComplexSprite* leftTile_ = nullptr;
    enComplexSprite* middleTile_ = nullptr;
    enComplexSprite* rightTile_ = nullptr;
    XBorderWithBg* border_ = nullptr;
};
