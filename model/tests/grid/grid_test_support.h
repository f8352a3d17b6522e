#pragma once
// Fakes and helpers shared by the grid and search tests.
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/base/random.h"
#include "core/base/streams/memory_stream.h"
#include "model/grid/hex_grid.h"
#include "model/grid/hex_unit.h"

namespace gridtest {

inline constexpr int32_t X = kImpassable;

// A unit as the grid sees it; cargo points straight at other fakes.
struct FakeUnit : XHexUnit {
    int32_t type = 0;
    int32_t hitPoints = 10;
    int32_t side = 1;
    int32_t moveClass = 0;
    int32_t turnPoints = 30;
    XPOS pos;
    std::array<const FakeUnit*, 8> cargo{};

    FakeUnit() = default;
    FakeUnit(int32_t t, int32_t s, int32_t hp = 10) : type(t), hitPoints(hp), side(s) {}

    int32_t HexUnitType() const override { return type; }
    int32_t HexUnitHitPoints() const override { return hitPoints; }
    int32_t HexUnitSide() const override { return side; }
    const XHexUnit* HexCarriedUnit(int slot) const override { return cargo[static_cast<size_t>(slot)]; }
    int32_t HexUnitMoveClass() const override { return moveClass; }
    int32_t HexUnitTurnPoints() const override { return turnPoints; }
    XPOS HexUnitPos() const override { return pos; }
};

inline std::unique_ptr<XHexGrid> MakeGrid(int32_t width, int32_t height, int32_t terrain = 2) {
    auto grid = std::make_unique<XHexGrid>();
    grid->Resize(width, height);
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = y & 1; x < width; x += 2) grid->SetTerrain(x, y, terrain);
    }
    return grid;
}

inline std::vector<XPOS> AllHexes(const XHexGrid& grid) {
    std::vector<XPOS> hexes;
    for (int32_t y = 0; y < grid.GetHeight(); ++y) {
        for (int32_t x = y & 1; x < grid.GetWidth(); x += 2) hexes.push_back(XPOS{x, y});
    }
    return hexes;
}

// lo..hi inclusive, from the game's own generator.
inline int32_t RandomIn(int32_t lo, int32_t hi) {
    const int32_t r = (XRand() << 15) | XRand();
    return lo + r % (hi - lo + 1);
}

// A memory stream that, like a socket, cannot tell how much is left.
class UntoldStream : public XMemoryStream {
public:
    int64_t Remaining() override { return -1; }
};

}  // namespace gridtest
