// Untrusted chunks in the game's Lua host: scenario scripts come from other players, so no chunk
// may crash or freeze the program. Each input is loaded as a scenario by the game's own loader,
// into the game's own host with the limits the game sets (memory; instructions per call, lowered so
// that a looping input ends in a fraction of the game's second), and run as the game runs a
// scenario: its chunk, then InitialSetup and OnCommonInit; then events the game fires (a unit's
// death, an end of turn) are fired, the queued handlers are stepped a few times and dropped, as a
// game that ends drops them.
#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "fuzz/fuzz_scratch.h"
#include "platform/sys/files.h"
#include "script/host/lua_vm.h"
#include "script/host/script_hosts.h"
#include "script/scenario/lua_script_parser.h"
#include "script/scenario/running_scenario_scripts.h"
#include "script/scenario/scenario_events.h"
#include "script/scenario/scenario_paths.h"

namespace {

constexpr uint64_t kFuzzInstructionLimit = 400000;

struct ScenarioFolder {
    ScenarioFolder() {
        const std::string folder = fuzzsupport::MakeScratchFolder("lua");
        SetScenarioRoot(folder);
        path = folder + "/fuzz.scl";
        // The game stops a script after 50 M instructions, a second of a loop: the fuzzer needs
        // hundreds of inputs a second, and the stop takes the same path at any count.
        if (enLuaVM* host = EnsureGameLuaVM()) host->setInstructionLimit(kFuzzInstructionLimit);
    }
    std::string path;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static ScenarioFolder folder;
    if (!plat::WriteFileAtomically(folder.path, data, size)) return 0;
    {
        XLuaScriptParser parser(1);
        if (parser.Load("fuzz.scl")) {
            parser.Run();
            parser.GetScriptEventRecord().DeadUnitID = 4097;
            parser.FireEvent(kEventUnitDead, true);
            parser.FireEvent(kEventEndTurn, true);
            for (int step = 0; step < 4; ++step) ResumeScenarioScripts();
        }
        ClearRunningScenarioScripts();
    }
    UpdateScriptHosts();
    return 0;
}
