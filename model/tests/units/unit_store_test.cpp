/*
 * Exercises the store that owns a game's units: adding, finding, collecting and erasing them,
 * removing the dead, and writing and loading the whole set. The round-trip tests write one game's
 * store and load it into a second game with a board of its own, then look at units, grid links and
 * aura counters. Loading has to rebuild those links and counters, since the stream holds a count
 * and then an id and a record per unit. Damaged streams must be refused with at most the intact
 * first unit kept.
 */
#include <vector>

#include <gtest/gtest.h>

#include "core/base/streams/memory_stream.h"
#include "model/tests/game_test_support.h"
#include "model/units/unit_store.h"

namespace {

using namespace gametest;

class UnitStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        InstallUnitTypes();
        SetUpBoard(game, 24, 24, 3);
    }
    XUnitStore& store() { return game.GetUnitStore(); }
    XGameData game;
    qrvtest::TempDir dir;
    // Built after dir, because it takes its path from there.
    qrvtest::LogCapture log{dir.str()};
};

TEST_F(UnitStoreTest, DeadRemovalTable) {
    struct Case {
        int32_t type, hitPoints;
        bool removed;
    };
    // Type 0 is dead at 0 hit points, type 99 not until it falls below 0. That makes three
    // removals in six cases: 0 and -1 for type 0, and -1 for type 99.
    const Case cases[] = {
        {0, 1, false}, {0, 0, true}, {0, -1, true}, {99, 0, false}, {99, -1, true}, {99, 1, false},
    };
    int32_t id = 1;
    for (const Case& tc : cases) {
        XUnit* u = AddUnit(game, tc.type, id, XPOS{2 * id, 2}, tc.type != 99);
        u->hitPoints = tc.hitPoints;
        ++id;
    }
    EXPECT_EQ(store().RemoveDead(false), 3);
    id = 1;
    for (const Case& tc : cases) {
        EXPECT_EQ(store().Find(id) == nullptr, tc.removed) << "type " << tc.type << " at " << tc.hitPoints;
        ++id;
    }
    // (4,2) is the hex of the second case, type 0 with 0 hit points, since each unit stands at
    // column 2 * id.
    EXPECT_EQ(game.GetGrid().GetUnitAt(4, 2), nullptr) << "a removed unit leaves the grid";
    EXPECT_EQ(log.Count("DEAD: "), 3);
}

TEST_F(UnitStoreTest, RemovingADeadPassengerCompactsItsBase) {
    XUnit* carrier = AddUnit(game, 10, 1, XPOS{4, 4});
    XUnit* a = AddCarried(game, 0, 2, *carrier);
    AddCarried(game, 0, 3, *carrier);
    AddCarried(game, 0, 4, *carrier);
    // The first of three passengers dies: slots holding 2, 3, 4 become 3, 4, and the slot freed at
    // the end is 0.
    a->hitPoints = -1;
    store().RemoveDead(false);
    EXPECT_EQ(carrier->cargo, (std::array<int32_t, 8>{3, 4, 0, 0, 0, 0, 0, 0}));
}

TEST_F(UnitStoreTest, RemovalEventsGoToTheScreenWhenShown) {
    RecordingView view;
    XUnit* plain = AddUnit(game, 0, 5, XPOS{4, 4});
    XUnit* ship = AddUnit(game, 98, kReinforcementUnitId, XPOS{6, 6});
    XUnit* capital = AddUnit(game, 99, 13002, XPOS{8, 8}, false);
    plain->hitPoints = 0;
    ship->hitPoints = 0;
    // -1 and not 0, because a unit of type 99 with 0 hit points would stay in the store and the
    // missing event would prove nothing.
    capital->hitPoints = -1;
    store().RemoveDead(true);
    ASSERT_EQ(view.events.size(), 2u) << "no event for the capital object";
    EXPECT_EQ(view.events[0].kind, 4);
    EXPECT_EQ(view.events[0].executor, 5);
    EXPECT_FLOAT_EQ(view.events[0].scale, 1.0f);
    // The reinforcement unit gets its own kind of event, which also carries the hex where it
    // stood.
    EXPECT_EQ(view.events[1].kind, 149);
    EXPECT_EQ(view.events[1].executor, kReinforcementUnitId);
    EXPECT_EQ(view.events[1].points, (XPosList{XPOS{6, 6}}));
    EXPECT_EQ(view.events[1].values[0], 1000);

    // Hex (4,4) is free again since unit 5 was removed. With false the removal adds no event.
    AddUnit(game, 0, 6, XPOS{4, 4})->hitPoints = 0;
    store().RemoveDead(false);
    EXPECT_EQ(view.events.size(), 2u);
}

TEST_F(UnitStoreTest, CollectUnitsBySide) {
    AddUnit(game, 0, 1, XPOS{2, 2});
    AddUnit(game, 13, 4097, XPOS{4, 2});
    AddUnit(game, 88, 3, XPOS{6, 2});  // type 88 is not listed
    AddUnit(game, 1, 2, XPOS{8, 2});
    XUnitPtrList side1, all;
    store().CollectUnits(side1, 1);
    // 7 takes in both sides: ids 1 and 2 belong to side 1, 4097 to side 2. The list for side 1
    // comes in id order although unit 2 was added last.
    store().CollectUnits(all, 7);
    ASSERT_EQ(side1.size(), 2u);
    EXPECT_EQ(side1[0]->id, 1);
    EXPECT_EQ(side1[1]->id, 2);
    EXPECT_EQ(all.size(), 3u);
}

