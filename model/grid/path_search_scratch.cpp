/*
 * Sizes a grid's search buffers once, then undoes only what the last search wrote. Each Begin call
 * walks a list of written indexes and restores those entries, so an index missing from its list
 * would carry an old cost into the next search.
 */
#include "model/grid/path_search_scratch.h"

#include "model/grid/hex_rings.h"

void XPathSearchScratch::Prepare(int32_t width, int32_t height, size_t hexCells) {
    const size_t count = static_cast<size_t>(width) * static_cast<size_t>(height);
    width_ = width;
    height_ = height;
    cost_.assign(count, kImpassable);
    pred_.assign(count, kNoPos);
    touched_.clear();
    touched_.reserve(count);
    sourceMap_.Resize(0, 0);
    buckets_.Prepare(count);
    hexCost_.assign(hexCells, INT32_MIN);
    hexStepCost_.assign(hexCells, kImpassable);
    hexTouched_.clear();
    hexTouched_.reserve(hexCells);
    // Offsets carry index deltas for one width; a new width needs new ones.
    rings_.clear();
    ringRadius_ = 0;
}

void XPathSearchScratch::BeginPrivate() {
    for (int32_t index : touched_) {
        cost_[static_cast<size_t>(index)] = kImpassable;
        pred_[static_cast<size_t>(index)] = kNoPos;
    }
    touched_.clear();
}

int32_t* XPathSearchScratch::BeginHexSteps() {
    for (int32_t index : hexTouched_) hexStepCost_[static_cast<size_t>(index)] = kImpassable;
    hexTouched_.clear();
    return hexStepCost_.data();
}

const XRingOffset* XPathSearchScratch::RingOffsets(int32_t radius, int32_t& count) {
    // A negative radius becomes 0 and gives a count of 0.
    if (radius < 0) radius = 0;
    // Smaller radii are answered from the front of the longer list. Growing it can move the data,
    // so earlier returned pointers may dangle.
    if (radius > ringRadius_) {
        XPosList offsets;
        for (int32_t r = ringRadius_ + 1; r <= radius; ++r) {
            offsets.clear();
            CollectHexRingAt(XPOS{0, 0}, r, offsets);
            // With width 10, offset (1, -1) has delta 1 - 10 = -9.
            for (const XPOS& o : offsets) rings_.push_back(XRingOffset{o.x, o.y, r, o.x + o.y * width_});
        }
        ringRadius_ = radius;
    }
    // Rings 1..radius hold 6 + 12 + ... + 6 radius = 3 radius (radius + 1) offsets.
    count = 3 * radius * (radius + 1);
    return rings_.data();
}
