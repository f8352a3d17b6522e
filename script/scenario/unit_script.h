#pragma once
// The unit script ("scripts\units.lua"): fills the unit-type table once at start-up.
#include <cstdint>

class enLuaVM;

inline constexpr const char* kUnitScriptName = "scripts\\units.lua";

// Runs the unit script in the host (read through the script resource manager); 1 when every
// type of the roster then has hit points and move points above 0, else 0 with a log line.
int32_t RunUnitScript(enLuaVM& host);
