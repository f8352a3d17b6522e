/*
 * Holds the one registered host as a plain pointer; null means none.
 */
#include "ui/scripted_scene/mob_dialog_host.h"

namespace {
XMobDialogHost* gMobDialogHostImpl = nullptr;
}

void SetMobDialogHost(XMobDialogHost* host) {
    gMobDialogHostImpl = host;
}

XMobDialogHost* GetMobDialogHost() {
    return gMobDialogHostImpl;
}
