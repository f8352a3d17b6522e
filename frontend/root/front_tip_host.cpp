/*
 * Answers from the current state at each call, so a tip always sees the game that is on screen
 * now.
 */
#include "frontend/root/front_tip_host.h"

#include "frontend/root/root_window.h"
#include "ingame/game_screen.h"
#include "model/game_data.h"
#include "script/scenario/lua_script_parser.h"

bool XFrontTipHost::CommandLineReplayPlaying() {
    return gCommandLineReplay != 0;
}

const SCENARIO_PROPERTIES* XFrontTipHost::RunningGameProperties() {
    XGameScreen* screen = CurrentGameScreen();
    XGameData* game = screen ? screen->GetGame() : nullptr;
    // Null without a screen, a game or a Lua script; the properties belong to the parser.
    auto* parser = game ? dynamic_cast<XLuaScriptParser*>(game->GetScenarioScript()) : nullptr;
    return parser ? &parser->properties : nullptr;
}
