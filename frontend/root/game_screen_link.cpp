/*
 * Holds the one registered link and hands out a do-nothing link while none is set, so callers need
 * no null check.
 */
#include "frontend/root/game_screen_link.h"

namespace {

XNoGameScreenLink gNoGameScreen;
XGameScreenLink* gGameScreenLink = nullptr;

}  // namespace

XGameScreenLink* GetGameScreenLink() {
    return gGameScreenLink ? gGameScreenLink : &gNoGameScreen;
}

// The pointer is borrowed: link must stay alive until another one or null is set.
void SetGameScreenLink(XGameScreenLink* link) {
    gGameScreenLink = link;
}

bool IsGameOnScreen() {
    return GetGameScreenLink()->IsGameOnScreen();
}
