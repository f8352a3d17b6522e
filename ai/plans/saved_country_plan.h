#pragma once
// What a saved game keeps of one country plan: its country and the ids of the units that worked
// for it and against it. Written after the plan's country id as two int32 counts, each followed
// by that many int32 unit ids, little-endian.
#include <cstdint>
#include <vector>

#include "core/base/streams/stream.h"

struct ai2SavedCountryPlan {
    int32_t countryId = 0;
    std::vector<int32_t> ownUnits;
    std::vector<int32_t> enemyUnits;
};

// Writes the plan's own data (not its country id); false when a write fails.
bool WriteSavedCountryPlan(XStream& stream, const ai2SavedCountryPlan& plan);
// Reads the plan's own data into plan (its country id is the caller's). Each count is checked
// against the bytes the stream still holds before anything is allocated; false on a count that
// is negative or runs past the end, with nothing of plan's lists changed.
bool ReadSavedCountryPlan(XStream& stream, ai2SavedCountryPlan& plan);
