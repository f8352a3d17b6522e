#pragma once
// Ending a node's script instance safely. A command script can end its own command (or stop its
// node, or make its node die) while its coroutine is being resumed: the instance cannot be freed
// under its own resume. Nodes step their scripts through StepSceneScript, and give finished ones
// to RetireSceneScript, which frees an instance at once unless it is being stepped; then it is
// freed when its step returns.
#include <cstdint>

class enLuaScriptInstance;

// One step of the instance (enLuaScriptInstance::step(0)); 1 when it has finished. Sets *retired
// when the instance was retired during the step, in which case it is already freed.
int32_t StepSceneScript(enLuaScriptInstance* instance, bool* retired);
// Finishes the instance (its coroutine and slot go back to the host) and frees it, now or at the
// end of its step.
void RetireSceneScript(enLuaScriptInstance* instance);
