#pragma once
// The native side of the template and fog records scripts use: templates handed out as copies or
// as the bank's own entry and taken back, the template's curve list, the fog's key lists.
#include <cstdint>

#include "scene/binding/script_record_types.h"

// A copy of the template of a kind (the default record, logged, for a kind outside the bank or
// without a bank).
enEffectsCreationParameters ScriptGetEffectDescription(int32_t kind);
// The bank's own template of a kind, or null (logged).
enEffectsCreationParameters* ScriptGetEffectDescriptionP(int32_t kind);
// Overwrites the template of a kind with a copy of the record; a kind outside the bank is refused.
void ScriptChangeEffect(int32_t kind, const enEffectsCreationParameters& params);
// Appends a copy of the curve bound to a field id (getFieldOffset); a missing curve or an id that
// names no field is refused with a log line.
void ScriptTemplateAddInterpolator(enEffectsCreationParameters* record, enInterpolator* interpolator,
                                   int32_t field);

// A key list's addKey as scripts call it: time first, then value.
void ScriptKeysAddKey(enStaticInterpolatorKeysList* list, float time, float value);
