// Untrusted chunks in the game's Lua host: scenario scripts come from other players, so no chunk
// may crash the program. Each input runs as a chunk in a freshly started game host with bounded
// instructions and memory; when it defines Main, Main then runs as a script instance for a few
// steps; a full collection and the closing of the state follow.
#include <cstddef>
#include <cstdint>

#include "script/host/lua_script_instance.h"
#include "script/host/lua_vm.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static enLuaVM host(false);
    static const bool configured = [] {
        host.setInstructionLimit(200000);
        host.setMemoryLimit(size_t(32) << 20);
        return true;
    }();
    (void)configured;
    if (!host.start()) return 0;
    host.executeScript("fuzz.lua", data, size);
    if (host.hasFunction("Main")) {
        enLuaScriptInstance instance(0);
        instance.host = &host;
        if (instance.start("Main", nullptr) == 0) {
            for (int step = 0; step < 8 && instance.step(0) == 0; ++step) {
            }
        }
    }
    host.doString("collectgarbage('collect')");
    host.update();
    host.close();
    return 0;
}
