/*
 * Checks the record behind a list row and the orders built on it: first the setters, text limits
 * and ownership of user data, then ItemLess for two records, RowBefore for two rows with a
 * direction, and SortTolerant running on RowBefore. Small builder functions make records of one
 * kind, and the tables compare each pair both ways round. Item numbers come from one running
 * counter shared by the tests, so ids are compared with each other and not with constants.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "core/base/random.h"
#include "ui/controls/lists/list_item_data.h"
#include "ui/controls/lists/list_order.h"

namespace list_item_data_test {

// A payload that counts its deletions.
struct CountedBlock : XUserDataBlock {
    // The counter belongs to the test and is written when the block dies, so it must be declared
    // before any record or list that may own the block.
    explicit CountedBlock(int* deletions) : deletions_(deletions) {}
    ~CountedBlock() override { ++*deletions_; }
    int* deletions_;
};

TEST(ListItemData, FreshRecordsAndCopies) {
    XListItemData a;
    XListItemData b;
    // The two records are made back to back, so their numbers are adjacent whatever the counter
    // stood at before.
    EXPECT_EQ(b.id, a.id + 1);
    EXPECT_EQ(LastListItemNumber(), b.id);
    EXPECT_EQ(a.kind, kItemNone);
    EXPECT_EQ(a.rowStyle, 8);
    EXPECT_EQ(a.rowHighlight, 0);
    EXPECT_EQ(a.UserData(), nullptr);
    a.SetText(L"abc", 3, 4);
    // Copying is an explicit call, and the copy keeps a's number. Code that finds rows by id
    // therefore cannot tell a copy from its source.
    const XListItemData copy = a.CopyContent();
    EXPECT_EQ(copy.id, a.id);
    EXPECT_EQ(LastListItemNumber(), b.id) << "a copy takes no item number";
    EXPECT_TRUE(ItemEqual(copy, a));
}

// A setter writes the kind and its own fields and leaves the rest, so a reused record still
// carries old values. Only the fields that belong to the current kind mean anything.
TEST(ListItemData, SettersLeaveOtherFieldsStale) {
    XListItemData r;
    r.SetText(L"kept", 1, 2);
    r.SetInt(-7);
    EXPECT_EQ(r.kind, kItemInteger);
    EXPECT_EQ(r.text, L"kept");
    EXPECT_EQ(r.key1, 1);
    // The key order differs between setters: SetObject takes key2 before key1, while SetText takes
    // key1 first. Here 5 lands in key2 and 7 in key1.
    r.SetObject(nullptr, 5, 7);
    EXPECT_EQ(r.kind, kItemObject);
    EXPECT_EQ(r.key2, 5);
    EXPECT_EQ(r.key1, 7);
    // A value of 1 << 40 does not fit 32 bits, so reading it back shows the time is held in full.
    // The flag is stored in key2 as 1 or 0, the last argument goes to timeFrom, and intValue still
    // holds the -7 from SetInt.
    r.SetTimes(int64_t{1} << 40, -1, true, 9);
    EXPECT_EQ(r.kind, kItemTime);
    EXPECT_EQ(r.time, int64_t{1} << 40);
    EXPECT_EQ(r.timeFrom, 9);
    EXPECT_EQ(r.key2, 1);
    EXPECT_EQ(r.intValue, -7);
    r.SetTimes(5, -1, false, 0);
    EXPECT_EQ(r.key2, 0);
}

TEST(ListItemData, TextsAreCutTo255Characters) {
    XListItemData r;
    r.SetText(std::wstring(1000, L'w'), -1, 0);
    r.SetTextA(std::string(300, 'n'), -1, 0);
    // 256 is one character over the limit, and the 255 used further down is exactly on it, so the
    // two together pin the boundary.
    r.SetTooltip(std::wstring(256, L't'));
    EXPECT_EQ(r.text.size(), 255u);
    EXPECT_EQ(r.textA.size(), 255u);
    EXPECT_EQ(r.tooltip.size(), 255u);
    r.SetText(std::wstring(255, L'x'), -1, 0);
    EXPECT_EQ(r.text, std::wstring(255, L'x'));
}

TEST(ListItemData, UserDataHasOneOwner) {
    int deletions = 0;
    XListItemData r;
    r.SetUserData(std::make_unique<CountedBlock>(&deletions));
    XUserDataBlock* block = r.UserData();
    ASSERT_NE(block, nullptr);
    EXPECT_TRUE(r.OwnsUserData());
    r.SetUserData(nullptr);
    EXPECT_EQ(deletions, 1) << "replacing frees the previous block";
    EXPECT_EQ(r.UserData(), nullptr);

    // Moving the record into a list's storage moves the ownership: the caller's record no longer
    // points at the block, so setting its user data again frees nothing of the list's.
    r.SetUserData(std::make_unique<CountedBlock>(&deletions));
    block = r.UserData();
    std::vector<XListItemData> list;
    list.push_back(std::move(r));
    // Neither the reset nor the null may reach the block, which now belongs to the list. The count
    // therefore stays at the 1 left by the replacement above.
    r.Reset();
    r.SetUserData(nullptr);
    EXPECT_EQ(deletions, 1);
    EXPECT_EQ(list[0].UserData(), block);

    // A copy shows the block without owning it.
    {
        // The inner scope ends the copy's life before the count is checked, so both clearing its
        // user data and destroying it are shown to leave the block alone.
        XListItemData copy = list[0].CopyContent();
        EXPECT_EQ(copy.UserData(), block);
        EXPECT_FALSE(copy.OwnsUserData());
        copy.SetUserData(nullptr);
    }
    EXPECT_EQ(deletions, 1);
    list.clear();
    EXPECT_EQ(deletions, 2) << "the list frees the block when its rows go";
}

// The default key keeps the record out of any group, so the text alone decides the order unless a
// test passes a key.
XListItemData Text(const wchar_t* text, int32_t key1 = kNoGroup) {
    XListItemData r;
    r.SetText(text, key1, 0);
    return r;
}
// SetInt does not touch key1, so it is written here by hand. The callers pass -1, which leaves the
// order to the integer.
XListItemData Int(int32_t value, int32_t key1 = 0) {
    XListItemData r;
    r.SetInt(value);
    r.key1 = key1;
    return r;
}
XListItemData Time(int64_t seconds) {
    XListItemData r;
    r.SetTimes(seconds, kNoGroup, false, 0);
    return r;
}
XListItemData Object(int32_t key2) {
    XListItemData r;
    r.SetObject(nullptr, key2, kNoGroup);
    return r;
}
XListItemData Narrow(const char* text) {
    XListItemData r;
    r.SetTextA(text, kNoGroup, 0);
    return r;
}

TEST(ListItemData, RecordOrderTable) {
    // Both flags false means the two records count as equal. The underscore row tells the folding
    // apart: '_' is 0x5F, between 'A' (0x41) and 'a' (0x61), so it comes before A only when A is
    // folded to lower case. In the row on the lower 32 bits, both upper halves are 1 and the lower
    // ones are 1 and 0xFFFFFFFF; read as signed, the second would be -1 and the result would turn
    // round.
    const struct {
        const char* name;
        XListItemData a, b;
        bool aLess, bLess;
    } cases[] = {
        {"case folded: A before b", Text(L"A"), Text(L"b"), true, false},
        {"case folded: a equals A", Text(L"a"), Text(L"A"), false, false},
        {"folding is to lower case: _ before A", Text(L"_"), Text(L"A"), true, false},
        {"narrow texts fold too", Narrow("Zeta"), Narrow("alpha"), false, true},
        {"group 1 before group 2 whatever the texts", Text(L"z", 1), Text(L"a", 2), true, false},
        {"group rule reads a's key only: -1 against 2 goes by content", Text(L"a", -1), Text(L"z", 2), true,
         false},
        {"integers signed", Int(-5, -1), Int(3, -1), true, false},
        {"object cells by key2", Object(2), Object(9), true, false},
        {"64-bit times above 32 bits", Time(int64_t{1} << 33), Time((int64_t{1} << 33) + 1), true, false},
        {"lower 32 bits taken as unsigned", Time(0x100000001LL), Time(0x1FFFFFFFFLL), true, false},
        {"negative times", Time(-10), Time(5), true, false},
        {"kind 0 never less", XListItemData(), XListItemData(), false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ItemLess(c.a, c.b), c.aLess) << c.name;
        EXPECT_EQ(ItemLess(c.b, c.a), c.bLess) << c.name << " (swapped)";
    }
}

TEST(ListItemData, RowOrderTable) {
    // Direction applies only after two other rules: a row whose key1 is at or below kPinnedKey
    // goes on top, and an integer record goes before a text record. Both hold ascending and
    // descending, so simply swapping the arguments for a descending sort would break them.
    const struct {
        const char* name;
        XListItemData a, b;
        bool ascending;
        bool aFirst, bFirst;
    } cases[] = {
        {"pinned on top ascending", Text(L"z", kPinnedKey), Text(L"a"), true, true, false},
        {"pinned on top descending", Text(L"a", kPinnedKey), Text(L"z"), false, true, false},
        {"below the pin key is pinned", Text(L"z", -1000000), Text(L"a"), false, true, false},
        {"two pinned rows by the record order", Text(L"b", kPinnedKey), Text(L"a", kPinnedKey), true, false,
         true},
        {"descending swaps", Text(L"a"), Text(L"b"), false, false, true},
        {"an integer record before a text record", Int(9, -1), Text(L"a"), true, true, false},
        {"an integer record before a text record descending", Int(-4, -1), Text(L"a"), false, true, false},
        {"a text record never before an integer record", Text(L"a"), Int(-4, -1), false, false, true},
        {"integers descending", Int(1, -1), Int(2, -1), false, false, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(RowBefore(&c.a, &c.b, c.ascending), c.aFirst) << c.name;
        EXPECT_EQ(RowBefore(&c.b, &c.a, c.ascending), c.bFirst) << c.name << " (swapped)";
    }
    const XListItemData any = Text(L"x");
    // A null first row is before nothing and a real row is before a null one, so a missing row
    // falls behind the real ones.
    EXPECT_FALSE(RowBefore(nullptr, &any, true));
    EXPECT_TRUE(RowBefore(&any, nullptr, true));
}

// A random record: any kind (including those the order does not know), a key1 that may group,
// pin or not, short texts of mixed case, integers and times over their whole ranges.
XListItemData RandomRecord() {
    // Three draws shifted by 17, 2 and 0 are combined to spread over all 32 bits, sign included.
    // The first is made unsigned so that shifting into the top bit is well defined.
    auto r32 = [] { return static_cast<int32_t>((static_cast<uint32_t>(XRand()) << 17) ^ (XRand() << 2) ^ XRand()); };
    XListItemData r;
    const int kind = XRand() % 7;
    const int keyChoice = XRand() % 4;
    // One choice in four gives a pinned key (kPinnedKey or up to 2 below it), one gives a group
    // from 0 to 3, and the other two give -1.
    const int32_t key1 = keyChoice == 0 ? kPinnedKey - XRand() % 3 : keyChoice == 1 ? XRand() % 4 : -1;
    std::wstring text;
    // Up to three characters from a set of seven make empty, equal and case-only different texts
    // frequent, which is where an order is most easily wrong.
    for (int i = XRand() % 4; i > 0; --i) text.push_back(static_cast<wchar_t>("aAbBzZ_"[XRand() % 7]));
    switch (kind) {
        case 1:
            r.SetText(text, key1, r32());
            break;
        case 2:
            r.SetTextA(std::string(text.begin(), text.end()), key1, r32());
            break;
        case 3:
            r.SetInt(r32());
            r.key1 = key1;
            break;
        case 4:
            r.SetObject(nullptr, XRand() % 5, key1);
            break;
        case 5:
            // The lower half goes through uint32_t so that a negative draw is not sign-extended:
            // -1 would otherwise set all the upper bits and wipe out the other draw.
            r.SetTimes((static_cast<int64_t>(r32()) << 32) | static_cast<uint32_t>(r32()), key1, true, 0);
            break;
        case 6:
            // No setter produces this kind, so it is written directly.
            r.kind = 17;
            r.key1 = key1;
            break;
        default:
            r.key1 = key1;
            break;
    }
    return r;
}

// Rows of random records sorted with the inconsistent row order: the sort ends inside its range
// (the sanitizers watch every read) and leaves a permutation of the rows. Lists of one kind
// without groups or pins are consistent, and come out in order.
TEST(ListItemData, RandomRecordSortTolerant) {
    // The fixed seed gives the same rows on each run of a build, so the round number in a failure
    // message is enough to find the case again.
    XSrand(4711);
    for (int round = 0; round < 300; ++round) {
        const size_t count = static_cast<size_t>(XRand() % 70);
        std::vector<XListItemData> rows;
        for (size_t i = 0; i < count; ++i) rows.push_back(RandomRecord());
        // A multiset keeps repeated ids, so a row that was duplicated over another shows up as
        // well as one that was lost.
        std::multiset<int32_t> before;
        for (const XListItemData& r : rows) before.insert(r.id);
        const bool ascending = XRand() % 2 == 0;
        int calls = 0;
        SortTolerant(rows, [&](const XListItemData& a, const XListItemData& b) {
            ++calls;
            return RowBefore(&a, &b, ascending);
        });
        std::multiset<int32_t> after;
        for (const XListItemData& r : rows) after.insert(r.id);
        ASSERT_EQ(before, after) << "round " << round;
        // The bound on comparisons catches a sort that keeps going round on contradictory answers.
        // The largest list, 69 rows, may take 69 x 8 + 8 = 560 calls, and the extra 8 leaves room
        // for tiny lists.
        EXPECT_LE(calls, static_cast<int>(count * 8 + 8));
    }
    for (int round = 0; round < 100; ++round) {
        std::vector<XListItemData> rows;
        for (int i = XRand() % 50; i > 0; --i) rows.push_back(Int((XRand() << 16) - XRand() * 3, -1));
        const bool ascending = XRand() % 2 == 0;
        SortTolerant(rows, [&](const XListItemData& a, const XListItemData& b) { return RowBefore(&a, &b, ascending); });
        // Comparing neighbours is enough because this order is consistent. Equal neighbours pass,
        // since neither is before the other.
        for (size_t i = 1; i < rows.size(); ++i)
            ASSERT_FALSE(RowBefore(&rows[i], &rows[i - 1], ascending)) << "round " << round << " at " << i;
    }
}

TEST(ListItemData, IntegerRowsLeadAMixedSortEitherWay) {
    for (bool ascending : {true, false}) {
        std::vector<XListItemData> rows;
        // The integer row is added last, so it has to be moved to the front in both directions; a
        // sort that did nothing would fail.
        rows.push_back(Text(L"a"));
        rows.push_back(Int(-4, -1));
        SortTolerant(rows, [&](const XListItemData& a, const XListItemData& b) { return RowBefore(&a, &b, ascending); });
        EXPECT_EQ(rows[0].kind, kItemInteger) << (ascending ? "ascending" : "descending");
    }
}

TEST(ListItemData, SortKeepsEqualRowsInOrder) {
    std::vector<XListItemData> rows;
    for (const wchar_t* t : {L"b", L"A", L"a", L"B", L"a"}) rows.push_back(Text(t));
    // The ids are taken before sorting, while the indices still name the original rows. Folded,
    // the rows are b a a b a, so the three a's must come out in the order 1, 2, 4 and the two b's
    // in the order 0, 3.
    const std::vector<int32_t> ids = {rows[1].id, rows[2].id, rows[4].id, rows[0].id, rows[3].id};
    SortTolerant(rows, [](const XListItemData& a, const XListItemData& b) { return RowBefore(&a, &b, true); });
    for (size_t i = 0; i < rows.size(); ++i) EXPECT_EQ(rows[i].id, ids[i]) << i;
}

}  // namespace list_item_data_test
