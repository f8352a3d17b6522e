/*
 * Places a scripted unit and ties its life to the command. Apply checks the fields and the id,
 * then picks SetupPlane or SetupGround by the ability of the unit type. Both build the unit
 * outside the store, test whether it can be placed, and only then hand it to Keep, so a refused
 * unit is freed on return. The id in use is written back to the fields, where the destructor and
 * ToScript find it.
 */
#include "model/commands/scripted/dumb_setup_cmd.h"

#include <memory>
#include <string>

#include "core/base/texts/string_helpers.h"
#include "core/base/user_data/log.h"
#include "model/commands/script_line.h"
#include "model/countries/country.h"
#include "model/game_data.h"
#include "model/grid/hex_grid.h"
#include "model/grid/movement_costs.h"
#include "model/links/game_view.h"
#include "model/links/view_event.h"
#include "model/serial_io.h"
#include "model/units/unit.h"
#include "model/units/unit_desc.h"
#include "model/units/unit_roles.h"
#include "model/units/unit_store.h"

namespace {

constexpr int32_t kDumbSetupPlaneClass = 4;
constexpr int32_t kCapitalObjectType = 99;
// A capital accepts a plane while it carries fewer than this, so the third is the last.
constexpr int32_t kCapitalPlanes = 3;

std::string PlacedNameOf(const XUnit& unit) {
    return WStringToString(unit.GetDisplayName());
}

void ShowPlaced(const XUnit& unit, int32_t target, XPOS at, float scale) {
    XGameView* view = GetGameView();
    if (!view) return;
    XViewEvent e(3, unit.id, target, at.x, at.y, static_cast<int32_t>(unit.type.unit_res_id), 0, 0, scale);
    // The type's full HP, not the unit's current hit points.
    e.values[0] = unit.type.HP;
    view->ShowEvent(e);
}

}  // namespace

XDumbSetupCmd::~XDumbSetupCmd() {
    // UnitId() is the id stored when applied, even if the script asked for 0. A copied command
    // starts with created_ false, so it never erases the original's unit.
    if (created_ && GetOwner() && UnitId() != 0) GetOwner()->GetUnitStore().Erase(UnitId());
}

int XDumbSetupCmd::CanBeMade() const {
    return GetOwner() && IsValidUnitType(UnitType()) && CountryId() >= 0 && CountryId() <= kMaxCountryId &&
                   UnitId() >= 0 && serial::IsSanePos(Hex())
               ? 1
               : 0;
}

// The reference is to the heap object, which stays put when the pointer moves into the store. It
// would dangle if the store dropped the unit over a taken id, so callers check the id first.
XUnit& XDumbSetupCmd::Keep(std::unique_ptr<XUnit> unit) {
    XUnit& kept = *unit;
    GetOwner()->GetUnitStore().Add(std::move(unit));
    created_ = true;
    return kept;
}

int XDumbSetupCmd::Apply(bool show) {
    // Also protects what follows: the owner and the type description are dereferenced without
    // another check.
    if (!CanBeMade()) {
        LogErrorOnScreen("Can't setup scenario unit %d", UnitId());
        return 0;
    }
    XGameData& game = *GetOwner();
    // An id that is taken would make the store keep the other unit and drop this one.
    if (UnitId() != 0 && game.GetUnit(UnitId())) {
        LogErrorOnScreen("Scenario ERROR: several units with the same ID (%d)", UnitId());
        return 1;
    }
    if (GetUnitDesc(UnitType())->ability == kDumbSetupPlaneClass) {
        SetupPlane(show);
    } else {
        SetupGround(show);
    }
    return 1;
}

