// The combat phase's selection: selecting a unit (and the scenario's hex-click event it raises),
// the next unit that can still act, the country panel that follows the player's attention, and
// whether the screen takes input now.
#include "core/base/user_data/log.h"
#include "ingame/clicks/click_panels.h"
#include "ingame/clicks/click_screen.h"
#include "ingame/clicks/clicks_room.h"
#include "ingame/clicks/selection_rules.h"
#include "ingame/view/battlefield_view.h"
#include "ingame/view/event_playback.h"
#include "model/countries/country.h"
#include "model/grid/value_grid.h"
#include "model/history/history.h"
#include "model/units/unit_desc.h"
#include "script/scenario/lua_script_parser.h"
#include "ui/win.h"

namespace {

// Keeps one selected unit in state_ and brings the map, the info panel and the scenario script in
// line with it. SelectUnit drops the old selection, draws the range, sends the select events,
// rings the bomb targets and last raises the script event. The ids of the ringed targets are
// stored so that the rings can be taken off later. The money check works from the chooser's side:
// it looks for a disclosed ally where a purchase is still possible and points the chooser at it.
// Calls to the rest of the screen go through the pieces in screen_.
constexpr int32_t kSelectAnimationClass = 7;
// What a click of the selected aircraft would bomb gets the ring of the selection's first look, a
// hex wide: a ring of no width draws nothing.
constexpr int32_t kBombTargetRing = 1;

// Null when the scenario has no script or one of another kind; the caller then raises no event.
XLuaScriptParser* SelectionParser(const XGameData& game) {
    return dynamic_cast<XLuaScriptParser*>(game.GetScenarioScript());
}

// The ring's width goes into both scale and values[0]; 0 selects the object without a ring.
XViewEvent SelectEvent(int32_t objectId, int32_t ring) {
    XViewEvent ev(viewevent::kSelect, objectId, 0);
    ev.scale = static_cast<float>(ring);
    ev.values[0] = ring;
    return ev;
}

}  // namespace

XUnitSelection::XUnitSelection(XClickScreen& screen, XMapPointer& pointer, XUnitActionTests& tests)
    : screen_{screen, screen, screen}, pointer_(pointer), tests_(tests) {}

// Works in phase 2 only, for a unit that is not a base and not an enemy, though god mode allows
// enemies. A refused call leaves the current selection as it was.
void XUnitSelection::SelectUnit(int32_t unitId, int32_t flag) {
    XGameData* g = screen_.stage.Game();
    if (!g || g->GetPhase() != 2) return;
    XUnit* unit = g->GetUnit(unitId);
    if (!unit || unit->GetType() == kSelBaseType) return;
    if (g->IsEnemyUnit(*unit) && !SelGodMode(*g)) return;
    XWinRef self(&screen_.stage.Window());
    const bool already = state_.selectedUnit == unitId;
    // Must come before the new id is stored, because ClearSelection sets selectedUnit to 0.
    // Selecting the same unit again skips it and only refreshes what is shown.
    if (state_.selectedUnit != 0 && !already) screen_.handlers.ClearSelection();
    state_.selectedUnit = unitId;
    screen_.chooser.NoteUnitSelected(unitId);
    pointer_.ShowMoveRange(unitId);
    GetClickPanels().ShowUnitInfo(unit);
    state_.chosenWeapon = -1;
    // A unit that can't fire in this phase gets ring 0, so the ring also tells the player whether
    // it can still fire.
    const int32_t ring = screen_.handlers.CanFireThisPhase(*unit, true, false) ? unit->GetWR() : 0;
    if (unit->GetMoveClass() == kSelAircraftClass) {
        // The ring lies around the base, and the aircraft itself is selected without one.
        // ShowMoveRange has already sent the base a select event with no ring set, so this one has
        // to follow it.
        screen_.stage.ShowEvent(SelectEvent(unit->baseId, ring));
        screen_.stage.ShowEvent(SelectEvent(unit->id, 0));
    } else {
        screen_.stage.ShowEvent(SelectEvent(unit->id, ring));
    }
    MarkBombTargets();
    LogDebug("unit %d selected", unitId);
    // A newly selected unit raises the event with flag 0, the same unit again only with flag 1,
    // and flag -1 keeps the script out in both cases.
    if ((already && flag != 1) || flag == -1) return;
    if (XLuaScriptParser* parser = SelectionParser(*g)) {
        SCENARIO_PROPERTIES& record = parser->GetScriptEventRecord();
        // SelectCountry fills the same record for the same event, with a country id in UnitID, so
        // a script has to look at nRegion to tell the two apart.
        record.UnitID = unitId;
        record.nRegion = viewevent::kSelect;
        parser->FireEvent(kEventHexClicked, true);
    }
}

