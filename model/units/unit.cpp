/*
 * Runs the life of a single map unit: creation from a type record, links to grid hexes, movement,
 * cargo, and saving and loading. Hex links and coordinates are separate state: LinkAt and UnlinkAt
 * change the grid, SetPosition changes coordinates, and MoveTo does both. Board, ChangeCarrier and
 * Unload build on these and update both ends of the carrying relation, the passenger's baseId and
 * the carrier's cargo slots. Cargo is stored as unit ids and resolved through the game on demand,
 * so a unit without a game cannot reach its passengers.
 */
#include "model/units/unit.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/base/texts/string_helpers.h"
#include "core/base/texts/text_table.h"
#include "core/base/user_data/log.h"
#include "model/game_data.h"
#include "model/grid/hex_distance.h"
#include "model/grid/hex_grid.h"
#include "model/grid/hex_neighbours.h"
#include "model/links/game_view.h"
#include "model/player.h"
#include "model/serial_io.h"
#include "model/units/unit_store.h"

namespace {

// Cargo of cargo follows its carrier; a corrupt record could make carriers carry each other, so
// the walk stops at a depth no real load reaches.
constexpr int kMaxCarryDepth = 8;
// Move points charged for boarding or for changing carrier; Unload charges the cost of the target
// hex instead.
constexpr int32_t kEntryCost = 10;

// Callers do their arithmetic in 64 bits and narrow here, so an extreme sum sticks at the int32
// limit instead of wrapping round.
int32_t ClampToInt32(int64_t v) {
    return v > INT32_MAX ? INT32_MAX : v < INT32_MIN ? INT32_MIN : static_cast<int32_t>(v);
}

// The limit often comes from type.transport, so it is bounded before it is used to index cargo: -1
// gives 0 slots, 20 gives kCargoSlots.
int ClampSlots(int32_t limit) {
    return std::clamp(limit, 0, kCargoSlots);
}

// Works depth first, so passengers get the new coordinates before their carrier. The unit itself
// is depth 0; one reached at depth kMaxCarryDepth still gets its position, but its own cargo is no
// longer followed.
void SetPositionDepth(XUnit& unit, int32_t x, int32_t y, int depth) {
    if (depth < kMaxCarryDepth) {
        for (int32_t cargoId : unit.cargo) {
            if (cargoId == 0 || cargoId == unit.id) continue;
            if (XUnit* carried = unit.FindUnit(cargoId)) SetPositionDepth(*carried, x, y, depth + 1);
        }
    }
    unit.pos = XPOS{x, y};
}

// The stored length includes the terminating zero: "Tank" is written as 5 and then five bytes, an
// empty text as 1 and a single zero byte.
bool WriteText(XStream& stream, const std::string& text) {
    const std::string cut = text.substr(0, kMaxUnitTextLength);
    const int32_t length = static_cast<int32_t>(cut.size()) + 1;
    return serial::WriteI32(stream, length) && stream.Write(cut.c_str(), length);
}

// A text of the unit record: int32 length (with the terminator), then the bytes. Longer texts
// are read whole, so the stream stays in step, and cut to the field's 255 characters.
bool ReadText(XStream& stream, std::string& out, const char* field) {
    int32_t length = 0;
    if (!serial::ReadI32(stream, length)) return false;
    const int64_t remaining = stream.Remaining();
    // The length is checked before any text byte is read. A negative Remaining() switches off the
    // upper check, leaving only the test for a negative length.
    if (length < 0 || (remaining >= 0 && length > remaining)) {
        LogError("XUnit::Read: %s length %d refused", field, length);
        return false;
    }
    char buffer[kMaxUnitTextLength + 1] = {};
    // A length of 300 keeps 256 bytes in the buffer and skips the other 44 in the loop below.
    const int32_t kept = std::min(length, kMaxUnitTextLength + 1);
    if (kept > 0 && !stream.Read(buffer, kept)) return false;
    for (int32_t left = length - kept; left > 0;) {
        char skip[256];
        const int32_t n = std::min<int32_t>(left, sizeof(skip));
        if (!stream.Read(skip, n)) return false;
        left -= n;
    }
    // Forces a terminator in the last byte, so a cut text ends up with 255 characters. The
    // assignment then stops at the first zero, and a length of 0 gives an empty text.
    buffer[kMaxUnitTextLength] = 0;
    out.assign(buffer, std::strlen(buffer));
    return true;
}

}  // namespace

// The grid is taken from the game once, here. Without a game both pointers are null, which is why
// the methods below test them before use.
XUnit::XUnit(XGameData* g) : grid(g ? &g->GetGrid() : nullptr), game(g) {}

