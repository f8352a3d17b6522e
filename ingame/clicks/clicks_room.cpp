// The pointer part's process-wide switch: kept from one screen to the next.
#include "ingame/clicks/clicks_room.h"

XTipSwitches XMapPointer::tipSwitches_;
