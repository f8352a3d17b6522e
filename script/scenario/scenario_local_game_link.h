#pragma once
// The scripting side of local games: scenarios read by the Lua scenario parser, the running
// game's scenario events and its victory check, registered for the game model at start-up.
#include <memory>

#include "model/links/local_game_link.h"

class XLuaLocalGameLink : public XLocalGameLink {
public:
    std::unique_ptr<XLocalScenario> CreateScenario() override;
    bool FireEvent(XGameData& game, int32_t number, int32_t argument) override;
    int32_t CheckForVictory(XGameData& game) override;
};

// Registers the one link for the whole program.
void RegisterLocalGameLink();