TEST_F(UnitStoreTest, AddKeepsTheFirstUnitOfAnId) {
    XUnit* first = AddUnit(game, 0, 1, XPOS{2, 2});
    // The new unit has an id that is taken and is turned away; the first must stay where it is, so
    // pointers to it remain good.
    EXPECT_FALSE(store().Add(std::make_unique<XUnit>(*GetUnitDesc(1), 1, &game)));
    EXPECT_EQ(store().Find(1), first);
    EXPECT_EQ(store().Find(0), nullptr);
}

TEST_F(UnitStoreTest, WriteAndLoadGiveTheSameUnitsAndGrid) {
    AddUnit(game, 0, 1, XPOS{2, 2});
    XUnit* carrier = AddUnit(game, 32, 2, XPOS{6, 6});
    AddCarried(game, 30, 3, *carrier);
    AddUnit(game, 13, 4100, XPOS{10, 10})->hitPoints = 4;
    XMemoryStream s;
    ASSERT_TRUE(store().Write(s));
    const auto bytes = StreamBytes(s);
    EXPECT_EQ(I32At(bytes, 0), 4);
    EXPECT_EQ(I32At(bytes, 4), 1) << "each unit behind its id";

    XGameData other;
    SetUpBoard(other, 24, 24, 3);
    XMemoryStream in;
    PutBytes(in, bytes);
    ASSERT_TRUE(other.GetUnitStore().Load(&in));
    EXPECT_EQ(other.GetUnitStore().Size(), 4u);
    EXPECT_EQ(other.GetGrid().GetUnitAt(10, 10), other.GetUnit(4100));
    EXPECT_EQ(other.GetUnit(4100)->hitPoints, 4);
    EXPECT_EQ(other.GetGrid().GetUnitAt(6, 6), other.GetUnit(2));
    EXPECT_EQ(other.GetUnit(3)->baseId, 2);
    for (int32_t y = 0; y < 24; ++y) {
        // Column and row of a hex are both even or both odd, so odd rows start at column 1.
        for (int32_t x = y & 1; x < 24; x += 2) {
            EXPECT_EQ(other.GetGrid().GetCell(x, y).aura1, game.GetGrid().GetCell(x, y).aura1)
                << x << "," << y;
        }
    }
}

// A store with a carried aura unit, its carrier before or after it in id order.
void AuraCounters(int32_t carrierId, int32_t auraId, int32_t carrierType, std::vector<int32_t>& out) {
    XGameData game;
    SetUpBoard(game, 16, 16, 3);
    XUnit* carrier = AddUnit(game, carrierType, carrierId, XPOS{6, 6}, carrierType != 99);
    AddCarried(game, 30, auraId, *carrier);
    XMemoryStream s;
    game.GetUnitStore().Write(s);
    s.Seek(0, 0);
    XGameData fresh;
    SetUpBoard(fresh, 16, 16, 3);
    // ASSERT_TRUE leaves the function without a value, so this helper returns void and hands its
    // counters back through out.
    ASSERT_TRUE(fresh.GetUnitStore().Load(&s));
    out.clear();
    for (int32_t y = 0; y < 16; ++y) {
        for (int32_t x = y & 1; x < 16; x += 2) out.push_back(fresh.GetGrid().GetCell(x, y).aura1);
    }
}

TEST_F(UnitStoreTest, CarriedAurasDoNotDependOnReadOrder) {
    for (int32_t carrierType : {32, 99}) {
        std::vector<int32_t> carrierFirst, auraFirst;
        // Units are stored in id order, so ids 1 and 2 put the carrier first in the stream, ids 2
        // and 1 the aura unit. A zone projected once when the unit is read and again when its
        // carrier comes would give a total of 14 instead of 7.
        AuraCounters(1, 2, carrierType, carrierFirst);
        AuraCounters(2, 1, carrierType, auraFirst);
        EXPECT_EQ(carrierFirst, auraFirst) << "carrier type " << carrierType;
        int32_t total = 0;
        for (int32_t v : carrierFirst) total += v;
        EXPECT_EQ(total, 7) << "one zone of seven hexes, counted once (type " << carrierType << ")";
    }
}

