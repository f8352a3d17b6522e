#pragma once
// The screen every part of the clicks room reads: its game and window, whether it only watches,
// and the 3D view that shows a click's view events.
#include "model/links/view_event.h"

class XGameData;
class XWin;

class XClickStage {
public:
    virtual ~XClickStage() = default;

    // The running game; null when none (a modal wait may have left it meanwhile).
    virtual XGameData* Game() const = 0;
    // The screen's window: held while modal panels and tips run frames, the parent of the hover's
    // labels, the owner of the cursor.
    virtual XWin& Window() = 0;
    virtual bool InWatchMode() const = 0;
    virtual void ShowEvent(const XViewEvent& ev) = 0;
};
