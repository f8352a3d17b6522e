/*
 * Delays the freeing of a script instance until none of its steps is on the call stack.
 * StepSceneScript records each running step in a shared list, and RetireSceneScript either marks
 * the entries of that instance or, finding none, frees it at once. The list has no lock, so both
 * must be called from one thread.
 */
#include "scene/commands/script_instance_retirement.h"

#include <algorithm>
#include <vector>

#include "script/host/instances/lua_script_instance.h"

namespace {

struct SteppedInstance {
    enLuaScriptInstance* instance;
    bool retired;
};

// Instances whose step is on the stack, innermost last.
std::vector<SteppedInstance>& Stepping() {
    static std::vector<SteppedInstance> stepping;
    return stepping;
}

void Free(enLuaScriptInstance* instance) {
    instance->finish();
    delete instance;
}

}  // namespace

int32_t StepSceneScript(enLuaScriptInstance* instance, bool* retired) {
    *retired = false;
    if (!instance) return 1;
    // Entered before the step, so that a retirement from inside the script finds it.
    Stepping().push_back({instance, false});
    const int32_t done = instance->step(0);
    std::vector<SteppedInstance>& stepping = Stepping();
    // Searched only now, since nested steps may have grown the vector and moved its entries. The
    // search runs backwards because the innermost entry of the instance belongs to this call.
    auto it = std::find_if(stepping.rbegin(), stepping.rend(),
                           [instance](const SteppedInstance& s) { return s.instance == instance; });
    const bool wasRetired = it != stepping.rend() && it->retired;
    // base() of a reverse iterator points one element further on, hence the next().
    if (it != stepping.rend()) stepping.erase(std::next(it).base());
    if (wasRetired) {
        // Only the outermost step of an instance frees it.
        const bool stillStepped =
            std::any_of(stepping.begin(), stepping.end(),
                        [instance](const SteppedInstance& s) { return s.instance == instance; });
        // If an instance is stepped inside its own step and retired there, the inner call only
        // removes its entry, and the outer call frees the instance.
        if (stillStepped) {
            for (SteppedInstance& s : stepping)
                if (s.instance == instance) s.retired = true;
        } else {
            Free(instance);
        }
        *retired = true;
    }
    return done;
}

void RetireSceneScript(enLuaScriptInstance* instance) {
    if (!instance) return;
    bool stepped = false;
    for (SteppedInstance& s : Stepping()) {
        if (s.instance == instance) {
            s.retired = true;
            stepped = true;
        }
    }
    if (!stepped) Free(instance);
}
