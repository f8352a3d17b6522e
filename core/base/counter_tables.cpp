#include "core/base/counter_tables.h"

// Every counter of the output is written, which is what clearing it first achieved; writing
// element by element also keeps the result right when the output is one of the inputs. The
// arithmetic wraps as 32-bit counters do instead of overflowing.

void AddCounterTables(const int32_t* a, const int32_t* b, int32_t* out) {
    for (int i = 0; i < kCounterTableSize; ++i) {
        out[i] = static_cast<int32_t>(static_cast<uint32_t>(a[i]) + static_cast<uint32_t>(b[i]));
    }
}

void SubtractCounterTables(const int32_t* a, const int32_t* b, int32_t* out) {
    for (int i = 0; i < kCounterTableSize; ++i) {
        out[i] = static_cast<int32_t>(static_cast<uint32_t>(a[i]) - static_cast<uint32_t>(b[i]));
    }
}
