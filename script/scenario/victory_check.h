#pragma once
// The game's handle on its scenario for the rules: the victory check the scenario script answers,
// and the disclosure rules of its properties.
#include <cstdint>

#include "model/links/scenario_link.h"

class XGameData;
class XLuaScriptParser;

class XScenario : public XScenarioRules {
public:
    explicit XScenario(XGameData* owner) : owner_(owner) {}

    // The script's "CheckForVictory" in the game host, called protected under the host's lock:
    // its number truncated toward zero; 0 when it is missing, fails or answers no number.
    // 0 the game goes on, 1 victory, 2 defeat.
    virtual int32_t CheckForVictory();

    bool IsFirstDisclosureObliged() const override;
    int32_t GetFirstDisclose() const override;
    int32_t GetFurtherDisclose() const override;
    // True when the opponent of side has no unit below type 43 with hit points above 0.
    bool IsSideWithoutUnits(int32_t side) const;

private:
    const XLuaScriptParser* Parser() const;

    XGameData* owner_ = nullptr;
};
