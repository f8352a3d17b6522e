// The chat client's stores and small texts, driven by packets handed to the client directly.
#include "chat/protocol/chat_texts.h"
#include "chat/tests/chat_test_support.h"

namespace {

using chattest::TestClient;

// Hands one packet to the client as if it had been received, with no socket or parsing involved.
// Arguments left out are null, which a test can tell apart from an empty text such as the stamp in
// the message time test.
void Deliver(XMyChatClient& client, const char* command, const char* a1 = nullptr, const char* a2 = nullptr,
             const char* a3 = nullptr, const char* a4 = nullptr) {
    XChatPacket packet(command, a1, a2, a3, a4);
    client.OnPacket(plat::kInvalidSocket, packet);
}

TEST(ChatTextsTest, AutomaticMessages) {
    // The marker is the bytes 1, 2, 4 and a kind from 6 to 11, at the end of a text that has
    // something before it. Both ends of the range are tried, 6 and 11 inside, 5 and 12 outside,
    // and one row has a wrong third byte.
    struct Case {
        std::string text;
        bool automatic;
    } cases[] = {
        {std::string("x\x01\x02\x04\x06", 5), true},  {std::string("hello\x01\x02\x04\x0b", 9), true},
        {std::string("\x01\x02\x04\x08", 4), false},   // no text before the marker
        {std::string("x\x01\x02\x04\x05", 5), false},  // kind 5 is no marker
        {std::string("x\x01\x02\x04\x0c", 5), false},  // nor is 12
        {std::string("x\x01\x02\x03\x08", 5), false}, {"", false},
    };
    // The size is printed on failure because the texts themselves hold control characters.
    for (const Case& c : cases) EXPECT_EQ(IsAutomaticMessage(c.text), c.automatic) << c.text.size();
    EXPECT_EQ(DecorateSystemText("joined"), "***  joined  ***");
    // Peer texts in log lines: no line breaks to forge lines with, and a bounded length.
    EXPECT_EQ(LogSafe("Ann\nUSER Bob CONNECTED\r"), "Ann?USER Bob CONNECTED?");
    EXPECT_EQ(LogSafe(std::string(500, 'x')).size(), 200u);
}

TEST(ChatTextsTest, FormattedLinesAreCutTo999Bytes) {
    chattest::LoadChatTexts();
    EXPECT_EQ(FormatChatText("chat_success_join", "Ann", "General"), "Ann joined General");
    // The name alone is 2000 bytes, so the cut falls inside it and " joined x" is lost.
    EXPECT_EQ(FormatChatText("chat_success_join", std::string(2000, 'a'), "x").size(), 999u);
    // A table text with more conversions than arguments is not read past its arguments.
    gTextTable["chat_fail_join"] = L"%s %s %s %d";
    // Just the bound is checked, since what the two unmatched conversions turn into is not fixed
    // here.
    EXPECT_LE(FormatChatText("chat_fail_join", "a", "b").size(), 999u);
}

TEST(ChatTextsTest, ATextOfOneArgumentTakesOneWithoutAWarning) {
    nettest::NetScratch scratch;
    // Set up before the texts are loaded and formatted, so a warning from either step is counted.
    // It uses the scratch directory and is therefore declared after it, which also means it is
    // destroyed first.
    qrvtest::LogCapture log(scratch.dir.str());
    chattest::LoadChatTexts();
    gTextTable["net_private_arrived"] = L"%s writes to you privately.";
    EXPECT_EQ(FormatChatText("net_private_arrived", "Ann"), "Ann writes to you privately.");
    EXPECT_EQ(FormatChatText("net_private_arrived", std::string(2000, 'a')).size(), 999u);
    EXPECT_EQ(log.Count("WARNING"), 0);
}

// Gives each test a client with loaded texts and no connection. Packets go in through Deliver, and
// the effects are read from the client's stores and from the calls and lines recorded by t.owner.
class ChatStoresTest : public ::testing::Test {
protected:
    void SetUp() override {
        chattest::LoadChatTexts();
        t.client.GetNick();
    }
    // Declared before the client, so the scratch environment exists before it and outlives it.
    nettest::NetScratch scratch;
    TestClient t;
};

TEST_F(ChatStoresTest, UsersAndMembersSortWithoutRegardToCase) {
    // The mixed case matters: a plain byte comparison would put "Carl" and "Dora" before "alice".
    for (const char* alias : {"bob", "Carl", "alice", "Dora"}) Deliver(t.client, "/CHAT_NAME", alias);
    EXPECT_EQ(t.client.SortedUsers(), (std::vector<std::string>{"alice", "bob", "Carl", "Dora"}));
    Deliver(t.client, "/CHANNEL", "Room");
    for (const char* alias : {"zed", "Amy", "bea"}) Deliver(t.client, "/NAME", "Room", alias);
    Deliver(t.client, "/NAME", "Room", "Tester");  // the own nick is not listed
    EXPECT_EQ(*t.client.ChannelMembers("Room"), (std::vector<std::string>{"Amy", "bea", "zed"}));
    // An unknown channel gives null, so callers must test the pointer before using the list.
    EXPECT_EQ(t.client.ChannelMembers("Nowhere"), nullptr);
}

TEST_F(ChatStoresTest, ResetWithoutASocketReportsEveryUserAndKeepsPendingCommands) {
    Deliver(t.client, "/CHAT_NAME", "Ann");
    Deliver(t.client, "/CHAT_NAMES_LISTED");
    // The false result says that nothing was sent, but the command is still counted as pending,
    // and Reset must not drop it.
    EXPECT_FALSE(t.client.SendJoin("Room"));  // no connection: queued nowhere, but tracked
    ASSERT_EQ(t.client.PendingCommands().size(), 1u);
    t.client.Reset();
    EXPECT_TRUE(t.client.Users().empty());
    EXPECT_EQ(t.owner.Count("OnUserDisconnected Ann"), 1);
    // No /CHAT_NAME was delivered for this user; the client lists it by itself, and Reset reports
    // its leaving like that of the others.
    EXPECT_EQ(t.owner.Count("OnUserDisconnected Oren_AI"), 1);
    EXPECT_EQ(t.owner.Count("ShowConnectionStatus"), 0);
    EXPECT_EQ(t.client.PendingCommands().size(), 1u);
}

TEST_F(ChatStoresTest, MessageTimesAreTheServerStampShiftedByTheOffset) {
    XDateTime server;
    // The clock is set before /LOGGED_IN arrives, because the offset is the local time at that
    // moment minus the stamp in the packet: here 90 minutes.
    ASSERT_TRUE(server.Parse("2026-12-15 20:00:00"));
    // The server's clock is 90 minutes behind the local one.
    nettest::gTestNow = server.ToTime() + 90 * 60;
    Deliver(t.client, "/LOGGED_IN", "2026-12-15 20:00:00");
    Deliver(t.client, "/CHANNEL", "Room");
    t.client.currentChannel = "Room";
    // The login stamp has separators and this one is bare digits, so both forms must be
    // understood. Server time 20:15 plus the 90 minutes is shown as 21:45.
    Deliver(t.client, "/SHOW_MSG", "Room", "Ann", "hi", "20261215201500");
    ASSERT_EQ(t.client.FindChannel("Room")->history.size(), 1u);
    XDateTime expected;
    expected.FromTime(server.ToTime() + 15 * 60 + 90 * 60);
    char text[8];
    std::snprintf(text, sizeof text, "%02d:%02d", expected.hour, expected.minute);
    EXPECT_EQ(t.client.FindChannel("Room")->history[0].time, text);
    // An empty stamp still reaches the handler; the line takes the local time.
    Deliver(t.client, "/SHOW_MSG", "Room", "Ann", "again", "");
    EXPECT_EQ(t.client.FindChannel("Room")->history[1].time, CurrentTimeText());
    EXPECT_EQ(t.owner.lines, (std::vector<std::string>{"Ann|hi", "Ann|again"}));
}

TEST_F(ChatStoresTest, ExactWordsOnly) {
    Deliver(t.client, "/CHANNEL", "Room");
    Deliver(t.client, "/names_listed");
    Deliver(t.client, "/CHANNEL_CREATEDX", "Other");
    Deliver(t.client, "/CHANNEL ", "Other");
    // The three near misses, in lower case, with an extra letter and with a trailing space, add no
    // call; the count reaches 2 only with the exact word below.
    EXPECT_EQ(t.owner.Count("UpdateJoinButton"), 1);
    Deliver(t.client, "/NAMES_LISTED");
    EXPECT_EQ(t.owner.Count("UpdateJoinButton"), 2);
    Deliver(t.client, "/CHANNEL_CREATED", "Other");
    EXPECT_NE(t.client.FindChannel("Other"), nullptr);
    Deliver(t.client, "/CHANNEL_CLOSED", "Other");
    EXPECT_EQ(t.client.FindChannel("Other"), nullptr);
}

TEST_F(ChatStoresTest, AUserAlreadyMemberIsNotAnnouncedAgain) {
    Deliver(t.client, "/CHANNEL", "Room");
    t.client.currentChannel = "Room";
    Deliver(t.client, "/USER_JOINED", "Room", "Ann");
    Deliver(t.client, "/USER_JOINED", "Room", "Ann");
    // The part before the bar is the author, empty for a system line. The second, identical packet
    // adds neither a line nor another refresh of the member list.
    EXPECT_EQ(t.owner.lines, std::vector<std::string>{"|Ann joined Room"});
    EXPECT_EQ(t.owner.Count("ShowMemberList Room 0"), 1);
    // A join in an unknown channel adds nothing.
    Deliver(t.client, "/USER_JOINED", "Elsewhere", "Ann");
    EXPECT_EQ(t.owner.lines.size(), 1u);
}

}  // namespace
