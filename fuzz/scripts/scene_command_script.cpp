// Command scripts reach the scene through its script package with whatever arguments their
// authors pass. Each input is a chunk run in a confined host (no files, bounded instructions and
// memory) standing in as the engine's; when it defines Main, Main plays as the command script of
// a node in a small tree (an owner, the node, a fire target held by the command, a queued second
// command), the tree is updated for a few frames, stopped and released.
#include <cstddef>
#include <cstdint>

#include "fuzz/scripts/command_script_table.h"
#include "scene/binding/scene_api_functions.h"
#include "scene/camera/dummy_effect.h"
#include "scene/commands/command_scripts.h"
#include "scene/commands/scene_script_link.h"
#include "script/host/lua_vm.h"
#include "script/host/packages/added_packages.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static enLuaVM host(false);
    static const bool configured = [] {
        AddScriptPackage(OpenScenePackage);
        SetScriptSceneLink(&SceneScriptLink());
        host.setInstructionLimit(200000);
        host.setMemoryLimit(size_t(32) << 20);
        return true;
    }();
    (void)configured;
    gEngineLuaVM = &host;
    if (!host.start()) return 0;
    fuzzsupport::RestoreCommandScripts();
    gSceneCommandUIDCounter = 1;
    host.executeScript("fuzz.lua", data, size);
    if (host.hasFunction("Main")) {
        for (int32_t command : {2, 5}) setCommandScript(0, command, "Main");
        auto* owner = new enDummyEffect();
        auto* node = new enDummyEffect();
        auto* target = new enDummyEffect();
        node->attachToOwner(owner);
        enSceneCommand fire;
        fire.command = 2;
        fire.target = target;
        fire.position = {1, 2, 3};
        fire.life = 0.5f;
        fire.hitPoints = 10;
        node->startCommand(fire, false, false);
        enSceneCommand second;
        second.command = 5;
        node->startCommand(second, false, true);
        node->Release();
        target->Release();
        for (int frame = 0; frame < 8; ++frame) owner->update(0.1f);
        owner->detachAndStop();
        owner->Release();
    }
    host.doString("collectgarbage('collect')");
    host.update();
    host.close();
    gEngineLuaVM = nullptr;
    return 0;
}
