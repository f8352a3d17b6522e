/*
 * Defines the program's single list of pending effects, empty at start.
 */
#include "model/grid/map_effects.h"

std::vector<XMapEffect> gMapEffects;
