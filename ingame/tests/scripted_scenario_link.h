#pragma once
// A scenario for the screen tests' games: its victory rule answers the test's result and counts
// the questions, so that the screen's own victory check runs on it; it has no events.
#include <memory>

#include "model/links/local_game_link.h"

namespace ingametest {

class ScriptedScenarioLink : public XLocalGameLink {
public:
    std::unique_ptr<XLocalScenario> CreateScenario() override { return nullptr; }
    bool FireEvent(XGameData&, int32_t, int32_t) override { return false; }
    int32_t CheckForVictory(XGameData&) override {
        ++asked;
        return result;
    }
    int32_t result = 0;
    int asked = 0;
};

}  // namespace ingametest
