/*
 * Defines the queue of waiting instances and a membership test that compares addresses without
 * reading the instance.
 */
#include "script/scenario/running_scenario_scripts.h"

#include <algorithm>

std::vector<enLuaScriptInstance*> gRunningScenarioScripts;

bool IsQueuedScenarioScript(const enLuaScriptInstance* instance) {
    return instance && std::find(gRunningScenarioScripts.begin(), gRunningScenarioScripts.end(), instance) !=
                           gRunningScenarioScripts.end();
}
