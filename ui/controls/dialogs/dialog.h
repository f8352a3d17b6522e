#pragma once
// XDialog: the base of every dialog, popup and full-screen modal screen. DoModal shows it on the
// modal stack with the focus and a dimmed backdrop, runs the main loop nested until the dialog
// closes (a handler sets the result and calls Close(1)) and returns the result. Only derived
// dialogs are made.
#include <cstdint>

#include "ui/win.h"

// Results every dialog knows: the cancel key gives 3.
constexpr int32_t kDialogCancelled = 3;
// The character that cancels when a dialog asks for it.
constexpr int32_t kEscapeKey = 27;

class XDialog : public XWin {
public:
    // The picture dimming the screen under a dialog with children.
    static constexpr const char* kBackdropName = "8513.dds";

    XDialog();
    ~XDialog() override;

    // The backdrop over the whole screen, then the children.
    void Draw() override;
    // The cancel key closes the dialog with result 3; every character is taken, none goes on.
    int OnChar(uint32_t character) override;

    // 0 at once when the dialog's own loop already runs. Otherwise shows the dialog modally,
    // runs its loop, flushes the keyboard (the closing key must not reach the window below),
    // takes it out of the tree and, with destroyAfter, destroys it. Returns the result.
    virtual int32_t DoModal(bool destroyAfter);

    int32_t result = 0;
    // 0 matches no character; 27 makes Escape cancel.
    int32_t cancelKey = 0;
    enComplexSprite* backdrop = nullptr;

private:
    void ReleaseBackdrop();
};
