#pragma once
// A game turned into a scenario script: a Lua text that declares the players and the map,
// replays every command of the main history as a scripted scene and sets up the countries as
// they stand at the end. The map name is written as an escaped Lua string, so no name can end
// the string and run text of its own when the script is loaded.
#include <cstdint>
#include <string>

#include "core/base/streams/stream.h"

class XCountryList;
class XGameData;

inline constexpr const char* kGeneratedScriptName = "generated_script.scl";

// The text as a Lua string literal: enclosed in double quotes, with backslash, quote and every
// byte outside printable ASCII written as a three-digit decimal escape.
std::string LuaQuoted(const std::string& text);

// Writes a piece of script text; nonzero when it went out whole (an empty piece always does).
int WriteScriptText(XStream& out, const std::string& text);

// The country lines of the set-up function.
int WriteCountriesScript(const XCountryList& countries, const XGameData& game, XStream& out);
// The whole script of a game built from a replay (its commands pending in the main history),
// written to the path through a temporary file; false when it cannot be written.
bool ExportScenarioScript(XGameData& game, const std::string& path);
