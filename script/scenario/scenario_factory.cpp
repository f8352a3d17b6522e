/*
 * Supplies the game model with Lua-backed scenario parsers and rules objects through one static
 * factory, so the pointer registered with the model stays valid until program exit.
 */
#include "script/scenario/scenario_factory.h"

#include "script/scenario/lua_script_parser.h"
#include "script/scenario/victory_check.h"

std::unique_ptr<XScenarioScript> XLuaScenarioFactory::CreateScript(bool events) {
    return std::make_unique<XLuaScriptParser>(events ? 1 : 0);
}

std::unique_ptr<XScenarioRules> XLuaScenarioFactory::CreateRules(XGameData& game, int32_t, int32_t, int32_t) {
    return std::make_unique<XScenario>(&game);
}

void RegisterScenarioFactory() {
    static XLuaScenarioFactory factory;
    SetScenarioFactory(&factory);
}
