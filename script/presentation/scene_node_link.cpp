/*
 * Keeps the scene's registered link as a borrowed pointer, null until set.
 */
#include "script/presentation/scene_node_link.h"

namespace {
enScriptSceneLink* gSceneLink = nullptr;
}

void SetScriptSceneLink(enScriptSceneLink* link) {
    gSceneLink = link;
}
enScriptSceneLink* GetScriptSceneLink() {
    return gSceneLink;
}
