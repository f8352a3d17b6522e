/*
 * Puts the scenario script's wishes into tables that the planners can query. Run makes one full
 * pass: for a country id it points gAIHints at that country's lists, calls the buy hooks, then the
 * answer hooks, and afterwards it asks about the listed units in order. The hooks return nothing;
 * they write into the shared gAIHints, so Run must reset or rebind it before a call and read it
 * straight after. The query methods read what the last Run stored, and country id 0 stands for no
 * country.
 */
#include "ai/base/script_policy.h"

#include <algorithm>
#include <cstdio>

#include "ai/base/ai_constants.h"
#include "ai/base/kind_tables.h"
#include "ai/base/resources.h"
#include "model/countries/country.h"
#include "model/game_data.h"
#include "model/units/unit.h"
#include "script/host/lua_vm.h"

namespace {

// The position in this array is the purchase slot, so the order must agree with the slots that
// ai2PhaseToSlot returns.
constexpr const char* kBuyHooks[ai2ScriptPolicy::kSlots] = {"aiMustBuyOnGuerilla", "aiMustBuyOnDeployment",
                                                             "aiMustBuyOnDisclose"};
// Ordered like kDisclosure, kInvasion, kDefence and kCapitalCapture, which index the stored
// answers.
constexpr const char* kCountryHooks[4] = {"aiDisclosure", "aiInvasion", "aiDefence", "aiCapitalCapture"};
// The attraction's cost search: the aircraft class steps 10 a hex over every terrain.
constexpr int32_t kAttractionClass = 4;
// Upper bound of a scaled cell; it keeps the cast back to int32_t in range when the script gives a
// large weight.
constexpr double kAttractionCap = 168430.09;

int32_t IdOf(const XCountry* country) {
    return country ? country->id : 0;
}

bool IsCountryIndex(int32_t id) {
    return id >= 0 && id < ai2ScriptPolicy::kCountryIds;
}

}  // namespace

ai2ScriptPolicy::ai2ScriptPolicy(XGameData& game, const ai2Tables& tables) : game_(game), tables_(tables) {}

void ai2ScriptPolicy::RunHook(const char* name, int32_t value) const {
    // A hook the scenario does not define would only fail in the host, with an error line for
    // every country and unit of every turn, and leave the answers as they are: it is not run.
    if (!gGameLuaVM || !gGameLuaVM->hasFunction(name)) return;
    char line[64];
    std::snprintf(line, sizeof line, "%s(%d)", name, value);
    gGameLuaVM->doString(line);
}

void ai2ScriptPolicy::Run(const std::vector<ai2RealUnit*>& units) {
    for (auto& row : answers_) row.fill(0);
    for (int32_t id = 0; id < kCountryIds; ++id) {
        for (int32_t slot = 0; slot < kSlots; ++slot) {
            // Cleared before the hook runs, so wishes from the previous pass do not pile up, even
            // where the hook is not defined.
            mustBuy_[slot][id].clear();
            mustNotBuy_[slot][id].clear();
            gAIHints.SetBuyLists(&mustBuy_[slot][id], &mustNotBuy_[slot][id]);
            RunHook(kBuyHooks[slot], id);
        }
        for (int32_t hook = 0; hook < 4; ++hook) {
            // Reset before each hook: one that is not defined then stores 0, not the answer of the
            // hook before it.
            gAIHints.answer = 0;
            RunHook(kCountryHooks[hook], id);
            answers_[id][hook] = gAIHints.answer;
        }
    }
    // Later calls outside a hook go to the spare lists, never into a stored list.
    gAIHints.SetBuyLists(nullptr, nullptr);
    // Drops the grids of the previous pass, which also ends references handed out by
    // GetUnitRecord.
    unitRecords_.clear();
    XByteGrid closed;
    game_.MarkClosedHexes(closed);
    for (ai2RealUnit* unit : units) {
        gAIHints.ResetAnswers();
        RunHook("aiUnit", unit->GetUnitId());
        // Just -1 bars the unit; 0, 1 or another value leaves it usable.
        unit->usable = gAIHints.answer != -1 ? 1 : 0;
        unit->lust = gAIHints.lust;
        unit->zeal = gAIHints.zeal;
        unit->fear = gAIHints.fear;
        unit->addedValue = gAIHints.addedValue;
        XPOS hex = gAIHints.attraction;
        if (hex == kNoPos) continue;
        // The marker stands for the hex where the unit was set up, looked up in the previous
        // history.
        if (hex == kAIInitialPosition) hex = game_.GetPreviousHistory().FindSetupHex(unit->GetUnitId());
        BuildAttraction(*unit, hex, closed);
    }
}

