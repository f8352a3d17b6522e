/*
 * Keeps a non-owning pointer to the installed link, so its owner must register null before
 * destroying the link.
 */
#include "scene/binding/script_engine_link.h"

namespace {
enScriptEngineLink* gScriptEngineLinkInstalled = nullptr;
}  // namespace

void SetScriptEngineLink(enScriptEngineLink* link) {
    gScriptEngineLinkInstalled = link;
}

enScriptEngineLink& ScriptEngineLink() {
    static enNoScriptEngineLink none;
    return gScriptEngineLinkInstalled ? *gScriptEngineLinkInstalled : none;
}
