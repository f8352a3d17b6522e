// Log-in, pending commands and the connection's faults, against the test chat server over real
// loopback sockets.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>

#include "chat/protocol/chat_texts.h"
#include "chat/tests/chat_test_support.h"
#include "chat/tests/protocol/socket_pair.h"
#include "core/tests/support/log_capture.h"

namespace {

using chattest::ChatServerTest;
using chattest::PumpUntil;
using chattest::TestClient;

// Joins each logged command with its first argument only, and adds the blank only when that
// argument is not empty. So "/LIST" stays bare while "/NICK" becomes "/NICK Tester"; further
// arguments and payloads have to be checked on the entries themselves.
std::vector<std::string> Commands(const std::vector<XChatServerLogEntry>& log) {
    std::vector<std::string> out;
    for (const auto& e : log) out.push_back(e.command + (e.args[0].empty() ? "" : " " + e.args[0]));
    return out;
}

// Unlike Commands, this adds the blank even when there is no argument, so a pending list request
// reads "/LIST " with a trailing blank. The expectations below depend on that. The first argument
// is Arg(1) here but args[0] in the server's log.
std::vector<std::string> PendingWords(const XMyChatClient& c) {
    std::vector<std::string> out;
    for (const auto& e : c.PendingCommands()) out.push_back(e.packet->Command() + " " + e.packet->Arg(1));
    return out;
}

// Adds nothing to the shared fixture except a suite name of its own. The members used below
// without a declaration, such as server and scratch, are inherited from it.
class ChatLoginTest : public ChatServerTest {};

TEST_F(ChatLoginTest, LogInSendsVersionPasswordAndNickThenFetchesUsersAndChannels) {
    qrvtest::LogCapture log(scratch.dir.str());
    TestClient t;
    ASSERT_TRUE(LogIn(t, "Tester", "secret1"));
    const auto sent = Commands(server.Log());
    // Must stay an ASSERT: the next check builds a range up to begin() + 5, which is undefined
    // when fewer than five commands were logged.
    ASSERT_GE(sent.size(), 5u);
    // Only the first five commands and their order are fixed. Whatever the client sends after
    // "/LIST" does not matter here.
    EXPECT_EQ(std::vector<std::string>(sent.begin(), sent.begin() + 5),
              (std::vector<std::string>{"/CONNECT v.2.0.271", "/PASS *", "/NICK Tester", "/CHAT_NAMES_2",
                                        "/LIST"}));
    EXPECT_EQ(t.client.GetNick(), "Tester");
    EXPECT_EQ(t.client.GetPassword(), "secret1");
    EXPECT_EQ(t.owner.Count("SetLoginState 1"), 1);
    EXPECT_EQ(t.owner.Count("OnAuthorised"), 1);
    // The channel list against the server's.
    ASSERT_EQ(t.client.Channels().size(), 2u);
    EXPECT_EQ(t.client.Channels()[0].name, "General");
    EXPECT_EQ(t.client.Channels()[1].name, "Tactics");
    // The built-in opponents and the own user are known.
    EXPECT_EQ(t.client.Users().count("Tester"), 1u);
    EXPECT_EQ(t.client.Users().count("Oren_AI"), 1u);
    EXPECT_EQ(server.OnlineUsers(), std::vector<std::string>{"Tester"});
    // The password never reaches the log; the tracked commands do, by their word.
    EXPECT_EQ(log.Count("secret1"), 0);
    EXPECT_EQ(log.Count("Chat packet sent: /NICK"), 1);
    EXPECT_EQ(log.Count("Chat packet sent: /PASS"), 0);
}

TEST_F(ChatLoginTest, TheServerTimeSetsTheStoredOffset) {
    TestClient t;
    ASSERT_TRUE(LogIn(t, "Tester", "secret1"));
    // Hides the fixture's server for the rest of this test: from here on the name means the time
    // the test server is expected to report.
    XDateTime server;
    ASSERT_TRUE(server.Parse("2026-12-15 20:00:00"));
    int64_t offset = 0;
    ASSERT_TRUE(GetNetDataStore()->GetTimeOffset(offset));
    // The stored offset is local time minus server time, so it is positive when the local clock
    // runs ahead. The local side is the fake clock, which makes the difference exact.
    EXPECT_EQ(offset, nettest::gTestNow - server.ToTime());
}

// Uses Connect instead of LogIn, because the log-in is meant to fail, and then waits for the
// closed flag. Both refusals must take the same path: the server's reason ends up behind "Refused:
// " and no command stays pending to expire later.
TEST_F(ChatLoginTest, RefusedLogInsSetTheFailureAndDropEveryPendingCommand) {
    struct Case {
        const char* alias;
        const char* password;
        const char* reason;
    } cases[] = {
        {"Tester", "wrong", "Invalid password."},
        {"Nobody", "secret1", "User not found."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.alias);
        TestClient t;
        ASSERT_TRUE(Connect(t, c.alias, c.password));
        ASSERT_TRUE(PumpUntil({&t}, [&] { return t.client.closed; }));
        EXPECT_TRUE(t.client.connectFailed);
        EXPECT_FALSE(t.client.loggedIn);
        EXPECT_EQ(t.client.failureText, std::string("Refused: ") + c.reason);
        EXPECT_TRUE(t.client.PendingCommands().empty());
    }
}

// Needs no server, hence the plain TEST. The prefix picks the base: 0x1990 is 4096 + 2304 + 144 =
// 6544, while the leading zero makes 06544 octal, 3072 + 320 + 32 + 4 = 3428. Zero, negative
// numbers and anything above 65535 are rejected, not wrapped into 16 bits, and a trailing blank is
// tolerated.
TEST(ChatPortTest, ThePortTextIsReadWithAutomaticBase) {
    struct Case {
        const char* text;
        int port;  // -1: no port
    } cases[] = {
        {"6544", 6544},
        {"0x1990", 6544},
        {"0X1990", 6544},
        {"06544", 3428},
        {"65535", 65535},
        {"6544 ", 6544},
        {"", -1},
        {"port", -1},
        {"0", -1},
        {"-1", -1},
        {"65536", -1},
        {"0x", -1},
        {"99999999999999999999", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        uint16_t port = 0;
        // The result alone tells whether there is a port. The output is compared only on success,
        // so its value after a failure is left open.
        EXPECT_EQ(ParseChatPort(c.text, &port), c.port >= 0);
        if (c.port >= 0) {
            EXPECT_EQ(port, c.port);
        }
    }
}

// Carries the parsing rule through to a real connection: the running server's port is written in
// hexadecimal and in octal, and both texts must lead to it. The longest forms, "0xffff" and
// "0177777", fit easily into 16 characters.
TEST_F(ChatLoginTest, ThePortTextIsReadWithItsBase) {
    char hex[16], octal[16];
    std::snprintf(hex, sizeof hex, "0x%x", static_cast<unsigned>(server.Port()));
    std::snprintf(octal, sizeof octal, "0%o", static_cast<unsigned>(server.Port()));
    for (const char* text : {hex, octal}) {
        SCOPED_TRACE(text);
        TestClient t;
        EXPECT_TRUE(Connect(t, "Tester", "secret1", text));
    }
}

TEST_F(ChatLoginTest, ARefusedConnectIsNoConnection) {
    // A port nobody listens on: the loopback refuses at once, and the socket's error is read.
    XTestChatServer closed;
    ASSERT_TRUE(closed.Start(0));
    // The number is taken while the server is running. Stopping it afterwards leaves a port that
    // was just valid but has no listener.
    const std::string unused = std::to_string(closed.Port());
    closed.Stop();
    TestClient t;
    t.client.Connect("127.0.0.1", unused);
    // Asks repeatedly because the connect may still be in progress at the first call. Each of the
    // 50 answers must be no, so a success reported late fails the test as well.
    for (int i = 0; i < 50; ++i) EXPECT_FALSE(t.client.IsConnected(10));
}

TEST_F(ChatLoginTest, UnansweredTrackedCommandsExpireAfter300SecondsOnTheFakeClock) {
    // Set before connecting, because the log-in itself sends "/LIST" and that is the request to be
    // left unanswered.
    server.SilenceNext("/LIST");
    TestClient t;
    ASSERT_TRUE(Connect(t, "Tester", "secret1"));
    // The size alone would not do: during the log-in "/NICK" can be the only pending entry too.
    // Once the names are listed, the single entry left is the silenced "/LIST".
    ASSERT_TRUE(
        PumpUntil({&t}, [&] { return t.client.namesListed && t.client.PendingCommands().size() == 1; }));
    EXPECT_EQ(PendingWords(t.client), std::vector<std::string>{"/LIST "});
    // The time to judge by is passed in, so the limit can be probed without moving the clock. The
    // limit itself counts as expired: 299 seconds are still fine, 300 are not.
    EXPECT_FALSE(t.client.PendingExpired(nettest::gTestNow + 299));
    EXPECT_TRUE(t.client.PendingExpired(nettest::gTestNow + 300));
    // Each "/CHANNEL" line of the answer restarts the wait: ten over 2000 seconds keep it alive.
    for (int i = 0; i < 10; ++i) {
        // Each step of 200 stays below the limit, but two without a restart would make 400 and
        // expire the entry.
        nettest::gTestNow += 200;
        XChatPacket line("/CHANNEL", ("C" + std::to_string(i)).c_str());
        server.Inject("Tester", line);
        // Waits until this line has been handled before the expiry is checked. The silenced list
        // left no channels, so after line i there are exactly i + 1.
        ASSERT_TRUE(
            PumpUntil({&t}, [&] { return t.client.Channels().size() == static_cast<size_t>(i + 1); }));
        EXPECT_FALSE(t.client.PendingExpired(nettest::gTestNow + 299));
    }
    // The restarts only postpone the limit. Counted from the last "/CHANNEL" line, 300 seconds of
    // silence expire the entry again.
    EXPECT_TRUE(t.client.PendingExpired(nettest::gTestNow + 300));
    // The end marker is what removes the "/LIST" entry; the channel lines before it only prolong
    // it. With nothing pending, no lapse of time counts as expired, as the 100000 seconds below
    // show.
    XChatPacket end("/CHANNELS_LISTED");
    server.Inject("Tester", end);
    ASSERT_TRUE(PumpUntil({&t}, [&] { return t.client.PendingCommands().empty(); }));
    EXPECT_FALSE(t.client.PendingExpired(nettest::gTestNow + 100000));
}

// Runs each tracked command through the same steps: silence it, send it, and expect it as the sole
// pending entry up to the limit. The "/NICK" row has no send function because connecting already
// sends that command, so its client never gets logged in.
TEST_F(ChatLoginTest, AServerSilentOnATrackedCommandLeavesItPendingUntilTheLimit) {
    struct Case {
        const char* silenced;
        std::function<void(XMyChatClient&)> send;  // none: the log-in's own "/NICK"
        const char* pending;
    } cases[] = {
        {"/NICK", nullptr, "/NICK Tester"},
        {"/LIST", [](XMyChatClient& c) { c.SendList(); }, "/LIST "},
        {"/JOIN", [](XMyChatClient& c) { c.SendJoin("General"); }, "/JOIN General"},
        {"/NAMES", [](XMyChatClient& c) { c.SendNames("General"); }, "/NAMES General"},
        {"/LEAVE", [](XMyChatClient& c) { c.SendLeave("General"); }, "/LEAVE General"},
        {"/CREATE", [](XMyChatClient& c) { c.SendCreate("Mine"); }, "/CREATE Mine"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.silenced);
        TestClient t;
        if (c.send) {
            // The log-in has to be complete before the silence is set. Otherwise the log-in's own
            // "/LIST" would use up the silence meant for the one sent by the case.
            ASSERT_TRUE(LogIn(t, "Tester", "secret1"));
        }
        // The server lives through all the cases and its counts keep growing, and a log-in sends
        // some of these commands itself. Only the increase by one shows that this case's command
        // has arrived.
        const size_t before = server.CountReceived(c.silenced);
        server.SilenceNext(c.silenced);
        if (c.send) {
            c.send(t.client);
        } else {
            ASSERT_TRUE(Connect(t, "Tester", "secret1"));
        }
        ASSERT_TRUE(PumpUntil({&t}, [&] { return server.CountReceived(c.silenced) == before + 1; }));
        // Whatever else was on its way has arrived by now: "/PASS" and "/CONNECT" were sent before.
        for (int i = 0; i < 20; ++i) t.client.Poll(5);
        EXPECT_EQ(PendingWords(t.client), std::vector<std::string>{c.pending});
        // Measured with the constant, so this holds if the limit changes; the 300 seconds
        // themselves are pinned by the test before.
        EXPECT_FALSE(t.client.PendingExpired(nettest::gTestNow + kChatPendingTimeLimit - 1));
        EXPECT_TRUE(t.client.PendingExpired(nettest::gTestNow + kChatPendingTimeLimit));
        EXPECT_EQ(t.client.loggedIn, c.send != nullptr);
        t.client.Reset();
        // The server logs the user out once the connection is gone, before the next case logs in.
        ASSERT_TRUE(PumpUntil({}, [&] { return server.OnlineUsers().empty(); }));
    }
}

TEST_F(ChatLoginTest, OnlyCommandsThatTheServerAnswersArePending) {
    qrvtest::LogCapture log(scratch.dir.str());
    TestClient t;
    ASSERT_TRUE(LogIn(t, "Tester", "secret1"));
    // One call per join: each silences a single "/JOIN", and both must stay unanswered.
    server.SilenceNext("/JOIN");
    server.SilenceNext("/JOIN");
    t.client.SendMsg("General", "hello");
    t.client.SendPrivMsg("Alice", "hi");
    t.client.SendJoin("A");
    t.client.SendJoin("B");
    // Checked before anything is pumped: entries are added on sending, in sending order. The two
    // messages leave none, as no answer is awaited for them.
    EXPECT_EQ(PendingWords(t.client), (std::vector<std::string>{"/JOIN A", "/JOIN B"}));
    EXPECT_EQ(log.Count("Chat packet sent: /PRIV_MSG"), 1);
    // The answer for B takes B's entry only; an answer for a channel never joined changes nothing.
    ASSERT_TRUE(PumpUntil({&t}, [&] { return server.CountReceived("/JOIN") == 2; }));
    XChatPacket joinedB("/JOINED", "B");
    server.Inject("Tester", joinedB);
    XChatPacket notC("/NOT_JOINED", "C", "no");
    server.Inject("Tester", notC);
    // The size is tested first so that index 1 exists. It proves little by itself, since the two
    // joins also make two entries; "/NAMES B" in second place shows that B's join was taken out
    // and the request for its names was added behind A.
    ASSERT_TRUE(PumpUntil({&t}, [&] {
        return t.client.PendingCommands().size() == 2 && PendingWords(t.client)[1] == "/NAMES B";
    }));
    EXPECT_EQ(PendingWords(t.client)[0], "/JOIN A");
}

TEST_F(ChatLoginTest, TheNickOfABuiltInOpponentIsNeverSent) {
    TestClient t;
    ASSERT_TRUE(Connect(t, "Oren_AI", "x"));
    // The call reports success although nothing is sent, so its result does not tell whether a
    // "/NICK" went out.
    EXPECT_TRUE(t.client.SendNick("Tavi_AI"));
    // "/PASS" goes out before "/NICK" in a log-in, so its arrival alone proves nothing yet. The
    // extra polls give a "/NICK" the time to show up.
    ASSERT_TRUE(PumpUntil({&t}, [&] { return server.CountReceived("/PASS") == 1; }));
    for (int i = 0; i < 20; ++i) t.client.Poll(5);
    EXPECT_EQ(server.CountReceived("/NICK"), 0u);
    EXPECT_TRUE(t.client.PendingCommands().empty());
}

// The valid redirection comes last on purpose. Frames arrive in order, so once it is accepted the
// three before it have been judged. "localhost" is refused although it commonly names the same
// machine, and the right host is refused when its port text is no number.
TEST_F(ChatLoginTest, ARedirectionIsFollowedOnlyToTheConfiguredHost) {
    qrvtest::LogCapture log(scratch.dir.str());
    TestClient t;
    ASSERT_TRUE(LogIn(t, "Tester", "secret1"));
    server.Redirect("Tester", "198.51.100.7", "6544");
    server.Redirect("Tester", "localhost", port);
    server.Redirect("Tester", "127.0.0.1", "port");
    server.Redirect("Tester", "127.0.0.1", port);
    ASSERT_TRUE(PumpUntil({&t}, [&] { return t.client.reconnectRequested; }));
    EXPECT_EQ(t.client.reconnectHost, "127.0.0.1");
    EXPECT_EQ(t.client.reconnectPort, port);
    EXPECT_EQ(log.Count("Chat redirection to 198.51.100.7:6544 refused"), 1);
    EXPECT_EQ(log.Count("Chat redirection to localhost:" + port + " refused"), 1);
    EXPECT_EQ(log.Count("Chat redirection to 127.0.0.1:port refused"), 1);
    // The window then connects there and logs in again.
    t.client.reconnectRequested = false;
    gOwnAlias = "Tester";
    t.client.Connect(t.client.reconnectHost, t.client.reconnectPort);
    // No client is handed to the pump here; IsConnected, called in the condition, drives the
    // connect instead.
    ASSERT_TRUE(PumpUntil({}, [&] { return t.client.IsConnected(5); }));
    // Still set from the first log-in. Without clearing it the last wait would end at once and
    // prove nothing about the second one.
    t.client.loggedIn = false;
    t.client.Authorize();
    ASSERT_TRUE(PumpUntil({&t}, [&] { return t.client.loggedIn; }));
}

TEST_F(ChatLoginTest, ACloseInTheMiddleOfABodyEndsThePollAndResetReportsEveryUser) {
    TestClient t;
    ASSERT_TRUE(LogIn(t, "Tester", "secret1"));
    // The answer to "/LIST" breaks off after 10 bytes: in the body of its first "/CHANNEL".
    server.CloseAfterBytes("Tester", 10);
    t.client.SendList();
    ASSERT_TRUE(PumpUntil({&t}, [&] { return t.lastPoll < 0; }));
    // The failed poll only takes the socket out of the set. The handle and the pending "/LIST"
    // remain until Reset clears them, which the checks after it confirm.
    EXPECT_FALSE(t.client.Sockets().IsRegistered(t.client.CurrentSocket()));
    EXPECT_TRUE(t.client.Channels().empty());
    EXPECT_EQ(PendingWords(t.client), std::vector<std::string>{"/LIST "});
    EXPECT_TRUE(server.OnlineUsers().empty());
    t.client.Reset();
    EXPECT_TRUE(t.client.PendingCommands().empty());
    EXPECT_TRUE(t.client.Users().empty());
    EXPECT_EQ(t.owner.Count("OnUserDisconnected Oren_AI"), 1);
    EXPECT_EQ(t.owner.Count("ShowConnectionStatus"), 1);
    EXPECT_EQ(t.client.CurrentSocket(), plat::kInvalidSocket);
}

// A frame as the server would send it: the length word, then the body as written.
std::vector<uint8_t> Frame(const std::vector<uint8_t>& body) {
    // The length word counts the body only, not its own four bytes.
    std::vector<uint8_t> frame = chattest::LengthWord(static_cast<int32_t>(body.size()));
    frame.insert(frame.end(), body.begin(), body.end());
    return frame;
}

// A negative length, the default, writes the text's true size. Any other value is written as
// given, so a field can announce more than it holds: Field("Ghost", 50) claims 50 bytes and
// supplies 5.
std::vector<uint8_t> Field(const std::string& text, int32_t length = -1) {
    std::vector<uint8_t> out = chattest::LengthWord(length < 0 ? static_cast<int32_t>(text.size()) : length);
    out.insert(out.end(), text.begin(), text.end());
    return out;
}

std::vector<uint8_t> Join(std::initializer_list<std::vector<uint8_t>> parts) {
    std::vector<uint8_t> out;
    for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

TEST_F(ChatLoginTest, CorruptFramesAreDroppedAndTheClientGoesOn) {
    qrvtest::LogCapture log(scratch.dir.str());
    TestClient t;
    ASSERT_TRUE(LogIn(t, "Tester", "secret1"));
    const size_t users = t.client.Users().size();
    // An empty field is just a length word of zero. Four of them complete the lower-case frame, so
    // that it passes the length checks and fails on its word alone.
    const std::vector<uint8_t> zero = chattest::LengthWord(0);
    struct Case {
        const char* name;
        std::vector<uint8_t> body;
    } cases[] = {
        // The command's length runs past the body.
        {"command cut", Join({chattest::LengthWord(0x7f), {'/', 'C', 'H', 'A', 'T', '_', 'N', 'A'}})},
        // The command is whole, its user runs past the end: no user named by half a frame.
        {"argument cut", Join({Field("/CHAT_NAME"), Field("Ghost", 50)})},
        {"user left, user cut", Join({Field("/USER_LEFT"), Field("General"), Field("Tes", 9)})},
        // Bytes that are no frame at all: the length words read as negative, every field empty.
        {"garbage", std::vector<uint8_t>(40, 0xAB)},
        {"one byte", {0x41}},
        // A lower-case word matches nothing either.
        {"lower case", Join({Field("/chat_name"), Field("Ghost"), zero, zero, zero, zero})},
    };
    // All the bad frames go out ahead of one good one. As the order is kept, seeing Carol proves
    // that the client has worked through every one of them and still finds where the next frame
    // starts.
    for (const Case& c : cases) server.InjectRaw("Tester", Frame(c.body), false);
    XChatPacket after("/CHAT_NAME", "Carol");
    server.Inject("Tester", after);
    ASSERT_TRUE(PumpUntil({&t}, [&] { return t.client.Users().count("Carol") == 1; }));
    EXPECT_EQ(t.client.Users().size(), users + 1);
    EXPECT_EQ(t.client.Users().count("Ghost"), 0u);
    EXPECT_EQ(t.client.Users().count(""), 0u);
    EXPECT_GE(t.lastPoll, 0);
    EXPECT_TRUE(t.client.Sockets().IsRegistered(t.client.CurrentSocket()));
    // Only the first case has a body of 12 bytes: a length word of 4 and 8 characters. Its command
    // cannot be read, so the size identifies it, while the next two are found by their command.
    EXPECT_EQ(log.Count("Chat frame of 12 bytes dropped: a field runs past its end"), 1);
    EXPECT_EQ(log.Count("dropped: a field runs past its end (command \"/CHAT_NAME\")"), 1);
    EXPECT_EQ(log.Count("dropped: a field runs past its end (command \"/USER_LEFT\")"), 1);
    EXPECT_EQ(log.Count("Chat message \"/chat_name\" is no server message"), 1);
}

TEST_F(ChatLoginTest, AnswersThatArriveInPiecesMakeWholeFrames) {
    TestClient t;
    ASSERT_TRUE(LogIn(t, "Tester", "secret1"));
    // Fault settings take effect before the server answers anything sent after them.
    server.Trickle("Tester");
    t.client.SendList();
    // Long enough to be spread over many pieces, yet it must reach the owner as one message with
    // its text unchanged.
    const std::string text(3000, 'w');
    XChatPacket longLine("/SHOW_PRIV_MSG", "Alice", text.c_str());
    server.Inject("Tester", longLine);
    ASSERT_TRUE(PumpUntil({&t}, [&] { return t.owner.Count("OnPrivateMessage Alice") == 1; }));
    ASSERT_TRUE(PumpUntil({&t}, [&] { return t.client.PendingCommands().empty(); }));
    // The log-in had already fetched these two channels, so a count of two also shows that a
    // second listing does not add them again.
    EXPECT_EQ(t.client.Channels().size(), 2u);
    EXPECT_EQ(t.owner.privateLines.back().text, text);
    EXPECT_GE(t.lastPoll, 0);
}

TEST_F(ChatLoginTest, FramesUpToTheCapLeaveAndLongerOnesStay) {
    qrvtest::LogCapture log(scratch.dir.str());
    TestClient t;
    ASSERT_TRUE(LogIn(t, "Tester", "secret1"));
    // "/PRIV_BIN" with three texts: 24 bytes of length words, 9 + 6 + 1 + 1 bytes of text.
    const int32_t texts = 24 + 9 + 6 + 1 + 1;
    // The payload fills the frame exactly to the cap: the other parts take 24 + 17 = 41 bytes,
    // which leaves the cap minus 41. One more byte, added below, makes the cap plus one, the size
    // named in the log.
    std::vector<uint8_t> bytes(static_cast<size_t>(kMaxChatFrameLength - texts), 'n');
    XMemoryStream fits;
    fits.Write(bytes.data(), static_cast<int32_t>(bytes.size()));
    ASSERT_TRUE(t.client.SendPrivBin("Nobody", "1", "2", &fits));
    bytes.push_back('n');
    XMemoryStream tooLong;
    tooLong.Write(bytes.data(), static_cast<int32_t>(bytes.size()));
    // The refusal comes from the call itself, before anything is queued. That is why the
    // connection stays usable and the server counts a single "/PRIV_BIN".
    EXPECT_FALSE(t.client.SendPrivBin("Nobody", "1", "2", &tooLong));
    EXPECT_EQ(
        log.Count("Chat packet /PRIV_BIN of " + std::to_string(kMaxChatFrameLength + 1) + " bytes not sent"),
        1);
    ASSERT_TRUE(PumpUntil({&t}, [&] { return server.CountReceived("/PRIV_BIN") == 1; }));
    EXPECT_EQ(server.Log().back().payloadSize, kMaxChatFrameLength - texts);
    EXPECT_EQ(t.client.Sockets().QueuedFrames(t.client.CurrentSocket()), 0u);
    EXPECT_GE(t.lastPoll, 0);
}

TEST_F(ChatLoginTest, AHugeLengthWordEndsTheConnectionWithoutReservingIt) {
    qrvtest::LogCapture log(scratch.dir.str());
    TestClient t;
    ASSERT_TRUE(LogIn(t, "Tester", "secret1"));
    // Only the length word is sent, with no body behind it, so the client has to decide on the
    // number alone. Unlike a corrupt body, which is skipped, this ends the connection.
    server.InjectRaw("Tester", chattest::LengthWord(0x7fffffff), false);
    ASSERT_TRUE(PumpUntil({&t}, [&] { return t.lastPoll < 0; }));
    EXPECT_EQ(log.Count("Chat frame refused: announced length 2147483647"), 1);
}

TEST_F(ChatLoginTest, ARunningNetworkGameIsJoinedAgainAfterTheLogIn) {
    XNetGameRecord game;
    game.id = 77;
    std::snprintf(game.alias1, sizeof game.alias1, "Tester");
    std::snprintf(game.alias2, sizeof game.alias2, "Alice");
    // The record has to be in the store, and the owner has to name the game as running, before the
    // log-in starts, because joining again follows directly from it.
    ASSERT_TRUE(GetNetDataStore()->UpdateGameRecord(77, game));
    TestClient t;
    t.owner.runningGame = 77;
    ASSERT_TRUE(LogIn(t, "Tester", "secret1"));
    // A copy of the log, so that both iterators belong to the same vector and stay valid.
    const auto log = server.Log();
    const auto it =
        std::find_if(log.begin(), log.end(), [](const auto& e) { return e.command == "/JOIN_GAME"; });
    ASSERT_NE(it, log.end());
    EXPECT_EQ(it->args[0], "77");
    EXPECT_EQ(it->args[1], "");
    EXPECT_EQ(it->payloadSize, 228);
}

}  // namespace