void ai2ScriptPolicy::BuildAttraction(const ai2RealUnit& unit, XPOS hex, const XByteGrid& closed) {
    // A hex off the map (a script's mistake, or a unit never set up) starts no search: the unit
    // gets no attraction.
    if (!game_.IsOnMap(hex.x, hex.y)) return;
    const double w1 = gAIHints.attractionWeight1;
    const double w2 = gAIHints.attractionWeight2;
    // The search limit in cost units: a second weight of 3.5 gives 35, which reaches three hexes
    // at 10 each. A negative weight gives 0.
    const double limit = std::clamp(w2 * 10.0, 0.0, static_cast<double>(kAiUnreached));
    XIntGrid& grid = unitRecords_[unit.GetUnitId()];
    game_.GetGrid().ComputeCostMap(grid, kAttractionClass, XPosSpan(&hex, 1), 10, static_cast<int32_t>(limit), true,
                                   &closed, kAiUnreached);
    for (int32_t y = 0; y < grid.GetHeight(); ++y) {
        for (int32_t x = 0; x < grid.GetWidth(); ++x) {
            // The first weight turns cost into attraction: cost 30 with weight 0.5 becomes 15. A
            // negative weight is allowed, hence the lower bound on the next line.
            const double scaled = std::min(static_cast<double>(grid.At(x, y)) * w1, kAttractionCap);
            grid.At(x, y) = static_cast<int32_t>(std::max(scaled, static_cast<double>(INT32_MIN)));
        }
    }
}

// A bad hook index or country id reads as 0, which is neither must nor must not.
int32_t ai2ScriptPolicy::Answer(int32_t hook, const XCountry* country) const {
    const int32_t id = IdOf(country);
    if (!IsCountryIndex(id) || hook < 0 || hook > 3) return 0;
    return answers_[id][hook];
}

bool ai2ScriptPolicy::Must(int32_t hook, const XCountry* country) const {
    return Answer(hook, country) == 1;
}

bool ai2ScriptPolicy::MustNot(int32_t hook, const XCountry* country) const {
    return Answer(hook, country) == -1;
}

// Appends to the caller's list without clearing it; a bad country or slot adds nothing.
void ai2ScriptPolicy::CopyMustBuyList(std::vector<XAIMustBuy>& out, const XCountry* country, int32_t slot) const {
    const int32_t id = IdOf(country);
    if (!IsCountryIndex(id) || slot < 0 || slot >= kSlots) return;
    const auto& list = mustBuy_[slot][id];
    out.insert(out.end(), list.begin(), list.end());
}

bool ai2ScriptPolicy::IsPurchaseForbidden(int32_t kind, const XCountry* country, int32_t slot) const {
    // The game's own ban is tested first, so it holds even for a country or slot outside the
    // tables.
    if (!game_.IsPurchaseAllowed(1, tables_.OwnType(kind), 0)) return true;
    const int32_t id = IdOf(country);
    if (!IsCountryIndex(id) || slot < 0 || slot >= kSlots) return false;
    const auto& list = mustNotBuy_[slot][id];
    return std::find(list.begin(), list.end(), kind) != list.end();
}

bool ai2ScriptPolicy::IsKindUnavailable(int32_t kind, bool own) const {
    if (!own) return false;
    return !game_.IsPurchaseAllowed(1, tables_.OwnType(kind), 0);
}

XIntGrid& ai2ScriptPolicy::GetUnitRecord(const ai2RealUnit& unit) {
    // Indexing the map creates the missing entry, after which HasUnitRecord answers true; ask that
    // first if the difference matters.
    return unitRecords_[unit.GetUnitId()];
}

bool ai2ScriptPolicy::HasUnitRecord(const ai2RealUnit& unit) const {
    return unitRecords_.count(unit.GetUnitId()) != 0;
}
