/*
 * Pins the mapping between unit types and the kinds the AI reasons in. A type folds into a kind,
 * and a kind together with a race gives a type back, so the two directions are checked against
 * each other. Tags, land and naval flags and coefficients are looked up by kind alone. The last
 * tests write a few shared unit records by type and read them back by kind, which ties the facts
 * to the fold.
 */
#include "ai/base/kind_tables.h"

#include <gtest/gtest.h>

#include "model/units/unit_desc.h"

namespace {

struct TypeKind {
    int32_t type;
    int32_t kind;
};

TEST(KindTables, TypesFoldIntoTheirKinds) {
    // Two types share a kind, one for each race, while numbers outside the known types (-1, 43,
    // 100) fall back to kind 0 rather than to no kind.
    const TypeKind cases[] = {
        {0, 0}, {13, 0}, {2, 1}, {15, 1}, {5, 5}, {18, 5}, {11, 12}, {24, 12}, {12, 11}, {25, 11},
        {39, 16}, {29, 16}, {40, 19}, {34, 19}, {42, 21}, {43, 0}, {77, 0}, {99, 0}, {-1, 0}, {100, 0},
    };
    for (const TypeKind& c : cases) EXPECT_EQ(ai2KindToTypeIndex(c.type), c.kind) << "type " << c.type;
}

TEST(KindTables, EveryTypeUpTo42BelongsToAKindOfEitherRace) {
    for (int32_t type = 0; type <= 42; ++type) {
        const int32_t kind = ai2KindToTypeIndex(type);
        // Types 40 and 34 both fold into kind 19, whose race 0 type is 40, so 34 has to come back
        // for race 1.
        EXPECT_TRUE(ai2KindTypeForSide(kind, 0) == type || ai2KindTypeForSide(kind, 1) == type) << type;
    }
}

TEST(KindTables, KindsGiveTheTypeOfEachRace) {
    EXPECT_EQ(ai2KindTypeForSide(4, 1), 16);
    EXPECT_EQ(ai2KindTypeForSide(19, 0), 40);
    EXPECT_EQ(ai2KindTypeForSide(21, 0), 42);
    EXPECT_EQ(ai2KindTypeForSide(21, 1), 42);
    EXPECT_EQ(ai2KindTypeForSide(kAiNoKind, 0), 0) << "no kind has no type";
    EXPECT_EQ(ai2Tables(1).OwnType(4), 16);
    EXPECT_EQ(ai2Tables(0).OwnType(4), 3);
}

TEST(KindTables, TagsAndFlags) {
    EXPECT_EQ(ai2KindTag(19), "");
    EXPECT_EQ(ai2KindTag(1), "T");
    EXPECT_EQ(ai2KindTag(5), "T");
    EXPECT_EQ(ai2KindTag(10), "BSH");
    EXPECT_EQ(ai2KindTag(kAiNoKind), "");
    // The two flags are independent: kind 7 has both and kind 6 has neither.
    EXPECT_TRUE(ai2KindIsNaval(7));
    EXPECT_TRUE(ai2KindIsLand(7));
    EXPECT_FALSE(ai2KindIsNaval(6));
    EXPECT_FALSE(ai2KindIsLand(6));
    EXPECT_FALSE(ai2KindIsNaval(-3));
}

TEST(KindTables, CoefficientsHoldTheirValuesAndZeroElsewhere) {
    EXPECT_DOUBLE_EQ(ai2CoefTactic1(4), 4.0);
    EXPECT_DOUBLE_EQ(ai2CoefTactic1(5), 0.0);
    EXPECT_DOUBLE_EQ(ai2CoefTactic2(4), 2.5);
    EXPECT_DOUBLE_EQ(ai2CoefOptimizer(19), 0.7);
    EXPECT_DOUBLE_EQ(ai2CoefCountry1(20), 1.3);
    EXPECT_DOUBLE_EQ(ai2CoefCountry2(19), 0.3);
    EXPECT_DOUBLE_EQ(ai2CoefNaval(9), 1.0);
    EXPECT_DOUBLE_EQ(ai2CoefSupport(10), 1.0);
    EXPECT_DOUBLE_EQ(ai2CoefSupport(kAiNoKind), 0.0);
}

// The kind facts come from the race-0 type's record.
class KindFacts : public ::testing::Test {
protected:
    void SetUp() override {
        // The records are shared by the whole process, so they are reset before the values are
        // written and again afterwards.
        ResetUnitDescs();
        UNIT* carrier = logic_getUnitDescP(12);  // kind 11
        carrier->transport = 4;
        carrier->MP = 40;
        UNIT* ship = logic_getUnitDescP(10);  // kind 8
        ship->transport = 4;
        ship->ability = 8;
        ship->value = 6;
        UNIT* tank = logic_getUnitDescP(2);  // kind 1
        tank->HP = 14;
        tank->WD = 5;
        tank->WD2 = 2;
        tank->WR = 1;
    }
    void TearDown() override { ResetUnitDescs(); }
};

TEST_F(KindFacts, TheCarrierIsNoTransportWhateverItsSlots) {
    // Kinds 11 and 8 both have 4 slots here, so the slot count alone cannot explain why only kind
    // 8 is a transport.
    EXPECT_EQ(ai2KindTransport(11), 4);
    EXPECT_FALSE(ai2KindIsTransport(11));
    EXPECT_TRUE(ai2KindIsTransport(8));
    EXPECT_FALSE(ai2KindIsTransport(1));
}

TEST_F(KindFacts, FactsOfTheRaceZeroType) {
    // The movement class is the record's ability field, set to 8 in the set-up; it matches the
    // kind number by coincidence.
    EXPECT_EQ(ai2KindMovementClass(8), 8);
    EXPECT_EQ(ai2KindValue(8), 6);
    EXPECT_EQ(ai2KindMovePoints(11), 40);
    EXPECT_EQ(ai2KindHP(1), 14);
    EXPECT_EQ(ai2KindWD(1), 5);
    EXPECT_EQ(ai2KindWD2(1), 2);
    EXPECT_EQ(ai2KindWR(1), 1);
    EXPECT_EQ(ai2KindHP(kAiNoKind), 0);
}

}  // namespace
