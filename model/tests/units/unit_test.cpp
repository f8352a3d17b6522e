/*
 * Exercises a single unit: its values on creation, move points, cargo slots, boarding and
 * unloading, the aura zone it projects, range, facing and messages, and its byte record. A boarded
 * unit is tied to its carrier from two sides, by its own baseId and by the carrier's cargo slots,
 * and it takes the carrier's position; the aura counters of the grid must follow each such change.
 * The last tests build a valid record, damage or alter its bytes and read it back, so they depend
 * on the field offsets that RecordGoldenBytes pins down.
 */
#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include "core/base/streams/memory_stream.h"
#include "model/tests/game_test_support.h"
#include "model/units/unit.h"
#include "model/units/unit_store.h"

namespace {

using namespace gametest;

class UnitTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The type table must be filled before a unit is built from one of its records.
        InstallUnitTypes();
        SetUpBoard(game, 20, 20, 3);
    }
    XGameData game;
};

void Put32(std::vector<uint8_t>& b, int32_t v) {
    // Lowest byte first, as the record stores it; the cast to unsigned keeps the sign out of the
    // shift.
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i)));
}

TEST_F(UnitTest, RecordGoldenBytes) {
    XUnit u(*GetUnitDesc(12), 4100, &game);
    u.type.HP = 33;
    u.type.MP = 44;
    u.damage2 = 2;
    u.range2 = 3;
    u.damage = 4;
    u.range = 5;
    u.pos = XPOS{7, 9};
    u.movesLeft = 21;
    u.hitPoints = 30;
    u.baseId = 13002;
    u.carried = 1;
    u.facing = XPOS{8, 8};
    u.stripState = {2, 0, 0, 1};
    u.stripTaken = {1, 1, 0, 0};
    u.cargo = {11, 12, 0, 0, 0, 0, 0, 0};
    u.strip = 3;
    u.SetName("hero");

    std::vector<uint8_t> expected;
    // The first 56 bytes are fourteen int32 fields. The 2 behind the id 4100 is the side, which
    // the constructor took from that id.
    for (int32_t v : {12, 33, 44, 2, 3, 4, 5, 4100, 2, 7, 9, 21, 30, 13002}) Put32(expected, v);
    expected.push_back(1);
    Put32(expected, 8);
    Put32(expected, 8);
    // stripState and stripTaken are interleaved, one byte each: 2,1 then 0,1 then 0,0 then 1,0.
    for (uint8_t v : {2, 1, 0, 1, 0, 0, 1, 0}) expected.push_back(v);
    for (int32_t v : {11, 12, 0, 0, 0, 0, 0, 0}) Put32(expected, v);
    Put32(expected, 1);  // named
    Put32(expected, 3);  // strip
    // A text's length counts its closing zero: 5 for hero, and 1 for the empty icon.
    Put32(expected, 5);
    for (char c : std::string("hero")) expected.push_back(static_cast<uint8_t>(c));
    expected.push_back(0);
    Put32(expected, 1);
    expected.push_back(0);
    // 113 fixed bytes and two text lengths of 4 make 121; the texts themselves add 5 and 1.
    ASSERT_EQ(expected.size(), size_t{121 + 5 + 1});

    XMemoryStream s;
    ASSERT_TRUE(u.Write(s));
    EXPECT_EQ(StreamBytes(s), expected);

    auto back = XUnit::ReadNew(s, &game);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->GetType(), 12);
    EXPECT_EQ(back->type.HP, 33) << "the record's full hit points replace the type's";
    EXPECT_EQ(back->type.transport, 4) << "the rest comes from the type table";
    EXPECT_EQ(back->id, 4100);
    EXPECT_EQ(back->baseId, 13002);
    EXPECT_EQ(back->facing, (XPOS{8, 8}));
    EXPECT_EQ(back->stripState[3], 1);
    EXPECT_EQ(back->GetCargo(1), 12);
    EXPECT_EQ(back->name, "hero");
    EXPECT_EQ(back->icon, "");
    EXPECT_EQ(s.Remaining(), 0);
}

