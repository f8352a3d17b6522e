#pragma once
// Support of the new-unit chooser's tests: a recording chooser host that answers from tables the
// test fills, a small unit roster in the unit-type table, the tab buttons' records, and a fixture
// of the toolkit's window tree (fake sprites, recording draw target, fake clock) with a chooser
// under its root.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "ingame/hud/chosen_unit_type.h"
#include "ingame/hud/new_unit_chooser_host.h"
#include "ingame/hud/tolv_select_new_unit_ctrl.h"
#include "ingame/hud/tolv_unit_info_ctrl_item.h"
#include "model/units/unit_desc.h"
#include "ui/focus.h"
#include "ui/tests/controls/controls_test_support.h"

namespace choosertest {

class RecordingChooserHost : public XNewUnitChooserHost {
public:
    RecordingChooserHost() { SetNewUnitChooserHost(this); }
    ~RecordingChooserHost() override { SetNewUnitChooserHost(nullptr); }
    RecordingChooserHost(const RecordingChooserHost&) = delete;
    RecordingChooserHost& operator=(const RecordingChooserHost&) = delete;

    int32_t LocalFaction() override { return faction; }
    bool IsBothSidesMode() override { return bothSides; }
    int32_t CurrentPhase() override { return phase; }
    bool CountryExists(int32_t id) override { return countries.count(id) != 0; }
    bool IsPurchaseAllowed(int32_t type, int32_t id) override {
        return countries.count(id) && !denied.count({type, id});
    }
    bool HasEnterableHex(int32_t id, int32_t moveClass) override {
        const auto it = enterable.find(id);
        return it != enterable.end() && it->second.count(moveClass);
    }
    int32_t GuerrillaMoney(int32_t id) override { return guerrillaMoney[id]; }
    int32_t AvailableMoney(int32_t id) override { return availableMoney[id]; }
    int32_t OnNewUnitTypeChosen(int32_t id, const UNIT& type, bool flag) override {
        if (flag) {
            calls.push_back("chosen " + std::to_string(type.type) + " in " + std::to_string(id));
            if (onChosen) onChosen(type.type);
        }
        const auto it = setupHexes.find(type.type);
        return it == setupHexes.end() ? 1 : it->second;
    }
    void ClearMoveRange() override { calls.push_back("clear range"); }
    void ShowUnitTypeInfo(int32_t type) override { calls.push_back("info " + std::to_string(type)); }
    void HideUnitInfo() override { calls.push_back("no info"); }
    void ShowUnitHelp(int32_t type) override { calls.push_back("help " + std::to_string(type)); }
    bool IsScreenRunning() override { return screenRunning; }

    int32_t faction = 1;
    bool bothSides = false;
    int32_t phase = 5;
    std::set<int32_t> countries;
    // (type, country) pairs the local side may not buy.
    std::set<std::pair<int32_t, int32_t>> denied;
    std::map<int32_t, std::set<int32_t>> enterable;
    std::map<int32_t, int32_t> guerrillaMoney;
    std::map<int32_t, int32_t> availableMoney;
    // Hexes where a type may be set up now (1 when not given).
    std::map<int32_t, int32_t> setupHexes;
    bool screenRunning = true;
    std::vector<std::string> calls;
    // Runs inside a report with the flag set (a placed aircraft may rebuild the chooser).
    std::function<void(int32_t)> onChosen;
};

// The roster: type, race, group, order, movement class, price. Every other type belongs to no
// tab, so that only these are ever listed.
struct RosterEntry {
    int32_t type, race, group, order, moveClass, price;
};
inline constexpr RosterEntry kRoster[] = {
    {0, 0, 0, 1, 0, 4},   // the other side's ground type
    {1, 1, 0, 2, 0, 5},   // ground, after the two of order 1
    {2, 1, 0, 1, 1, 7},   // ground, order 1
    {3, 1, 0, 1, 0, 4},   // ground, order 1, after type 2
    {4, 1, 1, 1, 8, 9},   // naval
    {5, 1, 2, 1, 4, 10},  // misc: an aircraft
    {6, 1, 2, 0, 0, 3},   // misc, first
};
inline constexpr int32_t kNoTab = 9;

inline void FillRoster() {
    ResetUnitDescs();
    for (int32_t type = 0; type < kUnitTypeCount; ++type) logic_getUnitDescP(type)->group = kNoTab;
    for (const RosterEntry& e : kRoster) {
        UNIT* u = logic_getUnitDescP(e.type);
        u->race = e.race;
        u->group = e.group;
        u->order = e.order;
        u->ability = e.moveClass;
        u->value = e.price;
        const std::string base = "unit" + std::to_string(e.type);
        u->unit_icon_id = base + "_icon.dds";
        u->active_id = base + "_active.dds";
        u->pressed_id = base + "_pressed.dds";
    }
}

// Country 7: land-locked (no naval class), money 9 in every phase that has money.
inline constexpr int32_t kLandCountry = 7;
// Country 8: coast and land.
inline constexpr int32_t kCoastCountry = 8;

class ChooserFixture : public uitest::ControlsFixture {
protected:
    void SetUp() override {
        uitest::ControlsFixture::SetUp();
        FillRoster();
        gChosenUnitType = kNoChosenUnitType;
        host.countries = {kLandCountry, kCoastCountry};
        host.enterable[kLandCountry] = {0, 1, 4};
        host.enterable[kCoastCountry] = {0, 1, 4, 8};
        for (int32_t id : {kLandCountry, kCoastCountry}) host.availableMoney[id] = host.guerrillaMoney[id] = 9;
        chooser = new XTolvSelectNewUnitCtrl();
        root->AddChild(chooser, true);
    }

    void TearDown() override {
        SetFocus(nullptr);
        if (chooser) {
            chooser->RemoveFromParent();
            chooser->Destroy();
            chooser = nullptr;
        }
        gChosenUnitType = kNoChosenUnitType;
        ResetUnitDescs();
        uitest::ControlsFixture::TearDown();
    }

    // The types that have an item, ascending.
    std::vector<int32_t> ItemTypes() const {
        std::vector<int32_t> out;
        for (int32_t type = 0; type < XTolvSelectNewUnitCtrl::kBuyableTypes; ++type)
            if (chooser->GetItem(type)) out.push_back(type);
        return out;
    }

    // Frames until every item has slid in (a slide takes 0.4 s; 0.125 s a frame).
    void SlideIn() {
        clock.step = 0.125f;
        for (int i = 0; i < 4; ++i) TickWindows();
    }

    uitest::ButtonRecords records{{
        L"units_ground 0 0 38 44 tab_g_n.dds tab_g_h.dds tab_g_p.dds tab_g_d.dds tab_g_f.dds",
        L"units_naval 38 -1 38 44 tab_n_n.dds tab_n_h.dds tab_n_p.dds tab_n_d.dds tab_n_f.dds",
        L"units_misc 76 -1 38 44 tab_m_n.dds tab_m_h.dds tab_m_p.dds tab_m_d.dds tab_m_f.dds",
    }};
    RecordingChooserHost host;
    XTolvSelectNewUnitCtrl* chooser = nullptr;
};

}  // namespace choosertest
