#pragma once
// The order of rows in the sortable lists and tables, and the sort that applies it.
//
// The row order is not a strict weak ordering (the record order's group rule looks at one side
// only, and records of two different kinds other than integers compare by the first's kind), so a
// sort that relies on one (std::sort) may read past its range. SortTolerant is a merge sort
// whose every read is bounded by its runs: whatever the comparison answers, it ends and gives a
// permutation of its input, and a consistent order gives the sorted result.
#include <cstddef>
#include <utility>
#include <vector>

#include "ui/controls/lists/list_item_data.h"

// Whether the row whose record in the sorted column is a goes before the one whose record is b:
// a null record is never first; an integer record (kind 3) goes before a record of any other
// kind, and such a record never before an integer one; a pinned record (key1 at or below kPinnedKey) before an unpinned one, never after it;
// otherwise a before b when ItemLess(a, b) ascending, ItemLess(b, a) descending.
bool RowBefore(const XListItemData* a, const XListItemData* b, bool ascending);

template <typename T, typename Before>
void SortTolerant(std::vector<T>& items, Before before) {
    const size_t count = items.size();
    if (count < 2) return;
    std::vector<T> buffer;
    buffer.reserve(count);
    for (size_t width = 1; width < count; width *= 2) {
        buffer.clear();
        for (size_t lo = 0; lo < count; lo += 2 * width) {
            const size_t mid = lo + width < count ? lo + width : count;
            const size_t hi = mid + width < count ? mid + width : count;
            size_t i = lo;
            size_t j = mid;
            // The right run's item moves first only when it goes before the left one: equal
            // rows keep their order.
            while (i < mid && j < hi) {
                if (before(items[j], items[i]))
                    buffer.push_back(std::move(items[j++]));
                else
                    buffer.push_back(std::move(items[i++]));
            }
            while (i < mid) buffer.push_back(std::move(items[i++]));
            while (j < hi) buffer.push_back(std::move(items[j++]));
        }
        for (size_t k = 0; k < count; ++k) items[k] = std::move(buffer[k]);
    }
}
