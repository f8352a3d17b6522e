#pragma once
// One hex of a search result with its cost: path steps carry the cost spent from the start,
// reach lists the cost of reaching the hex.
#include <cstdint>
#include <vector>

#include "model/grid/xpos.h"

struct XPathStep {
    XPOS pos;
    int32_t cost = 0;

    friend bool operator==(const XPathStep& a, const XPathStep& b) {
        return a.pos == b.pos && a.cost == b.cost;
    }
};

using XPathStepList = std::vector<XPathStep>;
