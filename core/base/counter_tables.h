#pragma once
// The per-unit-type counters the game model gathers for statistics: tables of 100 counters.
#include <cstdint>

constexpr int kCounterTableSize = 100;

// out[i] = a[i] + b[i] for every counter; out may be a or b.
void AddCounterTables(const int32_t* a, const int32_t* b, int32_t* out);
// out[i] = a[i] - b[i] for every counter; out may be a or b.
void SubtractCounterTables(const int32_t* a, const int32_t* b, int32_t* out);
