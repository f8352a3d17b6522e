#pragma once
// The numbered tips: for each tip id its message key, an optional longer explanation (markup
// with a chapter "xxx"), where it sits, the settings switch that stops it, the answers of Enter
// and Escape, its stock buttons and the sounds it plays. And the stock buttons, each answering
// its own id.
#include <array>
#include <cstdint>

// End marks of the button and sound lists (27 is never a button id).
constexpr int32_t kTipButtonsEnd = 27;
constexpr int32_t kTipSoundsEnd = 775;
constexpr int32_t kTipListSize = 11;  // up to ten entries and the end mark

// Placement bit: the tip sits in the bottom-left corner of the screen.
constexpr uint32_t kTipBottomLeft = 1;

struct XTipRow {
    int32_t id;
    const char* textKey;  // "" when the caller always gives the text
    const char* moreKey;  // "": no longer explanation
    uint32_t placement;
    const char* settingKey;  // null: cannot be switched off, no check box
    int32_t enterAnswer;     // also the answer while the tip is switched off
    int32_t escapeAnswer;
    int32_t buttons[kTipListSize];
    int32_t openSounds[kTipListSize];
    int32_t acceptSounds[kTipListSize];
    int32_t otherSounds[kTipListSize];
    // The entry of each list played last; written while the game runs.
    int32_t lastOpen;
    int32_t lastAccept;
    int32_t lastOther;
};

constexpr int32_t kTipCount = 53;
extern std::array<XTipRow, kTipCount> gTipTable;

struct XTipButton {
    int32_t id;
    const char* textKey;
};
constexpr int32_t kTipButtonCount = 25;
extern const XTipButton gTipButtonTable[kTipButtonCount];

// The tip of that id. Callers only ask for ids of the table; an unknown id is logged once per
// call and answered with tip 1 (a plain message with an OK button).
XTipRow& FindTip(int32_t id);
// The stock button of that id, or null.
const XTipButton* FindTipButton(int32_t id);
