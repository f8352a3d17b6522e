// What several command families share: damage, destruction and the effects of entering a hex.
#include <vector>

#include "core/base/user_data/log.h"
#include "model/commands/basic_cmd.h"
#include "model/commands/command_screen.h"
#include "model/countries/country.h"
#include "model/game_data.h"
#include "model/grid/hex_grid.h"
#include "model/links/game_view.h"
#include "model/links/view_event.h"
#include "model/scenario/event_regions.h"
#include "model/sides.h"
#include "model/units/unit.h"
#include "model/units/unit_roles.h"
#include "model/units/unit_store.h"

namespace {

constexpr int32_t kTerrainSea = 1;
constexpr int32_t kViewEventBasedUnitLost = 13;

}  // namespace

// Control is measured before and after the hit, and the difference decides whether a script event
// is posted. Without an owner game nothing happens, not even the loss of hit points.
void XBasicCmd::ApplyDamage(XUnit& unit, int32_t damage, bool show) {
    XGameData* game = GetOwner();
    if (!game) return;
    XCountry* country = game->GetCountryAt(unit.pos);
    const int32_t before = country ? country->GetTerritoryControl(game->GetGrid()) : 0;
    const int32_t hp = unit.hitPoints;
    // Worked out in 64 bits and clamped, because damage may be negative: 10 hit points with a
    // damage of -2147483647 would give 2147483657 and are held at 2147483647.
    unit.hitPoints = static_cast<int32_t>(static_cast<int64_t>(hp) - damage < INT32_MIN ? INT32_MIN
                                          : static_cast<int64_t>(hp) - damage > INT32_MAX
                                              ? INT32_MAX
                                              : static_cast<int64_t>(hp) - damage);
    // Only the step from above zero to zero or below counts as a death. With 5 hit points, 8
    // damage gives -3 and is reported; another hit on the same unit is not.
    if (hp > 0 && unit.hitPoints <= 0) {
        OnUnitDestroyed(unit, show);
        if (unit.type.transport > 0) {
            for (int32_t id : unit.cargo) {
                // Id 0 is an empty cargo slot. Cargo that is already dead is skipped, so it is not
                // reported a second time.
                XUnit* carried = id ? game->GetUnit(id) : nullptr;
                if (!carried || carried->hitPoints <= 0) continue;
                carried->hitPoints = -1;
                OnUnitDestroyed(*carried, show);
            }
        }
    }
    if (!country) return;
    // Brought up to date here so that OnHexEntered, which compares against it, does not take this
    // change for one of its own.
    country->recordedControl = country->GetCountryControl(game->GetGrid());
    const int32_t after = country->GetTerritoryControl(game->GetGrid());
    if (after != before) {
        // If the capital's owner now holds the territory, the country counts as captured; any
        // other change is posted as control changed through loss.
        PostScriptEventFor(
            game,
            after == country->capitalOwnerSide ? kScriptEventCountryCaptured : kScriptEventLossChangedControl,
            country->id, 1, show, 0);
    }
}

// Does not set the hit points itself; the callers bring them to zero or below first.
void XBasicCmd::OnUnitDestroyed(XUnit& unit, bool show) {
    XGameData* game = GetOwner();
    if (!game) return;
    PostScriptEventFor(game, kScriptEventUnitDead, unit.id, 1, show, 0);
    if (unit.type.type == 30 || unit.type.type == 31) {
        // For types 30 and 31 the aura is removed when the unit has no base, its base cannot be
        // found or the base is a carrier. With any other base the grid is left alone.
        const XUnit* base = unit.baseId ? game->GetUnit(unit.baseId) : nullptr;
        if (!base || IsCarrierUnitType(base->type.type))
            game->GetGrid().RemoveAura(unit.pos.x, unit.pos.y, unit.side);
    }
}