TEST_F(UnitTest, NewUnitsTakeTheirValuesFromTheType) {
    XUnit u(*GetUnitDesc(1), 4097, &game);
    EXPECT_EQ(u.side, 2) << "ids from 4096 on are side 2's";
    EXPECT_EQ(u.movesLeft, 30);
    EXPECT_EQ(u.hitPoints, 12);
    EXPECT_EQ(u.range, 2);
    EXPECT_EQ(u.damage, 5);
    EXPECT_EQ(u.pos, kNoPos);
    EXPECT_EQ(u.facing, kNoPos);
    EXPECT_EQ(u.strip, -1);
    // 4095 is the last id that gives side 1.
    XUnit v(*GetUnitDesc(1), 4095, &game);
    EXPECT_EQ(v.side, 1);
    XUnit w(*GetUnitDesc(0), &game);
    EXPECT_EQ(w.side, game.GetLocalSide());
    EXPECT_EQ(w.id, 1) << "the next id of the local side";
}

TEST_F(UnitTest, MovePoints) {
    XUnit u(*GetUnitDesc(0), 1, &game);
    u.movesLeft = 15;
    EXPECT_EQ(u.GetMovePoints(-1), 0);
    EXPECT_EQ(u.GetMovePoints(0), 15);
    // The 15 points left and two full allowances of the type, 15 + 2 * 30 = 75. A negative
    // argument gives 0, and a sum beyond the int32 range stops at its maximum.
    EXPECT_EQ(u.GetMovePoints(2), 75);
    u.type.MP = INT32_MAX;
    EXPECT_EQ(u.GetMovePoints(3), INT32_MAX) << "saturates";
    ScopedGodMode god(1);
    XGameData godGame;
    XUnit g(*GetUnitDesc(0), 1, &godGame);
    EXPECT_EQ(g.GetMovePoints(0), 100);
}

TEST_F(UnitTest, CargoRemovalKeepsSlotsPacked) {
    XUnit carrier(*GetUnitDesc(10), 1, &game);
    carrier.cargo = {11, 12, 13, 14, 15, 0, 0, 0};
    // RemoveCargo takes a slot index, not a unit id, and returns the id it found there. An index
    // outside the eight slots gives 0, which is no unit's id.
    EXPECT_EQ(carrier.RemoveCargo(2), 13);
    EXPECT_EQ(carrier.cargo, (std::array<int32_t, 8>{11, 12, 14, 15, 0, 0, 0, 0}));
    EXPECT_EQ(carrier.GetCargoCount(), 4);
    EXPECT_EQ(carrier.RemoveCargo(8), 0);
    EXPECT_EQ(carrier.RemoveCargo(-1), 0);
    EXPECT_TRUE(carrier.HasCargo(15));
    // Free slots hold 0, so a plain search would find it; it must not pass for cargo.
    EXPECT_FALSE(carrier.HasCargo(0));
    carrier.type.transport = 0;
    EXPECT_EQ(carrier.GetCargoCount(), 0) << "a type without transport carries nothing";
    EXPECT_FALSE(carrier.HasCargo(15));
}

TEST_F(UnitTest, BoardingAFullCarrierStillSetsTheBase) {
    XUnit* carrier = AddUnit(game, 6, 1, XPOS{4, 4});  // two slots
    XUnit* a = AddUnit(game, 0, 2, XPOS{5, 5});
    XUnit* b = AddUnit(game, 0, 3, XPOS{6, 4});
    XUnit* c = AddUnit(game, 0, 4, XPOS{5, 3});
    EXPECT_EQ(a->Board(*carrier), 0);
    EXPECT_EQ(b->Board(*carrier), 1);
    EXPECT_EQ(game.GetGrid().GetUnitAt(5, 5), nullptr) << "boarding leaves the hex";
    EXPECT_EQ(a->pos, carrier->pos);
    EXPECT_EQ(a->movesLeft, 20);
    // Both slots are taken, so the result is 2, one past the last index. The unit still gets its
    // base and is marked as carried although the carrier's slots have no place for it; the result
    // is what tells the two outcomes apart.
    EXPECT_EQ(c->Board(*carrier), 2) << "full: the transport count";
    EXPECT_EQ(c->baseId, 1);
    EXPECT_EQ(c->carried, 1);
    EXPECT_EQ(carrier->GetCargoCount(), 2);
}

