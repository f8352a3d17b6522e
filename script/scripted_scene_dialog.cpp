/*
 * Keeps a non-owning pointer to the registered scene dialog, null until one is set.
 */
#include "script/scripted_scene_dialog.h"

namespace {
XScriptedSceneDialog* gScriptedSceneDialogImpl = nullptr;
}

void SetScriptedSceneDialog(XScriptedSceneDialog* dialog) {
    gScriptedSceneDialogImpl = dialog;
}

XScriptedSceneDialog* GetScriptedSceneDialog() {
    return gScriptedSceneDialogImpl;
}
