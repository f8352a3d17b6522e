#pragma once
// The native side of the terrain map's script methods (a map's set-up script builds the terrain
// through them) and of the decoration editor's script functions. Without a 3D view, a map or an
// editor they do nothing.
#include <cstdint>

#include "scene/binding/script_record_types.h"

class enMap;

void lua_setDimensions(enMap* self, int32_t gridWidth, int32_t gridHeight, int32_t hexColumns, int32_t hexRows,
                       float waterLevel);
void lua_setPatchCount(enMap* self, int32_t n);
// A cell outside the grid, or a load before the grid exists, is refused with a log line.
void lua_loadPatch(enMap* self, const char* name, int32_t column, int32_t row);
void lua_loadHeightmap(enMap* self, const char* name);
void lua_loadEnvironment(enMap* self, const char* a, const char* b, const char* c, const char* d);
// The 3D view's own map builds the world, whatever map the script called it on.
void lua_finalizeLand(enMap* self);
void lua_setIsFullHexes(enMap* self, bool on);
void lua_setBackgroundColor(enMap* self, const D3DCOLORVALUE& colour);
void lua_setWaterColor(enMap* self, const D3DCOLORVALUE& colour1, const D3DCOLORVALUE& colour2);
void lua_disableWater(enMap* self);

void ScriptCreateEditor();
void ScriptDestroyEditor();
void ScriptEditorRegisterEffect(int32_t kind, int32_t value);
void ScriptEditorClearVegetation();
// A plain file name in the editor's folder; anything else is refused with a log line.
void ScriptEditorSaveVegetation(const char* name);
void ScriptEditorLoadVegetation(const char* name);
void ScriptEditorSetLightsDistance(float distance);
void ScriptEditorSetLightsTimeShift(float shift);
void ScriptEditorSetLightsType(int32_t kind);
