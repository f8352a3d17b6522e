// The open channels of a session through the profile's file and back.
#include <gtest/gtest.h>

#include "chat/window/open_channels.h"
#include "net/tests/net_test_support.h"

namespace {

TEST(OpenChannelsTest, StoredAndReadBackThroughTheProfile) {
    nettest::NetScratch scratch;
    // Names of 17 and 20 characters stand beside one of exactly 16, which puts both sides of the
    // length limit under test.
    const std::vector<XOpenChannel> open = {
        {false, false, "General"},
        {false, true, std::string(16, 'c')},  // the longest that fits
        {true, false, "Alice"},
        {true, false, std::string(17, 'x')},  // too long: left out, not cut to another alias
        {false, false, "Tactics-and-Strategy"},
    };
    ASSERT_TRUE(WriteOpenChannels(EncodeOpenChannels(open)));
    // The file is nothing but fixed-size records, one for each entry kept: five go in, two are too
    // long, three remain.
    EXPECT_EQ(nettest::FileBytes(scratch.ProfileFile("ch_ch.bin")).size(), 3 * kChannelNameSize);
    std::vector<XChannelName> records;
    ASSERT_TRUE(ReadOpenChannels(records));
    EXPECT_EQ(DecodeOpenChannels(records), (std::vector<XOpenChannel>{open[0], open[1], open[2]}));
}

TEST(OpenChannelsTest, BadRecordsAreSkipped) {
    // The name starts at byte 2, after two flag bytes. The bad records differ in one point each: a
    // first byte of 2, a name without a closing zero, and no name at all.
    XChannelName good{}, badKind{}, unterminated{}, empty{};
    good[2] = 'G';
    badKind[0] = 2;
    badKind[2] = 'K';
    unterminated.fill('u');
    unterminated[0] = 0;
    unterminated[1] = 0;
    const std::vector<XChannelName> records = {badKind, good, unterminated, empty};
    EXPECT_EQ(DecodeOpenChannels(records), (std::vector<XOpenChannel>{{false, false, "G"}}));
}

// The added default channel takes over the second flag, so Tactics loses it. A private
// conversation called Lobby does not count as the channel Lobby. If the channel is already listed,
// the list comes back unchanged.
TEST(OpenChannelsTest, TheDefaultChannelIsJoinedWhenNoneNamesIt) {
    const std::vector<XOpenChannel> stored = {{false, true, "Tactics"}, {true, false, "Lobby"}};
    EXPECT_EQ(RejoinList(stored, "Lobby"),
              (std::vector<XOpenChannel>{
                  {false, false, "Tactics"}, {true, false, "Lobby"}, {false, true, "Lobby"}}));
    const std::vector<XOpenChannel> named = {{false, false, "Lobby"}, {true, true, "Bob"}};
    EXPECT_EQ(RejoinList(named, "Lobby"), named);
    EXPECT_EQ(RejoinList({}, "Lobby"), (std::vector<XOpenChannel>{{false, true, "Lobby"}}));
}

}  // namespace
