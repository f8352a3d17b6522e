#pragma once
// What the hover, the hints and the distance tool keep between frames: where the mouse is, the
// cursor kind and threat marks it set, the distance tool's start and label, the hint panel.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "model/grid/xpos.h"
#include "ui/polygon_region.h"

class XHelpMessageCtrl;
class XTextCtrl;
class enScreenText;

// Takes the distance label's text object out of the renderer.
struct XScreenTextRelease {
    void operator()(enScreenText* text) const;
};

struct XHoverState {
    XPOS mouseHex{-1, -1};
    XPoint mousePoint{0, 0};
    // Cleared with the screen; nothing reads them yet.
    uint8_t hoverFlags[2] = {0, 0};
    // The cursor kind the hover set last.
    int32_t hoverCursor = 0;
    // The threat view of the quick menu is on.
    uint8_t threatView = 0;
    // The units the hover marks as threats to the hovered hex.
    std::vector<int32_t> threatMarks;
    // The distance tool's start, its label beside the cursor, and the text object that shows it:
    // made at its first showing and kept, since the renderer draws it after the window tree has
    // been drawn.
    XPOS distanceStart{-1, -1};
    std::wstring distanceLabel;
    std::unique_ptr<enScreenText, XScreenTextRelease> distanceText;
    // The debug coordinate label of the hover (ShowAI).
    XTextCtrl* hoverDebugLabel = nullptr;
    // The next style of the balloon preview, 1 to 4.
    int32_t balloonStyle = 1;
    // The hint panel at the lower left, made on first use, and the engine time of its last
    // refresh.
    XHelpMessageCtrl* hintPanel = nullptr;
    float lastHintTime = 0.0f;
};

// Process-wide: [dialogs] ShowTextTips as the latest screen read it at its start.
struct XTipSwitches {
    uint8_t textTipsOn = 1;
};
