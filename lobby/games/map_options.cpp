/*
 * Gives map sizes 4 and 5 a limit of 30, every other size 15.
 */
#include "lobby/games/map_options.h"

int32_t DefaultIngameTurnLimit(int32_t mapSize) {
    return mapSize >= kLargeMapSizeFirst && mapSize <= kLargeMapSizeLast ? 30 : 15;
}
