#pragma once
// A small battle to take moves back in: a 3D view that keeps a table of its models (id, model,
// hex, the object it hangs under) so that a view brought in line by an undo can be compared with
// a fresh rebuild on a second view, and recording partners of the undo.
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "ingame/board/board_room.h"
#include "ingame/board/unit_views.h"
#include "ingame/clicks/clicks_room.h"
#include "ingame/tests/undo/pass_through_partners.h"
#include "ingame/tests/views_test_support.h"
#include "ingame/undo/undo_partners.h"
#include "ingame/undo/undo_room.h"
#include "ingame/undo/undo_screen.h"
#include "model/commands/turns/end_phase_cmd.h"
#include "model/commands/units/fire_cmd.h"
#include "model/commands/units/move_cmd.h"
#include "model/game_data.h"
#include "model/history/history.h"
#include "model/scenario/event_regions.h"
#include "model/tests/game_test_support.h"

namespace undotest {

struct Model {
    int32_t model = 0;
    XPOS hex{-1, -1};
    int32_t owner = 0;
    friend bool operator==(const Model&, const Model&) = default;
};

inline std::string Describe(const std::map<int32_t, Model>& models) {
    std::string out;
    for (const auto& [id, m] : models) {
        out += std::to_string(id) + ":" + std::to_string(m.model) + "@" + std::to_string(m.hex.x) + "," +
               std::to_string(m.hex.y) + "/" + std::to_string(m.owner) + " ";
    }
    return out;
}

// Set-up events place (or replace) a model, removal events take it away.
class ModelTableView : public viewstest::CountryView {
public:
    void PlayEvent(const XViewEvent& e) override {
        CountryView::PlayEvent(e);
        if (e.kind == kViewEventSetup) models[e.executor] = Model{e.unitType, XPOS(e.column, e.row), e.target};
        else if (e.kind == kViewEventUnitRemoved) models.erase(e.executor);
    }
    bool HasWorldObject(int32_t uid) override { return models.count(uid) != 0; }
    // As in the real view, an object taken out of the world's tree is no longer drawn.
    void RemoveFromTreeByUID(int32_t uid) override {
        CountryView::RemoveFromTreeByUID(uid);
        models.erase(uid);
    }
    std::map<int32_t, Model> models;
};

class FakePartners : public PassThroughPartners {
public:
    explicit FakePartners(ModelTableView& v) : view(v) {}
    void ClearSelection(XUndoPanels& panels) override {
        calls.push_back("clear selection");
        plain.ClearSelection(panels);
    }
    void SelectCountry(XUndoPanels&, int32_t id, int32_t flag) override {
        calls.push_back("select country " + std::to_string(id) + " " + std::to_string(flag));
    }
    void ShowCountryPanel(XUndoPanels&, int32_t id, bool) override { calls.push_back("country panel " + std::to_string(id)); }
    void ShowChooserTab(XUndoPanels&, int32_t group) override { calls.push_back("tab " + std::to_string(group)); }
    void RefreshChooserItemStates(XUndoPanels&, int32_t phase, int32_t id) override {
        calls.push_back("item states " + std::to_string(phase) + " " + std::to_string(id));
    }
    void DismissPassengersPanel(XUndoPanels&) override { calls.push_back("dismiss passengers"); }
    void SetPhase(XUndoPanels& panels, int32_t phase) override {
        calls.push_back("phase " + std::to_string(phase));
        plain.SetPhase(panels, phase);
    }
    void FocusCamera(XUndoPanels&, int32_t id, bool) override { calls.push_back("focus " + std::to_string(id)); }
    void FocusCountry(XUndoPanels&, int32_t id, bool) override { calls.push_back("focus country " + std::to_string(id)); }
    void WaitForCamera(XUndoPanels&) override {
        calls.push_back("wait camera");
        busyDuringWait = room && room->IsBusy();
        if (duringWait) duringWait();
    }
    void Delay(XUndoPanels&, uint32_t ms) override { calls.push_back("delay " + std::to_string(ms)); }
    bool IsObjectInView(int32_t uid) override { return inView.count(uid) != 0; }
    int32_t ModelOwnerUid(int32_t uid) override {
        auto it = view.models.find(uid);
        return it == view.models.end() ? 0 : it->second.owner;
    }
    bool ModelHex(int32_t uid, XPOS* hex) override {
        auto it = view.models.find(uid);
        if (it == view.models.end()) return false;
        *hex = it->second.hex;
        return true;
    }
    void CollectBusyUnitModels(std::vector<int32_t>& ids) override { ids = busy; }
    void RemoveDynamicGeometry() override { calls.push_back("dynamic geometry"); }

