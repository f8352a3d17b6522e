// The game's chat client handling the server's messages: several clients logged in to the test
// chat server over real loopback sockets, each with a recording chat window.
#include <algorithm>
#include <array>

#include "chat/protocol/chat_texts.h"
#include "chat/tests/chat_test_support.h"
#include "model/player.h"
#include "net/records/game_record.h"
#include "net/rules/lobby_helpers.h"

namespace {

using chattest::PumpUntil;
using chattest::TestClient;

// Runs several chat clients against the test server and checks what each message changes: the
// client's users, channels and conversations, and the calls its window recorded as text. A step
// usually sends, pumps the clients until a visible result appears, and only then compares, because
// replies are handled while the clients are polled. To show that a message had no effect, several
// tests send a later one and wait for that instead, relying on messages being handled in order.
// Tester and Alice are logged in for each test; Bob logs in where a late arrival matters.
bool Has(const std::vector<std::string>& list, const std::string& item) {
    return std::find(list.begin(), list.end(), item) != list.end();
}

// The stream holds the record's bytes.
void PutGame(XMemoryStream& out, int32_t id, const char* alias1, const char* alias2) {
    XNetGameRecord game;
    game.id = id;
    std::snprintf(game.alias1, sizeof game.alias1, "%s", alias1);
    std::snprintf(game.alias2, sizeof game.alias2, "%s", alias2);
    const auto bytes = SerializeGameRecord(game);
    out.Write(bytes.data(), static_cast<int32_t>(bytes.size()));
}

// Starts from the defaults for this client version and sets only the scenario, so the receiver
// gets a complete serialized record.
void PutChallenge(XMemoryStream& out, const char* scenario) {
    XChallengeRecord record;
    InitChallengeRecord(record, ClientVersionCode());
    std::snprintf(record.scenario, sizeof record.scenario, "%s", scenario);
    const auto bytes = SerializeChallengeRecord(record);
    out.Write(bytes.data(), static_cast<int32_t>(bytes.size()));
}

class ChatHandlersTest : public chattest::ChatServerTest {
protected:
    void SetUp() override {
        ChatServerTest::SetUp();
        ASSERT_TRUE(LogIn(me, "Tester", "secret1"));
        ASSERT_TRUE(LogIn(alice, "Alice", "alicepw"));
        // Alice logs in after Tester, so Tester's client learns of her by a message. Without this
        // wait a test could call Users().at("Alice") too early and throw.
        ASSERT_TRUE(Pump([&] { return me.client.Users().count("Alice") == 1; }));
    }
    // All three clients are polled even when the condition concerns one, so both ends of an
    // exchange move on in the same loop. False means the condition was not met, which is why
    // callers assert on it.
    bool Pump(const std::function<bool()>& condition) { return PumpUntil({&me, &alice, &bob}, condition); }
    // Joins the channel and waits for its member list.
    bool Join(TestClient& c, const std::string& channel) {
        // The OnJoined count covers the whole recording, so it is already above zero when the same
        // channel is joined again; such a test sends the join itself and waits on the pending
        // commands.
        c.client.SendJoin(channel);
        return Pump(
            [&] { return c.client.PendingCommands().empty() && c.owner.Count("OnJoined " + channel) > 0; });
    }
    // The channel has to be in the client's list: FindChannel gives null for an unknown name, and
    // the pointer is dereferenced here unchecked.
    const XChatChannelRecord& Channel(TestClient& c, const std::string& name) {
        return *c.client.FindChannel(name);
    }