// The side must be set before the id, because NextUnitId counts per side. Without a game the unit
// keeps side 1 and id 0.
XUnit::XUnit(const UNIT& desc, XGameData* g) : XUnit(g) {
    InitFrom(desc);
    if (game) {
        side = game->GetLocalPlayer().GetSide();
        id = game->NextUnitId(side);
    }
}

// Id 4095 gives side 1 and id 4096 gives side 2; the game's local player plays no part here.
XUnit::XUnit(const UNIT& desc, int32_t unitId, XGameData* g) : XUnit(g) {
    InitFrom(desc);
    id = unitId;
    side = unitId < kSide2FirstUnitId ? 1 : 2;
}

// Current values start as copies of the type's, so later changes to hitPoints or range leave the
// unit's type record as it was. The position stays (-1, -1) until the unit is placed.
void XUnit::InitFrom(const UNIT& desc) {
    type = desc;
    movesLeft = desc.MP;
    hitPoints = desc.HP;
    range = desc.WR;
    damage = desc.WD;
    range2 = desc.WR2;
    damage2 = desc.WD2;
}

// The grid holds plain pointers to units, so they must be cleared before the unit's memory goes,
// and the grid must still exist at that point. The first pass searches around pos, the second goes
// through the hexes recorded by LinkAt and also runs for carried units and capitals. Comparing
// with this leaves alone a hex that another unit has taken since.
XUnit::~XUnit() {
    if (!grid) return;
    if (!carried && type.type != kUnitTypeCapital && grid->IsValidPos(pos)) {
        // Every hex of the unit: its own and, for a type-88 unit, two neighbours.
        for (const XPOS& offset : gHexNeighbourOffsets) {
            const XPOS p{pos.x + offset.x, pos.y + offset.y};
            if (grid->IsValidPos(p) && grid->GetUnitAtPos(p) == this) grid->PlaceUnit(p.x, p.y, nullptr);
        }
    }
    // Whatever else still points here.
    for (const XPOS& p : linked_) {
        if (grid->IsValidPos(p) && grid->GetUnitAtPos(p) == this) grid->PlaceUnit(p.x, p.y, nullptr);
    }
}

const XHexUnit* XUnit::HexCarriedUnit(int slot) const {
    if (slot < 0 || slot >= kCargoSlots) return nullptr;
    const int32_t cargoId = cargo[static_cast<size_t>(slot)];
    if (cargoId == 0 || cargoId == id) return nullptr;
    return FindUnit(cargoId);
}

bool XUnit::IsOwnedBy(const XPlayer& player) const {
    return side == player.GetSide();
}

// With MP 60 and movesLeft 20, two turns give 140. The god mode test comes first, so that mode
// returns 100 even for negative turns.
int32_t XUnit::GetMovePoints(int32_t turns) const {
    if (game && game->GetGodMode()) return 100;
    if (turns < 0) return 0;
    return ClampToInt32(static_cast<int64_t>(turns) * type.MP + movesLeft);
}

bool XUnit::CanEnterHex(int32_t x, int32_t y) const {
    return grid && grid->GetMoveCostChecked(x, y, type.ability) != kImpassable;
}

// The lower bound comes from the type, the upper from the unit's current range: with min_WR 2 and
// range 5, distances 2 to 5 count and 1 does not.
bool XUnit::IsTargetInRange(XPOS target) const {
    const int32_t d = HexDistanceBetween(pos, target);
    return type.min_WR <= d && d <= range;
}

// A pontoon covers several hexes, so each neighbouring hex that the grid links to this very target
// is tested, and one in range is enough. Without a grid or a valid position only the target's pos
// is tested.
bool XUnit::IsUnitInRange(const XUnit& target) const {
    if (target.GetType() != kPontoonUnitType || !grid || !grid->IsValidPos(target.pos)) {
        return IsTargetInRange(target.pos);
    }
    for (const XPOS& offset : gHexNeighbourOffsets) {
        const XPOS p{target.pos.x + offset.x, target.pos.y + offset.y};
        if (grid->IsValidPos(p) && grid->GetUnitAtPos(p) == &target && IsTargetInRange(p)) return true;
    }
    return false;
}

// Types 12 and 25 have their own rows in the carry table; 42 lies just outside it, so
// CanUnitTypeCarry answers false for that carrier.
bool XUnit::IsSpecialCarrier() const {
    return type.type == 12 || type.type == 25 || type.type == 42;
}

// A carrier with cargo aboard is refused, which keeps loads from being nested.
bool XUnit::CanBeCarried() const {
    return type.ability != 3 && GetCargoCount() == 0;
}

