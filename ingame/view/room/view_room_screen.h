#pragma once
// What the view room asks of the screen it serves. The screen as the 3D view and its overlays see
// it (whether a game runs and takes input, the map clicks and hover, the minimap and the right-hand
// panel), which the room installs into the view while the screen is the running one; and, for the
// camera operations, the screen's window (held while a camera wait runs frames) and the view
// events the screen's playback shows. A link object of the in-game screen answers it.
#include "ingame/view/view_hooks.h"
#include "ingame/view/viewport_links.h"
#include "model/links/view_event.h"

class XWin;

class XViewRoomScreen : public XViewScreen, public XViewHooksScreen {
public:
    virtual XWin& Window() = 0;
    // Shows the event through the screen's playback; the caller keeps it.
    virtual void ShowEvent(const XViewEvent& ev) = 0;
};