TEST_F(UnitStoreTest, PontoonReadsOntoItsThreeHexes) {
    XUnit* pontoon = AddUnit(game, 88, 1, XPOS{10, 10}, false);
    // A pontoon covers its own hex, the one it faces and the one opposite: 2 * 10 - 11 = 9 and 2 *
    // 10 - 9 = 11 give (9,11). The three read as terrain 5 while it stands and as the board's 1
    // once it is erased.
    pontoon->facing = XPOS{11, 9};
    XMemoryStream s;
    store().Write(s);
    s.Seek(0, 0);
    XGameData fresh;
    SetUpBoard(fresh, 24, 24, 1);
    ASSERT_TRUE(fresh.GetUnitStore().Load(&s));
    XUnit* read = fresh.GetUnit(1);
    for (XPOS p : {XPOS{11, 9}, XPOS{9, 11}, XPOS{10, 10}}) {
        EXPECT_EQ(fresh.GetGrid().GetUnitAtPos(p), read) << p.x << "," << p.y;
        EXPECT_EQ(fresh.GetGrid().GetTerrainAt(p), 5);
    }
    fresh.GetUnitStore().Erase(1);
    for (XPOS p : {XPOS{11, 9}, XPOS{9, 11}, XPOS{10, 10}}) {
        EXPECT_EQ(fresh.GetGrid().GetUnitAtPos(p), nullptr);
        EXPECT_EQ(fresh.GetGrid().GetTerrainAt(p), 1);
    }
}

TEST_F(UnitStoreTest, FarFacingOfAPontoonLeavesNoStaleLink) {
    // A record whose facing hex is far from its own: destroying the unit still frees every hex.
    XUnit* pontoon = AddUnit(game, 88, 1, XPOS{10, 10}, false);
    // The opposite hex is then (18,18), from 2 * 10 - 2. If clearing looked just at the neighbours
    // of (10,10), the grid would keep pointers to a destroyed unit on both far hexes.
    pontoon->facing = XPOS{2, 2};
    XMemoryStream s;
    store().Write(s);
    s.Seek(0, 0);
    XGameData fresh;
    SetUpBoard(fresh, 24, 24, 3);
    ASSERT_TRUE(fresh.GetUnitStore().Load(&s));
    ASSERT_NE(fresh.GetGrid().GetUnitAt(2, 2), nullptr);
    fresh.GetUnitStore().Clear();
    EXPECT_EQ(fresh.GetGrid().GetUnitAt(2, 2), nullptr);
    EXPECT_EQ(fresh.GetGrid().GetUnitAt(18, 18), nullptr);
    EXPECT_EQ(fresh.GetGrid().GetUnitAt(10, 10), nullptr);
}

TEST_F(UnitStoreTest, CorruptStoresAreRefusedKeepingWhatWasRead) {
    AddUnit(game, 0, 1, XPOS{2, 2});
    AddUnit(game, 0, 2, XPOS{4, 2});
    XMemoryStream s;
    store().Write(s);
    const std::vector<uint8_t> whole = StreamBytes(s);

    // The whole stream has 4 + 2 * 127 = 258 bytes and the last cut falls at 247, so the second
    // unit is incomplete each time and at most the first is kept.
    for (size_t cut = 0; cut < whole.size(); cut += 13) {
        XGameData fresh;
        SetUpBoard(fresh, 24, 24, 3);
        XMemoryStream in;
        PutBytes(in, std::vector<uint8_t>(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(cut)));
        EXPECT_FALSE(fresh.GetUnitStore().Load(&in)) << cut;
        EXPECT_LE(fresh.GetUnitStore().Size(), 1u);
    }

    // Count beyond what the stream holds, negative count, duplicate id, id 0.
    auto patched = [&](size_t offset, int32_t value) {
        std::vector<uint8_t> b = whole;
        if (offset + 4 > b.size()) {
            // An ASSERT cannot be used in a lambda that returns a value, so the failure is noted
            // and the bytes go back unpatched.
            ADD_FAILURE() << "patch beyond the stream at " << offset;
            return b;
        }
        for (int i = 0; i < 4; ++i)
            b[offset + static_cast<size_t>(i)] =
                static_cast<uint8_t>(static_cast<uint32_t>(value) >> (8 * i));
        return b;
    };
    // count, then (id, 123-byte record with two empty texts) per unit.
    const size_t secondRecordId = 4 + (4 + 123) + 4 + 28;
    // The id is the eighth int32 of a record, 28 bytes in, so the second record's id is at 163 and
    // the first one's at 36. Writing 1 at 163 repeats the first unit's id.
    for (const auto& b :
         {patched(0, 1000), patched(0, -1), patched(secondRecordId, 1), patched(4 + 4 + 28, 0)}) {
        XGameData fresh;
        SetUpBoard(fresh, 24, 24, 3);
        XMemoryStream in;
        PutBytes(in, b);
        EXPECT_FALSE(fresh.GetUnitStore().Load(&in));
        EXPECT_LE(fresh.GetUnitStore().Size(), 1u);
    }
}

TEST_F(UnitStoreTest, LoadWithoutStreamEmptiesTheStoreAndAuras) {
    AddUnit(game, 30, 1, XPOS{6, 6});
    EXPECT_EQ(game.GetGrid().GetCell(6, 6).aura1, 1);
    // A null stream is no failure: it stands for an empty store, and the zone of the unit that was
    // there goes with it.
    ASSERT_TRUE(store().Load(nullptr));
    EXPECT_EQ(store().Size(), 0u);
    EXPECT_EQ(game.GetGrid().GetCell(6, 6).aura1, 0);
}

}  // namespace