// Drops the selection only if it is an aircraft; a selected ground unit stays.
void XUnitSelection::ClearAirSelection(bool clear) {
    XGameData* g = screen_.stage.Game();
    if (!clear || !g) return;
    const XUnit* unit = g->GetUnit(state_.selectedUnit);
    if (unit && unit->GetMoveClass() == kSelAircraftClass) screen_.handlers.ClearSelection();
}

void XUnitSelection::SelectNextIdleUnit() {
    XGameData* g = screen_.stage.Game();
    XBattlefieldView* view = GetBattlefieldView();
    // While the selection animation runs the call does nothing, so quick repeated calls don't skip
    // past units.
    if (!g || g->GetPhase() != 2 || !view || view->IsAnimating(kSelectAnimationClass)) return;
    XUnitPtrList units;
    g->CollectLocalUnits(units);
    static XByteGrid mask;
    g->BuildMoveMask(mask, g->GetLocalSide());
    const int32_t current = state_.selectedUnit;
    for (int pass = 0; pass < 2; ++pass) {
        for (XUnit* unit : units) {
            if (!unit || unit->GetType() >= kSelTypeCount) continue;
            // The first pass takes ids above the current one, the second wraps round to those
            // below. With units 4, 9 and 12 and 9 selected, 12 is tried first, then 4, and 9
            // itself never. With nothing selected, current is 0 and the first pass covers every
            // positive id.
            if (pass == 0 ? unit->id <= current : unit->id >= current) continue;
            if (!tests_.CanUnitStillAct(*unit, &mask)) continue;
            screen_.stage.ShowEvent(XViewEvent(viewevent::kCameraToObject, unit->id, 0));
            screen_.handlers.SelectUnit(unit->id, 0);
            return;
        }
    }
}

int32_t XUnitSelection::GetSelectedAirBase() {
    XGameData* g = screen_.stage.Game();
    const XUnit* unit = g ? g->GetUnit(state_.selectedUnit) : nullptr;
    return unit && unit->GetMoveClass() == kSelAircraftClass ? unit->baseId : 0;
}

void XUnitSelection::CollectBombTargets(const XUnit& aircraft, std::vector<int32_t>& targets) {
    // Emptied before the checks, so a caller never keeps old targets when the aircraft can't fire.
    targets.clear();
    XGameData* g = screen_.stage.Game();
    if (!g || aircraft.GetMoveClass() != kSelAircraftClass || !screen_.handlers.CanFireThisPhase(aircraft, true, false)) return;
    for (const auto& [id, unit] : g->GetUnitStore().Units())
        if (unit && unit->GetType() < kSelTypeCount && unit->hitPoints > 0 && g->CanBomb(aircraft.id, id, true))
            targets.push_back(id);
}

void XUnitSelection::MarkBombTargets() {
    // The old rings must go first: collecting overwrites the list, and without their ids nothing
    // could take them off.
    ClearBombTargetMarks();
    XGameData* g = screen_.stage.Game();
    const XUnit* aircraft = g ? g->GetUnit(state_.selectedUnit) : nullptr;
    if (!aircraft || g->GetPhase() != 2) return;
    CollectBombTargets(*aircraft, state_.bombTargetMarks);
    for (int32_t id : state_.bombTargetMarks) screen_.stage.ShowEvent(SelectEvent(id, kBombTargetRing));
    if (!state_.bombTargetMarks.empty())
        LogDebug("bomb targets of unit %d marked: %zu", aircraft->id, state_.bombTargetMarks.size());
}

void XUnitSelection::ClearBombTargetMarks() {
    for (int32_t id : state_.bombTargetMarks) screen_.stage.ShowEvent(XViewEvent(viewevent::kDeselect, id, 0));
    // With the list empty, a second call sends no events.
    state_.bombTargetMarks.clear();
}

