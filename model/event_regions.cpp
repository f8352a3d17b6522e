/*
 * Holds the program-wide list of event regions, empty at start-up.
 */
#include "model/event_regions.h"

std::vector<XEventRegion> gEventRegions;