void XDumbSetupCmd::SetupPlane(bool show) {
    XGameData& game = *GetOwner();
    const UNIT& desc = *GetUnitDesc(UnitType());
    const XPOS hex = Hex();
    const XCountry* atHex = game.GetCountry(game.GetCapitalAt(hex.x, hex.y));
    // Needs a capital on the hex, an open airport and room: with two units carried it holds, with
    // three the plane has to go to a carrier on the hex instead.
    const bool capitalHolds =
        atHex && !atHex->airportClosed && game.CountCarriedUnits(atHex->GetUid()) < kCapitalPlanes;
    // With id 0 the XUnit constructor picks the number, so from here on plane->id counts and not
    // UnitId().
    auto make = [&]() {
        return UnitId() != 0 ? std::make_unique<XUnit>(desc, UnitId(), &game)
                             : std::make_unique<XUnit>(desc, &game);
    };
    if (!capitalHolds) {
        XUnit* carrier = game.GetUnitAt(hex);
        if (!carrier) return;
        auto plane = make();
        // The id is checked again because a fresh one is known only once the unit exists.
        if (game.GetUnit(plane->id) || carrier->GetCargoCount() >= carrier->type.transport) {
            LogErrorOnScreen("Scenario ERROR: transport is full. Can't load %d to %d", plane->id,
                             carrier->id);
            return;
        }
        fields_[1] = plane->id;
        // Negative coordinates lie off the map, so the plane stands on no hex before it boards.
        plane->SetPosition(-10, -10);
        plane->Board(*carrier);
        // Set after Board, so that boarding cannot overwrite it. From version 4 on the field is
        // not used here.
        if (version_ < 4) plane->strip = Strip();
        XUnit& kept = Keep(std::move(plane));
        if (show) ShowPlaced(kept, carrier->id, kept.pos, 1.0f);
        LogDebug("DUMBSETUP %s (%d) @ %s (%d) (%d, %d)", PlacedNameOf(kept).c_str(), kept.id,
                 PlacedNameOf(*carrier).c_str(), carrier->id, hex.x, hex.y);
        return;
    }
    auto plane = make();
    if (game.GetUnit(plane->id)) {
        LogErrorOnScreen("Scenario ERROR: several units with the same ID (%d)", plane->id);
        return;
    }
    fields_[1] = plane->id;
    // The command's country names the capital; a country the table lacks falls back to the one
    // whose capital stands on the hex.
    const XCountry* country = game.GetCountry(CountryId());
    if (!country) country = atHex;
    // country is not null here: capitalHolds required atHex, which is the fallback.
    const int32_t uid = country->GetUid();
    XUnit* capital = game.GetUnit(uid);
    // A capital is a unit whose id is its country's uid, made here when it is first needed to
    // carry a plane.
    if (!capital) {
        auto object = std::make_unique<XUnit>(*GetUnitDesc(kCapitalObjectType), uid, &game);
        object->side = country->capitalOwnerSide;
        object->SetPosition(hex.x, hex.y);
        capital = object.get();
        // Added directly and not through Keep, so destroying the command erases the plane but
        // leaves the capital.
        game.GetUnitStore().Add(std::move(object));
    }
    if (capital->GetCargoCount() >= capital->type.transport) {
        LogErrorOnScreen("Scenario ERROR: transport is full. Can't load %d to %d", plane->id, capital->id);
        return;
    }
    plane->SetPosition(-10, -10);
    plane->Board(*capital);
    if (version_ < 4) plane->strip = Strip();
    XUnit& kept = Keep(std::move(plane));
    if (show) ShowPlaced(kept, uid, kept.pos, 1.0f);
    LogDebug("DUMBSETUP %s (%d) at (%d, %d) %s", PlacedNameOf(kept).c_str(), kept.id, hex.x, hex.y,
             country->GetAsciiName().c_str());
}