bool XUnitSelection::IsAirSelected() {
    XGameData* g = screen_.stage.Game();
    const XUnit* unit = g ? g->GetUnit(state_.selectedUnit) : nullptr;
    return unit && unit->GetMoveClass() == kSelAircraftClass;
}

bool XUnitSelection::CanStillBuyIn(const XCountry& country) {
    XGameData* g = screen_.stage.Game();
    if (!g) return false;
    const int32_t money = g->GetAvailableMoney(&country, 0, 0);
    if (money <= 0) return false;
    const int32_t faction = g->GetLocalPlayer().GetFaction();
    for (int32_t type = 0; type < kSelTypeCount; ++type) {
        const UNIT* desc = GetUnitDesc(type);
        // A type that costs exactly the money left still counts: with 5 left, a value of 5 passes
        // and 6 does not.
        if (!desc || desc->race != faction || desc->value > money) continue;
        if (!g->IsPurchaseAllowed(1, type, country.id)) continue;
        // The walk over the country's hexes comes last, only for types that passed the other
        // tests; one free hex is enough.
        if (screen_.handlers.HighlightSetupHexes(country.id, type, false) > 0) return true;
    }
    return false;
}

// True means nothing holds the player in the phase. A false answer can have a side effect: the
// first country with money to spend, by lowest id, is selected in the chooser. Each call points at
// one country at most, so the next is found once this one is done.
bool XUnitSelection::DisclosedMoneySpent() {
    XGameData* g = screen_.stage.Game();
    if (!g || SelGodMode(*g)) return true;
    const XHistory& history = g->GetMainHistory();
    for (int32_t id = 1; id <= kMaxCountryId; ++id) {
        const XCountry* country = g->GetCountry(id);
        if (!country || !history.IsDisclosedThisPhase(id) || !g->IsLocalDisclosedAlly(country)) continue;
        // Money too small for any unit the ally may set up is not pending: it is lost when the
        // phase ends, and waiting for it would keep the player in the phase for good.
        if (!CanStillBuyIn(*country)) continue;
        screen_.handlers.SelectCountry(id, 0);
        return false;
    }
    // Even with no money pending, disclosures the player still owes keep the answer false.
    return g->GetObligedDisclosures() == 0;
}

void XUnitSelection::ShowCountryPanel(int32_t countryId, bool force) {
    XGameData* g = screen_.stage.Game();
    if (!g) return;
    // Repeated calls for the same country stop here, so the panel is not rebuilt each time; force
    // gets past this.
    if (!force && countryId == state_.lastShownCountry) return;
    state_.lastShownCountry = countryId;
    XClickPanels& panels = GetClickPanels();
    if (const XCountry* country = g->GetCountry(countryId)) {
        const int32_t phase = g->GetPhase();
        bool qualifies = false;
        if (phase == 4) qualifies = g->IsLocalSecretAlly(country);
        if (phase == 5) qualifies = g->IsLocalAlly(country);
        if (phase == 1) qualifies = country->CanRaiseGuerilla(g->GetLocalSide());
        if (phase == 1 || phase == 4 || phase == 5) {
            const int32_t chooser = panels.ChooserCountry();
            // A country already chosen wins over the one passed in. With 12 chosen and 30 passed,
            // the items are for 12; with none chosen they are for 30 if it qualifies in this
            // phase, otherwise for 0.
            panels.RefreshChooserItems(phase, chooser != 0 ? chooser : (qualifies ? countryId : 0));
        }
    }
    // The panel doesn't change under the mouse while the player is using it, but the chooser's
    // items above are refreshed all the same.
    if (!force && panels.IsMouseInRightPanel()) return;
    panels.ShowCountry(countryId);
}

bool XUnitSelection::IsInputAllowed() {
    if (screen_.stage.InWatchMode() || !screen_.stage.Game()) return false;
    XBattlefieldView* view = GetBattlefieldView();
    // A camera flight blocks input unless playback is paused; without a view this test is passed
    // over.
    if (view && view->IsCameraFlying() && !screen_.chooser.IsPlaybackPaused()) return false;
    return !IsScenarioScriptBusy();
}

