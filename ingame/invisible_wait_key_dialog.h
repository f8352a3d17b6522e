#pragma once
// XInvisibleWaitKeyDialog: waits, over the whole screen, for a click, a key or a character, and
// gives up after 10 s. The quick tools' buttons are hidden while it waits. An Enter character
// sets the Enter flag (WaitForKeyPress answers it).
#include <cstdint>

#include "ui/controls/dialogs/dialog.h"

class XInvisibleWaitKeyDialog : public XDialog {
public:
    static constexpr float kTimeOut = 10.0f;

    XInvisibleWaitKeyDialog();
    ~XInvisibleWaitKeyDialog() override;

    int OnLButtonDown(XPoint point) override;
    int OnKeyDown() override;
    int OnChar(uint32_t character) override;
    void Tick() override;
    // Every ending path: the quick tools back, then the modal loop ends.
    virtual void CloseWait();

    uint8_t enterPressed = 0;
    float waited = 0.0f;

private:
    // A key went down: the dialog closes at the tick after the next one, so that the character
    // of that key, which the window messages deliver after the key-down, reaches it first.
    int32_t keyDownTicks = -1;
    bool closed_ = false;
    int32_t ticks_ = 0;
};

// Shows the wait modally; true only when an Enter character ended it.
bool WaitForKeyPress();
