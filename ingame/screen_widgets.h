#pragma once
// The screen's own texts over the battlefield: the turns-left label and the debug text. (The
// header's texts are the HUD room's.)
#include <memory>

class XTextCtrl;

// Takes the turns-left label off the window tree and destroys it, as a kept window is.
struct XTurnsLeftRelease {
    void operator()(XTextCtrl* label) const;
};

struct XScreenWidgets {
    // The turns-left label (created on first use), held by the screen until it goes.
    std::unique_ptr<XTextCtrl, XTurnsLeftRelease> turnsLeftText;
    XTextCtrl* debugText = nullptr;
};
