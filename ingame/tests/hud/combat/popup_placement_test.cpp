// Where the combat pop-ups open beside the mouse on a 1024 x 768 screen with a 185-pixel right
// panel and the unit panel 211 pixels left of it.
#include "ingame/hud/combat/popup_placement.h"

#include <gtest/gtest.h>

namespace {

// Each case gives a pop-up's size, the right panel's width and the mouse position, with the
// top-left corner that PlacePopupBesideMouse must return.
struct PlacementCase {
    const char* what;
    int32_t width, height, rightPanel;
    XPoint mouse;
    XPoint expected;
};

TEST(PopupPlacement, BesideTheMouseClearOfThePanels) {
    // The usual corner is the mouse minus the size minus 40: 500 - 168 - 40 = 292 and 400 - 89 -
    // 40 = 271. A negative result flips to the mouse plus 40. The last case would land at 1024 -
    // 185 - 211 - 658 - 40 = -70 and is held at 0.
    const PlacementCase cases[] = {
        {"room above and left: 40 pixels off", 168, 89, 168, {500, 400}, {292, 271}},
        {"at the left edge: right of the mouse", 168, 89, 168, {100, 400}, {140, 271}},
        {"at the top: below the mouse", 168, 89, 168, {500, 50}, {292, 90}},
        {"both: right of and below the mouse", 168, 89, 168, {10, 10}, {50, 50}},
        {"a wider panel with room", 238, 89, 185, {10, 300}, {50, 171}},
        {"reaching over the right panel: left of it", 238, 89, 185, {900, 300}, {1024 - 185 - 238 - 40, 171}},
        {"in the unit panel's band: left of the unit panel", 238, 89, 185, {700, 760},
         {1024 - 185 - 211 - 238 - 40, 631}},
        {"low, clear of the unit panel", 238, 89, 185, {600, 760}, {322, 631}},
        {"at the unit panel's edge: above its band", 238, 89, 185, {668, 760}, {390, 768 - 130 - 89 - 40}},
        {"a long carrier panel stays on the screen", 658, 89, 185, {800, 700}, {0, 571}},
    };
    // The zero is the right panel's width, filled in for each case on a copy.
    const XPopupLimits limits{1024, 768, 0, -211};
    for (const PlacementCase& c : cases) {
        XPopupLimits l = limits;
        l.rightPanelWidth = c.rightPanel;
        EXPECT_EQ(PlacePopupBesideMouse(c.width, c.height, c.mouse, l), c.expected) << c.what;
    }
}

}  // namespace