TEST_F(UnitTest, CarriedAuraProjectsFromTheCarrierWithItsSide) {
    XUnit* carrier = AddUnit(game, 32, 4200, XPOS{8, 8});  // side 2
    XUnit* aura = AddUnit(game, 30, 5, XPOS{9, 9});        // side 1
    const XHexGrid& grid = game.GetGrid();
    EXPECT_EQ(grid.GetCell(9, 9).aura1, 1);
    aura->Board(*carrier);
    EXPECT_EQ(grid.GetCell(9, 9).aura1, 0) << "its own zone went with it";
    // The aura unit is side 1 by its id 5, the carrier side 2 by its id 4200. Aboard, the zone
    // counts for the carrier's side around the carrier's hex, so aura2 rises and aura1 stays 0.
    EXPECT_EQ(grid.GetCell(8, 8).aura2, 1) << "the carrier's side";
    EXPECT_EQ(grid.GetCell(8, 10).aura2, 1);
    EXPECT_EQ(grid.GetCell(8, 8).aura1, 0);

    // Moving the carrier takes the zone along.
    carrier->MoveTo(12, 8);
    // (12,8) is four steps away, so the old and the new zone share no hex and a count left behind
    // would show here.
    EXPECT_EQ(grid.GetCell(8, 8).aura2, 0);
    EXPECT_EQ(grid.GetCell(12, 8).aura2, 1);

    const int32_t cost = aura->Unload(*carrier, XPOS{13, 9});
    EXPECT_EQ(cost, 10);
    EXPECT_EQ(grid.GetCell(12, 8).aura2, 0) << "unloading removes the carrier's zone";
    EXPECT_EQ(grid.GetCell(13, 9).aura1, 1) << "and the unit projects its own";
    EXPECT_EQ(aura->baseId, 0);
    EXPECT_EQ(carrier->GetCargoCount(), 0);
}

TEST_F(UnitTest, ChangingCarriersMovesTheZone) {
    XUnit* first = AddUnit(game, 32, 1, XPOS{4, 4});
    XUnit* second = AddUnit(game, 32, 2, XPOS{5, 5});
    XUnit* aura = AddUnit(game, 30, 3, XPOS{3, 5});
    aura->Board(*first);
    EXPECT_EQ(game.GetGrid().GetCell(4, 4).aura1, 1);
    EXPECT_EQ(aura->ChangeCarrier(*first, *second), 0);
    EXPECT_EQ(aura->baseId, 2);
    EXPECT_EQ(aura->pos, second->pos);
    // (4,2) touches the first carrier's hex but not the second's, so it must fall to 0. (5,5) lies
    // in both zones, and a zone left behind would make it 2.
    EXPECT_EQ(game.GetGrid().GetCell(4, 2).aura1, 0);
    EXPECT_EQ(game.GetGrid().GetCell(5, 5).aura1, 1);
    EXPECT_EQ(first->GetCargoCount(), 0);
    EXPECT_EQ(aura->movesLeft, 10);
}

TEST_F(UnitTest, SetPositionMovesCargoOfCargo) {
    XUnit* ship = AddUnit(game, 10, 1, XPOS{4, 4});
    XUnit* truck = AddUnit(game, 6, 2, XPOS{5, 5});
    XUnit* soldier = AddUnit(game, 0, 3, XPOS{5, 7});
    soldier->Board(*truck);
    truck->Board(*ship);
    // The soldier rides in the truck and the truck in the ship, so the position has to be handed
    // down two levels.
    ship->SetPosition(10, 10);
    EXPECT_EQ(truck->pos, (XPOS{10, 10}));
    EXPECT_EQ(soldier->pos, (XPOS{10, 10}));
    // Carriers that carry each other (a corrupt save) do not loop forever.
    truck->cargo[1] = 1;
    // Slot 1 of the truck now names the ship, slot 0 still the soldier. The walk through the cargo
    // comes back to its start and has to end there, yet still reach the soldier.
    ship->SetPosition(12, 12);
    EXPECT_EQ(soldier->pos, (XPOS{12, 12}));
}

