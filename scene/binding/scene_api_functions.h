#pragma once
// The native side of the scene's script package: the forwarders whose script behaviour is more
// than a plain method call (they read the running command script's context or check what a script
// hands them), and the package's opener.
#include <cstdint>

#include "scene/curves/interpolator.h"
#include "scene/effect_parameters.h"
#include "scene/transform.h"

struct lua_State;

// executeCommand(command, first): a record built from the running command script's context (none
// outside a script); command 1 gets a one-point path of the position. Returns the UID given to
// the command (the last UID given when it did not start).
int32_t ScriptExecuteCommand(enTransform* node, int32_t command, bool first);
// executeInternalCommand: the internal command of the node's current record with its block.
void ScriptExecuteInternalCommand(enTransform* node);
// addInterpolator(interpolator, field, keep): nothing for a missing interpolator or a field that
// names no member of the node (logged).
void ScriptAddInterpolator(enTransform* node, enInterpolator* interpolator, int32_t field, bool keep);
// finalize(relative) on a script's curve.
void ScriptFinalize(enInterpolator* interpolator, bool relative);

void ScriptRegisterCommand(int32_t set, int32_t command, const char* name);
enInterpolator ScriptCreateInterpolator();
// The running command script's context; nil and 0 outside one.
enTransform* ScriptUniGetExecutor();
enTransform* ScriptUniGetTarget();
float ScriptUniGetLife();
void ScriptUniSetLife(float life);
int32_t ScriptUniGetMaxLife();

// Opens the scene's package into a host (added to the script layer's package list at start-up).
int OpenScenePackage(lua_State* L);
