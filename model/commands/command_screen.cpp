/*
 * Keeps the one registered screen and routes scenario events to it; events for a game it does not
 * show are dropped.
 */
#include "model/commands/command_screen.h"

namespace {
// Not owned: nothing here deletes it, so it has to be cleared with null before the screen goes
// away.
XCommandScreen* gScreen = nullptr;
}

void SetCommandScreen(XCommandScreen* screen) {
    gScreen = screen;
}

XCommandScreen* GetCommandScreen() {
    return gScreen;
}

XCommandScreen* GetCommandScreenFor(const XGameData* game) {
    return (gScreen && game && gScreen->ShowsGame(*game)) ? gScreen : nullptr;
}

void PostScriptEventFor(const XGameData* game, int32_t kind, int32_t id, uint8_t firstOption, bool show,
                        uint8_t lastOption) {
    XCommandScreen* screen = GetCommandScreenFor(game);
    if (!screen) return;
    XScriptEvent e;
    e.kind = kind;
    e.id = id;
    e.firstOption = firstOption;
    e.show = show ? 1 : 0;
    e.replay = screen->IsReplaying() ? 1 : 0;
    e.lastOption = lastOption;
    screen->PostScriptEvent(e);
}
