#pragma once
// The scripting layer's scenario factory for the game model: parsers and the victory/rules
// object. Registered at start-up (or by tests) with RegisterScenarioFactory.
#include "model/links/scenario_link.h"

class XLuaScenarioFactory : public XScenarioFactory {
public:
    std::unique_ptr<XScenarioScript> CreateScript(bool events) override;
    std::unique_ptr<XScenarioRules> CreateRules(XGameData& game, int32_t setting1, int32_t setting2,
                                                int32_t flag) override;
};

// Registers the one program-wide factory with the game model.
void RegisterScenarioFactory();
