/*
 * Holds the one process-wide pointer through which other code reaches the current battlefield
 * view.
 */
#include "ingame/view/battlefield_view.h"

namespace {
XBattlefieldView* gBattlefieldView = nullptr;
}

void SetBattlefieldView(XBattlefieldView* view) {
    gBattlefieldView = view;
}

XBattlefieldView* GetBattlefieldView() {
    return gBattlefieldView;
}