int32_t XUnit::GetCargo(int slot) const {
    return (slot >= 0 && slot < kCargoSlots) ? cargo[static_cast<size_t>(slot)] : 0;
}

// A type without transport counts as empty whatever its slots hold.
int32_t XUnit::GetCargoCount() const {
    if (type.transport <= 0) return 0;
    return static_cast<int32_t>(std::count_if(cargo.begin(), cargo.end(), [](int32_t c) { return c != 0; }));
}

// Closing the gap keeps occupied slots first: removing slot 0 from {5, 9, 12} returns 5 and leaves
// {9, 12, 0}.
int32_t XUnit::RemoveCargo(int slot) {
    if (slot < 0 || slot >= kCargoSlots) return 0;
    const int32_t removed = cargo[static_cast<size_t>(slot)];
    for (int i = slot; i + 1 < kCargoSlots; ++i)
        cargo[static_cast<size_t>(i)] = cargo[static_cast<size_t>(i + 1)];
    cargo[kCargoSlots - 1] = 0;
    return removed;
}

// Id 0 marks an empty slot, so it is refused rather than matched. The limit bounds only the
// search; RemoveCargo still shifts all later slots.
bool XUnit::RemoveCargoId(int32_t cargoId, int limit) {
    if (cargoId == 0) return false;
    const int n = ClampSlots(limit);
    for (int i = 0; i < n; ++i) {
        if (cargo[static_cast<size_t>(i)] == cargoId) {
            RemoveCargo(i);
            return true;
        }
    }
    return false;
}

// Failure is reported as the limit that was passed in, not the clamped one, so callers compare the
// result with their own argument. With limit 4 and slots 0 to 3 taken, the result is 4.
int XUnit::AddCargo(int32_t cargoId, int limit) {
    const int n = ClampSlots(limit);
    for (int i = 0; i < n; ++i) {
        if (cargo[static_cast<size_t>(i)] == 0) {
            cargo[static_cast<size_t>(i)] = cargoId;
            return i;
        }
    }
    return limit;
}

bool XUnit::HasCargo(int32_t cargoId) const {
    return cargoId != 0 && type.transport > 0 &&
           std::find(cargo.begin(), cargo.end(), cargoId) != cargo.end();
}

// The partition is stable, so passengers keep their order: {0, 7, 0, 9} becomes {7, 9, 0, 0}.
void XUnit::PackCargo() {
    std::stable_partition(cargo.begin(), cargo.end(), [](int32_t c) { return c != 0; });
}

XUnit* XUnit::FindUnit(int32_t unitId) const {
    if (unitId == 0 || !game) return nullptr;
    return game->GetUnit(unitId);
}

// Changes coordinates only; the grid's links stay as they are, so a unit standing on the map goes
// through MoveTo.
void XUnit::SetPosition(int32_t x, int32_t y) {
    SetPositionDepth(*this, x, y, 0);
}

// Does not look at who holds the hex already; MoveTo makes that test before calling. A hex linked
// twice is remembered once.
void XUnit::LinkAt(int32_t x, int32_t y) {
    if (!grid || !grid->IsValidHex(x, y)) return;
    grid->PlaceUnit(x, y, this);
    if (std::find(linked_.begin(), linked_.end(), XPOS{x, y}) == linked_.end()) linked_.push_back(XPOS{x, y});
}

// The hex is dropped from linked_ even when the grid no longer holds this unit there, so the list
// does not gather stale entries.
void XUnit::UnlinkAt(int32_t x, int32_t y) {
    if (!grid) return;
    if (grid->IsValidHex(x, y) && grid->GetUnitAt(x, y) == this) grid->PlaceUnit(x, y, nullptr);
    std::erase(linked_, XPOS{x, y});
}

// The old hex is cleared first, while pos still names it; this also lets a move to the unit's own
// hex link it again. When another unit holds the target, the coordinates change without a link, so
// a passenger can share its carrier's hex.
bool XUnit::MoveTo(int32_t x, int32_t y) {
    if (grid) {
        UnlinkAt(pos.x, pos.y);
        if (grid->IsValidHex(x, y) && !grid->GetUnitAt(x, y)) LinkAt(x, y);
    }
    SetPosition(x, y);
    return true;
}