// An empty hex takes the unit if it can enter there. An occupied hex takes it only as cargo, when
// the unit standing there is a transport with a free slot.
void XDumbSetupCmd::SetupGround(bool show) {
    XGameData& game = *GetOwner();
    const UNIT& desc = *GetUnitDesc(UnitType());
    const XPOS hex = Hex();
    auto unit =
        UnitId() != 0 ? std::make_unique<XUnit>(desc, UnitId(), &game) : std::make_unique<XUnit>(desc, &game);
    if (game.GetUnit(unit->id)) {
        LogErrorOnScreen("Scenario ERROR: several units with the same ID (%d)", unit->id);
        return;
    }
    fields_[1] = unit->id;
    // Used for the log lines only.
    std::string place = "?";
    if (const XCountry* c = game.GetCountry(game.GetSetupCountry(hex.x, hex.y))) {
        place = c->GetAsciiName();
    } else if (game.GetGrid().IsValidPos(hex) && game.GetGrid().GetTerrainAt(hex) == kTerrainWater) {
        place = "sea";
    }
    if (XUnit* standing = game.GetUnitAt(hex)) {
        if (standing->type.transport <= 0) {
            LogErrorOnScreen("Scenario ERROR: several units (%d, %d) in the same hex (%d, %d)", unit->id,
                             standing->id, hex.x, hex.y);
            return;
        }
        if (standing->GetCargoCount() >= kCargoSlots) {
            LogErrorOnScreen("Scenario ERROR: transport is full. Can't load %d to %d", unit->id,
                             standing->id);
            return;
        }
        // Loaded directly: no boarding cost.
        unit->carried = 1;
        // The link has two ends, baseId here and the cargo entry on the carrier, and both must be
        // set.
        unit->baseId = standing->id;
        unit->SetPosition(standing->pos.x, standing->pos.y);
        standing->AddCargo(unit->id, kCargoSlots);
        XUnit& kept = Keep(std::move(unit));
        if (show) {
            // Guards the division for a type without HP. Otherwise the scale is the share of hit
            // points left: 5 of 10 gives 0.5.
            const float full = kept.type.HP != 0 ? static_cast<float>(kept.type.HP) : 1.0f;
            ShowPlaced(kept, standing->id, standing->pos, static_cast<float>(kept.hitPoints) / full);
        }
        // OnHexEntered is not called on this path, so the aura that the loaded unit gives its
        // carrier is added here.
        if (IsAuraUnitType(kept.GetType()) && IsAuraCarrierType(standing->GetType()))
            game.GetGrid().AddAura(standing->pos.x, standing->pos.y, standing->side);
        LogDebug("DUMBSETUP LOADED %s (%d) into %s (%d) at (%d, %d) %s", PlacedNameOf(kept).c_str(), kept.id,
                 PlacedNameOf(*standing).c_str(), standing->id, hex.x, hex.y, place.c_str());
        return;
    }
    // Tested before Keep, so a unit that cannot stand on the hex never enters the store.
    if (!unit->CanEnterHex(hex.x, hex.y)) {
        LogErrorOnScreen("Can't setup scenario unit %d", unit->id);
        return;
    }
    XUnit& kept = Keep(std::move(unit));
    kept.MoveTo(hex.x, hex.y);
    // Asked for after the move, when the unit already stands on its hex.
    kept.facing = game.GetInitialFacing(kept);
    if (show) {
        if (XGameView* view = GetGameView()) view->RefreshUnitView(kept);
    }
    OnHexEntered(hex, &kept, show);
    LogDebug("DUMBSETUP %s (%d) at (%d, %d) %s", PlacedNameOf(kept).c_str(), kept.id, hex.x, hex.y, place.c_str());
}

int XDumbSetupCmd::ToScript(XStream& out) const {
    const UNIT* desc = GetUnitDesc(UnitType());
    const char* name = desc ? desc->scn_name.c_str() : "";
    // A strip of -1 means none was given, and the call is written with four arguments. The country
    // id is not written in either form.
    if (Strip() != -1)
        return WriteScriptLine(out, "SetupUnit(%d, %s, %d, %d, %d)\r\n", UnitId(), name, fields_[3],
                               fields_[4], Strip());
    return WriteScriptLine(out, "SetupUnit(%d, %s, %d, %d)\r\n", UnitId(), name, fields_[3], fields_[4]);
}
