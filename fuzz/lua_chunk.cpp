// Untrusted chunks in the game's Lua host: scenario scripts come from other players, so no chunk
// may crash or freeze the program. Each input is loaded as a scenario by the game's own loader,
// into the game's own host with the limits the game sets (instructions per call, memory), and run
// as the game runs a scenario: its chunk, then InitialSetup and OnCommonInit; then events the game
// fires (a unit's death, an end of turn) are fired, the queued handlers are stepped a few times
// and dropped, as a game that ends drops them.
#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/sys/files.h"
#include "script/scenario/lua_script_parser.h"
#include "script/scenario/running_scenario_scripts.h"
#include "script/scenario/scenario_events.h"
#include "script/scenario/scenario_paths.h"
#include "script/host/script_hosts.h"

namespace {

struct ScenarioFolder {
    ScenarioFolder() {
        char folder[] = "/tmp/qrv_fuzz_lua_XXXXXX";
        if (!mkdtemp(folder)) std::abort();
        SetScenarioRoot(folder);
        path = std::string(folder) + "/fuzz.scl";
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
