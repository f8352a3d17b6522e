// The order of reach lists is part of what they give: the computer player takes the first of
// equally good hexes. The lists of many searches on a random map, folded into one number taken
// from the search as it stood before its working costs moved to the hexes-only layout, so that a
// change of layout or queue that reorders equally cheap hexes shows here.
#include <gtest/gtest.h>

#include <cstdint>

#include "core/base/random.h"
#include "model/grid/hex_grid.h"

namespace {

uint64_t FoldReachOrderDigest(uint64_t digest, int32_t value) {
    // FNV-1a over the value's four bytes.
    for (int shift = 0; shift < 32; shift += 8) {
        digest ^= static_cast<uint64_t>((static_cast<uint32_t>(value) >> shift) & 0xFF);
        digest *= 1099511628211ull;
    }
    return digest;
}

uint64_t ReachOrderDigest() {
    XHexGrid grid;
    grid.Resize(64, 48);
    XSrand(21);
    const int32_t land[] = {0, 2, 3, 4, 6, 7, 9};
    for (int32_t y = 0; y < 48; ++y) {
        for (int32_t x = y & 1; x < 64; x += 2) grid.SetTerrain(x, y, XRand() % 7 == 0 ? 1 : land[XRand() % 7]);
    }
    XByteGrid block(64, 48, 0);
    for (int i = 0; i < 150; ++i) block.At(XPOS{XRand() % 64, XRand() % 48}) = 1;
    uint64_t digest = 14695981039346656037ull;
    XPosList list;
    XPathStepList steps;
    for (int i = 0; i < 300; ++i) {
        const XPOS start{XRand() % 64, XRand() % 48};
        const int32_t moveClass = XRand() % 5;
        const int32_t budget = 5 + XRand() % 60;
        const bool includeStarts = XRand() % 2 == 0;
        const bool onward = XRand() % 4 == 0;
        grid.FindReachableHexes(list, moveClass, start, 30, budget, false, i % 3 ? &block : nullptr,
                                includeStarts, onward);
        for (const XPOS& p : list) digest = FoldReachOrderDigest(FoldReachOrderDigest(digest, p.x), p.y);
        grid.ComputeReachableCosts(steps, moveClass, XPosSpan(&start, 1), 30, budget, false, &block, true, false);
        for (const XPathStep& s : steps)
            digest = FoldReachOrderDigest(FoldReachOrderDigest(FoldReachOrderDigest(digest, s.pos.x), s.pos.y), s.cost);
    }
    return digest;
}

TEST(ReachOrder, EquallyCheapHexesKeepTheirOrder) {
    EXPECT_EQ(ReachOrderDigest(), 14585060015567776620ull);
}

}  // namespace
