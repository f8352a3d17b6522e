/*
 * Defines the shared list of map effects, which starts out empty.
 */
#include "model/map_effects.h"

std::vector<XMapEffect> gMapEffects;
