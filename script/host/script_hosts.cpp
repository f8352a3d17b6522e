/*
 * Owns both Lua hosts through unique pointers, while the rest of the program reaches them through
 * the global pointers gEngineLuaVM and gGameLuaVM.
 */
#include "script/host/script_hosts.h"

#include <memory>

#include "script/host/lua_vm.h"
#include "script/host/script_resources.h"

namespace {
std::unique_ptr<enLuaVM> gOwnedEngineHost;
std::unique_ptr<enLuaVM> gOwnedGameHost;
}  // namespace

enLuaVM* CreateEngineLuaVM() {
    if (!gEngineLuaVM) gOwnedEngineHost = std::make_unique<enLuaVM>(true);
    return gEngineLuaVM;
}

int32_t StartEngineLuaVM() {
    enLuaVM* host = CreateEngineLuaVM();
    // A host that already has a state counts as started, so its start-up does not run twice.
    return host->state() ? 1 : host->start();
}

enLuaVM* EnsureGameLuaVM() {
    if (!gGameLuaVM) {
        gOwnedGameHost = std::make_unique<enLuaVM>(false);
        gGameLuaVM = gOwnedGameHost.get();
    }
    // After a failed start the host object stays, and the next call tries to start it again.
    if (!gGameLuaVM->state() && !gGameLuaVM->start()) return nullptr;
    return gGameLuaVM;
}

void UpdateScriptHosts() {
    if (gEngineLuaVM) gEngineLuaVM->update();
    if (gGameLuaVM) gGameLuaVM->update();
}

void DeleteGameLuaVM() {
    gOwnedGameHost.reset();
}

void DestroyScriptHosts() {
    DeleteGameLuaVM();
    gOwnedEngineHost.reset();
}

int32_t CreateScriptHosts(enResourceManager* resources) {
    // The manager is registered first because starting a host reads scripts; null keeps the one
    // set earlier.
    if (resources) SetScriptResourceManager(resources);
    const int32_t engine = StartEngineLuaVM();
    const int32_t game = EnsureGameLuaVM() ? 1 : 0;
    return engine && game ? 1 : 0;
}