TEST_F(UnitTest, DestroyingAUnitFreesItsHexes) {
    XUnit* u = AddUnit(game, 0, 1, XPOS{4, 4});
    EXPECT_EQ(game.GetGrid().GetUnitAt(4, 4), u);
    game.GetUnitStore().Erase(1);
    // From here on u points to a destroyed unit, so the check asks the grid and does not touch u.
    EXPECT_EQ(game.GetGrid().GetUnitAt(4, 4), nullptr);
}

TEST_F(UnitTest, RangeTests) {
    XUnit* gun = AddUnit(game, 8, 1, XPOS{4, 4});  // range 1..3
    EXPECT_FALSE(gun->IsTargetInRange(XPOS{4, 4}));
    EXPECT_TRUE(gun->IsTargetInRange(XPOS{5, 5}));
    // (7,7) is three steps from (4,4), the farthest distance in range; (8,8) is four. The gun's
    // own hex, at distance 0, is too near.
    EXPECT_TRUE(gun->IsTargetInRange(XPOS{7, 7}));
    EXPECT_FALSE(gun->IsTargetInRange(XPOS{8, 8}));
    EXPECT_EQ(gun->GetWR(), 3);
}

TEST_F(UnitTest, ShowMessageOnlyWithTheShowAIOption) {
    RecordingView view;
    XUnit* u = AddUnit(game, 0, 1, XPOS{4, 4});
    u->ShowMessage("attack", 1);
    EXPECT_TRUE(view.events.empty());
    view.showAI = true;
    u->ShowMessage(std::string(300, 'x'), 1);
    ASSERT_EQ(view.events.size(), 1u);
    EXPECT_EQ(view.events[0].kind, 183);
    EXPECT_EQ(view.events[0].executor, 1);
    EXPECT_EQ(view.events[0].target, 1);
    // The text is cut from 300 characters to 255, the same limit a name read from a record has.
    EXPECT_EQ(view.events[0].text.size(), 255u);
    // A unit aboard a carrier posts nothing, even with the option on.
    u->carried = 1;
    u->ShowMessage("aboard", 0);
    EXPECT_EQ(view.events.size(), 1u);
}

TEST_F(UnitTest, FacingFromAngle) {
    XUnit u(*GetUnitDesc(0), 1, &game);
    u.pos = XPOS{10, 10};
    u.SetFacingAngle(1.5707964f);
    // The facing is a distant point in the given direction, not a neighbouring hex. A quarter turn
    // takes 50 off the row, 10 - 50 = -40, three quarters add 50, and angle 0 adds 1000 to the
    // column.
    EXPECT_EQ(u.facing, (XPOS{10, -40}));
    u.SetFacingAngle(4.712389f);
    EXPECT_EQ(u.facing, (XPOS{10, 60}));
    u.SetFacingAngle(0.0f);
    EXPECT_EQ(u.facing, (XPOS{1010, 10}));
    u.SetFacingAngle(3.14159265f);
    EXPECT_EQ(u.facing.x, -990);
    // The float is not exactly pi, so its sine is not quite 0 and the row may come out one off.
    EXPECT_NEAR(u.facing.y, 10, 1);
}

// --- Reading unit records from outside ---

std::vector<uint8_t> RecordBytes(XGameData& game, const std::string& name, const std::string& icon) {
    XUnit u(*GetUnitDesc(0), 7, &game);
    u.name = name;
    u.icon = icon;
    XMemoryStream s;
    u.Write(s);
    return StreamBytes(s);
}

