/*
 * Holds the shared unit type pick, starting with none chosen.
 */
#include "ingame/hud/chosen_unit_type.h"

int32_t gChosenUnitType = kNoChosenUnitType;
