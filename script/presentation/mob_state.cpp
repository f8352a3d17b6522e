#include "script/presentation/mob_state.h"

enLuaScriptInstance* gMobInstance = nullptr;
uint8_t gMobSkip = 0;
