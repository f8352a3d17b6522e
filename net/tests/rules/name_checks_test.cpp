// Name, channel and address checks, the chat filter and URL encoding.
#include <gtest/gtest.h>

#include "net/rules/name_checks.h"

TEST(NameChecksTest, PlayerNames) {
    struct Case {
        std::string name;
        int32_t result;
    } cases[] = {
        {"Alice", 0},
        {"a.b", 1},
        {"x/y", 1},
        {"tab\tname", 1},
        {std::string("caf\xE9"), 1},    // an accented letter of an 8-bit code page
        {std::string("del\x7F"), 0},    // 0x7F passes
        {std::string("hi\x80"), 1},     // every byte from 0x80 counts as below 0x20
        {"SerGeant Pepper", 2},
        {"CON", 3},
        {"con", 0},                     // only the exact device name
        {"LPT9", 3},
        {"xbitchx", 4},
    };
    for (const Case& c : cases) EXPECT_EQ(CheckPlayerName(c.name), c.result) << c.name;
}

TEST(NameChecksTest, ChannelNames) {
    EXPECT_TRUE(IsValidChannelName("Tank talk"));
    EXPECT_FALSE(IsValidChannelName(""));
    EXPECT_FALSE(IsValidChannelName("commonroom"));
    EXPECT_FALSE(IsValidChannelName("CoMmOn"));
    EXPECT_FALSE(IsValidChannelName(" lead"));
    EXPECT_FALSE(IsValidChannelName("two  spaces"));
    EXPECT_FALSE(IsValidChannelName("what?"));
    EXPECT_TRUE(IsValidChannelName("0123456789abcdef??"));  // past the sixteenth character nothing is examined
    EXPECT_TRUE(IsCommonChannel("Common 2"));
}

TEST(NameChecksTest, EmailAddresses) {
    struct Case {
        const char* text;
        bool valid;
    } cases[] = {{"a@b.c", true}, {" a@b.c ", true}, {"@b.c", false}, {"a@.c", false},
                 {"a@b.", false}, {"a b@c.d", false}, {"", false},     {"ab.c", false}};
    for (const Case& c : cases) EXPECT_EQ(IsValidEmail(c.text), c.valid) << c.text;
}

TEST(NameChecksTest, ChatFilter) {
    std::string out;
    EXPECT_TRUE(FilterChatText("you s.h.i.t, ok", out));
    EXPECT_EQ(out, "you #.#.#.#, ok");
    FilterChatText("shitake", out);
    EXPECT_EQ(out, "shitake");  // a word inside a longer word stays
    FilterChatText(std::string("a\x01" "b"), out);
    EXPECT_EQ(out, "ab");
}

TEST(NameChecksTest, UrlEncodingAndUnitSets) {
    EXPECT_EQ(UrlEncode("a b&c"), "a+b%26c");
    EXPECT_EQ(UrlEncode(std::string("\xFF")), "%FF");
    EXPECT_TRUE(IsUnitSetAllowed(0x02));
    EXPECT_FALSE(IsUnitSetAllowed(0x10));
    XNetAccountRecord account;
    account.rank = 6;
    EXPECT_TRUE(MayMentor(account));
    EXPECT_FALSE(MayBeStudent(account));
    account.rank = 3;
    EXPECT_TRUE(MayBeStudent(account));
}
