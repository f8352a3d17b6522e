/*
 * Keeps the registered host pointer for the editor, without owning it.
 */
#include "scene/editor/editor_host.h"

namespace {
enEditorHost* gEditorHost = nullptr;
}

void SetEditorHost(enEditorHost* host) {
    gEditorHost = host;
}

enEditorHost* GetEditorHost() {
    return gEditorHost;
}
