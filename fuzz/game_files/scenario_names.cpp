// Scenario and map names arrive from server records, saved games and replays: the checks that
// decide whether such a name may become a file must hold for any bytes.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "script/scenario/lua_script_parser.h"
#include "script/scenario/scenario_info.h"
#include "script/scenario/scenario_paths.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string name(reinterpret_cast<const char*>(data), size);
    const std::string file = ResolveScenarioFile(name);
    // Whatever resolves stays inside the scenario folders.
    if (!file.empty() && (file.find("..") != std::string::npos || file[0] == '/')) std::abort();
    ScenarioInfoKey(name);
    IsMapFileName(name);
    FindBuiltInScenarioId(name.c_str());
    return 0;
}
