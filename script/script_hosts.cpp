/*
 * Creates, starts, updates and destroys the two Lua hosts, which other code reaches through global
 * pointers while the owners here control their lifetime.
 */
#include "script/script_hosts.h"

#include <memory>

#include "core/log.h"
#include "script/lua_vm.h"
#include "script/script_resources.h"

namespace {
std::unique_ptr<enLuaVM> gOwnedEngineHost;
std::unique_ptr<enLuaVM> gOwnedGameHost;
}  // namespace

int32_t CreateScriptHosts(enResourceManager* resources) {
    if (resources) SetScriptResourceManager(resources);
    if (!gEngineLuaVM) gOwnedEngineHost = std::make_unique<enLuaVM>(true);
    // A host that already has a Lua state counts as started, so a repeated call does not start it
    // again.
    const int32_t engine = gEngineLuaVM->state() ? 1 : gEngineLuaVM->start();
    if (engine) LogNotice("Script engine initialized");
    const int32_t game = EnsureGameLuaVM() ? 1 : 0;
    return engine && game ? 1 : 0;
}

enLuaVM* EnsureGameLuaVM() {
    if (!gGameLuaVM) {
        gOwnedGameHost = std::make_unique<enLuaVM>(false);
        gGameLuaVM = gOwnedGameHost.get();
    }
    // A host that failed to start is kept, and the next call tries to start it again.
    if (!gGameLuaVM->state() && !gGameLuaVM->start()) return nullptr;
    return gGameLuaVM;
}

void UpdateScriptHosts() {
    if (gEngineLuaVM) gEngineLuaVM->update();
    if (gGameLuaVM) gGameLuaVM->update();
}

void DestroyScriptHosts() {
    gOwnedGameHost.reset();
    gOwnedEngineHost.reset();
    SetScriptResourceManager(nullptr);
}
