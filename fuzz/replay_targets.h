// The fuzz targets that the corpus-replay program holds, by name (the file name of the target).
#pragma once

#include <cstddef>
#include <cstdint>

struct QrvFuzzTarget {
    const char* name;
    int (*run)(const uint8_t* data, size_t size);
};

extern const QrvFuzzTarget kQrvFuzzTargets[];
extern const size_t kQrvFuzzTargetCount;
