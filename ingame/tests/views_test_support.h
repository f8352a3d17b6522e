#pragma once
// A recording 3D view that also notes the country and world operations of the unit, capital and
// country views, and a bare game with a few units and countries to show.
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "ingame/tests/ingame_test_support.h"
#include "model/game_data.h"
#include "model/tests/game_test_support.h"
#include "model/tests/history_records.h"

namespace viewstest {

class CountryView : public ingametest::FakeView {
public:
    void SetGameData(const XHexGrid* g, const XCountryList* c, bool rebuild) override {
        grid = g;
        countries = c;
        rebuilds += rebuild ? 1 : 0;
    }
    void SetBorderSides(int32_t id, int32_t a, int32_t b) override { borders[id] = {a, b}; }
    void SetTerritoryMarkerSides(int32_t id, int32_t a, int32_t b) override { markerSides[id] = {a, b}; }
    bool ShowTerritoryMarker(int32_t id, bool show) override {
        markers[id] = show;
        return true;
    }
    void MarkCountry(int32_t, bool on) override {
        if (!on) ++unmarked;
    }
    bool HasWorldObject(int32_t uid) override { return objects.count(uid) != 0; }
    void ClearObjectFlags(int32_t uid) override { flagsCleared.push_back(uid); }
    void RemoveFromTreeByUID(int32_t uid) override { outOfTree.push_back(uid); }

    // The played events as "kind:object" or, for set-ups, "3:object:model".
    std::vector<std::string> Played() const {
        std::vector<std::string> out;
        for (const XViewEvent& e : events) {
            std::string s = std::to_string(e.kind) + ":" + std::to_string(e.executor);
            if (e.kind == 3) s += ":" + std::to_string(e.unitType);
            out.push_back(s);
        }
        return out;
    }

    const XHexGrid* grid = nullptr;
    const XCountryList* countries = nullptr;
    int rebuilds = 0, unmarked = 0;
    std::map<int32_t, std::pair<int32_t, int32_t>> borders, markerSides;
    std::map<int32_t, bool> markers;
    std::set<int32_t> objects;
    std::vector<int32_t> flagsCleared, outOfTree;
};

// Unit types from the model's tests: 0 infantry, 6 land transport (2 slots), 11 fighter,
// 13 infantry of side 2, 99 the capital object.
inline XUnit* AddUnit(XGameData& game, int32_t type, int32_t id, XPOS at, int32_t side) {
    auto unit = std::make_unique<XUnit>(*GetUnitDesc(type), id, &game);
    unit->side = side;
    unit->hitPoints = unit->type.HP;
    unit->SetPosition(at.x, at.y);
    unit->facing = XPOS(at.x + 1, at.y);
    XUnit* raw = unit.get();
    game.GetUnitStore().Add(std::move(unit));
    return raw;
}

inline void Board(XUnit& carrier, XUnit& unit) {
    carrier.AddCargo(unit.id);
    unit.baseId = carrier.id;
    unit.carried = 1;
}

// Marks the main history as standing in the given phase: an applied phase change into it.
inline void EnterPhase(XGameData& game, int32_t phase) {
    gametest::RecordPhaseChange(game.GetMainHistory(), 1, phase, 1);
    game.SetPhase(phase);
}

// An applied shot in the main history (not played on the game).
inline void AddShot(XGameData& game, int32_t attacker, int32_t target, int32_t weapon) {
    gametest::RecordFire(game.GetMainHistory(), attacker, target, weapon);
}

}  // namespace viewstest