// Unlinking must precede SetPosition, which overwrites the old coordinates. The passenger is
// marked as carried before a slot is sought, so a free slot in the carrier is a precondition.
int XUnit::Board(XUnit& carrier) {
    UnlinkAt(pos.x, pos.y);
    carried = 1;
    baseId = carrier.id;
    SetPosition(carrier.pos.x, carrier.pos.y);
    // An aura needs both an aura carrier and an aura passenger. It is counted on the carrier's hex
    // for the carrier's side, and Unload and ChangeCarrier take it away under the same condition.
    if (grid && IsAuraCarrierType(carrier.GetType()) && IsAuraUnitType(GetType())) {
        grid->AddAura(carrier.pos.x, carrier.pos.y, carrier.side);
    }
    // The charge stops at zero: 25 points leave 15, 6 points leave 0.
    movesLeft = std::max(0, ClampToInt32(static_cast<int64_t>(movesLeft) - kEntryCost));
    return carrier.AddCargo(id, carrier.type.transport);
}

// The unit counts as carried before and after, so carried is not touched; only baseId and the two
// cargo lists change.
int XUnit::ChangeCarrier(XUnit& oldCarrier, XUnit& newCarrier) {
    oldCarrier.RemoveCargoId(id);
    baseId = newCarrier.id;
    const bool aura = IsAuraUnitType(GetType());
    if (grid && aura && IsAuraCarrierType(oldCarrier.GetType())) {
        grid->RemoveAura(oldCarrier.pos.x, oldCarrier.pos.y, oldCarrier.side);
    }
    // The new carrier normally holds this hex, in which case MoveTo updates the coordinates and
    // leaves the carrier's link in place.
    MoveTo(newCarrier.pos.x, newCarrier.pos.y);
    if (grid && aura && IsAuraCarrierType(newCarrier.GetType())) {
        grid->AddAura(newCarrier.pos.x, newCarrier.pos.y, newCarrier.side);
    }
    movesLeft = std::max(0, ClampToInt32(static_cast<int64_t>(movesLeft) - kEntryCost));
    return newCarrier.AddCargo(id);
}

// The aura is removed at the carrier's position, not at the target. The full hex cost is returned
// even when the unit had less: with 20 points left and a cost of 30, movesLeft becomes 0 and the
// result is 30.
int32_t XUnit::Unload(XUnit& carrier, XPOS target) {
    carrier.RemoveCargoId(id, carrier.type.transport);
    carried = 0;
    baseId = 0;
    if (grid && IsAuraCarrierType(carrier.GetType()) && IsAuraUnitType(GetType())) {
        grid->RemoveAura(carrier.pos.x, carrier.pos.y, carrier.side);
    }
    MoveTo(target.x, target.y);
    const int32_t cost = grid ? grid->GetMoveCostChecked(target.x, target.y, type.ability) : kImpassable;
    movesLeft = std::max(0, ClampToInt32(static_cast<int64_t>(movesLeft) - cost));
    return cost;
}

// An empty text also sets the flag, but GetDisplayName then falls back to the type's name.
void XUnit::SetName(const std::string& text) {
    name = text.substr(0, kMaxUnitTextLength);
    named = 1;
}

void XUnit::SetIcon(const std::string& text) {
    icon = text.substr(0, kMaxUnitTextLength);
    named = 1;
}

std::wstring XUnit::GetDisplayName() const {
    return GetText(name.empty() ? type.scn_name : name);
}

// Returns a reference into this unit, so it is valid only while the unit lives and the chosen
// string is unchanged.
const std::string& XUnit::GetIconName() const {
    return icon.empty() ? type.big_icon_id : icon;
}

void XUnit::ShowMessage(const std::string& text, int32_t flag) const {
    if (carried) return;
    XGameView* view = GetGameView();
    if (!view || !view->IsShowAIOn()) return;
    XViewEvent event(kViewEventUnitMessage, id, flag, 0, 0, 0, 0, 0, 1.0f);
    event.text = text.substr(0, XViewEvent::kMaxText);
    view->ShowEvent(event);
}

// Facing is stored as a distant point in the wanted direction, not as a neighbouring hex: angle 0
// gives (pos.x + 1000, pos.y). The tangent has no finite value at the two vertical directions, so
// those get fixed points of their own.
void XUnit::SetFacingAngle(float angle) {
    constexpr float kHalfPi = 1.5707964f;
    constexpr float kThreeHalvesPi = 4.712389f;
    if (angle == kHalfPi) {
        facing = XPOS{pos.x, pos.y - 50};
        return;
    }
    if (angle == kThreeHalvesPi) {
        facing = XPOS{pos.x, pos.y + 50};
        return;
    }
    const int32_t dx = (angle > kHalfPi && angle < kThreeHalvesPi) ? -1000 : 1000;
    const double dy = std::sqrt(3.0) * std::tan(static_cast<double>(angle)) * dx;
    // Close to the vertical the tangent grows huge, and casting a NaN or an out-of-range double to
    // an integer is undefined, so the value is checked and bounded before the cast.
    const int64_t rowOffset = std::isfinite(dy) ? static_cast<int64_t>(std::clamp(dy, -1.0e6, 1.0e6)) : 0;
    facing = XPOS{ClampToInt32(static_cast<int64_t>(pos.x) + dx), ClampToInt32(pos.y + rowOffset)};
}

