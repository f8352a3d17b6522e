/*
 * Hands out the registered dialog set or a do-nothing fallback.
 */
#include "ingame/waits/scene_dialogs.h"

namespace {
XNoSceneDialogs gNoSceneDialogs;
XSceneDialogs* gSceneDialogs = nullptr;
}  // namespace

void SetSceneDialogs(XSceneDialogs* dialogs) {
    // Not owned here; null brings the fallback back.
    gSceneDialogs = dialogs;
}

XSceneDialogs& GetSceneDialogs() {
    return gSceneDialogs ? *gSceneDialogs : gNoSceneDialogs;
}
