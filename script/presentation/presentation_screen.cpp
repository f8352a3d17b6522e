/*
 * Holds one borrowed pointer to the registered screen, null until set and not deleted here.
 */
#include "script/presentation/presentation_screen.h"

namespace {
XPresentationScreen* gPresentationScreenImpl = nullptr;
}

void SetPresentationScreen(XPresentationScreen* screen) {
    gPresentationScreenImpl = screen;
}

XPresentationScreen* GetPresentationScreen() {
    return gPresentationScreenImpl;
}
