// The passengers panel: the slots of carriers and capitals (count, values, pictures, marks), the
// frame with a tile for every slot, never more than eight cargo slots, and the hover, leave and
// click rules with nesting, right clicks and enemy units.
#include "ingame/hud/combat/passangers_info_ctrl.h"

#include "ingame/hud/combat/select_desant_button.h"
#include "ingame/tests/hud/combat/combat_controls_test_support.h"

namespace {

using combattest::CombatFixture;
using combattest::OwnerRecord;

// Builds units on a test board, opens one passengers panel on a carrier or a capital, then feeds
// it mouse events or calls its slot handler directly. What it shows is read from its slots and
// from the recorded draws; what it reports arrives in the log, in host.calls and, for a chosen
// unit, in owner.values through the callback given at construction. These recorders accumulate, so
// they are cleared where earlier steps would be counted too. Some clicks detach the panel, and it
// has to be added to root again before it is used further.
class PassangersInfoCtrlTest : public CombatFixture {
protected:
    void SetUp() override {
        CombatFixture::SetUp();
        panel = new XPassangersInfoCtrl(&host, XCallback<int32_t>(&OwnerRecord::Receive, &owner));
        root->AddChild(panel, true);
        Mouse(500, 400);
    }
    // The panel goes before the base fixture because it was built with the addresses of host and
    // owner. Several tests end with it already closed, so RemoveFromParent has to accept a panel
    // that has no parent.
    void TearDown() override {
        panel->RemoveFromParent();
        panel->Destroy();
        CombatFixture::TearDown();
    }
    // Each slot as "value/picture/mark" ("0" for an empty slot).
    std::vector<std::string> Slots() const {
        std::vector<std::string> out;
        for (XSelectDesantButton* b : panel->Buttons()) {
            if (b->IsEmpty()) {
                out.push_back("0");
                continue;
            }
            // MarkName returns null for a slot without a mark, which becomes "-". Unit 21 with a
            // mark reads "21/8126.dds", without one "21/-".
            const char* mark = b->MarkName();
            out.push_back(std::to_string(b->GetValue()) + "/" + (mark ? mark : "-"));
        }
        return out;
    }
    // Aims 5 pixels inside the slot's top-left corner. The rectangle is read at call time, so the
    // panel must already show the slots meant.
    XPoint SlotPoint(size_t i) const {
        const XSelectDesantButton* b = panel->Buttons()[i];
        return XPoint{b->rect.left + 5, b->rect.top + 5};
    }
    void Click(int button, size_t slot) {
        Press(button, SlotPoint(slot));
        Release();
    }

