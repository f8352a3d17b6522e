#pragma once
// The prompt balloon of the in-game screen (gPrompt): one balloon at a time, child of the given
// window, at its lower left. The in-game screen keeps one XPromptHost and forwards the
// presentation screen's prompt operations to it.
#include <string>

class XBallonBox;
class XWin;

class XPromptHost {
public:
    explicit XPromptHost(XWin* parent) : parent_(parent) {}
    ~XPromptHost();
    XPromptHost(const XPromptHost&) = delete;
    XPromptHost& operator=(const XPromptHost&) = delete;

    // Any current prompt goes; the new one (style 4, no picture) stands at x -15, its bottom 10
    // pixels above the parent's bottom.
    void Show(const std::wstring& text);
    void Hide();
    bool Has() const;

private:
    XWin* parent_;
};

// The current prompt balloon, or null.
extern XBallonBox* gPrompt;
