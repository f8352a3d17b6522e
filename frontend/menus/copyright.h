#pragma once
// XCopyright: the small notice line in the bottom-left corner of the main menu's screen.
#include "ui/win.h"

class XTextCtrl;

constexpr const wchar_t* kCopyrightNotice = L"Quorvath - a game of hex planets. Sample content, free to share.";
constexpr uint32_t kCopyrightColour = 0xFFE0A01C;

class XCopyright : public XWin {
public:
    XCopyright();
    // The label goes back to (4, screen height - 13).
    int OnScreenResize() override;

    XTextCtrl* Label() const { return label_; }

private:
    XTextCtrl* label_ = nullptr;
};
