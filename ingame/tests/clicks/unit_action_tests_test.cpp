// The combat phase's unit tests on the small battlefield: what a fire would deal, whether a unit
// may still move, fire or act, the move range (aboard a carrier, blocked by a passenger's fire),
// selection and the next idle unit.
#include <gtest/gtest.h>

#include "ingame/clicks/clicks_room.h"
#include "ingame/tests/clicks/click_test_support.h"
#include "ingame/view/battlefield_overlays.h"
#include "ingame/view/event_playback.h"
#include "model/commands/units/bomb_cmd.h"
#include "model/grid/hex_distance.h"

namespace {

using namespace clicktest;

// What a unit has done is read from the command history, so these tests write fires and bombings
// straight into it instead of clicking them, and then ask the screen what is still possible.
class UnitActionTest : public ClickFixture {};

// The result is the damage of one free weapon, the first before the second: with neither fired it
// is 6, not 6 + 3. With implicit undo a fire at another target no longer uses up the weapon, but
// one at the same target still does, so the first weapon gives 6 after firing at the far enemy and
// leaves 3 after firing at this one.
TEST_F(UnitActionTest, FirePowerFollowsTheWeaponsAlreadyFired) {
    const struct {
        const char* name;
        bool implicit;
        // What weapon 0 and weapon 1 have already fired at; 0 means that the weapon has not fired.
        int32_t firstTarget, secondTarget;  // of the two-weapon gunboat (damage 6 and 3)
        int32_t target;
        int32_t expected;
    } cases[] = {
        {"neither fired", false, 0, 0, kClickEnemy, 6},
        {"first fired", false, kClickEnemy, 0, kClickEnemy, 3},
        {"only second fired", false, 0, kClickEnemy, kClickEnemy, 6},
        {"implicit, first at this target", true, kClickEnemy, 0, kClickEnemy, 3},
        {"implicit, second at this target", true, 0, kClickEnemy, kClickEnemy, 6},
        {"implicit, fires elsewhere", true, kClickFarEnemy, 0, kClickEnemy, 6},
    };
    for (const auto& c : cases) {
        ClickScreen* s = MakeScreen(kPhaseCombat);
        // Written for both values, so no row depends on the setting the row before it left.
        SetSettingInt("misc", "ImplicitUndo", c.implicit ? 1 : 0);
        if (c.firstTarget) gametest::RecordFire(*history, kClickGunboat, c.firstTarget, 0);
        if (c.secondTarget) gametest::RecordFire(*history, kClickGunboat, c.secondTarget, 1);
        EXPECT_EQ(s->Clicks().ActionTests().GetFirePower(*Unit(kClickGunboat), c.target), c.expected) << c.name;
        s->Destroy();
    }
}

TEST_F(UnitActionTest, SingleWeaponFirePower) {
    ClickScreen* s = MakeScreen(kPhaseCombat);
    EXPECT_EQ(s->Clicks().ActionTests().GetFirePower(*Unit(kClickInfantry), kClickEnemy), 4);
    gametest::RecordFire(*history, kClickInfantry, kClickFarEnemy);
    EXPECT_EQ(s->Clicks().ActionTests().GetFirePower(*Unit(kClickInfantry), kClickEnemy), 0);
    // The recorded fire stays the same and just the setting changes: the fire at the far enemy now
    // counts as replaceable, so the infantry deals 4 to the near enemy again, but still 0 to the
    // target it already fired at.
    SetSettingInt("misc", "ImplicitUndo", 1);
    EXPECT_EQ(s->Clicks().ActionTests().GetFirePower(*Unit(kClickInfantry), kClickEnemy), 4);
    EXPECT_EQ(s->Clicks().ActionTests().GetFirePower(*Unit(kClickInfantry), kClickFarEnemy), 0);
}

// A fire also binds the unit's holder: once the rider has fired, its transport may not move but
// may still fire. The gunboat keeps its second weapon after one fire, yet can no longer move. A
// carrier's passenger may move off but not fire.
TEST_F(UnitActionTest, CanFireAndMoveTable) {
    const struct {
        const char* name;
        int32_t unit;
        // May differ from unit, as in the rows where a passenger's fire is tested against its
        // holder.
        int32_t firedUnit;  // a unit whose fire is recorded, 0 none
        bool implicit;
        bool canFire, canMove;
    } cases[] = {
        {"fresh infantry", kClickInfantry, 0, false, true, true},
        {"infantry that fired", kClickInfantry, kClickInfantry, false, false, false},
        {"infantry that fired, implicit undo", kClickInfantry, kClickInfantry, true, true, true},
        {"passenger of a carrier", kClickPassenger, 0, false, false, true},
        {"rider of a firing transport", kClickRider, 0, false, true, true},
        {"transport whose rider fired", kClickTransport, kClickRider, false, true, false},
        {"unarmed carrier", kClickCarrier, 0, false, false, true},
        {"carrier whose passenger fired", kClickCarrier, kClickPassenger, false, false, false},
        {"two weapons, one fired", kClickGunboat, kClickGunboat, false, true, false},
    };
    for (const auto& c : cases) {
        ClickScreen* s = MakeScreen(kPhaseCombat);
        SetSettingInt("misc", "ImplicitUndo", c.implicit ? 1 : 0);
        // The gunboat has two weapons, so its fire names the slot; the others use the call's
        // default.
        if (c.firedUnit == kClickGunboat)
            gametest::RecordFire(*history, kClickGunboat, kClickEnemy, 0);
        else if (c.firedUnit)
            gametest::RecordFire(*history, c.firedUnit, kClickEnemy);
        EXPECT_EQ(s->CanFireThisPhase(*Unit(c.unit), true, false), c.canFire) << c.name;
        EXPECT_EQ(s->Clicks().ActionTests().CanMoveThisPhase(*Unit(c.unit), true), c.canMove) << c.name;
        s->Destroy();
    }
}

TEST_F(UnitActionTest, AnAircraftWithoutMovementPointsCannotFire) {
    ClickScreen* s = MakeScreen(kPhaseCombat);
    EXPECT_TRUE(s->CanFireThisPhase(*Unit(kClickFighter), false, false));
    // Nothing else changes between the two checks, so the lost movement points alone turn the
    // answer.
    Unit(kClickFighter)->movesLeft = 0;
    EXPECT_FALSE(s->CanFireThisPhase(*Unit(kClickFighter), false, false));
}

TEST_F(UnitActionTest, MoveRangeAboardACarrierIsOneHexAndEmptyWhenBlockedByFire) {
    ClickScreen* s = MakeScreen(kPhaseCombat);
    std::vector<XHighlightMark> shown;
    // Keeps every highlight it is given, so the last entry is the range shown by the latest call.
    struct RangeView : ingametest::FakeView {
        std::vector<std::vector<XHighlightMark>> ranges;
        void ShowMovementHighlight(const std::vector<XHighlightMark>& marks) override { ranges.push_back(marks); }
        // Gives the hex's own column and row as its centre, so that a mark's point.x and point.z
        // can be read back as a hex below.
        bool HexCentre(XPOS hex, float p[3]) override {
            p[0] = static_cast<float>(hex.x);
            p[1] = 0.0f;
            p[2] = static_cast<float>(hex.y);
            return true;
        }
    } rangeView;
    // rangeView is a local, so the fixture's view is put back at the end of the test, before the
    // local is gone.
    SetBattlefieldView(&rangeView);
    s->Clicks().Pointer().ShowMoveRange(kClickRider);
    // These two stop the test where back() would be called on an empty vector, and where the loop
    // below would pass without checking a single mark.
    ASSERT_FALSE(rangeView.ranges.empty());
    ASSERT_FALSE(rangeView.ranges.back().empty());
    for (const XHighlightMark& m : rangeView.ranges.back())
        EXPECT_EQ(HexDistance(static_cast<int32_t>(m.point.x), static_cast<int32_t>(m.point.z), 8, 0), 1);
    s->Clicks().Pointer().ShowMoveRange(kClickInfantry);
    const size_t infantryHexes = rangeView.ranges.back().size();
    // A hex has six neighbours, so more than six marks shows that the infantry is not held to the
    // single ring the rider gets.
    EXPECT_GT(infantryHexes, 6u);
    // Open ground is drawn in the default colour.
    EXPECT_FLOAT_EQ(rangeView.ranges.back().front().colour[1], 0.7f);
    gametest::RecordFire(*history, kClickRider, kClickEnemy);
    s->Clicks().Pointer().ShowMoveRange(kClickTransport);
    // The infantry's range before it was not empty, so this needs a new highlight call with an
    // empty list; a blocked unit clears the old range instead of leaving it on the map.
    EXPECT_TRUE(rangeView.ranges.back().empty());
    SetBattlefieldView(&view);
}

TEST_F(UnitActionTest, SelectingRaisesTheSelectEventWithTheRangeRingAndAircraftSelectTheirBaseFirst) {
    ClickScreen* s = MakeScreen(kPhaseCombat);
    s->SelectUnit(kClickInfantry, 0);
    EXPECT_EQ(s->Clicks().SelectedUnit(), kClickInfantry);
    ASSERT_FALSE(view.events.empty());
    EXPECT_EQ(view.events.back().kind, viewevent::kSelect);
    // The first value is the width of the ring in hexes, 1 for the infantry.
    EXPECT_EQ(view.events.back().values[0], 1);
    EXPECT_EQ(panels.shownUnit, kClickInfantry);
    view.events.clear();
    s->SelectUnit(kClickFighter, 0);
    std::vector<int32_t> selects;
    for (const XViewEvent& e : view.events)
        if (e.kind == viewevent::kSelect) selects.push_back(e.executor);
    // The fighter stands in its capital, so the capital's select comes twice and the fighter's own
    // last. The list is exact: an enemy within the fighter's bombing reach would add its mark and
    // break the check.
    EXPECT_EQ(selects, (std::vector<int32_t>{CountryUid(1), CountryUid(1), kClickFighter}));
    // Enemy units, bases and other phases are not selected.
    s->SelectUnit(kClickEnemy, 0);
    EXPECT_EQ(s->Clicks().SelectedUnit(), kClickFighter);
    s->SelectUnit(CountryUid(1), 0);
    EXPECT_EQ(s->Clicks().SelectedUnit(), kClickFighter);
    game->SetPhase(kPhaseDeployment);
    s->SelectUnit(kClickInfantry, 0);
    EXPECT_EQ(s->Clicks().SelectedUnit(), kClickFighter);
}

// The fighter in its capital at (2, 4) bombs within 60 / 20 = 3 hexes. A mark is the selection's
// look with a ring a hex wide: the selects of the selection itself (the capital, the infantry) are
// left out.
std::vector<int32_t> BombTargetMarks(const std::vector<XViewEvent>& events) {
    // unitType 0 keeps out the threat marks, which use 1. A new case that selects another unit
    // with a ring one hex wide has to leave that unit's id out here as well, or its own select
    // would count as a mark.
    std::vector<int32_t> marked;
    for (const XViewEvent& e : events)
        if (e.kind == viewevent::kSelect && e.unitType == 0 && e.values[0] == 1 && e.executor != CountryUid(1) &&
            e.executor != kClickInfantry)
            marked.push_back(e.executor);
    return marked;
}

// Ids in the order of their events, with repeats kept; the threat mark test below relies on both.
std::vector<int32_t> Deselected(const std::vector<XViewEvent>& events) {
    std::vector<int32_t> ids;
    for (const XViewEvent& e : events)
        if (e.kind == viewevent::kDeselect) ids.push_back(e.executor);
    return ids;
}

TEST_F(UnitActionTest, ASelectedAircraftMarksWhatAClickWouldBomb) {
    const struct {
        const char* name;
        int32_t selected;
        // Set in every row, also for the infantry, where the fighter could bomb but is not the
        // selected unit. With 0 points the reach is 0 / 20 = 0 hexes.
        int32_t fighterMoves;
        int32_t firedAt;  // the fighter's recorded target, 0 none
        std::vector<int32_t> marked;
    } cases[] = {
        {"fighter, one enemy in reach", kClickFighter, 60, 0, {kClickEnemy}},
        {"fighter that bombed it already", kClickFighter, 60, kClickEnemy, {}},
        {"fighter without movement points", kClickFighter, 0, 0, {}},
        {"infantry", kClickInfantry, 60, 0, {}},
    };
    for (const auto& c : cases) {
        ClickScreen* s = MakeScreen(kPhaseCombat);
        // (2, 4) to (5, 5) is 3 hexes, the very edge of the fighter's reach with 60 points.
        Unit(kClickEnemy)->MoveTo(5, 5);
        Unit(kClickFighter)->movesLeft = c.fighterMoves;
        // Recorded before the selection, because SelectUnit is what works out the marks.
        if (c.firedAt) gametest::Record(*history, std::make_unique<XBombCmd>(kClickFighter, c.firedAt));
        view.events.clear();
        s->SelectUnit(c.selected, 0);
        EXPECT_EQ(BombTargetMarks(view.events), c.marked) << c.name;
        EXPECT_EQ(s->Clicks().BombTargetMarks(), c.marked) << c.name;
        view.events.clear();
        s->ClearSelection();
        // Clearing also deselects the selection itself, so just the enemy's id is kept; it is the
        // one target that a row here can mark. Each mark must be taken off exactly once.
        std::vector<int32_t> unmarked;
        for (int32_t id : Deselected(view.events))
            if (id == kClickEnemy) unmarked.push_back(id);
        EXPECT_EQ(unmarked, c.marked) << c.name;
        EXPECT_TRUE(s->Clicks().BombTargetMarks().empty()) << c.name;
        s->Destroy();
    }
}

TEST_F(UnitActionTest, ABombTargetThatWasAThreatMarkKeepsItsMark) {
    ClickScreen* s = MakeScreen(kPhaseCombat);
    Unit(kClickEnemy)->MoveTo(5, 5);
    s->SelectUnit(kClickFighter, 0);
    // The marks are set directly, so the test needs neither the grid nor a hover. The near enemy
    // is now a bomb target and a threat at once, the far one a threat only.
    s->Clicks().SetThreatMarks({kClickEnemy, kClickFarEnemy});
    view.events.clear();
    s->ClearHoverMarks();
    // The deselect takes every look off the model; the target's mark comes back after it.
    EXPECT_EQ(Deselected(view.events), (std::vector<int32_t>{kClickEnemy, kClickFarEnemy, kClickEnemy}));
    EXPECT_EQ(view.events.back().kind, viewevent::kSelect);
    EXPECT_EQ(view.events.back().executor, kClickEnemy);
    EXPECT_EQ(view.events.back().unitType, 0);
}

TEST_F(UnitActionTest, NextIdleUnitTakesHigherIdsThenWraps) {
    ClickScreen* s = MakeScreen(kPhaseCombat);
    // The last own unit by id: the next is the lowest that can act.
    s->SelectUnit(kClickShip, 0);
    s->SelectNextIdleUnit();
    EXPECT_EQ(s->Clicks().SelectedUnit(), kClickInfantry);
    s->SelectNextIdleUnit();
    EXPECT_EQ(s->Clicks().SelectedUnit(), kClickTank);
    // With no unit able to act nothing changes.
    for (const auto& [id, unit] : game->GetUnitStore().Units())
        if (id < kSide2FirstUnitId)
            for (int32_t weapon : {-1, 0, 1}) gametest::RecordFire(*history, id, kClickEnemy, weapon);
    // The fires use up the weapons of side 1, and zero movement points rule out moving, so no unit
    // of the player has an action left to be idle with.
    for (const auto& [id, unit] : game->GetUnitStore().Units()) unit->movesLeft = 0;
    s->SelectNextIdleUnit();
    // The search ends without a result and keeps the tank selected instead of clearing the
    // selection.
    EXPECT_EQ(s->Clicks().SelectedUnit(), kClickTank);
    EXPECT_TRUE(s->AllUnitsActed());
}

TEST_F(UnitActionTest, NotAllUnitsHaveActedOnAFreshBattlefield) {
    ClickScreen* s = MakeScreen(kPhaseCombat);
    // No order is recorded and the units keep their movement points, the opposite of the end of
    // the test above.
    EXPECT_FALSE(s->AllUnitsActed());
}

TEST_F(UnitActionTest, TheDistanceToolCountsAStartAtColumnOrRowZeroAsNotSet) {
    ClickScreen* s = MakeScreen(kPhaseCombat);
    front.distanceTool = true;
    // State 0 is the tool switched off, 1 waits for the start and 2 for the end.
    EXPECT_EQ(s->Clicks().Pointer().GetDistanceToolState(), 1);
    // Column 0 reads as no start, so the tool keeps waiting; the click on (4, 4) sets the start
    // and moves it to state 2.
    s->OnMapClick(0, 4, 0, false);
    EXPECT_EQ(s->Clicks().Pointer().GetDistanceToolState(), 1);
    s->OnMapClick(4, 4, 0, false);
    EXPECT_EQ(s->Clicks().Pointer().GetDistanceToolState(), 2);
    // The second hex completes the measurement, and the tool switches itself off.
    s->OnMapClick(6, 4, 0, false);
    EXPECT_FALSE(front.distanceTool);
    EXPECT_EQ(s->Clicks().Pointer().GetDistanceToolState(), 0);
}

}  // namespace
