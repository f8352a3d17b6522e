/*
 * Stores the cells of the map and keeps one-byte search codes in step with them. Terrain and aura
 * changes update the cell first and then call SyncCode, which derives the code again from the
 * cell. Placing a unit undoes the effects of the one standing there before applying those of the
 * newcomer, and both directions share one routine with opposite signs. Reads outside the grid get
 * a shared empty cell, so callers need no bounds test.
 */
#include "model/grid/hex_grid.h"

#include "core/base/user_data/log.h"
#include "model/grid/hex_neighbours.h"
#include "model/units/unit_roles.h"

namespace {

// What every position that is not a hex reads as.
const XHexCell kNoCell{0, kTerrainNone, nullptr, 0, 0};

}  // namespace

// The scratch object must exist before the body runs, because Resize prepares it.
XHexGrid::XHexGrid() : scratch_(std::make_unique<XPathSearchScratch>()) {
    Resize(kDefaultSide, kDefaultSide);
}

XHexGrid::XHexGrid(SizedLater) : scratch_(std::make_unique<XPathSearchScratch>()) {
    Resize(1, 1);
}

// Both sides are tested before anything changes, so a refusal leaves the old cells intact. A
// success discards units and auras too.
bool XHexGrid::Resize(int32_t width, int32_t height) {
    if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) {
        LogError("XHexGrid::Resize: refused size %d x %d (1..%d per side)", width, height, kMaxSide);
        return false;
    }
    const size_t count = static_cast<size_t>(width) * static_cast<size_t>(height);
    cells_.assign(count, XHexCell{});
    codes_.assign(count, static_cast<uint8_t>(kTerrainWater));
    width_ = width;
    height_ = height;
    // Width 5 gives 3 hexes plus 2 padding columns, a stride of 5; hex (0, 0) then sits at index
    // 11, after two padding rows and one padding column.
    hexStride_ = (width + 1) / 2 + 2 * kHexPadColumns;
    hexCodes_.assign(static_cast<size_t>(hexStride_) * static_cast<size_t>(height + 2 * kHexPadRows),
                     kCodeOffMap);
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = y & 1; x < width; x += 2) {
            hexCodes_[static_cast<size_t>(HexIndex(x, y))] = static_cast<uint8_t>(kTerrainWater);
        }
    }
    // Seven entries per cell: room for every push a search can make on this grid.
    heap_.SetCapacity(static_cast<int32_t>(count * kHeapEntriesPerCell));
    scratch_->Prepare(width, height, hexCodes_.size());
    return true;
}

const XHexCell& XHexGrid::GetCell(int32_t x, int32_t y) const {
    return IsValidHex(x, y) ? cells_[static_cast<size_t>(Index(x, y))] : kNoCell;
}

// No SyncCode is needed, since the codes carry no country.
void XHexGrid::SetCountryId(int32_t x, int32_t y, int32_t country) {
    if (IsValidHex(x, y)) cells_[static_cast<size_t>(Index(x, y))].country = country;
}

void XHexGrid::SetTerrain(int32_t x, int32_t y, int32_t terrain) {
    if (!IsValidHex(x, y) || !IsValidTerrain(terrain)) return;
    cells_[static_cast<size_t>(Index(x, y))].terrain = terrain;
    SyncCode(static_cast<size_t>(Index(x, y)));
}

// Zones are counted, not flagged: where two overlap the counter is 2, and removing one leaves 1,
// so the hex stays covered.
void XHexGrid::ChangeAura(int32_t x, int32_t y, int32_t side, int32_t delta) {
    for (const XPOS& o : gHexNeighbourOffsets) {
        const int32_t nx = x + o.x;
        const int32_t ny = y + o.y;
        if (!IsValidHex(nx, ny)) continue;
        XHexCell& cell = cells_[static_cast<size_t>(Index(nx, ny))];
        (side == 1 ? cell.aura1 : cell.aura2) += delta;
        SyncCode(static_cast<size_t>(Index(nx, ny)));
    }
}

void XHexGrid::AddAura(int32_t x, int32_t y, int32_t side) {
    ChangeAura(x, y, side, 1);
}

void XHexGrid::RemoveAura(int32_t x, int32_t y, int32_t side) {
    ChangeAura(x, y, side, -1);
}

void XHexGrid::ClearAuras() {
    for (size_t i = 0; i < cells_.size(); ++i) {
        cells_[i].aura1 = 0;
        cells_[i].aura2 = 0;
        SyncCode(i);
    }
}

bool XHexGrid::IsFreeForSide(int32_t x, int32_t y, int32_t side) const {
    const XHexCell& cell = GetCell(x, y);
    if (side == 1) return cell.aura2 <= 0;
    if (side == 2) return cell.aura1 <= 0;
    return true;
}

bool XHexGrid::IsFreeOfAura(int32_t x, int32_t y, int32_t moveClass) const {
    const XHexCell& cell = GetCell(x, y);
    if (moveClass == kMoveClassFlight1) return cell.aura2 <= 0;
    if (moveClass == kMoveClassFlight2) return cell.aura1 <= 0;
    return true;
}

// Undoing subtracts what the unit projects at that moment, so its type, side, hit points and cargo
// must read as they did when applied for the two calls to cancel out.
void XHexGrid::ApplyUnitEffects(int32_t x, int32_t y, const XHexUnit& unit, int sign) {
    const int32_t type = unit.HexUnitType();
    const bool alive = unit.HexUnitHitPoints() > 0;
    const int32_t side = unit.HexUnitSide();
    if (IsAuraUnitType(type) && alive) ChangeAura(x, y, side, sign);
    if (IsAuraCarrierType(type) && alive) {
        // Carried aura units project their zones from here, with the carrier's side.
        for (int slot = 0; slot < kCargoSlots; ++slot) {
            const XHexUnit* carried = unit.HexCarriedUnit(slot);
            if (carried && IsAuraUnitType(carried->HexUnitType()) && carried->HexUnitHitPoints() > 0) {
                ChangeAura(x, y, side, sign);
            }
        }
    }
    if (type == kPontoonUnitType) {
        XHexCell& cell = cells_[static_cast<size_t>(Index(x, y))];
        // Removal writes water whether or not the unit is alive; the terrain from before it was
        // placed is not remembered.
        if (sign < 0) {
            cell.terrain = kTerrainWater;
        } else if (alive) {
            cell.terrain = kTerrainPontoon;
        }
        SyncCode(static_cast<size_t>(Index(x, y)));
    }
}

void XHexGrid::PlaceUnit(int32_t x, int32_t y, XHexUnit* unit) {
    if (!IsValidHex(x, y)) return;
    XHexCell& cell = cells_[static_cast<size_t>(Index(x, y))];
    // The old effects go first, while the cell still links the old unit; the new unit's terrain
    // change then has the last word.
    if (cell.unit) ApplyUnitEffects(x, y, *cell.unit, -1);
    cell.unit = unit;
    if (unit) ApplyUnitEffects(x, y, *unit, +1);
}

int32_t XHexGrid::GetMoveCost(int32_t x, int32_t y, int32_t moveClass) const {
    return GetMoveCostChecked(x, y, moveClass);
}

int32_t XHexGrid::GetMoveCostChecked(int32_t x, int32_t y, int32_t moveClass) const {
    if (!IsValidHex(x, y)) return kImpassable;
    return MoveCostFor(cells_[static_cast<size_t>(Index(x, y))].terrain, moveClass);
}
