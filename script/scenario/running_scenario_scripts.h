#pragma once
// The scenario-event instances that yielded and wait; their owner resumes them once per frame.
#include <vector>

class enLuaScriptInstance;

extern std::vector<enLuaScriptInstance*> gRunningScenarioScripts;

bool IsQueuedScenarioScript(const enLuaScriptInstance* instance);