    TestClient me, alice, bob;
};

TEST_F(ChatHandlersTest, JoinsMessagesAndLeavesOfAChannel) {
    // Lines reach the window only for the current channel, so it is set before anyone joins;
    // otherwise Alice's arrival would be stored but missing from the window's lines.
    me.client.currentChannel = "General";
    ASSERT_TRUE(Join(me, "General"));
    ASSERT_TRUE(Join(alice, "General"));
    ASSERT_TRUE(Pump([&] { return Has(Channel(me, "General").members, "Alice"); }));
    // A recorded line is the sender, a bar and the text. Lines of the chat itself have no sender
    // and so begin with the bar.
    EXPECT_TRUE(Has(me.owner.lines, "|Alice joined General"));
    EXPECT_GE(me.owner.Count("ShowMemberList General 0"), 1);
    // A second join changes nothing for the others.
    const size_t lines = me.owner.lines.size();
    alice.client.SendJoin("General");
    ASSERT_TRUE(Pump([&] { return alice.client.PendingCommands().empty(); }));
    EXPECT_EQ(me.owner.lines.size(), lines);
    EXPECT_EQ(
        std::count(Channel(me, "General").members.begin(), Channel(me, "General").members.end(), "Alice"), 1);

    alice.client.SendMsg("General", "hello all");
    // Two entries: the line about Alice joining, then her message.
    ASSERT_TRUE(Pump([&] { return Channel(me, "General").history.size() == 2; }));
    const XChatLineRecord& line = Channel(me, "General").history.back();
    EXPECT_EQ(line.sender, "Alice");
    EXPECT_EQ(line.text, "hello all");
    EXPECT_EQ(line.colour, me.owner.colour);
    EXPECT_TRUE(Has(me.owner.lines, "Alice|hello all"));

    // An ignored sender's lines are dropped.
    me.client.Ignore("Alice");
    me.client.Ignore("Alice");
    alice.client.SendMsg("General", "ignored");
    // A dropped line gives no event to wait for. Alice's own history tells when her message has
    // gone through, and the polling below gives it time to reach Tester before the size is
    // checked.
    ASSERT_TRUE(Pump([&] { return Channel(alice, "General").history.size() == 2; }));
    for (int i = 0; i < 20; ++i) me.client.Poll(5);
    EXPECT_EQ(Channel(me, "General").history.size(), 2u);
    me.client.Unignore("Alice");

    alice.client.SendLeave("General");
    ASSERT_TRUE(Pump([&] { return !Has(Channel(me, "General").members, "Alice"); }));
    EXPECT_TRUE(Has(me.owner.lines, "|Alice left General"));
    EXPECT_EQ(me.owner.Count("ShowMemberList General 1"), 1);
    // The own alias is a member only of channels one created, so Alice's window closes the channel
    // itself.
    EXPECT_EQ(alice.owner.Count("OnChannelLeft General"), 0);

    // The own leave closes the channel in the window and empties its history; the leave's own line
    // follows in the current channel.
    me.client.AddChannelMember("General", "Tester");
    me.client.SendLeave("General");
    ASSERT_TRUE(Pump([&] { return me.owner.Count("OnChannelLeft General") == 1; }));
    ASSERT_EQ(Channel(me, "General").history.size(), 1u);
    EXPECT_EQ(Channel(me, "General").history[0].text, "Tester left General");
}

TEST_F(ChatHandlersTest, WithoutJoinedMessagesJoinsAndLeavesAddNoLines) {
    SetSettingInt("network", "ShowJoinedMessages", 0);
    me.client.currentChannel = "General";
    ASSERT_TRUE(Join(me, "General"));
    ASSERT_TRUE(Join(alice, "General"));
    alice.client.SendLeave("General");
    // With the setting off a leave adds no line, so the redrawn member list is the sign that it
    // has been handled.
    ASSERT_TRUE(Pump([&] { return me.owner.Count("ShowMemberList General 1") == 1; }));
    EXPECT_TRUE(me.owner.lines.empty());
    EXPECT_TRUE(Channel(me, "General").history.empty());
}

TEST_F(ChatHandlersTest, AMessageForAnotherChannelIsStoredNotShown) {
    // The current channel is only a name here; Tester never joins Tactics. It just has to differ
    // from General.
    me.client.currentChannel = "Tactics";
    ASSERT_TRUE(Join(me, "General"));
    ASSERT_TRUE(Join(alice, "General"));
    alice.client.SendMsg("General", "elsewhere");
    ASSERT_TRUE(Pump([&] { return !Channel(me, "General").history.empty(); }));
    EXPECT_FALSE(Has(me.owner.lines, "Alice|elsewhere"));
    // An automatic message is shown without its sender.
    me.client.currentChannel = "General";
    // The control bytes at the end mark the text as automatic. They stay in the text that is
    // stored and shown, and only the sender is left out.
    alice.client.SendMsg("General", std::string("auto") + "\x01\x02\x04\x07");
    ASSERT_TRUE(Pump([&] { return Channel(me, "General").history.size() == 2; }));
    EXPECT_TRUE(Has(me.owner.lines, std::string("|auto") + "\x01\x02\x04\x07"));
}

TEST_F(ChatHandlersTest, FailedJoinsAndCreationsShowALine) {
    me.client.SendJoin("Nowhere");
    me.client.SendCreate("");
    ASSERT_TRUE(Pump([&] { return me.client.PendingCommands().empty(); }));
    // The name of the failed creation was empty, so nothing stands between "create" and the colon.
    EXPECT_TRUE(Has(me.owner.lines, "|no join Nowhere: No such channel."));
    EXPECT_TRUE(Has(me.owner.lines, "|no create : Invalid channel name."));
    // While stored channels are rejoined a failure only drops the channel from the list.
    me.client.rejoinRunning = true;
    // The failed channel is removed by name: Gone goes, while General stays in the list although
    // it has not been joined yet.
    me.client.pendingJoins = {"Gone", "General"};
    me.client.SendJoin("Gone");
    ASSERT_TRUE(Pump([&] { return me.client.pendingJoins.size() == 1; }));
    EXPECT_EQ(me.client.pendingJoins[0], "General");
}

TEST_F(ChatHandlersTest, ACreatedChannelHasItsCreatorAndIsAnnounced) {
    me.client.SendCreate("Mine");
    ASSERT_TRUE(
        Pump([&] { return me.owner.Count("OnJoined Mine") == 1 && alice.client.FindChannel("Mine"); }));
    // The creator's member list is then asked for like any joined channel's.
    ASSERT_TRUE(Pump([&] { return me.client.PendingCommands().empty(); }));
    EXPECT_EQ(server.CountReceived("/NAMES"), 1u);
    // The last log entry is the member list request only because nothing was sent after it; the
    // wait above makes sure it has been answered.
    EXPECT_EQ(server.Log().back().args[0], "Mine");
    me.client.SendLeave("Mine");
    // Tester was the only member, so leaving ends the channel and it disappears from Alice's list
    // too.
    ASSERT_TRUE(Pump([&] { return alice.client.FindChannel("Mine") == nullptr; }));
}

TEST_F(ChatHandlersTest, PrivateMessagesAndTheDisconnectLine) {
    alice.client.SendPrivMsg("Tester", "psst");
    ASSERT_TRUE(Pump([&] { return me.owner.Count("OnPrivateMessage Alice") == 1; }));
    EXPECT_EQ(me.owner.privateLines.back().text, "psst");
    // The handler opens no conversation; the window does.
    EXPECT_EQ(me.client.FindConversation("Alice"), nullptr);

    me.client.privatePartner = "Alice";
    me.client.SendPrivMsg("Alice", "hi back");
    // No pump is needed before these checks: SendPrivMsg opens the conversation, stores the own
    // line and tells the window before it returns.
    ASSERT_NE(me.client.FindConversation("Alice"), nullptr);
    EXPECT_EQ(me.client.FindConversation("Alice")->history.size(), 1u);
    EXPECT_EQ(me.owner.Count("OnPrivateMessage Alice own"), 1);
    ASSERT_TRUE(Pump([&] { return alice.owner.Count("OnPrivateMessage Tester") == 1; }));
    // Messages to the built-in opponents are never sent.
    EXPECT_TRUE(me.client.SendPrivMsg("Oren_AI", "x"));
    EXPECT_EQ(me.client.FindConversation("Oren_AI"), nullptr);

    alice.client.Reset();
    ASSERT_TRUE(Pump([&] { return me.client.Users().count("Alice") == 0; }));
    // Two entries: "hi back" and the disconnect line. "psst" is not among them, since no
    // conversation was open when it came.
    ASSERT_EQ(me.client.FindConversation("Alice")->history.size(), 2u);
    EXPECT_EQ(me.client.FindConversation("Alice")->history.back().text, "USER Alice DISCONNECTED");
    EXPECT_EQ(me.owner.Count("OnUserDisconnected Alice"), 1);
    EXPECT_GE(me.owner.Count("ReportPresence Alice"), 2);
}

TEST_F(ChatHandlersTest, ALoggedInUserGetsTheOwnColourAsSignedDecimal) {
    ASSERT_TRUE(LogIn(bob, "Bob", "bobpw"));
    // The number is 0xFF123456 read as a signed 32-bit value: 0x123456 is 1193046, and 1193046 -
    // 16777216 = -15584170.
    ASSERT_TRUE(Pump([&] { return me.owner.Count("SendChatColour Bob -15584170") == 1; }));
    EXPECT_EQ(me.client.Users().count("Bob"), 1u);
    EXPECT_EQ(me.owner.Count("SendChatColour Tester -15584170"), 0);
}

TEST_F(ChatHandlersTest, GameRoomsSetAndClearUserRecords) {
    XMemoryStream game;
    PutGame(game, 5, "Alice", "Tester");
    alice.client.SendJoinGame("5", "3", &game);
    ASSERT_TRUE(Pump([&] { return me.owner.Count("OnUserJoinedGame Alice 5 3") == 1; }));
    // This refers to the live entry in the client's user map, so it is good only while Alice stays
    // listed; the later checks look her up again.
    const XChatUserRecord& record = me.client.Users().at("Alice");
    EXPECT_EQ(record.gameId, 5);
    EXPECT_EQ(record.joinNumber, 3);
    EXPECT_EQ(record.observer, 0);
    EXPECT_EQ(record.game.Alias1(), "Alice");
    // A later user learns of the room from the user list.
    ASSERT_TRUE(LogIn(bob, "Bob", "bobpw"));
    // These reads follow the login without another pump, so they need the user list to be in by
    // the time LogIn returns.
    EXPECT_EQ(bob.client.Users().at("Alice").gameId, 5);
    EXPECT_EQ(bob.client.Users().at("Alice").game.Alias2(), "Tester");

    // The window hears of this leave as well. Only the user record is guarded by the game number:
    // it is cleared when the number left matches the room held, here 5.
    alice.client.SendLeaveGame("6", "");
    ASSERT_TRUE(Pump([&] { return me.owner.Count("OnUserLeftGame Alice 6") == 1; }));
    EXPECT_EQ(me.client.Users().at("Alice").gameId, 5);  // another game's leave keeps the record
    alice.client.SendLeaveGame("5", "");
    ASSERT_TRUE(Pump([&] { return me.owner.Count("OnUserLeftGame Alice 5") == 1; }));
    EXPECT_EQ(me.client.Users().at("Alice").gameId, 0);
    // Nothing of the game is left behind the cleared texts either.
    EXPECT_EQ(SerializeGameRecord(me.client.Users().at("Alice").game), (std::array<uint8_t, XNetGameRecord::kSize>{}));

    XMemoryStream watched;
    PutGame(watched, 9, "Bob", "Carol");
    alice.client.SendJoinGameObserve("9", "12", &watched);
    ASSERT_TRUE(Pump([&] { return me.owner.Count("OnUserJoinedGameObserve Alice 9 12") == 1; }));
    EXPECT_EQ(me.client.Users().at("Alice").observer, 1);
    alice.client.SendLeaveGameObserve("9", "0");
    ASSERT_TRUE(Pump([&] { return me.owner.Count("OnUserLeftGameObserve Alice 9") == 1; }));
    EXPECT_EQ(me.client.Users().at("Alice").observer, 0);

    // A short payload leaves the rest of the record zero; an empty one sends a payload of 0.
    XMemoryStream empty;
    alice.client.SendJoinGame("7", "1", &empty);
    ASSERT_TRUE(Pump([&] { return me.owner.Count("OnUserJoinedGame Alice 7 1") == 1; }));
    EXPECT_EQ(me.client.Users().at("Alice").game.id, 0);
    // The log is copied once, so both iterators of the search belong to the same container and
    // later traffic cannot disturb them.
    const auto log = server.Log();
    // The search runs from the newest entry back, because the join of game 5 earlier in this test
    // is also in the log and had a payload.
    const auto last =
        std::find_if(log.rbegin(), log.rend(), [](const auto& e) { return e.command == "/JOIN_GAME"; });
    ASSERT_NE(last, log.rend());
    EXPECT_EQ(last->payloadSize, 0);
}

TEST_F(ChatHandlersTest, APlainBinaryMessageReachesEachRecipientPrivately) {
    ASSERT_TRUE(LogIn(bob, "Bob", "bobpw"));
    // Count, record size, the records (alias, game id, join number), then the notice.
    XMemoryStream payload;
    auto word = [&](int32_t v) { payload.Write(&v, 4); };
    auto recipient = [&](const char* alias, int32_t game, int32_t join) {
        // The buffer is zeroed and written at its full 32 bytes, so each alias fills a fixed field
        // with zeros behind it.
        char name[32] = {};
        std::snprintf(name, sizeof name, "%s", alias);
        payload.Write(name, 32);
        word(game);
        word(join);
    };
    word(2);
    // The size of one recipient record: 32 bytes of alias and two numbers of 4 bytes each.
    word(40);
    recipient("Alice", 5, 3);
    recipient("Bob", 5, 4);
    payload.Write("notice", 6);
    me.client.SendBin("5", &payload);
    ASSERT_TRUE(Pump([&] { return !alice.owner.notices.empty() && !bob.owner.notices.empty(); }));
    // The parts are sender, game, join number and notice size. Each recipient gets the join number
    // from its own record, and the size 6 is that of "notice" alone, so the recipient list has
    // been taken off before delivery.
    EXPECT_EQ(alice.owner.notices, std::vector<std::string>{"Tester|5|3|6"});
    EXPECT_EQ(bob.owner.notices, std::vector<std::string>{"Tester|5|4|6"});

    XMemoryStream notice;
    notice.Write("abc", 3);
    // Nobody has entered game 5 in this test: the game and join number are carried to the
    // recipient as given, and judging them is left to the receiving side.
    me.client.SendPrivBin("Alice", "5", "8", &notice);
    ASSERT_TRUE(Pump([&] { return alice.owner.notices.size() == 2; }));
    EXPECT_EQ(alice.owner.notices.back(), "Tester|5|8|3");
}

TEST_F(ChatHandlersTest, InstantChallengesFromCreationToAcceptance) {
    XMemoryStream offer;
    PutChallenge(offer, "ridavezu");
    alice.client.SendCreateInstantChallenge("", &offer);
    ASSERT_TRUE(Pump([&] { return me.owner.Count("OnUserCreatedInstantChallenge Alice ridavezu") == 1; }));
    EXPECT_EQ(me.client.Users().at("Alice").hasInstantChallenge, 1);
    EXPECT_EQ(me.client.Users().at("Alice").instantChallenge.Scenario(), "ridavezu");
    // A user logging in later sees it in the user list.
    ASSERT_TRUE(LogIn(bob, "Bob", "bobpw"));
    EXPECT_EQ(bob.client.Users().at("Alice").hasInstantChallenge, 1);

    // The own challenge cannot be accepted by oneself.
    XMemoryStream answer;
    PutChallenge(answer, "ridavezu");
    // The refusal is the return value of the call itself, with no wait for an answer from the
    // server.
    EXPECT_FALSE(alice.client.SendAcceptInstantChallenge("Alice", &answer));
    EXPECT_TRUE(me.client.SendAcceptInstantChallenge("Alice", &answer));
    ASSERT_TRUE(Pump([&] { return alice.owner.accepted.size() == 1; }));
    EXPECT_EQ(alice.owner.accepted[0].Scenario(), "ridavezu");
    ASSERT_TRUE(Pump([&] { return me.owner.Count("OnUserCanceledInstantChallenge Alice") == 1; }));
    EXPECT_EQ(me.client.Users().at("Alice").hasInstantChallenge, 0);
    // The acceptance names Alice as the challenger: Alice's own record is left alone there.
    EXPECT_EQ(alice.owner.Count("OnUserCanceledInstantChallenge Alice"), 0);

    // Failures reach the lobby page.
    me.client.SendAcceptInstantChallenge("Alice", &answer);
    me.client.SendCreateInstantChallenge("", nullptr);
    me.client.SendCancelInstantChallenge();
    // The three requests above are answered in order, so once the result of the last one, the
    // cancel, is in, the two earlier failures can be checked without waiting.
    ASSERT_TRUE(Pump([&] { return me.owner.Count("ShowRequestResult failed No open challenge.") == 1; }));
    EXPECT_EQ(me.owner.Count("OnChallengeNotAccepted Alice The challenge is not open."), 1);
    EXPECT_EQ(me.owner.Count("OnRequestFailed Tester Malformed challenge."), 1);

    // A created and then cancelled challenge clears the record everywhere.
    XMemoryStream again;
    PutChallenge(again, "ridavezu");
    alice.client.SendCreateInstantChallenge("", &again);
    // The counts run on through the whole test, so the second creation is awaited as 2. The
    // cancellation below is also the second, as the acceptance earlier was reported to Tester as
    // one.
    ASSERT_TRUE(Pump([&] { return me.owner.Count("OnUserCreatedInstantChallenge Alice ridavezu") == 2; }));
    alice.client.SendCancelInstantChallenge();
    ASSERT_TRUE(Pump([&] { return me.owner.Count("OnUserCanceledInstantChallenge Alice") == 2; }));
}

TEST_F(ChatHandlersTest, AcceptanceFormsWithAndWithoutARecord) {
    XChatPacket bare("/IC_ACCEPTED", "Alice", "v6 demo");
    server.Inject("Tester", bare);
    XChatPacket wrongTag("/IC_ACCEPTED", "Alice", "x");
    // A leading 2 instead of the 1 used below; the acceptance is dropped even though a block of
    // bytes follows.
    const int32_t two = 2;
    wrongTag.Payload().Write(&two, 4);
    wrongTag.Payload().Write(std::string(456, '\0').data(), 456);
    server.Inject("Tester", wrongTag);
    XChatPacket shortRecord("/IC_ACCEPTED", "Alice", "x");
    // After the leading number come only three bytes, too few for a record. The acceptance is
    // dropped, unlike a short game record, which is filled up with zeros.
    const int32_t one = 1;
    shortRecord.Payload().Write(&one, 4);
    shortRecord.Payload().Write("abc", 3);
    server.Inject("Tester", shortRecord);
    // Sent last, so once this user is listed the three acceptances before it have been handled.
    // One entry in the accepted list then means the other two were dropped.
    XChatPacket marker("/CHAT_NAME", "Marker");
    server.Inject("Tester", marker);
    ASSERT_TRUE(Pump([&] { return me.client.Users().count("Marker") == 1; }));
    ASSERT_EQ(me.owner.accepted.size(), 1u);
    // Without a payload the client builds the record itself: the scenario is the message text, the
    // side option 1 and the version its own.
    EXPECT_EQ(me.owner.accepted[0].Scenario(), "v6 demo");
    EXPECT_EQ(me.owner.accepted[0].sideOption, 1);
    EXPECT_EQ(me.owner.accepted[0].clientVersion, ClientVersionCode());
}

TEST_F(ChatHandlersTest, LongAndUnterminatedTextsStayInsideTheirFields) {
    const std::string longText(300, 's');
    XChatPacket bare("/IC_ACCEPTED", "Alice", longText.c_str());
    server.Inject("Tester", bare);
    XChatPacket created("/_USER_CREATED_IC", "Carol", longText.c_str());
    server.Inject("Tester", created);
    // A record from a peer whose every byte is text: no field of it holds a terminator.
    XChatPacket unterminated("/_USER_CREATED_IC", "Dave", "x");
    const std::string filled(XChallengeRecord::kSize, 'A');
    unterminated.Payload().Write(filled.data(), static_cast<int32_t>(filled.size()));
    server.Inject("Tester", unterminated);
    ASSERT_TRUE(Pump([&] { return me.client.Users().count("Dave") == 1 && me.owner.accepted.size() == 1; }));
    // Texts are cut to leave the field's terminator.
    EXPECT_EQ(me.owner.accepted[0].Scenario(), std::string(31, 's'));
    // The byte is checked as well as the text, because Scenario() gives 31 characters even for a
    // field without a terminator, as Dave's record shows below.
    EXPECT_EQ(me.owner.accepted[0].scenario[31], '\0');
    const XChallengeRecord& carol = me.client.Users().at("Carol").instantChallenge;
    EXPECT_EQ(carol.Scenario(), std::string(31, 's'));
    EXPECT_EQ(carol.scenario[31], '\0');
    // Fields without a terminator read no further than themselves.
    const XChallengeRecord& dave = me.client.Users().at("Dave").instantChallenge;
    // The payload filled all 32 bytes of the field, yet 31 are read: the last byte is never taken
    // as text.
    EXPECT_EQ(dave.Scenario(), std::string(31, 'A'));
    EXPECT_EQ(dave.Alias1(), std::string(31, 'A'));
    EXPECT_EQ(dave.Alias2(), std::string(31, 'A'));
}

TEST_F(ChatHandlersTest, TheBuiltInOpponentsOfferAGame) {
    for (const char* alias : kAIOpponentNames) {
        SCOPED_TRACE(alias);
        // No built-in opponent logs in during the test; the client's own user map has to hold them
        // already, or at() throws.
        const XChatUserRecord& record = me.client.Users().at(alias);
        EXPECT_EQ(record.hasInstantChallenge, 1);
        EXPECT_EQ(record.gameId, 0);
        // The same two aliases are expected whichever name the loop is at, so the offer does not
        // change with the opponent.
        EXPECT_EQ(record.instantChallenge.Alias1(), "Tavi_AI");
        EXPECT_EQ(record.instantChallenge.Alias2(), "Oren_AI");
        EXPECT_EQ(record.instantChallenge.Scenario(), DefaultScenarioName());
    }
    EXPECT_GE(me.owner.Count("RefreshOwnColour"), 1);
}

TEST_F(ChatHandlersTest, UserListPayloadsThatFitNoRecordAddNoUser) {
    XChatPacket shortGame("/CHAT_NAME_2", "Short", "5");
    const int32_t zero = 0;
    shortGame.Payload().Write(&zero, 4);
    shortGame.Payload().Write("abc", 3);
    server.Inject("Tester", shortGame);
    // The text names no game, yet a payload with a lone number comes along; the entry is refused
    // as a whole and not added without the payload.
    XChatPacket kindMismatch("/CHAT_NAME_2", "Mismatch", "0");
    kindMismatch.Payload().Write(&zero, 4);
    server.Inject("Tester", kindMismatch);
    XChatPacket again("/CHAT_NAME_2", "Alice", "0");
    server.Inject("Tester", again);
    XChatPacket marker("/CHAT_NAME", "Marker");
    server.Inject("Tester", marker);
    // Taken before the pump, while the injected messages are still unhandled, so the repeated
    // entry for Alice shows up below as exactly one more.
    const int before = me.owner.Count("ReportPresence Alice");
    ASSERT_TRUE(Pump([&] { return me.client.Users().count("Marker") == 1; }));
    EXPECT_EQ(me.client.Users().count("Short"), 0u);
    EXPECT_EQ(me.client.Users().count("Mismatch"), 0u);
    // A known user keeps the record, and the presence still goes on.
    EXPECT_EQ(me.owner.Count("ReportPresence Alice"), before + 1);
}

// Being consumed and setting a colour are separate results. The texts 00cc00 and 0x123456789 are
// consumed but leave no colour, while zz is not consumed and so remains an ordinary message.
struct ColourCase {
    const char* text;
    bool consumed;
    uint32_t colour;  // the sender's colour afterwards, 0 for none
};

TEST_F(ChatHandlersTest, ColourMessagesTable) {
    const ColourCase cases[] = {
        {"\\color 0xff00cc00", true, 0xFF00CC00},
        {"\\color ff00cc00", true, 0xFF00CC00},
        {"\\color 00cc00", true, 0},
        {"\\color 0x123456789", true, 0},
        {"\\colour ff00cc00", false, 0},
        {"\\color ", false, 0},
        {"\\color zz", false, 0},
        {"\\color", false, 0},
    };
    for (const ColourCase& c : cases) {
        SCOPED_TRACE(c.text);
        // A new client for each row, so a colour set by one row cannot pass for the result of the
        // next. It needs no connection, since the text is applied directly.
        TestClient probe;
        probe.client.SetOwner(&probe.owner);
        EXPECT_EQ(probe.client.ApplyColourMessage("Alice", c.text), c.consumed);
        EXPECT_EQ(probe.client.UserColour("Alice"), c.colour);
    }
    // Over the wire: a colour message is applied and never shown, in private and in a channel.
    ResetPaletteCounts();
    alice.client.SendPrivMsg("Tester", "\\color ff00cc00");
    alice.client.SendPrivMsg("Tester", "after");
    // Both messages come from Alice in order, so a count of 1 when "after" is there means the
    // colour message was not shown.
    ASSERT_TRUE(Pump([&] { return me.owner.Count("OnPrivateMessage Alice") == 1; }));
    EXPECT_EQ(me.owner.privateLines.back().text, "after");
    EXPECT_EQ(me.client.UserColour("Alice"), 0xFF00CC00u);
    // The palette counts are not kept per client, and the probes above applied this same colour
    // twice; the reset before the messages is what makes 1 the right number.
    EXPECT_EQ(PaletteUseCount(3), 1);
    me.client.currentChannel = "General";
    ASSERT_TRUE(Join(me, "General"));
    ASSERT_TRUE(Join(alice, "General"));
    alice.client.SendMsg("General", "\\color 0xff3182ff");
    alice.client.SendMsg("General", "public");
    // The size of the history would not do as a condition, because the line about Alice joining is
    // already in it.
    ASSERT_TRUE(Pump([&] {
        return !Channel(me, "General").history.empty() &&
               Channel(me, "General").history.back().text == "public";
    }));
    EXPECT_EQ(me.client.UserColour("Alice"), 0xFF3182FFu);
    EXPECT_FALSE(Has(me.owner.lines, "Alice|\\color 0xff3182ff"));
    EXPECT_TRUE(Has(me.owner.lines, "Alice|public"));
}

TEST_F(ChatHandlersTest, AnOwnColourMessageIsSavedAndGoesToTheInputLine) {
    me.client.SendPrivMsg("Alice", "first");
    me.client.SendPrivMsg("Alice", "\\color 0xff3182ff");
    // Only "first" is stored; the colour message leaves no line in the sender's conversation.
    EXPECT_EQ(me.client.FindConversation("Alice")->history.size(), 1u);
    EXPECT_EQ(me.owner.inputColour, 0xFF3182FFu);
    // Settings hold signed numbers, so the colour is saved with the same bits as -13532417. The
    // default of -1 differs from it, so a setting that was never written fails the check.
    EXPECT_EQ(GetSettingInt("network", "ChatColor", -1), static_cast<int32_t>(0xFF3182FFu));
    ASSERT_TRUE(Pump([&] { return alice.client.UserColour("Tester") == 0xFF3182FFu; }));
}

TEST_F(ChatHandlersTest, WaitingIsAnnouncedPrivatelyWithoutAChannel) {
    me.client.privatePartner = "Alice";
    // No channel is current yet, so the private partner is the one who gets the announcement.
    me.client.AnnounceWaiting(true);
    ASSERT_TRUE(Pump([&] { return alice.owner.Count("OnPrivateMessage Tester") == 1; }));
    const std::string text = alice.owner.privateLines.back().text;
    EXPECT_EQ(text, std::string("Tester wants to play") + "\x01\x02\x04\x08");
    EXPECT_TRUE(IsAutomaticMessage(text));
    // With a current channel the announcement goes there, and the channel is remembered.
    ASSERT_TRUE(Join(me, "General"));
    me.client.currentChannel = "General";
    me.client.AnnounceWaiting(false);
    me.client.AnnounceWaiting(true);
    EXPECT_EQ(me.client.waitingAnnounceChannel, "General");
    // Nobody else is in General, so the two entries are the announcements in the order of the
    // calls: the stop first, then the new wait.
    ASSERT_TRUE(Pump([&] { return Channel(me, "General").history.size() == 2; }));
    EXPECT_EQ(Channel(me, "General").history[0].text,
              std::string("Tester stops waiting") + "\x01\x02\x04\x09");
    me.client.SendLeave("General");
    // Checked without a pump: sending the leave already clears the remembered channel, before the
    // server has answered.
    EXPECT_EQ(me.client.waitingAnnounceChannel, "");
}

}  // namespace