void XBasicCmd::OnHexEntered(XPOS hex, XUnit* unit, bool show) {
    XGameData* game = GetOwner();
    if (!game) return;
    XHexGrid& grid = game->GetGrid();
    // A scripted region fires once for the first matching unit to stand in it, on sea as well.
    if (unit) EnterEventRegion(game, unit->id, unit->side, hex, show);
    // The position is checked before GetCell reads the cell. At sea there is no invasion, capital
    // or control to handle.
    if (grid.IsValidPos(hex) && grid.GetCell(hex.x, hex.y).terrain == kTerrainSea) return;
    XCountry* country = game->GetCountryAt(hex);
    if (!country) return;
    if (!unit) {
        const int32_t control = country->GetCountryControl(grid);
        // A departure posts only when control differs from the recorded value, and recording it
        // keeps the next departure quiet.
        if (control != country->recordedControl) {
            PostScriptEventFor(game, kScriptEventCountryLeft, country->id, 1, show, 0);
            country->recordedControl = control;
        }
        return;
    }
    bool invaded = false;
    bool capital = false;
    bool changed = false;
    bool gained = false;
    bool deathmatch = false;
    // Only the first invasion counts, since invaderSide is set once here. A disclosed ally passes
    // without effect; an ally not yet disclosed logs an error and the country stays uninvaded.
    if (country->invaderSide == 0 && !country->IsDisclosedAllyOf(unit->side)) {
        if (country->IsAllyOf(unit->side)) {
            LogError("Attack of own country prohibited");
        } else {
            // The rule is checked while the country still counts as not invaded, so this has to
            // come before invaderSide is set.
            deathmatch = game->CheckInvasionRule(country, unit->side);
            country->invaderSide = unit->side;
            // The capital first goes to the other side. If the invading unit stands on the capital
            // hex, the next test therefore succeeds and one move both invades the country and
            // takes its capital.
            country->capitalOwnerSide = OppositeSide(unit->side);
            invaded = true;
        }
    }
    if (country->IsCapitalAt(hex.x, hex.y) && country->capitalOwnerSide != unit->side) {
        country->capitalOwnerSide = unit->side;
        capital = true;
        const int32_t capitalId = country->GetUid();
        // Counted before the loop, which empties the cargo as it goes.
        const int32_t n = game->CountCarriedUnits(capitalId);
        XUnit* object = game->GetUnit(capitalId);
        if (n > 0 && object) {
            if (game->CountFiredCargo(capitalId) > 0)
                LogError("Enemy planes cannot move or fire this (your) turn !!!");
            object->hitPoints = -1;
            XGameView* view = GetGameView();
            for (int32_t i = 0; i < n; ++i) {
                XUnit* based = game->GetUnit(object->GetCargo(0));
                // Slot 0 is read and removed on each pass, so the loop relies on the next unit
                // moving to the front. The removal comes before the null check, so an id without a
                // unit does not block the ones behind it.
                object->RemoveCargo(0);
                if (!based) continue;
                based->hitPoints = -1;
                OnUnitDestroyed(*based, show);
                if (show && view) view->ShowEvent(XViewEvent(kViewEventBasedUnitLost, based->id, 0));
            }
        }
    }
    // Measured after the capital and its units have been dealt with, so the result includes those
    // changes.
    const int32_t control = country->GetCountryControl(grid);
    if (control != country->recordedControl) {
        changed = true;
        gained = control == unit->side;
        country->recordedControl = control;
    }
    // Without a command screen the country events below are not posted, but the changes above have
    // already been made; anything that alters the game must stay above this line.
    if (!GetCommandScreenFor(game)) return;
    struct Pending {
        int32_t kind;
        uint8_t first;
        uint8_t last;
    };
    std::vector<Pending> events;
    // Marks the opening event of the batch. A gain with an invasion gives captured with 1, then
    // invaded and control changed with 0.
    uint8_t first = 1;
    if (gained) {
        events.push_back({kScriptEventCountryCaptured, 1, 0});
        first = 0;
    }
    if (capital) {
        events.push_back({kScriptEventCapitalCaptured, first, 0});
        first = 0;
    }
    if (invaded) {
        events.push_back({kScriptEventCountryInvaded, first, static_cast<uint8_t>(deathmatch ? 1 : 0)});
        first = 0;
    } else if (events.empty() && country->disclosed) {
        // Carries 0 and leaves the mark set, so a control change that follows it still goes out
        // with 1.
        events.push_back({kScriptEventDisclosedEntered, 0, 0});
    }
    if (changed) events.push_back({kScriptEventControlChanged, first, 0});
    // Posted only now, when the country's fields are final, so a script event does not meet a
    // half-changed country.
    for (const Pending& e : events) PostScriptEventFor(game, e.kind, country->id, e.first, show, e.last);
}