TEST_F(UnitTest, EveryCutOfARecordIsRefused) {
    qrvtest::TempDir dir;
    qrvtest::LogCapture log(dir.str());
    const std::vector<uint8_t> whole = RecordBytes(game, "ab", "c");
    // The record has 113 + 4 + 3 + 4 + 2 = 126 bytes, and each shorter length from 0 on must give
    // null and not a half-filled unit.
    for (size_t cut = 0; cut < whole.size(); ++cut) {
        XMemoryStream s;
        PutBytes(s, std::vector<uint8_t>(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(cut)));
        EXPECT_EQ(XUnit::ReadNew(s, &game), nullptr) << cut;
    }
}

TEST_F(UnitTest, BadTypesAndLengthsAreRefused) {
    qrvtest::TempDir dir;
    qrvtest::LogCapture log(dir.str());
    const std::vector<uint8_t> whole = RecordBytes(game, "ab", "c");
    struct Case {
        size_t offset;
        int32_t value;
        const char* why;
    };
    // Offset 36 is the column of the position, behind nine int32 fields; 57 is the column of the
    // facing, behind fourteen fields and the carried byte. The name length is at 113, and after
    // its 4 bytes and the 3 of ab with its zero comes the icon length at 120.
    const Case cases[] = {
        {0, 100, "type above 99"},
        {0, -1, "negative type"},
        {113, -5, "negative name length"},
        {113, 1 << 30, "name longer than the stream"},
        {113 + 4 + 3, -1, "negative icon length"},
        {36, INT32_MIN, "a position near the int32 limit"},
        {57 + 4, (1 << 24) + 1, "a facing row beyond any map"},
    };
    for (const Case& tc : cases) {
        std::vector<uint8_t> b = whole;
        for (int i = 0; i < 4; ++i)
            b[tc.offset + static_cast<size_t>(i)] =
                static_cast<uint8_t>(static_cast<uint32_t>(tc.value) >> (8 * i));
        XMemoryStream s;
        PutBytes(s, b);
        EXPECT_EQ(XUnit::ReadNew(s, &game), nullptr) << tc.why;
    }
    // Seven cases, so at least seven lines: a refusal is logged as well as returned.
    EXPECT_GE(log.Count("XUnit::Read"), 7);
}

TEST_F(UnitTest, LongTextsAreReadWholeAndCutToTheField) {
    // A writer of another program may store a longer text: the reader keeps 255 characters and
    // the next field still lines up.
    std::vector<uint8_t> b = RecordBytes(game, "", "");
    // Keeps the fixed part and drops both empty texts, which are then written anew.
    b.resize(113);
    // 300 characters and the closing zero.
    Put32(b, 301);
    for (int i = 0; i < 300; ++i) b.push_back(static_cast<uint8_t>('a' + i % 26));
    b.push_back(0);
    Put32(b, 0);  // an icon of length 0 is an empty text
    XMemoryStream s;
    PutBytes(s, b);
    auto u = XUnit::ReadNew(s, &game);
    ASSERT_NE(u, nullptr);
    EXPECT_EQ(u->name.size(), 255u);
    EXPECT_EQ(u->name.substr(0, 3), "abc");
    EXPECT_EQ(u->icon, "");
    // The 45 characters over the limit have to be consumed too, or the icon length would be read
    // from the middle of the name.
    EXPECT_EQ(s.Remaining(), 0);
}

TEST_F(UnitTest, CargoWithHolesIsPackedOnRead) {
    XUnit u(*GetUnitDesc(10), 1, &game);
    u.cargo = {0, 5, 0, 6, 0, 0, 0, 9};
    XMemoryStream s;
    ASSERT_TRUE(u.Write(s));
    s.Seek(0, 0);
    auto back = XUnit::ReadNew(s, &game);
    ASSERT_NE(back, nullptr);
    // The passengers move up in their old order, so 5, 6 and 9 land in slots 0 to 2 and the free
    // slots come last, as RemoveCargo also leaves them.
    EXPECT_EQ(back->cargo, (std::array<int32_t, 8>{5, 6, 9, 0, 0, 0, 0, 0}));
}

}  // namespace
