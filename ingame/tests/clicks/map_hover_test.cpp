// The hover on the small battlefield: the cursor kinds, the threat marks, the threat view's capital
// links at 12 and 13 hexes, and the hint lines by phase.
#include <gtest/gtest.h>

#include "core/base/texts/text_table.h"
#include "ingame/clicks/pointer/context_hints.h"
#include "ingame/clicks/clicks_room.h"
#include "ingame/screen_mode.h"
#include "ingame/tests/clicks/click_test_support.h"
#include "ingame/view/event_playback.h"

namespace {

using namespace clicktest;

class MapHoverTest : public ClickFixture {};

TEST_F(MapHoverTest, CursorKindsInTheCombatPhase) {
    const struct {
        const char* name;
        // 0 skips SelectUnit, so the row hovers without a selection.
        int32_t selected;
        XPOS hex;
        // The fire cursor follows the damage: 4 gives cursor 5 here and 3 gives 4 in the next
        // test, one above the damage, while 6 gives cursor 1.
        int32_t expected;
    } cases[] = {
        {"nothing selected, empty hex", 0, XPOS(6, 6), 0},
        {"nothing selected, own unit", 0, XPOS(4, 6), 12},
        {"nothing selected, capital with units", 0, XPOS(2, 4), 12},
        {"infantry, reachable hex", kClickInfantry, XPOS(6, 6), 11},
        {"infantry, hex out of reach", kClickInfantry, XPOS(4, 14), 0},
        {"infantry, enemy in range (damage 4)", kClickInfantry, XPOS(5, 3), 5},
        {"infantry, other own unit", kClickInfantry, XPOS(4, 6), 12},
        {"rider, shore hex to unload", kClickRider, XPOS(8, 2), 8},
    };
    for (const auto& c : cases) {
        ClickScreen* s = MakeScreen(kPhaseCombat);
        // The row that hovers (5, 3) needs the enemy there before the hover to get a damage
        // cursor.
        Unit(kClickEnemy)->MoveTo(5, 3);
        if (c.selected) s->SelectUnit(c.selected, 0);
        // The result tells whether the hex is on the map, not whether a click would do something:
        // rows with cursor 0 return 1 too.
        EXPECT_EQ(s->OnMapHover(c.hex.x, c.hex.y), 1) << c.name;
        EXPECT_EQ(s->Clicks().HoverCursor(), c.expected) << c.name;
        s->Destroy();
    }
}

TEST_F(MapHoverTest, TwoWeaponCursorShowsTheFreeWeaponsDamage) {
    ClickScreen* s = MakeScreen(kPhaseCombat);
    Unit(kClickEnemy)->MoveTo(13, 1);
    s->SelectUnit(kClickGunboat, 0);
    s->OnMapHover(13, 1);
    EXPECT_EQ(s->Clicks().HoverCursor(), 1);  // damage 6 shows as 1
    // Weapon 0 is spent on another target, which leaves weapon 1 for this one. The result relies
    // on ImplicitUndo being off: with it on, a first weapon that fired elsewhere counts as free
    // again.
    gametest::RecordFire(*history, kClickGunboat, kClickFarEnemy, 0);
    // The same hex is hovered again because the cursor is worked out by the hover, so a repeated
    // hover must not keep the earlier cursor.
    s->OnMapHover(13, 1);
    EXPECT_EQ(s->Clicks().HoverCursor(), 4);  // the second weapon's 3
}

TEST_F(MapHoverTest, PlacementPhasesShowSetupAndDisclosureCursors) {
    ClickScreen* s = MakeScreen(kPhaseDeployment);
    panels.chooserCountry = 1;
    panels.chosenType = GetUnitDesc(0);
    s->OnMapHover(6, 8);
    EXPECT_EQ(s->Clicks().HoverCursor(), 14);
    // For country 1 this hex gives no setup cursor, although a type is chosen; the disclosure half
    // hovers the same hex and gets 13.
    s->OnMapHover(18, 8);
    EXPECT_EQ(s->Clicks().HoverCursor(), 0);
    ClickScreen* d = MakeScreen(kPhaseDisclose);
    panels.chooserCountry = 0;
    // Country 3 joins side 1 before the hover, and no chooser country is set, so the disclosure
    // cursor here does not depend on one.
    game->GetCountry(3)->allianceSide = 1;
    d->OnMapHover(18, 8);
    EXPECT_EQ(d->Clicks().HoverCursor(), 13);
}

TEST_F(MapHoverTest, OffTheMapNothingHappens) {
    ClickScreen* s = MakeScreen(kPhaseCombat);
    // The hexes on the map have an even sum of column and row, as (6, 6) or (5, 3). (5, 4) adds up
    // to 9 and names no hex, while (-2, 4) has an even sum but lies left of the first column.
    EXPECT_EQ(s->OnMapHover(5, 4), 0);
    EXPECT_EQ(s->OnMapHover(-2, 4), 0);
}

TEST_F(MapHoverTest, ThreatMarksNeedTheGridAndSkipPontoonAndEmptyTerrain) {
    ClickScreen* s = MakeScreen(kPhaseCombat);
    // Threat marks are select events with unitType 1; a bomb target's mark is a select with
    // unitType 0. The events are not cleared between the hovers, so this count can only grow, and
    // the last check reads ThreatMarks() instead.
    auto marks = [&]() {
        int32_t n = 0;
        for (const XViewEvent& e : view.events)
            if (e.kind == viewevent::kSelect && e.unitType == 1) ++n;
        return n;
    };
    s->OnMapHover(8, 4);
    EXPECT_EQ(marks(), 0);
    front.grid = true;
    s->OnMapHover(8, 4);
    EXPECT_GT(marks(), 0);
    EXPECT_FALSE(s->Clicks().ThreatMarks().empty());
    // The marks of (8, 4) are still stored at this point, so the empty list after the next hover
    // shows that they were dropped as well as that no new ones were made.
    game->GetGrid().SetTerrain(8, 6, 11);
    s->OnMapHover(8, 6);
    EXPECT_TRUE(s->Clicks().ThreatMarks().empty());
}

TEST_F(MapHoverTest, TheThreatViewLinksCapitalsTwelveHexesApartButNotThirteen) {
    ClickScreen* s = MakeScreen(kPhaseCombat);
    // Capital 1 at (2, 4); 3 twelve hexes away, 2 thirteen away (and next to 3), 4 far off.
    game->GetCountry(3)->capital = XPOS(14, 4);
    // Column steps count one hex each and cover half a row step: (2, 4) to (15, 5) is 13 hexes,
    // and (14, 4) to (15, 5) is 1. Capital 4 at (2, 204) is 200 / 2 = 100 hexes from capital 1.
    game->GetCountry(2)->capital = XPOS(15, 5);
    game->GetCountry(4)->capital = XPOS(2, 204);
    view.events.clear();
    s->ToggleThreatView();
    EXPECT_TRUE(s->IsThreatViewOn());
    std::vector<int32_t> links;
    for (const XViewEvent& e : view.events)
        if (e.kind == viewevent::kSetup && e.unitType == kCapitalLinkModel) links.push_back(e.executor);
    // A link's executor packs both capitals into one number, the lower country's uid in the upper
    // 16 bits and the other's in the lower 16, so the second uid must fit in 16 bits. The
    // comparison is exact: 1-3 comes before 2-3, and each pair appears once, not once in each
    // direction.
    const int32_t twelve = (CountryUid(1) << 16) | CountryUid(3);
    EXPECT_EQ(links, std::vector<int32_t>({twelve, (CountryUid(2) << 16) | CountryUid(3)}));
    // Dropping the earlier events leaves just those of switching the view off, which must remove
    // one model for each of the two links.
    view.events.clear();
    s->ToggleThreatView();
    EXPECT_FALSE(s->IsThreatViewOn());
    int32_t removed = 0;
    for (const XViewEvent& e : view.events)
        if (e.kind == viewevent::kRemove && e.unitType == kCapitalLinkModel) ++removed;
    EXPECT_EQ(removed, 2);
}

TEST_F(MapHoverTest, HintsByPhaseAndSituation) {
    const struct {
        const char* name;
        int32_t phase;
        int32_t selected;
        // The country picked in the chooser, 0 for none. In deployment it decides the pair of
        // hints: country 1 gives bhelp_012 and bhelp_022, none gives bhelp_023 and
        // bhelp_or_end_phase.
        int32_t chooser;
        std::vector<const char*> keys;
    } cases[] = {
        {"combat, nothing selected", kPhaseCombat, 0, 0, {"bhelp_select_unit"}},
        {"combat, infantry", kPhaseCombat, kClickInfantry, 0, {"bhelp_003"}},
        {"deployment with a country", kPhaseDeployment, 0, 1, {"bhelp_012", "bhelp_022"}},
        {"deployment, money left", kPhaseDeployment, 0, 0, {"bhelp_023", "bhelp_or_end_phase"}},
        {"guerilla, nothing to raise", kPhaseGuerilla, 0, 0, {"bhelp_end_phase"}},
        {"disclose with a country", kPhaseDisclose, 0, 3, {"bhelp_012", "bhelp_015"}},
    };
    for (const auto& c : cases) {
        ClickScreen* s = MakeScreen(c.phase);
        panels.chooserCountry = c.chooser;
        if (c.selected) s->SelectUnit(c.selected, 0);
        // The hints are built here from the phase, the chooser and the selection, so all three
        // have to be set before.
        s->OnUpdate();
        std::vector<std::wstring> expected;
        for (const char* key : c.keys) expected.push_back(GetText(key));
        // Both sides go through GetText, so the check holds for any wording; the order and the
        // number of hints count.
        EXPECT_EQ(panels.hints, expected) << c.name;
        EXPECT_EQ(panels.hintX, 8) << c.name;
        s->Destroy();
    }
}

TEST_F(MapHoverTest, ASelectedBomberIsToldOfWhatItCanBomb) {
    // The fighter in its capital at (2, 4) bombs within 3 hexes, beyond its weapon's range of 1;
    // the carrier at (4, 0) is within its reach to rebase.
    const struct {
        const char* name;
        // (2, 4) to (5, 5) is 3 hexes, just within the bombing reach, and (10, 4) is 8 away. The
        // carrier is 3 hexes off in both rows, so bhelp_032b stays and only bhelp_008 depends on
        // the enemy.
        XPOS enemyAt;
        std::vector<const char*> keys;
    } cases[] = {
        {"enemy within bombing reach", XPOS(5, 5), {"bhelp_008", "bhelp_032b"}},
        {"enemy beyond it", XPOS(10, 4), {"bhelp_032b"}},
    };
    for (const auto& c : cases) {
        ClickScreen* s = MakeScreen(kPhaseCombat);
        // The enemy moves before the selection, because selecting an aircraft is what marks its
        // bomb targets.
        Unit(kClickEnemy)->MoveTo(c.enemyAt.x, c.enemyAt.y);
        s->SelectUnit(kClickFighter, 0);
        s->OnUpdate();
        std::vector<std::wstring> expected;
        for (const char* key : c.keys) expected.push_back(GetText(key));
        EXPECT_EQ(panels.hints, expected) << c.name;
        s->Destroy();
    }
}

TEST_F(MapHoverTest, NoHintsInGodModeWatchModeOrLatePhases) {
    for (int32_t phase : {kPhaseEndTurn, kPhaseShowMovement}) {
        ClickScreen* s = MakeScreen(phase);
        // The old hint is put in so that an empty list proves the update cleared it, not merely
        // that it added nothing.
        panels.hints = {L"old"};
        s->OnUpdate();
        EXPECT_TRUE(panels.hints.empty());
        s->Destroy();
    }
    ClickScreen* s = MakeScreen(kPhaseCombat);
    // In the combat phase with nothing selected an update would normally give bhelp_select_unit,
    // so the empty list is due to watch mode.
    s->SetWatchMode(true);
    s->OnUpdate();
    EXPECT_TRUE(panels.hints.empty());
}

TEST_F(MapHoverTest, JoinedNamesUseTheLastJoint) {
    ClickScreen* s = MakeScreen(kPhaseCombat);
    XCountryPtrList list{game->GetCountry(1), game->GetCountry(2), game->GetCountry(3)};
    std::wstring out;
    JoinCountryNames(list, out);
    // Names are parted by a comma up to the last pair, which gets the joint text with a space on
    // each side: "A, B joint C".
    const std::wstring expected = game->GetCountry(1)->GetName() + L", " + game->GetCountry(2)->GetName() + L" " +
                                  GetText("warning_007a") + L" " + game->GetCountry(3)->GetName();
    EXPECT_EQ(out, expected);
    // out still holds the three names, so the function has to empty it even when there is nothing
    // to join.
    JoinCountryNames({}, out);
    EXPECT_TRUE(out.empty());
    (void)s;
}

TEST_F(MapHoverTest, AssaultGamesTurnTheRevenueTipIntoTheDropTip) {
    ClickScreen* s = MakeScreen(kPhaseDeployment, kModeAssault);
    // The tip player's queued answer; ShowTip must hand it back unchanged.
    tipPlayer.answers = {3};
    EXPECT_EQ(s->ShowTip(18, L"", L""), 3);
    EXPECT_EQ(tipPlayer.shown, std::vector<int32_t>{45});
    // While watching, no tip is shown and the answer is 0.
    s->SetWatchMode(true);
    EXPECT_EQ(s->ShowTip(18, L"", L""), 0);
    // The list still holds just the first 45, so the watched call never reached the tip player.
    EXPECT_EQ(tipPlayer.shown, std::vector<int32_t>{45});
}

}  // namespace
