/*
 * Runs the client's session against a real test server on the loopback port: opening, logging in,
 * one request with its reply, and the ways each step fails. Each test gets its own server with one
 * account, and faults queued on the server shape the answer to a login. A session is opened first,
 * then logged in, and only then used for requests. Login failures are told apart by their exact
 * error text, and a silent server by interrupting the wait from another thread.
 */
#include "net/protocol/server_session.h"

#include <gtest/gtest.h>

#include <thread>

#include "net/protocol/packet_records.h"
#include "net/protocol/server_protocol.h"
#include "net/tests/net_test_support.h"
#include "net/tests/protocol/server_fixture.h"

namespace {

class ServerSessionTest : public ::testing::Test {
protected:
    // The fixture's constructor can only note whether the server started; checking it here stops
    // the test before it tries to connect.
    void SetUp() override {
        ASSERT_TRUE(fixture.started);
        fixture.server.World().AddAccount("Anna", "secret");
    }
    XLoginCredentials Pair(const char* user, const char* password) {
        XLoginCredentials c;
        c.user = user;
        c.password = password;
        return c;
    }
    // Must be declared before the server fixture: members are built in this order, and the fixture
    // writes the server's address into this profile's settings.
    nettest::NetScratch scratch{"Anna"};
    nettest::ServerFixture fixture;
};

TEST_F(ServerSessionTest, LogsInAndExchangesOneRequestAtATime) {
    XServerSession session;
    ASSERT_TRUE(session.Open("127.0.0.1", fixture.server.Port()));
    std::string error;
    ASSERT_TRUE(session.Login(Pair("Anna", "secret"), 0, 0, &error)) << error;
    XPacket request;
    request.PushInt(kRequestOwnProfile);
    request.PushText("Anna");
    ASSERT_TRUE(session.Send(request));
    XPacket reply;
    ASSERT_TRUE(session.Receive(reply));
    // The account record is not in the reply itself but in a packet nested in it.
    XPacket nested;
    ASSERT_TRUE(PopNestedPacket(reply, nested));
    XNetAccountRecord record;
    ASSERT_TRUE(PopAccountRecord(nested, record));
    EXPECT_EQ(record.Alias(), "Anna");
}

TEST_F(ServerSessionTest, FailedLoginsGiveTheServersText) {
    struct Case {
        const char* what;
        const char* user;
        const char* password;
        bool fault;
        XFaultKind kind;
        int32_t value;
        const char* error;
    };
    // Where fault is false, kind and value are just filler. Refusals by the server come with its
    // own text, while a reply that is cut, oversized or malformed gives the client's "Failed to
    // unpack packet."
    const Case cases[] = {
        {"unknown user", "Nobody", "x", false, XFaultKind::Delay, 0, "User not found."},
        {"wrong password", "Anna", "wrong", false, XFaultKind::Delay, 0, "Invalid password."},
        {"status -1 without items", "Anna", "secret", true, XFaultKind::ErrorWithoutText, 0,
         "Unknown error occured."},
        {"status -1 with a text", "Anna", "secret", true, XFaultKind::ErrorWithText, 0, "Server is busy."},
        {"cut in the record", "Anna", "secret", true, XFaultKind::CloseAfterBytes, 40,
         "Failed to unpack packet."},
        {"huge length", "Anna", "secret", true, XFaultKind::HugeLength, 0, "Failed to unpack packet."},
        {"garbage", "Anna", "secret", true, XFaultKind::Garbage, 64, "Failed to unpack packet."},
        // A type no sender writes is refused as the reply is read.
        {"wrong item type", "Anna", "secret", true, XFaultKind::WrongItemType, 0, "Failed to unpack packet."},
    };
    for (const Case& c : cases) {
        // Queued before the login it is meant for; each row expects its own error, so a fault must
        // not reach into the next row.
        if (c.fault) fixture.server.AddFault({kFaultLogin, c.kind, c.value});
        XServerSession session;
        ASSERT_TRUE(session.Open("127.0.0.1", fixture.server.Port())) << c.what;
        std::string error;
        EXPECT_FALSE(session.Login(Pair(c.user, c.password), 0, 0, &error)) << c.what;
        EXPECT_EQ(error, c.error) << c.what;
    }
}

// The reply arrives in pieces of one byte, so the session has to go on reading until the packet is
// whole.
TEST_F(ServerSessionTest, OneByteWritesStillMakeWholeReplies) {
    fixture.server.AddFault({kFaultLogin, XFaultKind::OneByteWrites, 0});
    XServerSession session;
    ASSERT_TRUE(session.Open("127.0.0.1", fixture.server.Port()));
    std::string error;
    EXPECT_TRUE(session.Login(Pair("Anna", "secret"), 0, 0, &error)) << error;
}

TEST_F(ServerSessionTest, InterruptEndsAWaitForASilentServer) {
    fixture.server.AddFault({kFaultLogin, XFaultKind::Silence, 0});
    XServerSession session;
    ASSERT_TRUE(session.Open("127.0.0.1", fixture.server.Port()));
    // Starts as true, so the false checked at the end can only come from Login. It needs no
    // atomic: it is read after the join.
    bool loggedIn = true;
    std::atomic<bool> returned{false};
    std::thread worker([&] {
        std::string error;
        loggedIn = session.Login(Pair("Anna", "secret"), 0, 0, &error);
        returned = true;
    });
    // Once the server has logged the request, the login has been sent and only the reply is
    // outstanding; interrupting earlier would test something else.
    ASSERT_TRUE(nettest::WaitFor([&] { return fixture.server.LogSize() == 1; }));
    session.Interrupt();
    worker.join();
    EXPECT_TRUE(returned);
    EXPECT_FALSE(loggedIn);
}

TEST_F(ServerSessionTest, NoServerOnThePortFailsTheOpen) {
    // Read while the server still runs; after Stop nobody listens on this port.
    const uint16_t port = fixture.server.Port();
    fixture.server.Stop();
    XServerSession session;
    EXPECT_FALSE(session.Open("127.0.0.1", port));
}

}  // namespace
