/*
 * Keeps a game's units in an ordered map that owns them, and turns that map into a stream and
 * back. Write saves each unit under its id, while ReadUnits fills the map, then links the read
 * units to the grid through LinkRead, and last adds the auras that the linking did not bring. That
 * order matters because carriers and passengers find each other by id through Find. Take moves a
 * unit out of the map, and both Erase and Clear go through it, so a unit is no longer in the map
 * when its destructor runs.
 */
#include "model/units/unit_store.h"

#include <vector>

#include "core/base/texts/string_helpers.h"
#include "core/base/user_data/log.h"
#include "model/game_data.h"
#include "model/grid/hex_grid.h"
#include "model/links/game_view.h"
#include "model/serial_io.h"
#include "model/sides.h"

namespace {

// The smallest unit record: fixed fields and two empty texts with their length words.
constexpr int64_t kMinEntryBytes = 4 + 117 + 4;

bool IsListedType(int32_t type) {
    return type < 43 || type == 55 || type == 56;
}

}  // namespace

XUnit* XUnitStore::Find(int32_t id) const {
    if (id == 0) return nullptr;
    auto it = units_.find(id);
    return it == units_.end() ? nullptr : it->second.get();
}

bool XUnitStore::Add(std::unique_ptr<XUnit> unit) {
    if (!unit) return false;
    const int32_t id = unit->id;
    // With the id already present, try_emplace leaves the argument unmoved, so the parameter still
    // owns the refused unit and destroys it.
    return units_.try_emplace(id, std::move(unit)).second;
}

void XUnitStore::Erase(int32_t id) {
    // Out of the map first: the unit's destructor may ask the store about its cargo.
    std::unique_ptr<XUnit> unit = Take(id);
}

std::unique_ptr<XUnit> XUnitStore::Take(int32_t id) {
    auto it = units_.find(id);
    if (it == units_.end()) return nullptr;
    std::unique_ptr<XUnit> unit = std::move(it->second);
    units_.erase(it);
    return unit;
}

void XUnitStore::CollectUnits(XUnitPtrList& list, int32_t side) const {
    for (const auto& [id, unit] : units_) {
        if (IsListedType(unit->GetType()) && (side == kAnySide || unit->side == side))
            list.push_back(unit.get());
    }
}

bool XUnitStore::Write(XStream& stream) const {
    if (!serial::WriteI32(stream, static_cast<int32_t>(units_.size()))) return false;
    for (const auto& [id, unit] : units_) {
        // A failed write returns at once; the count and the units before it are already in the
        // stream by then.
        if (!serial::WriteI32(stream, id) || !unit->Write(stream)) return false;
    }
    return true;
}

void XUnitStore::LinkRead(XUnit& unit) {
    // A carried unit has no hex of its own, and the capital is kept off the grid too; ReadUnits
    // makes up for the auras of their passengers.
    if (unit.carried || unit.GetType() == kUnitTypeCapital) return;
    const XHexGrid& grid = game_.GetGrid();
    // The facing of a pontoon is a hex position, from which the third hex is computed. If pos or
    // facing is off the grid, just pos is linked below.
    if (unit.GetType() == kPontoonUnitType && grid.IsValidPos(unit.pos) && grid.IsValidPos(unit.facing)) {
        const XPOS mirror = XHexGrid::MirrorPoint(unit.facing, unit.pos);
        unit.LinkAt(unit.facing.x, unit.facing.y);
        unit.LinkAt(mirror.x, mirror.y);
    }
    unit.LinkAt(unit.pos.x, unit.pos.y);
}

