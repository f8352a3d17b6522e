/*
 * Defines the process-wide chosen unit type, which starts as none.
 */
#include "ingame/clicks/chosen_unit_type.h"

int32_t gChosenUnitType = kNoChosenUnitType;
