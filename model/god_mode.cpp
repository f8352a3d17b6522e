/*
 * Holds the one process-wide flag, zero until something sets it.
 */
#include "model/god_mode.h"

int32_t gGodMode = 0;
