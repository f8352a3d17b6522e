#include "script/scenario/unit_script.h"

#include "core/base/user_data/log.h"
#include "model/units/unit_desc.h"
#include "script/host/lua_vm.h"

int32_t RunUnitScript(enLuaVM& host) {
    host.executeScript(kUnitScriptName);
    // The rules divide by these: a type the script left empty must not reach a game unnoticed.
    for (int32_t type = 0; type <= 42; ++type) {
        const UNIT* desc = GetUnitDesc(type);
        if (!desc || desc->HP <= 0 || desc->MP <= 0) {
            LogError("RunUnitScript: unit type %d has no hit points or move points", type);
            return 0;
        }
    }
    return 1;
}
