// The combat phase's unit tests on the small battlefield: what a fire would deal, whether a unit
// may still move, fire or act, the move range (aboard a carrier, blocked by a passenger's fire),
// selection and the next idle unit.
#include <gtest/gtest.h>

#include "ingame/tests/click_test_support.h"
#include "ingame/view/battlefield_overlays.h"
#include "ingame/view/event_playback.h"
#include "model/grid/hex_distance.h"

namespace {

using namespace clicktest;

// The fixture adds nothing of its own to ClickFixture. Both case tables rely on each pass starting
// with an empty history: "only second fired" expects 6, which could not come out if the first
// weapon's fire from the case before were still recorded.
class UnitActionTest : public ClickFixture {};

// A fire is recorded under the pair of unit and weapon, with the target as the value. The expected
// power is that of the first weapon still free: 6 while weapon 0 is unused, 3 once it has fired.
// Under implicit undo a fire at another target does not count, so a first weapon spent on
// kFarEnemy still gives 6 against kEnemy.
TEST_F(UnitActionTest, FirePowerFollowsTheWeaponsAlreadyFired) {
    const struct {
        const char* name;
        bool implicit;
        int32_t firstTarget, secondTarget;  // of the two-weapon gunboat (damage 6 and 3)
        int32_t target;
        int32_t expected;
    } cases[] = {
        {"neither fired", false, 0, 0, kEnemy, 6},
        {"first fired", false, kEnemy, 0, kEnemy, 3},
        {"only second fired", false, 0, kEnemy, kEnemy, 6},
        {"implicit, first at this target", true, kEnemy, 0, kEnemy, 3},
        {"implicit, second at this target", true, 0, kEnemy, kEnemy, 6},
        {"implicit, fires elsewhere", true, kFarEnemy, 0, kEnemy, 6},
    };
    for (const auto& c : cases) {
        ClickScreen* s = MakeScreen(kPhaseCombat);
        SetSettingInt("misc", "ImplicitUndo", c.implicit ? 1 : 0);
        // A zero in the table means no fire, so no entry is written for it at all.
        if (c.firstTarget) history->fires[{kGunboat, 0}] = c.firstTarget;
        if (c.secondTarget) history->fires[{kGunboat, 1}] = c.secondTarget;
        EXPECT_EQ(s->GetFirePower(*Unit(kGunboat), c.target), c.expected) << c.name;
        s->Destroy();
    }
}

TEST_F(UnitActionTest, SingleWeaponFirePower) {
    ClickScreen* s = MakeScreen(kPhaseCombat);
    EXPECT_EQ(s->GetFirePower(*Unit(kInfantry), kEnemy), 4);
    // A unit with one weapon records its fire under weapon -1, not 0. After that it has nothing
    // left to deal at other targets until implicit undo is on.
    history->fires[{kInfantry, -1}] = kFarEnemy;
    EXPECT_EQ(s->GetFirePower(*Unit(kInfantry), kEnemy), 0);
    // The same screen is asked again, so the setting has to take effect at the call. Kept at
    // kFarEnemy, the recorded fire still blocks that target but no longer kEnemy.
    SetSettingInt("misc", "ImplicitUndo", 1);
    EXPECT_EQ(s->GetFirePower(*Unit(kInfantry), kEnemy), 4);
    EXPECT_EQ(s->GetFirePower(*Unit(kInfantry), kFarEnemy), 0);
}

// Firing ends a unit's movement, and also that of the unit carrying it. A passenger of the carrier
// cannot fire while aboard, whereas a transport's rider can. The gunboat shows the two answers
// apart: one weapon is left to fire, yet it may not move.
TEST_F(UnitActionTest, CanFireAndMoveTable) {
    const struct {
        const char* name;
        int32_t unit;
        int32_t firedUnit;  // a unit whose fire is recorded, 0 none
        bool implicit;
        bool canFire, canMove;
    } cases[] = {
        {"fresh infantry", kInfantry, 0, false, true, true},
        {"infantry that fired", kInfantry, kInfantry, false, false, false},
        {"infantry that fired, implicit undo", kInfantry, kInfantry, true, true, true},
        {"passenger of a carrier", kPassenger, 0, false, false, true},
        {"rider of a firing transport", kRider, 0, false, true, true},
        {"transport whose rider fired", kTransport, kRider, false, true, false},
        {"unarmed carrier", kCarrier, 0, false, false, true},
        {"carrier whose passenger fired", kCarrier, kPassenger, false, false, false},
        {"two weapons, one fired", kGunboat, kGunboat, false, true, false},
    };
    for (const auto& c : cases) {
        ClickScreen* s = MakeScreen(kPhaseCombat);
        SetSettingInt("misc", "ImplicitUndo", c.implicit ? 1 : 0);
        // The gunboat's fire goes under weapon 0 and leaves weapon 1 free. The other units use the
        // single-weapon key -1.
        if (c.firedUnit == kGunboat)
            history->fires[{kGunboat, 0}] = kEnemy;
        else if (c.firedUnit)
            history->fires[{c.firedUnit, -1}] = kEnemy;
        EXPECT_EQ(s->CanFireThisPhase(*Unit(c.unit), true, false), c.canFire) << c.name;
        EXPECT_EQ(s->CanMoveThisPhase(*Unit(c.unit), true), c.canMove) << c.name;
        s->Destroy();
    }
}

TEST_F(UnitActionTest, AnAircraftWithoutMovementPointsCannotFire) {
    ClickScreen* s = MakeScreen(kPhaseCombat);
    EXPECT_TRUE(s->CanFireThisPhase(*Unit(kFighter), false, false));
    // Nothing has been fired, so the lost movement points alone turn the answer.
    Unit(kFighter)->movesLeft = 0;
    EXPECT_FALSE(s->CanFireThisPhase(*Unit(kFighter), false, false));
}

TEST_F(UnitActionTest, MoveRangeAboardACarrierIsOneHexAndEmptyWhenBlockedByFire) {
    ClickScreen* s = MakeScreen(kPhaseCombat);
    std::vector<XHighlightMark> shown;
    // Keeps the marks of each call, so that back() is the newest range. HexCentre puts the column
    // in x and the row in z, which lets the test read a mark's point back as a hex.
    struct RangeView : ingametest::FakeView {
        std::vector<std::vector<XHighlightMark>> ranges;
        void ShowMovementHighlight(const std::vector<XHighlightMark>& marks) override { ranges.push_back(marks); }
        bool HexCentre(XPOS hex, float p[3]) override {
            p[0] = static_cast<float>(hex.x);
            p[1] = 0.0f;
            p[2] = static_cast<float>(hex.y);
            return true;
        }
    } rangeView;
    SetBattlefieldView(&rangeView);
    s->ShowMoveRange(kRider);
    ASSERT_FALSE(rangeView.ranges.empty());
    ASSERT_FALSE(rangeView.ranges.back().empty());
    for (const XHighlightMark& m : rangeView.ranges.back())
        EXPECT_EQ(HexDistance(static_cast<int32_t>(m.point.x), static_cast<int32_t>(m.point.z), 8, 0), 1);
    s->ShowMoveRange(kInfantry);
    const size_t infantryHexes = rangeView.ranges.back().size();
    // A hex has six neighbours, so more than six marks show a range beyond the one step allowed to
    // the rider.
    EXPECT_GT(infantryHexes, 6u);
    // Open ground is drawn in the default colour.
    EXPECT_FLOAT_EQ(rangeView.ranges.back().front().colour[1], 0.7f);
    history->fires[{kRider, -1}] = kEnemy;
    s->ShowMoveRange(kTransport);
    // The range shown before was not empty, so an empty last entry proves that the view was called
    // again with no marks, not merely left alone.
    EXPECT_TRUE(rangeView.ranges.back().empty());
    // rangeView lives only inside this test, so the fixture's view is put back before it goes.
    SetBattlefieldView(&view);
}

TEST_F(UnitActionTest, SelectingRaisesTheSelectEventWithTheRangeRingAndAircraftSelectTheirBaseFirst) {
    ClickScreen* s = MakeScreen(kPhaseCombat);
    s->SelectUnit(kInfantry, 0);
    EXPECT_EQ(s->selectedUnit, kInfantry);
    ASSERT_FALSE(view.events.empty());
    EXPECT_EQ(view.events.back().kind, viewevent::kSelect);
    EXPECT_EQ(view.events.back().values[0], 1);
    EXPECT_EQ(panels.shownUnit, kInfantry);
    // Dropped so that the infantry's select event is not counted with the fighter's.
    view.events.clear();
    s->SelectUnit(kFighter, 0);
    std::vector<int32_t> selects;
    for (const XViewEvent& e : view.events)
        if (e.kind == viewevent::kSelect) selects.push_back(e.executor);
    // The country's base gets two select events before the aircraft gets its own, and the order
    // matters.
    EXPECT_EQ(selects, (std::vector<int32_t>{CountryUid(1), CountryUid(1), kFighter}));
    // Enemy units, bases and other phases are not selected.
    s->SelectUnit(kEnemy, 0);
    // A refused selection keeps the former one, so the fighter stays selected through all the
    // checks below.
    EXPECT_EQ(s->selectedUnit, kFighter);
    s->SelectUnit(CountryUid(1), 0);
    EXPECT_EQ(s->selectedUnit, kFighter);
    game->SetPhase(kPhaseDeployment);
    s->SelectUnit(kInfantry, 0);
    EXPECT_EQ(s->selectedUnit, kFighter);
}

TEST_F(UnitActionTest, NextIdleUnitTakesHigherIdsThenWraps) {
    ClickScreen* s = MakeScreen(kPhaseCombat);
    // The last own unit by id: the next is the lowest that can act.
    s->SelectUnit(kShip, 0);
    s->SelectNextIdleUnit();
    EXPECT_EQ(s->selectedUnit, kInfantry);
    s->SelectNextIdleUnit();
    EXPECT_EQ(s->selectedUnit, kTank);
    // With no unit able to act nothing changes.
    for (const auto& [id, unit] : game->GetUnitStore().Units())
        if (id < kSide2FirstUnitId)
            for (int32_t weapon : {-1, 0, 1}) history->fires[{id, weapon}] = kEnemy;
    // The fires above cover both key styles, -1 and 0 or 1. With the movement points gone too, no
    // own unit can fire or move.
    for (const auto& [id, unit] : game->GetUnitStore().Units()) unit->movesLeft = 0;
    s->SelectNextIdleUnit();
    EXPECT_EQ(s->selectedUnit, kTank);
    EXPECT_TRUE(s->AllUnitsActed());
}

TEST_F(UnitActionTest, NotAllUnitsHaveActedOnAFreshBattlefield) {
    ClickScreen* s = MakeScreen(kPhaseCombat);
    EXPECT_FALSE(s->AllUnitsActed());
}

TEST_F(UnitActionTest, TheDistanceToolCountsAStartAtColumnOrRowZeroAsNotSet) {
    ClickScreen* s = MakeScreen(kPhaseCombat);
    front.distanceTool = true;
    EXPECT_EQ(s->GetDistanceToolState(), 1);
    // State 1 waits for the start hex and state 2 for the end. Column 0 is taken as no start, so
    // the tool goes on waiting.
    s->OnMapClick(0, 4, 0, false);
    EXPECT_EQ(s->GetDistanceToolState(), 1);
    s->OnMapClick(4, 4, 0, false);
    EXPECT_EQ(s->GetDistanceToolState(), 2);
    // The second accepted click completes the measurement and switches the tool off.
    s->OnMapClick(6, 4, 0, false);
    EXPECT_FALSE(front.distanceTool);
    EXPECT_EQ(s->GetDistanceToolState(), 0);
}

}  // namespace
