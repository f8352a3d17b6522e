// The step searches' eight-byte heap against the grid heap: taken over mid-way and driven by the
// same pushes and pops, it gives back the same entries in the same order, equal costs included.
#include <gtest/gtest.h>

#include <cstdint>

#include "core/base/random.h"
#include "model/grid/hex_heap.h"
#include "model/grid/hex_step_heap.h"

namespace {

TEST(HexStepHeap, PopsWhatTheGridHeapPopsInItsOrder) {
    XSrand(31);
    for (int32_t round = 0; round < 20; ++round) {
        XHexHeap grid;
        grid.SetCapacity(64);
        // A few costs only, so that most comparisons meet equal costs.
        const int32_t spread = 1 + round % 4;
        int32_t id = 0;
        for (int32_t i = 0; i < 5 + round; ++i)
            ASSERT_TRUE(grid.Push(XHexHeapEntry{id++ % 1024, round, XRand() % spread}));
        XHexStepHeap step;
        step.TakeOver(grid);
        for (int32_t op = 0; op < 200; ++op) {
            if (XRand() % 3 != 0 && grid.GetCount() + 1 < grid.GetCapacity()) {
                const XHexHeapEntry e{id++ % 1024, (round + op) % 1024, XRand() % spread + op / 10};
                ASSERT_TRUE(grid.Push(e));
                ASSERT_TRUE(step.Push(XHexStepHeap::Pack(e.x, e.y), e.cost));
            } else if (!grid.IsEmpty()) {
                ASSERT_FALSE(step.IsEmpty());
                const XHexHeapEntry a = grid.Pop();
                const XHexStepEntry b = step.Pop();
                ASSERT_EQ(a.x, XHexStepHeap::X(b)) << round << " " << op;
                ASSERT_EQ(a.y, XHexStepHeap::Y(b)) << round << " " << op;
                ASSERT_EQ(a.cost, b.cost) << round << " " << op;
            }
        }
        EXPECT_EQ(grid.IsEmpty(), step.IsEmpty());
    }
}

TEST(HexStepHeap, HasTheGridHeapsRoomAndNoMore) {
    XHexHeap grid;
    grid.SetCapacity(4);  // three entries
    ASSERT_TRUE(grid.Push(XHexHeapEntry{1023, 1023, 7}));
    XHexStepHeap step;
    step.TakeOver(grid);
    EXPECT_TRUE(step.Push(XHexStepHeap::Pack(2, 0), 3));
    EXPECT_TRUE(step.Push(XHexStepHeap::Pack(3, 0), 5));
    EXPECT_FALSE(step.Push(XHexStepHeap::Pack(4, 0), 1));
    EXPECT_EQ(XHexStepHeap::X(step.Pop()), 2);
    EXPECT_EQ(XHexStepHeap::X(step.Pop()), 3);
    const XHexStepEntry last = step.Pop();
    EXPECT_EQ(XHexStepHeap::X(last), 1023);
    EXPECT_EQ(XHexStepHeap::Y(last), 1023);
    EXPECT_TRUE(step.IsEmpty());
    // The grid heap keeps what it held.
    EXPECT_EQ(grid.GetCount(), 1);
}

}  // namespace
