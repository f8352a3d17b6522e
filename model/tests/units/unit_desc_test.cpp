/*
 * Checks which unit types can carry which, how a type record is looked up and reset, and that the
 * fixture undoes a test's changes. The records and the text table are global, so SetUp copies both
 * and TearDown writes the copies back. GetUnitDesc leaves a record's type as it finds it, while
 * logic_getUnitDescP stamps the record with its number. A display name goes from the record's
 * scn_name through the text table.
 */
#include <gtest/gtest.h>

#include <vector>

#include "core/base/texts/text_table.h"
#include "model/units/unit_desc.h"

namespace {

// The text table and the unit types are process-wide: whatever a test does to them, and whether
// or not its assertions pass, the next test finds them as they were.
class UnitTypes : public ::testing::Test {
protected:
    void SetUp() override {
        savedTexts_ = gTextTable;
        GetUnitDesc(0);  // the table exists from its first use on
        savedDescs_.clear();
        // The list holds pointers, so the records themselves are copied; TearDown assigns them in
        // place, which keeps pointers to the records valid.
        for (const auto& desc : gUnitDescs) savedDescs_.push_back(*desc);
    }
    void TearDown() override {
        gTextTable = savedTexts_;
        for (size_t i = 0; i < savedDescs_.size(); ++i) *gUnitDescs[i] = savedDescs_[i];
    }

private:
    XTextTable savedTexts_;
    std::vector<UNIT> savedDescs_;
};

TEST_F(UnitTypes, TheCarryTable) {
    const struct {
        int32_t carrier;
        std::vector<int32_t> passengers;
    } rows[] = {
        {6, {0, 1, 2, 3, 4, 7, 30}},
        {10, {0, 1, 2, 3, 4, 6, 7, 30, 40}},
        {12, {11}},
        {19, {13, 14, 15, 16, 17, 20, 31}},
        {23, {13, 14, 15, 16, 17, 19, 20, 31, 34}},
        {25, {24}},
        {29, {13, 14, 15, 16, 17, 19, 20}},
        {32, {0, 1, 2, 3, 4, 7, 30}},
        {37, {13, 14, 15, 16, 17, 20, 31}},
        {39, {0, 1, 2, 3, 4, 6, 7}},
    };
    int entries = 0;
    for (const auto& row : rows) {
        for (int32_t p : row.passengers) {
            EXPECT_TRUE(CanUnitTypeCarry(row.carrier, p)) << row.carrier << " carries " << p;
            ++entries;
        }
    }
    // The table is indexed by passenger first, while CanUnitTypeCarry takes the carrier first. The
    // rows above make 62 pairs, so a 63rd nonzero entry fails the count.
    int nonZero = 0;
    for (int32_t p = 0; p < kCarryTableSize; ++p) {
        for (int32_t c = 0; c < kCarryTableSize; ++c) nonZero += gCarryTable[p][c] != 0 ? 1 : 0;
    }
    EXPECT_EQ(nonZero, entries) << "every other entry is 0";
    EXPECT_EQ(gCarryTable[40][10], 4);
    EXPECT_EQ(gCarryTable[0][6], 2);
    EXPECT_FALSE(CanUnitTypeCarry(11, 12)) << "passenger and carrier are not swapped";
    EXPECT_FALSE(CanUnitTypeCarry(42, 0));
    EXPECT_FALSE(CanUnitTypeCarry(10, -1));
    EXPECT_FALSE(CanUnitTypeCarry(98, 0));
}

TEST_F(UnitTypes, TheTableHoldsTypes0To99) {
    ResetUnitDescs();
    ASSERT_EQ(gUnitDescs.size(), 100u);
    EXPECT_EQ(GetUnitDesc(50)->type, 0) << "a record the script has not asked for";
    UNIT* desc = logic_getUnitDescP(50);
    ASSERT_NE(desc, nullptr);
    EXPECT_EQ(desc->type, 50);
    desc->scn_name = "unit_fifty";
    EXPECT_EQ(GetUnitDesc(50), desc);
    EXPECT_EQ(GetUnitDesc(100), nullptr);
    EXPECT_EQ(GetUnitDesc(-1), nullptr);
    EXPECT_EQ(logic_getUnitDescP(100), nullptr);
    gTextTable["unit_fifty"] = L"Fifty";
    EXPECT_EQ(GetUnitTypeDisplayName(50), L"Fifty");
    EXPECT_EQ(GetUnitTypeDisplayName(200), L"");
    ResetUnitDescs();
    EXPECT_EQ(GetUnitDesc(50)->scn_name, "");
    EXPECT_EQ(GetUnitDesc(50)->HP, 0);
}

// The tear-down puts back what a test changed, also the records and texts it left behind.
TEST_F(UnitTypes, TearDownRestoresTextsAndTypes) {
    const auto changed = [] {
        // The text is looked up with count, because the index operator would create the very entry
        // it asks about.
        return GetUnitDesc(51)->scn_name == "left_behind" || gTextTable.count("left_behind");
    };
    ASSERT_FALSE(changed()) << "an earlier test left its changes behind";
    logic_getUnitDescP(51)->scn_name = "left_behind";
    gTextTable["left_behind"] = L"x";
    TearDown();
    EXPECT_FALSE(changed());
    // The framework calls TearDown once more after the body, so the saved copies are taken afresh.
    SetUp();
}

}  // namespace
