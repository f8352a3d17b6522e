// The new-unit chooser shown and hidden with the hint panel laid out beside it or without it, and
// the replay bar's end, kept by the HUD room.
#include "ingame/hud/hud_panels.h"
#include "ingame/hud/room/hud_room.h"
#include "ingame/hud/room/hud_screen.h"
#include "ui/window_tree.h"

namespace {

// The help message beside the chooser, and without it.
constexpr int32_t kHudHelpChooserMargin = 517;
constexpr int32_t kHudHelpChooserX = 121;
constexpr int32_t kHudHelpPlainMargin = 400;
constexpr int32_t kHudHelpPlainX = 8;
constexpr int32_t kHudHelpBottomGap = 8;

}  // namespace

void XHudRoom::ShowNewUnitChooser() {
    const XScreenSize size = GetScreenSize();
    screen_.PlaceHelpMessage(size.width - kHudHelpChooserMargin, kHudHelpChooserX, kHudHelpBottomGap);
    screen_.Panels().ShowChooser(&screen_.Window());
}

void XHudRoom::HideNewUnitChooser() {
    const XScreenSize size = GetScreenSize();
    screen_.PlaceHelpMessage(size.width - kHudHelpPlainMargin, kHudHelpPlainX, kHudHelpBottomGap);
    screen_.Panels().HideChooser();
}

void XHudRoom::ShowReplayEnd() {
    screen_.Panels().ShowCombatSpeedReplayEnd();
}