    XPassangersInfoCtrl* panel = nullptr;
    OwnerRecord owner;
};

TEST_F(PassangersInfoCtrlTest, ACarrierOfCapacityTwoWithOnePassengerShowsThreeSlots) {
    XUnit* transport = Unit(6, 20, XPOS(4, 4), 1);
    XUnit* rider = Carried(0, 21, *transport);
    rider->movesLeft = 5;  // cannot move on: the plain carriers mark nothing but the no-move sign
    panel->ShowTransport(transport);
    // One slot for the carrier itself plus its capacity of two. The carrier counts as occupied as
    // well, hence 2 with a single passenger.
    EXPECT_EQ(panel->SlotCount(), 3);
    EXPECT_EQ(panel->OccupiedCount(), 2);
    EXPECT_EQ(panel->GetWidth(), 3 * 70 + 28);
    EXPECT_EQ(panel->GetHeight(), 89);
    EXPECT_FALSE(panel->IsNesting());
    EXPECT_EQ(Slots(), (std::vector<std::string>{"20/-", "21/8126.dds", "0"}));
    EXPECT_EQ(log.Count("Show Passangers in the transport (20)"), 1);
    for (size_t i = 0; i < 3; ++i) {
        // Slots are 70 apart after a left border of 17, so they start at 17, 87 and 157 inside a
        // panel 238 wide.
        EXPECT_EQ(panel->Buttons()[i]->rect.left - panel->rect.left, 17 + 70 * static_cast<int32_t>(i));
        EXPECT_EQ(panel->Buttons()[i]->rect.top - panel->rect.top, 11);
    }

    // Showing and earlier drawing may have recorded sprites; clearing makes the counts below those
    // of a single Draw.
    target.draws.clear();
    panel->Draw();
    EXPECT_EQ(target.Starting("sprite Transport_tile.dds").size(), 3u);
    EXPECT_EQ(target.Starting("sprite Transport_window_right.dds").size(), 1u);
    EXPECT_EQ(target.Starting("sprite icon_6.dds").size(), 1u);
    EXPECT_EQ(target.Starting("sprite icon_0.dds").size(), 1u);
    // The mark's bottom-right corner 10 left of and 12 above the picture's.
    const XSelectDesantButton* second = panel->Buttons()[1];
    EXPECT_EQ(target.Starting("sprite 8126.dds"),
              (std::vector<std::string>{"sprite 8126.dds at " + std::to_string(second->rect.left + 56 - 10 - 14) + "," +
                                        std::to_string(second->rect.top + 56 - 12 - 14)}));
}

TEST_F(PassangersInfoCtrlTest, SpecialCarriersShowTheSidesAircraftAndTheirMarks) {
    XUnit* carrier = Unit(12, 30, XPOS(4, 4), 1);
    XUnit* ready = Carried(11, 31, *carrier);
    XUnit* fired = Carried(11, 32, *carrier);
    XUnit* spent = Carried(11, 33, *carrier);
    spent->movesLeft = 9;
    // Unit 32 gets its mark from the fire record in the main history, not from a field of the
    // unit, while unit 33 gets a different mark through its movesLeft.
    gametest::RecordFire(MainHistory(), fired->id, 4200);
    (void)ready;
    panel->ShowTransport(carrier);
    EXPECT_EQ(panel->SlotCount(), 5);
    EXPECT_EQ(Slots(), (std::vector<std::string>{"30/-", "31/-", "32/8127.dds", "33/8128.dds", "0"}));
    target.draws.clear();
    panel->Draw();
    // Every aircraft slot shows type 24's picture for side 1; the carrier its own.
    EXPECT_EQ(target.Starting("sprite icon_24.dds").size(), 3u);
    EXPECT_EQ(target.Starting("sprite icon_12.dds").size(), 1u);
    EXPECT_EQ(target.Starting("sprite icon_11.dds").size(), 0u);

    // Only the carrier's side changes, yet all three aircraft switch from icon_24 to icon_11: the
    // picture follows the carrier's side.
    carrier->side = 2;
    panel->ShowTransport(carrier);
    target.draws.clear();
    panel->Draw();
    EXPECT_EQ(target.Starting("sprite icon_11.dds").size(), 3u);
}

TEST_F(PassangersInfoCtrlTest, NeverMoreThanEightCargoSlotsAndATileForEach) {
    XUnit* ship = Unit(98, 40, XPOS(4, 4), 1);
    // Eight passengers and the ship fill all 9 slots, which gives the widest panel here: 9 * 70 +
    // 28 = 658.
    for (int32_t i = 0; i < 8; ++i) Carried(0, 41 + i, *ship);
    panel->ShowTransport(ship);
    EXPECT_EQ(panel->SlotCount(), 9);
    EXPECT_EQ(panel->OccupiedCount(), 9);
    target.draws.clear();
    panel->Draw();
    EXPECT_EQ(target.Starting("sprite Transport_tile.dds").size(), 9u) << "the reinforcement ship fits";
    EXPECT_EQ(panel->GetWidth(), 9 * 70 + 28);

    // A record claiming more room than a unit has slots for reads no further than its eight.
    ship->type.transport = 40;
    panel->ShowTransport(ship);
    EXPECT_EQ(panel->SlotCount(), 9);
    EXPECT_EQ(panel->Buttons().size(), 9u);
    // A negative capacity counts as no cargo room. The eight passengers are still aboard, but only
    // the ship's own slot is shown.
    ship->type.transport = -3;
    panel->ShowTransport(ship);
    EXPECT_EQ(panel->SlotCount(), 1);
    EXPECT_EQ(Slots(), (std::vector<std::string>{"40/-"}));
}

TEST_F(PassangersInfoCtrlTest, ACapitalShowsThreeSlotsAndFourWithAUnitOnItsHex) {
    XUnit* capital = Capital(3, XPOS(6, 6), 1);
    XUnit* bomber = Unit(11, 50, XPOS(6, 6), 1);
    // Taken off the hex first, so that the bomber counts as cargo only and not as the unit
    // standing on the capital.
    bomber->UnlinkAt(6, 6);
    capital->AddCargo(bomber->id);
    panel->ShowCapital(3);
    EXPECT_EQ(panel->SlotCount(), 3);
    EXPECT_EQ(panel->OccupiedCount(), 1);
    EXPECT_EQ(panel->GetWidth(), 238);
    EXPECT_TRUE(panel->IsNesting());
    // Unlike a carrier, the capital gets no slot of its own, so the first slot already holds
    // cargo.
    EXPECT_EQ(Slots(), (std::vector<std::string>{"50/-", "0", "0"}));
    EXPECT_EQ(log.Count("Show Passangers in the city (3)"), 1);

    XUnit* guard = Unit(0, 51, XPOS(6, 6), 1);
    // With no moves at all the guard would be a candidate for the cannot-move mark; its "51/-"
    // below shows that the hex slot leaves the mark out even then.
    guard->movesLeft = 0;
    panel->ShowCapital(3);
    EXPECT_EQ(panel->SlotCount(), 4);
    EXPECT_EQ(panel->OccupiedCount(), 2);
    EXPECT_EQ(panel->GetWidth(), 70 + 238);
    EXPECT_EQ(Slots(), (std::vector<std::string>{"51/-", "50/-", "0", "0"})) << "the hex unit carries no mark";
    target.draws.clear();
    panel->Draw();
    EXPECT_EQ(target.Starting("sprite icon_0.dds").size(), 1u) << "the hex unit's own picture";
    EXPECT_EQ(target.Starting("sprite icon_24.dds").size(), 1u) << "side 1's aircraft in the capital";

    // Its object, opened as a carrier (its record counts eight places), shows the same.
    panel->ShowTransport(capital);
    // The capital's object takes the same path as ShowCapital: four slots instead of one plus its
    // eight places, and the city line in the log, now written for the third time.
    EXPECT_EQ(panel->SlotCount(), 4);
    EXPECT_EQ(Slots(), (std::vector<std::string>{"51/-", "50/-", "0", "0"}));
    EXPECT_EQ(log.Count("Show Passangers in the city (3)"), 3);

    // A country without a capital object, or none at all, shows empty slots.
    panel->ShowCapital(200);
    EXPECT_EQ(Slots(), (std::vector<std::string>{"0", "0", "0"}));
}

TEST_F(PassangersInfoCtrlTest, HoverShowsTheUnitLeaveAndEmptySlotsTheSelectedOne) {
    XUnit* transport = Unit(6, 20, XPOS(4, 4), 1);
    Carried(0, 21, *transport);
    panel->ShowTransport(transport);
    Mouse(SlotPoint(1).x, SlotPoint(1).y);
    EXPECT_EQ(panel->Buttons()[1]->GetState(), XSelectDesantButton::kHover);
    Mouse(SlotPoint(2).x, SlotPoint(2).y);
    Mouse(SlotPoint(0).x, SlotPoint(0).y);
    // The three "info selected" in the middle come from leaving slot 1, entering the empty slot 2
    // and leaving it again.
    EXPECT_EQ(host.calls,
              (std::vector<std::string>{"info 21", "info selected", "info selected", "info selected", "info 20"}));
    target.draws.clear();
    panel->Draw();
    EXPECT_EQ(target.Starting("sprite active_6.dds").size(), 1u) << "the lit picture under the mouse";
}

TEST_F(PassangersInfoCtrlTest, ClicksSelectOwnUnitsRightClicksAndEmptySlotsClose) {
    ASSERT_EQ(game->GetLocalSide(), 1);
    XUnit* capital = Capital(3, XPOS(6, 6), 1);
    XUnit* own = Unit(11, 50, XPOS(8, 8), 1);
    XUnit* enemy = Unit(24, 4100, XPOS(8, 10), 2);
    XUnit* transport = Unit(10, 52, XPOS(2, 6), 1);
    Carried(0, 53, *transport);
    for (XUnit* u : {own, enemy, transport}) capital->AddCargo(u->id);

    struct Case {
        const char* what;
        int32_t value;
        std::vector<int32_t> chosen;
        std::vector<std::string> calls;
        bool open;
    };
    // The loaded transport has to stay the last case: it leaves the panel open on unit 52, and the
    // checks after the loop read that state. In the right-click case 0x80000032 is bit 31 plus
    // 0x32, which is unit 50.
    const Case cases[] = {
        {"an own unit is chosen", 50, {50}, {"info selected"}, false},
        {"an enemy unit is not", 4100, {}, {"info selected"}, false},
        {"a right click leaves the selection", static_cast<int32_t>(0x80000032u), {}, {"clear selection", "info selected"},
         false},
        {"an empty slot closes", 0, {}, {"info selected"}, false},
        {"an unknown unit closes", 777, {}, {"info selected"}, false},
        {"a loaded transport opens in place", 52, {}, {}, true},
    };
    for (const Case& c : cases) {
        // Every case but the last closes the panel and so detaches it. ShowCapital then restores
        // the capital's slots and nesting before the recorders are cleared.
        if (!panel->parent) root->AddChild(panel, true);
        panel->ShowCapital(3);
        owner.values.clear();
        host.calls.clear();
        panel->OnSlotClick(c.value);
        EXPECT_EQ(owner.values, c.chosen) << c.what;
        EXPECT_EQ(host.calls, c.calls) << c.what;
        EXPECT_EQ(panel->parent != nullptr, c.open) << c.what;
    }
    EXPECT_EQ(panel->CarrierId(), 52);
    EXPECT_EQ(Slots(), (std::vector<std::string>{"52/-", "53/-", "0", "0", "0"}));
    EXPECT_FALSE(panel->IsNesting()) << "the transport's own panel does not open further carriers";
    owner.values.clear();
    // The same value that opened the transport from the capital now selects it, because nesting is
    // off in the transport's own panel.
    panel->OnSlotClick(52);
    EXPECT_EQ(owner.values, std::vector<int32_t>{52}) << "outside a capital a carrier is chosen";

    // In god mode an enemy unit is chosen too.
    gametest::ScopedGodMode god(1);
    XGameData godGame;
    XUnit* other = gametest::AddUnit(godGame, 24, 4100, XPOS(8, 10), false);
    other->side = 2;
    // The panel looks units up through host.game, so the click finds the enemy in this separate
    // game. The same id 4100 chose nothing in the loop above.
    host.game = &godGame;
    root->AddChild(panel, true);
    owner.values.clear();
    panel->OnSlotClick(4100);
    EXPECT_EQ(owner.values, std::vector<int32_t>{4100});
    // godGame is a local that dies with the test, so the host must point back to the fixture's
    // game before the panel is used again.
    host.game = game.get();

    // Through the mouse: a click on the empty slot of a transport closes the panel.
    root->AddChild(panel, true);
    panel->ShowTransport(transport);
    owner.values.clear();
    // Slots 0 and 1 hold units 52 and 53, so slot 3 is an empty one.
    Click(0, 3);
    EXPECT_EQ(panel->parent, nullptr);
    EXPECT_TRUE(owner.values.empty());
}

TEST_F(PassangersInfoCtrlTest, ARightClickPassesBit31AndThePanelsOwnRightClickCloses) {
    std::vector<int32_t> clicks;
    XSelectDesantButton::Callbacks callbacks;
    callbacks.click = XCallback<int32_t>([&clicks](int32_t v) {
        clicks.push_back(v);
        return 1;
    });
    auto* button = new XSelectDesantButton(GetUnitDesc(0), 21, true, 0, callbacks);
    root->AddChild(button, true);
    button->MoveTo(100, 100);
    Press(1, XPoint{110, 110});
    Release();
    Press(0, XPoint{110, 110});
    Release();
    // The right click delivers the unit id with bit 31 set, 0x80000000 + 0x15 for unit 21; the
    // left click delivers plain 21.
    EXPECT_EQ(clicks, (std::vector<int32_t>{static_cast<int32_t>(0x80000015u), 21}));
    button->RemoveFromParent();
    button->Destroy();

    XUnit* transport = Unit(6, 20, XPOS(4, 4), 1);
    panel->ShowTransport(transport);
    host.calls.clear();
    // The slots begin 17 pixels in and 11 down, so this point hits the frame and no button.
    // Closing this way reports no "clear selection", unlike a right click on a slot.
    Press(1, XPoint{panel->rect.left + 2, panel->rect.top + 2});
    Release();
    EXPECT_EQ(panel->parent, nullptr);
    EXPECT_EQ(host.calls, (std::vector<std::string>{"info selected"}));
}

TEST_F(PassangersInfoCtrlTest, APressOutsideClosesOnTheNextTick) {
    XUnit* transport = Unit(6, 20, XPOS(4, 4), 1);
    panel->ShowTransport(transport);
    host.calls.clear();
    Press(0, XPoint{1000, 10});
    // Draw runs with the button still held and must leave the panel attached; only Tick removes
    // it.
    panel->Draw();
    EXPECT_EQ(panel->parent, root) << "the request waits for the tick";
    panel->Tick();
    EXPECT_EQ(panel->parent, nullptr);
    EXPECT_EQ(host.calls, (std::vector<std::string>{"info selected"}));
    Release();
}

TEST_F(PassangersInfoCtrlTest, AMissingCargoUnitLeavesItsSlotsFlagsClear) {
    XUnit* carrier = Unit(12, 30, XPOS(4, 4), 1);
    carrier->AddCargo(999);  // no such unit
    panel->ShowTransport(carrier);
    ASSERT_EQ(panel->Buttons().size(), 5u);
    const XSelectDesantButton* slot = panel->Buttons()[1];
    // The slot keeps the id 999 instead of turning empty. With its flags clear, CanMove is false,
    // and that yields the cannot-move mark.
    EXPECT_EQ(slot->GetValue(), 999);
    EXPECT_FALSE(slot->CanMove());
    EXPECT_EQ(slot->GetMark(), XSelectDesantButton::kMarkCannotMove);
}

}  // namespace
