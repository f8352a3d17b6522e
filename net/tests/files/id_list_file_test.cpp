// The id lists of the profile: an int32 count, then the ids ascending; an empty list is an empty file.
#include <gtest/gtest.h>

#include "net/files/id_list_file.h"
#include "net/tests/net_test_support.h"

using nettest::Golden;

// The list 7, 3, 7 is stored as 12 bytes: the count 2, then 3 and 7. The count is that of the ids
// left after the duplicate is dropped.
TEST(IdListFileTest, WritesSortedUniqueIdsAfterTheirCount) {
    nettest::NetScratch scratch;
    XIdList list{7, 3, 7};
    ASSERT_TRUE(WriteIdListFile(list, kIdListAcknowledged));
    // The write also sorts the caller's own list and removes its duplicates, so positions in it
    // don't hold afterwards.
    EXPECT_EQ(list, (XIdList{3, 7}));
    EXPECT_EQ(nettest::FileBytes(scratch.ProfileFile("agames.bin")), Golden(12).I32(0, 2).I32(4, 3).I32(8, 7).bytes());
    // Starts with a foreign id to show that reading replaces the list and does not add to it.
    XIdList read{99};
    EXPECT_TRUE(ReadIdListFile(read, kIdListAcknowledged));
    EXPECT_EQ(read, (XIdList{3, 7}));
}

// The write succeeds with no bytes at all, not even a count of 0. Reading then gives false, yet
// still clears the list it was handed.
TEST(IdListFileTest, EmptyListIsAnEmptyFileThatReadsFalse) {
    nettest::NetScratch scratch;
    XIdList empty;
    ASSERT_TRUE(WriteIdListFile(empty, kIdListIgnore));
    EXPECT_TRUE(nettest::FileBytes(scratch.ProfileFile("ignore.bin")).empty());
    XIdList read{1};
    EXPECT_FALSE(ReadIdListFile(read, kIdListIgnore));
    EXPECT_TRUE(read.empty());
}

TEST(IdListFileTest, FileNamesOfTheKinds) {
    nettest::NetScratch scratch;
    const std::pair<int32_t, const char*> kinds[] = {{kIdListIgnore, "ignore.bin"}, {kIdListAcknowledged, "agames.bin"},
                                                     {kIdListSeenPersonal, "perschal.bin"},
                                                     {kIdListSeenPublic, "publchal.bin"}};
    for (const auto& [kind, name] : kinds) {
        XIdList list{kind + 1};
        ASSERT_TRUE(WriteIdListFile(list, kind));
        // One id makes 8 bytes: the count and the id.
        EXPECT_EQ(nettest::FileBytes(scratch.ProfileFile(name)).size(), 8u) << name;
    }
    XIdList list{1};
    // 4 and -1 name no kind, so both calls refuse them.
    EXPECT_FALSE(WriteIdListFile(list, 4));
    EXPECT_FALSE(ReadIdListFile(list, -1));
}

// The result tells whether the promised ids were there; the list gets those that were found either
// way. A count of 0 or -5 is a valid empty list, while fewer than four bytes is no list at all.
TEST(IdListFileTest, ParserTakesWhatTheBytesHold) {
    struct Case {
        std::vector<uint8_t> bytes;
        bool ok;
        XIdList ids;
    } cases[] = {
        {{}, false, {}},
        {{1, 0, 0}, false, {}},
        {Golden(4).I32(0, 0).bytes(), true, {}},
        {Golden(4).I32(0, -5).bytes(), true, {}},
        {Golden(8).I32(0, 3).I32(4, 11).bytes(), false, {11}},         // count claims more than there is
        {Golden(12).I32(0, 0x7fffffff).I32(4, 1).I32(8, 2).bytes(), false, {1, 2}},
        {Golden(12).I32(0, 1).I32(4, 5).I32(8, 6).bytes(), true, {5}},  // bytes beyond the count ignored
    };
    for (const Case& c : cases) {
        // The 42 must be gone in each case, failed ones included. With the count 0x7fffffff the
        // two ids present are still taken, so the bytes and not the count set how far the parser
        // goes.
        XIdList list{42};
        EXPECT_EQ(ParseIdList(c.bytes, list), c.ok);
        EXPECT_EQ(list, c.ids);
    }
}
