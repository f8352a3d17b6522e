#pragma once
// The scripted scene (MOB sequence) being played.
#include <cstdint>

class enLuaScriptInstance;

// The instance whose scripted scene plays; null when none.
extern enLuaScriptInstance* gMobInstance;
// Set while the player skips the scene: the waits of scripts end at once.
extern uint8_t gMobSkip;
