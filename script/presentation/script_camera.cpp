/*
 * Stores the registered camera without owning it; callers must expect null.
 */
#include "script/presentation/script_camera.h"

namespace {
enScriptCamera* gScriptCameraImpl = nullptr;
}

void SetScriptCamera(enScriptCamera* camera) {
    gScriptCameraImpl = camera;
}

enScriptCamera* GetScriptCamera() {
    return gScriptCameraImpl;
}