    ModelTableView& view;
    std::vector<std::string> calls;
    std::set<int32_t> inView;
    std::vector<int32_t> busy;
    // The room whose busy state a wait reports.
    const XUndoRoom* room = nullptr;
    bool busyDuringWait = false;
    std::function<void()> duringWait;
};

// The screen itself.
using UndoScreen = XGameMain;

// Ids of the battle.
inline constexpr int32_t kTank = 5;       // two weapons, at (2, 2)
inline constexpr int32_t kInfantry = 1;   // one weapon, at (4, 4)
inline constexpr int32_t kSecond = 2;     // one weapon, at (5, 5)
inline constexpr int32_t kEnemy = 4097;   // at (2, 4), 20 hit points
inline constexpr int32_t kCountry = 3;

class UndoFixture : public ingametest::ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        gametest::InstallUnitTypes();
        SetBattlefieldView(&shown);
        screen = NewScreen<UndoScreen>();
        screen->Undo().SetPartners(&partners);
        partners.room = &screen->Undo();
        screen->SetGame(BareGame(kModeHotSeat, kPhaseCombat));
        game = screen->GetGame();
        gametest::SetUpBoard(*game, 16, 16, 2);
        XCountry* country = gametest::AddCountry(*game, kCountry, 10, 10, 14, 14, XPOS(12, 12));
        country->allianceSide = 1;
        country->disclosed = 1;
        gametest::RebuildHexLists(*game);
        XUnit* tank = gametest::AddUnit(*game, 1, kTank, {2, 2});
        tank->damage = 6;
        tank->damage2 = 2;
        gametest::AddUnit(*game, 0, kInfantry, {4, 4});
        gametest::AddUnit(*game, 0, kSecond, {5, 5});
        XUnit* enemy = gametest::AddUnit(*game, 13, kEnemy, {2, 4});
        enemy->side = 2;
        enemy->hitPoints = 20;
        gEventRegions.clear();
        gEventRegions.push_back(XEventRegion(1, 0, 2, 14, 2, 1));
        screen->TakePhaseSnapshot();
        // The turn's first command: the entry into combat.
        Apply(std::make_unique<XEndPhaseCmd>(1, kPhaseCombat, 1));
    }
    void TearDown() override {
        gEventRegions.clear();
        ScreenFixture::TearDown();
    }

    int Apply(XBasicCmdPtr command) { return History().AddAndApply(std::move(command), false); }
    XHistory& History() { return game->GetMainHistory(); }
    std::vector<int32_t> Types() {
        std::vector<int32_t> out;
        for (const auto& c : History().Commands()) out.push_back(c->GetTypeId());
        return out;
    }

    // The view as building it afresh from the game shows it.
    void Rebuild(ModelTableView& target) {
        target.models.clear();
        SetBattlefieldView(&target);
        screen->Board().RefreshAllCapitals();
        screen->Board().RefreshAllUnitViews();
        if (screen->Board().IsCombatPhaseRecorded()) screen->Board().ShowFireArrowsOfUnit(0);
        SetBattlefieldView(&shown);
    }
    // The shown view starts from a fresh rebuild of the current game.
    void ShowAfresh() { Rebuild(shown); }
    // The shown view equals a fresh rebuild of the game as it is now.
    void ExpectViewMatchesRebuild(const char* when) {
        ModelTableView fresh;
        Rebuild(fresh);
        EXPECT_EQ(Describe(shown.models), Describe(fresh.models)) << when;
        EXPECT_FALSE(screen->Undo().IsBusy(XUndoRoom::XWay::kUnit)) << when;
        EXPECT_FALSE(screen->Undo().IsBusy(XUndoRoom::XWay::kPhase)) << when;
    }

    ModelTableView shown;
    FakePartners partners{shown};
    UndoScreen* screen = nullptr;
    XGameData* game = nullptr;
};

}  // namespace undotest
