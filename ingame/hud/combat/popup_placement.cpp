#include "ingame/hud/combat/popup_placement.h"

#include "core/engine/engine.h"
#include "core/engine/input.h"

XPoint PlacePopupBesideMouse(int32_t width, int32_t height, XPoint mouse, const XPopupLimits& limits) {
    int32_t left = mouse.x - width - kPopupMouseGap;
    int32_t top = mouse.y - height - kPopupMouseGap;
    if (left < 0) left = mouse.x + kPopupMouseGap;
    if (top < 0) top = mouse.y + kPopupMouseGap;

    // The unit panel sits left of the right panel, low on the screen: a pop-up reaching into its
    // band must stay left of it too, and one reaching over it must stay above the band.
    int32_t rightLimit = limits.screenWidth - limits.rightPanelWidth;
    if (top + height >= limits.screenHeight - kUnitPanelBand) rightLimit += limits.unitPanelOffset;
    int32_t bottomLimit = limits.screenHeight;
    if (left + width >= limits.screenWidth + limits.unitPanelOffset - limits.rightPanelWidth)
        bottomLimit = limits.screenHeight - kUnitPanelBand;

    if (rightLimit < left + width)
        left = rightLimit - width - kPopupMouseGap;
    else if (bottomLimit < top + height)
        top = bottomLimit - height - kPopupMouseGap;
    // A panel wider than the room left of the panels still starts on the screen.
    return XPoint{left < 0 ? 0 : left, top < 0 ? 0 : top};
}

XPoint CurrentMousePoint() {
    if (!gEngine || !gEngine->input) return XPoint{0, 0};
    const enMouse& mouse = gEngine->input->mouse;
    return XPoint{mouse.posX, mouse.posY};
}

bool MousePressedOutside(const XRect& rect) {
    if (!gEngine || !gEngine->input) return false;
    const enMouse& mouse = gEngine->input->mouse;
    if (!mouse.isPressed(kMouseLeft) && !mouse.isPressed(kMouseRight)) return false;
    const bool inside = mouse.posX >= rect.left && mouse.posX < rect.right && mouse.posY >= rect.top &&
                        mouse.posY < rect.bottom;
    return !inside;
}
