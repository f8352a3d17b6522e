/*
 * Keeps the registered view as a plain pointer without owning it.
 */
#include "scene/links/scene_view.h"

namespace {
enSceneView* gView = nullptr;
}

void SetSceneView(enSceneView* view) {
    gView = view;
}

enSceneView* GetSceneView() {
    return gView;
}
