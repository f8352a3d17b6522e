#include <vector>

#include <gtest/gtest.h>

#include "model/grid/hex_heap.h"

namespace {

std::vector<int32_t> PopAllX(XHexHeap& heap) {
    std::vector<int32_t> xs;
    while (!heap.IsEmpty()) xs.push_back(heap.Pop().x);
    return xs;
}

TEST(HexHeap, PopsCheapestFirst) {
    XHexHeap heap;
    heap.SetCapacity(16);
    const int32_t costs[] = {50, 20, 70, 10, 40, 30, 60};
    for (int32_t c : costs) ASSERT_TRUE(heap.Push(XHexHeapEntry{c, 0, c}));
    EXPECT_EQ(PopAllX(heap), (std::vector<int32_t>{10, 20, 30, 40, 50, 60, 70}));
    EXPECT_EQ(heap.Pop().cost, kImpassable);
}

TEST(HexHeap, EqualCostsComeOutInTheSiftOrder) {
    // Equal entries never overtake their parents, and the right child wins only when strictly
    // cheaper: pushing a, b, c at one cost yields a, c, b.
    XHexHeap heap;
    heap.SetCapacity(8);
    for (int32_t id = 1; id <= 3; ++id) heap.Push(XHexHeapEntry{id, 0, 5});
    EXPECT_EQ(PopAllX(heap), (std::vector<int32_t>{1, 3, 2}));

    // Six equal entries as a search pushes a hex's neighbours: 1, 6, 5, 4, 3, 2.
    for (int32_t id = 1; id <= 6; ++id) heap.Push(XHexHeapEntry{id, 0, 10});
    EXPECT_EQ(PopAllX(heap), (std::vector<int32_t>{1, 6, 5, 4, 3, 2}));
}

TEST(HexHeap, NeverGrowsBeyondItsCapacity) {
    XHexHeap heap;
    heap.SetCapacity(4);  // slot 0 unused: three entries
    EXPECT_TRUE(heap.Push(XHexHeapEntry{1, 0, 3}));
    EXPECT_TRUE(heap.Push(XHexHeapEntry{2, 0, 2}));
    EXPECT_TRUE(heap.Push(XHexHeapEntry{3, 0, 1}));
    EXPECT_FALSE(heap.Push(XHexHeapEntry{4, 0, 0}));
    EXPECT_EQ(heap.GetCapacity(), 4);
    EXPECT_EQ(PopAllX(heap), (std::vector<int32_t>{3, 2, 1}));
    heap.SetCapacity(3);
    EXPECT_EQ(heap.GetSlot(2).x, -1);
    EXPECT_EQ(heap.GetNext(), 1);
}

}  // namespace
