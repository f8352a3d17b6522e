/*
 * Keeps the registered dialog pointer and winds up a scene whose instance finished early.
 */
#include "script/presentation/scripted_scene_dialog.h"

#include "core/base/user_data/log.h"
#include "script/presentation/mob_state.h"

namespace {
XScriptedSceneDialog* gScriptedSceneDialogImpl = nullptr;
}

void SetScriptedSceneDialog(XScriptedSceneDialog* dialog) {
    gScriptedSceneDialogImpl = dialog;
}

XScriptedSceneDialog* GetScriptedSceneDialog() {
    return gScriptedSceneDialogImpl;
}

void EndUnfinishedScene() {
    if (gScriptedSceneDialogImpl) gScriptedSceneDialogImpl->EndUnfinishedScene();
    // Still set when no dialog is registered or the dialog left it alone; cleared because
    // ResumeScenarioScripts deletes the instance next.
    if (gMobInstance) {
        LogError("A scripted scene ended without _FinishMOB and without its dialog");
        gMobInstance = nullptr;
    }
    gMobSkip = 0;
}