bool XUnitStore::ReadUnits(XStream& stream) {
    int32_t count = 0;
    if (!serial::ReadI32(stream, count)) {
        LogError("XUnitStore::ReadUnits: no unit count");
        return false;
    }
    const int64_t remaining = stream.Remaining();
    // Stops a damaged count before the loop starts. An entry takes at least 125 bytes, so a count
    // of 10 needs 1250 and is refused when 1000 remain. A negative Remaining turns the size test
    // off. The product is 64-bit, so a large count cannot overflow it.
    if (count < 0 || (remaining >= 0 && count * kMinEntryBytes > remaining)) {
        LogError("XUnitStore::ReadUnits: unit count %d refused", count);
        return false;
    }

    // Every unit joins the store before any is linked: a carrier placed on the grid then finds
    // all of its passengers, whatever the order of the records.
    std::vector<XUnit*> read;
    bool ok = true;
    for (int32_t i = 0; i < count; ++i) {
        int32_t key = 0;
        // The key is read to get past it; the unit is stored under the id in its own record.
        if (!serial::ReadI32(stream, key)) {
            LogError("XUnitStore::ReadUnits: the stream ends at unit %d of %d", i, count);
            // Leaves the loop instead of returning, so that the units read so far are still linked
            // below.
            ok = false;
            break;
        }
        std::unique_ptr<XUnit> unit = XUnit::ReadNew(stream, &game_);
        if (!unit) {
            ok = false;
            break;
        }
        // Find also sees units that were in the store before this call, so an id clash with one of
        // them ends the reading as well.
        if (unit->id <= 0 || Find(unit->id)) {
            LogError("XUnitStore::ReadUnits: unit id %d refused (not positive or read twice)", unit->id);
            ok = false;
            break;
        }
        // The plain pointer is taken before ownership moves to the map. It stays good because the
        // unit itself does not move.
        read.push_back(unit.get());
        units_.emplace(unit->id, std::move(unit));
    }

    for (XUnit* unit : read) LinkRead(*unit);

    // A carried aura unit projects its zone from its carrier. A carrier linked on the grid did so
    // when it was placed; a carrier that is not (a capital object, a carried carrier) does not,
    // so its aura passengers add their zones here.
    XHexGrid& grid = game_.GetGrid();
    for (XUnit* unit : read) {
        if (!unit->carried || !IsAuraUnitType(unit->GetType())) continue;
        XUnit* base = Find(unit->baseId);
        if (!base || base == unit || !IsAuraCarrierType(base->GetType())) continue;
        // The carrier is found on the grid at its own hex, so its zones are there already; a
        // second AddAura would count the passenger twice.
        if (grid.IsValidPos(base->pos) && grid.GetUnitAtPos(base->pos) == base) continue;
        grid.AddAura(base->pos.x, base->pos.y, base->side);
    }
    return ok;
}

bool XUnitStore::Load(XStream* stream) {
    Clear();
    // Clear leaves the auras alone, so they go here, before ReadUnits adds the new ones.
    game_.GetGrid().ClearAuras();
    return stream ? ReadUnits(*stream) : true;
}

void XUnitStore::Clear() {
    while (!units_.empty()) Erase(units_.begin()->first);
}

int32_t XUnitStore::RemoveDead(bool show) {
    XGameView* view = show ? GetGameView() : nullptr;
    int32_t removed = 0;
    for (auto it = units_.begin(); it != units_.end();) {
        XUnit& unit = *it->second;
        // A capital with 0 hit points stays and goes at -1, while other units go at 0.
        const bool dead = unit.GetType() == kUnitTypeCapital ? unit.hitPoints < 0 : unit.hitPoints < 1;
        if (!dead) {
            ++it;
            continue;
        }
        LogDebug("\t\t\t\t\tDEAD: %s (%d)", WStringToString(unit.GetDisplayName()).c_str(), unit.id);
        // The unit leaves the map but lives on in owned, since the events and the cargo cleanup
        // below still need its fields.
        std::unique_ptr<XUnit> owned = std::move(it->second);
        it = units_.erase(it);
        if (view && owned->GetType() != kUnitTypeCapital) {
            if (owned->id == kReinforcementUnitId) {
                XViewEvent event(kViewEventFire, kReinforcementUnitId, XPosList{owned->pos});
                event.values[0] = 1000;
                view->ShowEvent(event);
            } else {
                view->ShowEvent(XViewEvent(kViewEventUnitRemoved, owned->id, 0, 0, 0, 0, 0, 0, 1.0f));
            }
        }
        if (owned->baseId != 0) {
            // The carrier may have been removed earlier in this same pass, in which case Find
            // returns none and there is no slot to free.
            if (XUnit* base = Find(owned->baseId)) base->RemoveCargoId(owned->id, base->type.transport);
        }
        owned.reset();
        ++removed;
    }
    return removed;
}
