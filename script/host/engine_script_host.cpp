/*
 * Ties the Lua hosts to the engine's life cycle. Installing only stores a factory and a deletion
 * hook and registers the scenario pieces. The object that factory makes creates the engine VM when
 * constructed, starts it in start(), updates the hosts in update() and destroys them in its
 * destructor.
 */
#include "script/host/engine_script_host.h"

#include <memory>

#include "core/base/engine_time.h"
#include "core/engine/engine.h"
#include "core/engine/engine_slots.h"
#include "core/engine/start_up.h"
#include "script/host/instances/script_frame_delta.h"
#include "script/host/lua_vm.h"
#include "script/host/script_hosts.h"
#include "script/host/script_resources.h"
#include "script/scenario/scenario_factory.h"
#include "script/scenario/scenario_local_game_link.h"
#include "script/scenario/unit_script.h"

namespace {

float EngineFrameStep() {
    // Falls back to the global frame time while the engine or its timer does not exist.
    return gEngine && gEngine->timer ? gEngine->timer->getFrameDelta() : gFrameTime;
}

class EngineScriptHost : public enScriptHostSlot {
public:
    EngineScriptHost() { CreateEngineLuaVM(); }
    ~EngineScriptHost() override { DestroyScriptHosts(); }

    void start() override {
        // Scripts are read through the engine's resource manager, which exists by now.
        if (gEngine && gEngine->resourceManager) SetScriptResourceManager(gEngine->resourceManager.get());
        // Set before the VM starts, so that scripts run during start-up already have it.
        SetScriptFrameStepSource(EngineFrameStep);
        // The unit types come from the unit script, once the host runs.
        if (StartEngineLuaVM() == 1 && gEngineLuaVM) RunUnitScript(*gEngineLuaVM);
    }
    void update() override { UpdateScriptHosts(); }
};

}  // namespace

void InstallEngineScriptHost(XStartUpHooks& hooks) {
    gEngineFactories.scriptHost = [] { return std::make_unique<EngineScriptHost>(); };
    hooks.deleteGameScriptHost = DeleteGameLuaVM;
    RegisterScenarioFactory();
    RegisterLocalGameLink();
}