// The order of these fields is the file format, and Read must follow it step by step. Of the type
// only its index, HP and MP are stored; the rest comes from the type table on loading. Writing
// stops at the first failure.
bool XUnit::Write(XStream& stream) const {
    using serial::WriteI32;
    using serial::WriteU8;
    bool ok = WriteI32(stream, type.type) && WriteI32(stream, type.HP) && WriteI32(stream, type.MP) &&
              WriteI32(stream, damage2) && WriteI32(stream, range2) && WriteI32(stream, damage) &&
              WriteI32(stream, range) && WriteI32(stream, id) && WriteI32(stream, side) &&
              WriteI32(stream, pos.x) && WriteI32(stream, pos.y) && WriteI32(stream, movesLeft) &&
              WriteI32(stream, hitPoints) && WriteI32(stream, baseId) && WriteU8(stream, carried) &&
              WriteI32(stream, facing.x) && WriteI32(stream, facing.y);
    for (size_t i = 0; ok && i < 4; ++i)
        ok = WriteU8(stream, stripState[i]) && WriteU8(stream, stripTaken[i]);
    for (size_t i = 0; ok && i < cargo.size(); ++i) ok = WriteI32(stream, cargo[i]);
    return ok && WriteI32(stream, named) && WriteI32(stream, strip) && WriteText(stream, name) &&
           WriteText(stream, icon);
}

// The type index comes first because it selects the table record that supplies everything the
// stream does not hold. A failure part way leaves the fields read so far in place, so the unit
// should then be discarded, as ReadNew does.
bool XUnit::Read(XStream& stream) {
    using serial::ReadI32;
    using serial::ReadU8;
    int32_t unitType = 0;
    if (!ReadI32(stream, unitType)) return false;
    const UNIT* desc = GetUnitDesc(unitType);
    if (!desc) {
        LogError("XUnit::Read: unit type %d outside 0..%d", unitType, kUnitTypeCount - 1);
        return false;
    }
    // Must come before the reads below, which replace the table's HP and MP with the saved ones.
    type = *desc;
    // The record names the type, whatever the table's own index field holds.
    type.type = unitType;
    bool ok = ReadI32(stream, type.HP) && ReadI32(stream, type.MP) && ReadI32(stream, damage2) &&
              ReadI32(stream, range2) && ReadI32(stream, damage) && ReadI32(stream, range) &&
              ReadI32(stream, id) && ReadI32(stream, side) && ReadI32(stream, pos.x) &&
              ReadI32(stream, pos.y) && ReadI32(stream, movesLeft) && ReadI32(stream, hitPoints) &&
              ReadI32(stream, baseId) && ReadU8(stream, carried) && ReadI32(stream, facing.x) &&
              ReadI32(stream, facing.y);
    for (size_t i = 0; ok && i < 4; ++i) ok = ReadU8(stream, stripState[i]) && ReadU8(stream, stripTaken[i]);
    for (size_t i = 0; ok && i < cargo.size(); ++i) ok = ReadI32(stream, cargo[i]);
    ok = ok && ReadI32(stream, named) && ReadI32(stream, strip) && ReadText(stream, name, "name") &&
         ReadText(stream, icon, "icon");
    if (!ok) {
        LogError("XUnit::Read: the record of a unit of type %d is cut short", unitType);
        return false;
    }
    if (!serial::IsSanePos(pos) || !serial::IsSanePos(facing)) {
        LogError("XUnit::Read: unit %d stands at (%d, %d) facing (%d, %d), refused", id, pos.x, pos.y,
                 facing.x, facing.y);
        return false;
    }
    // Carrying code relies on the occupied slots coming first.
    PackCargo();
    return true;
}

// The constructor is private, out of reach of std::make_unique, hence the plain new. The unit
// comes back with its position set but linked to no hex; placing it on the grid is left to the
// caller.
std::unique_ptr<XUnit> XUnit::ReadNew(XStream& stream, XGameData* game) {
    std::unique_ptr<XUnit> unit(new XUnit(game));
    if (!unit->Read(stream)) return nullptr;
    return unit;
}
