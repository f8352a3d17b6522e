#pragma once
// The native side of the engine's global script functions: effects and world objects made from
// the bank's templates, the terrain map, curves and field ids, the hex radius table, the opaque
// array ids, the game's random numbers, command scripts, other scripts, file searches and the
// console.
#include <cstdint>
#include <string>

#include "scene/binding/script_holders.h"
#include "scene/binding/script_record_types.h"

class enMap;
class enTransform;
struct lua_State;

// An effect from a copy of the template (kind 801 on the node). It is not placed anywhere: it
// lives until the next frame unless the script attaches it to a node or holds it.
enTransform* ScriptCreateEffect(int32_t kind);
// A decoration of a kind placed in the world at (x, z), on the surface unless exactly.
enTransform* ScriptCreateWorldEffect(int32_t kind, float x, float z, bool exactPosition);
enTransform* ScriptCreateAurora(const D3DCOLORVALUE& first, const D3DCOLORVALUE& second, float period);
enTransform* ScriptCreateFogEffect(const fogCreationParams& params);
void ScriptCreateRiver(enPointsList* left, enPointsList* right);
void ScriptCreateSurf(enPointsList* points);
enTransform* ScriptGetTransformByUID(int32_t uid);
enMap* ScriptGetMap();
void ScriptSetArrowsHeightAboveLand(float height);

// Entry n (0..11) of the hex radius table; any other index answers 0 (logged).
float ScriptGetHexRadius(int32_t n);
// Array ids: opaque numbers naming the engine's integer arrays scripts may read.
constexpr int32_t kArrayIdGreenDevilVictims = 1;
int32_t ScriptGetGreenDevilVictims();
// Element index (from 0) of the array the id names; an unknown id or an index outside the array
// answers 0 (logged). The id comes back unchanged.
int32_t ScriptGetArrayElement(int32_t& array, int32_t index);
// low + r / 32767 x (high - low) with r from the game's generator.
float ScriptRand(float low, float high);

// Runs a script of the data folders in the engine host: a relative name only.
void ScriptExecuteScript(const char* name);
void ScriptReloadScripts();
// File searches inside the game folder: the first match of a relative wildcard path (a new
// search closes the open one), then the next ones; "" at the end and after it.
std::string ScriptFindFirst(const char* pattern);
std::string ScriptFindNext();
void ScriptConsoleWrite(const char* text);

// The relative name of a file under the game's data folders ('/' or '\' separators): not empty,
// not absolute, no drive, no "..", no control characters.
bool IsRelativeDataName(const std::string& name);

void ScriptDestroyHolder(enHolder* self, lua_State* L);
