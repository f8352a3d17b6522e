#pragma once
// Hex masks the rule checks and reach queries of one game reuse between calls. Each game copy
// owns its own set, so the in-game screen's game and the computer player's copy (on its own
// thread) never share one; within a game each operation has its own mask, so the queries that
// call each other never overwrite a mask still in use.
#include "model/grid/value_grid.h"

struct XGameScratch {
    XByteGrid moveMask;        // IsMoveValid
    XByteGrid pathMask;        // IsPathValid
    XByteGrid listed;          // FindReachableHexes: hexes already listed
    XByteGrid threatsMask;     // FindThreatsToHex
    XByteGrid threatenedMask;  // IsHexThreatened
    XByteGrid smoothMask;      // SmoothViewPath without a caller's mask
};
