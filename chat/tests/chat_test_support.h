/*
 * Runs real chat clients against an in-process chat server and keeps what they report for later
 * checks. The fixture's SetUp fills the global text table and starts the server, Connect or LogIn
 * brings a TestClient online, and PumpUntil polls the clients until a condition holds. During
 * those polls a client calls its RecordingOwner, which stores each report as text or as a record
 * and answers queries from plain fields that a test can set beforehand. Alias and password travel
 * through the globals gOwnAlias and gOwnPassword, so clients have to be connected one after
 * another.
 */
#pragma once
// Test support of the chat: a recording chat window, the test chat server on a free loopback port
// with a scratch profile, clients logged in to it, and a generous wait that polls the clients.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "chat/protocol/my_chat_client.h"
#include "core/base/texts/text_table.h"
#include "frontend/profiles/profiles.h"
#include "net/tests/net_test_support.h"
#include "tools/test_servers/test_chat_server.h"

namespace chattest {

// What the chat window was told, one text per call.
class RecordingOwner : public XNoChatOwner {
public:
    // Each text is the method name followed by the recorded arguments, separated by spaces, in the
    // order the calls came. Methods that fill one of the other lists alone leave no entry here.
    std::vector<std::string> calls;
    std::vector<std::string> lines;  // "sender|text" of AddChatLine
    std::vector<XChatLineRecord> privateLines;
    std::vector<XChallengeRecord> accepted;
    std::vector<std::string> notices;  // "sender|game|join|payload size"
    // The answer GetUserColour gives for every user, whatever the name.
    uint32_t colour = 0xFF123456;
    // The last colour passed to SetInputColour. Earlier ones are overwritten and no call text is
    // stored.
    uint32_t inputColour = 0;
    bool parent = false;
    // The game id RunningNetworkGame reports, where 0 stands for no running game.
    int32_t runningGame = 0;

    // Compares the whole text, arguments included: "OnJoined General" is not counted when asking
    // for "OnJoined". Repeated calls count each time.
    int Count(const std::string& call) const {
        int n = 0;
        for (const auto& c : calls) n += c == call ? 1 : 0;
        return n;
    }

    void SetLoginState(int32_t state) override { calls.push_back("SetLoginState " + std::to_string(state)); }
    void OnAuthorised() override { calls.push_back("OnAuthorised"); }
    // The text itself is dropped, so a test can check that information was shown but not what it
    // said.
    void ShowInfo(const std::wstring&) override { calls.push_back("ShowInfo"); }
    void ShowConnectionStatus() override { calls.push_back("ShowConnectionStatus"); }
    bool RunningNetworkGame(int32_t* gameId) override {
        *gameId = runningGame;
        // The id is written in both cases, so the caller's variable becomes 0 when the answer is
        // false.
        return runningGame != 0;
    }
    void UpdateJoinButton() override { calls.push_back("UpdateJoinButton"); }
    bool HasParent() override { return parent; }
    void RejoinChannels() override { calls.push_back("RejoinChannels"); }
    void OnJoined(const std::string& c) override { calls.push_back("OnJoined " + c); }
    void OnChannelLeft(const std::string& c) override { calls.push_back("OnChannelLeft " + c); }
    void AddChatLine(const std::string& sender, const std::string& text, const std::string&,
                     uint32_t) override {
        // Channel-independent: the two unnamed arguments are not kept, and Count does not see
        // these lines.
        lines.push_back(sender + "|" + text);
    }
    void ShowMemberList(const std::string& c, int32_t flag) override {
        calls.push_back("ShowMemberList " + c + " " + std::to_string(flag));
    }
    void RefreshMemberList() override { calls.push_back("RefreshMemberList"); }
    void OnPrivateMessage(const std::string& partner, const XChatLineRecord& line, bool own) override {
        // Stored twice: the full record here, and a text in calls that ends in " own" for the
        // user's own message, as in "OnPrivateMessage Bob own".
        privateLines.push_back(line);
        calls.push_back("OnPrivateMessage " + partner + (own ? " own" : ""));
    }
    void OnBinaryNotice(const std::string& sender, const std::string& gameId, const std::string& join,
                        XMemoryStream& notice) override {
        // Keeps the size of the payload and not its bytes, so a 40-byte notice from Bob for game
        // 12 with join text 1 reads "Bob|12|1|40".
        notices.push_back(sender + "|" + gameId + "|" + join + "|" + std::to_string(notice.Size()));
    }
    uint32_t GetUserColour(const std::string&) override { return colour; }
    void RefreshButtons() override { calls.push_back("RefreshButtons"); }
    void RefreshOwnColour() override { calls.push_back("RefreshOwnColour"); }
    void ReportPresence(const std::string& a) override { calls.push_back("ReportPresence " + a); }
    void OnUserDisconnected(const std::string& a) override { calls.push_back("OnUserDisconnected " + a); }
    void SendChatColour(const std::string& a, const std::string& colourText) override {
        calls.push_back("SendChatColour " + a + " " + colourText);
    }
    void SetInputColour(uint32_t c) override { inputColour = c; }
    void OnUserJoinedGame(const std::string& u, const std::string& g, const std::string& j) override {
        calls.push_back("OnUserJoinedGame " + u + " " + g + " " + j);
    }
    void OnUserJoinedGameObserve(const std::string& u, const std::string& g, const std::string& j) override {
        calls.push_back("OnUserJoinedGameObserve " + u + " " + g + " " + j);
    }
    void OnUserLeftGame(const std::string& u, const std::string& g, const std::string&) override {
        // The third argument is left out of the text, here and in the observer variant, unlike in
        // the two joined calls above.
        calls.push_back("OnUserLeftGame " + u + " " + g);
    }
    void OnUserLeftGameObserve(const std::string& u, const std::string& g, const std::string&) override {
        calls.push_back("OnUserLeftGameObserve " + u + " " + g);
    }
    void OnUserCreatedInstantChallenge(const std::string& u, const std::string& s) override {
        calls.push_back("OnUserCreatedInstantChallenge " + u + " " + s);
    }
    void OnUserCanceledInstantChallenge(const std::string& u) override {
        calls.push_back("OnUserCanceledInstantChallenge " + u);
    }
    // Goes to accepted only, whereas a refusal is recorded as text in calls.
    void OnChallengeAccepted(const XChallengeRecord& r) override { accepted.push_back(r); }
    void OnChallengeNotAccepted(const std::string& a, const std::string& t) override {
        calls.push_back("OnChallengeNotAccepted " + a + " " + t);
    }
    void OnRequestFailed(const std::string& a, const std::string& t) override {
        calls.push_back("OnRequestFailed " + a + " " + t);
    }
    void ShowRequestResult(bool ok, const std::string& t) override {
        calls.push_back(std::string("ShowRequestResult ") + (ok ? "ok " : "failed ") + t);
    }
};

// A client with its recording window.
struct TestClient {
    // The window is declared before the client, so it is built first and still exists while the
    // client is being destroyed.
    TestClient() { client.SetOwner(&owner); }
    RecordingOwner owner;
    XMyChatClient client;
    // Result of the latest Poll made by PumpUntil, which lets a test see a failure after the wait.
    // It stays 0 until the first one.
    int lastPoll = 0;
};

// Polls the clients until the condition holds or a generous limit (a loaded machine) has passed.
inline bool PumpUntil(std::initializer_list<TestClient*> clients, const std::function<bool()>& condition,
                      int limitMs = 20000) {
    // A steady clock keeps the limit unaffected by changes to the system time.
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
    // The condition is tested before the time and before any poll, so one that already holds
    // succeeds at once, even with a limit of 0.
    while (!condition()) {
        if (std::chrono::steady_clock::now() > until) return false;
        // Only the listed clients make progress here. With an empty list the loop just repeats the
        // condition, which then has to do its own waiting.
        for (TestClient* c : clients) c->lastPoll = c->client.Poll(5);
    }
    return true;
}

// Texts of the chat's lines, as the sample content has them in spirit.
inline void LoadChatTexts() {
    // The table is global and its entries are assigned, so loading again for each test gives the
    // same texts.
    gTextTable["chat_fail_connect"] = L"Refused: ";
    gTextTable["chat_fail_join"] = L"no join %s: %s";
    gTextTable["chat_fail_create"] = L"no create %s: %s";
    gTextTable["chat_success_join"] = L"%s joined %s";
    gTextTable["chat_success_left"] = L"%s left %s";
    gTextTable["chat_info_players"] = L"players";
    gTextTable["chat_info_channels"] = L"channels";
    gTextTable["net_wanna_play"] = L"%s wants to play";
    gTextTable["net_exit_waiting_game"] = L"%s stops waiting";
}

// The scratch profile "Tester", the chat server on a free loopback port with three accounts and
// two channels, and the chat texts.
class ChatServerTest : public ::testing::Test {
protected:
    void SetUp() override {
        LoadChatTexts();
        server.AddAccount("Tester", "secret1");
        server.AddAccount("Alice", "alicepw");
        server.AddAccount("Bob", "bobpw");
        server.AddChannel("General");
        server.AddChannel("Tactics");
        server.SetServerTime("2026-12-15 20:00:00");
        // Port 0 lets the system choose a free port, so the number can be read only after the
        // start. If the start fails, the assertion leaves SetUp, and GoogleTest skips the test
        // body but still runs TearDown.
        ASSERT_TRUE(server.Start(0));
        port = std::to_string(server.Port());
    }
    void TearDown() override {
        server.Stop();
        // The password is global and would otherwise carry over into the next test.
        gOwnPassword.clear();
    }

    // Connects and authorises as the alias; true once the connect completed. The nick and the
    // password are taken from the current-player texts, which go back to "Tester" afterwards.
    bool Connect(TestClient& c, const std::string& alias, const std::string& password,
                 const std::string& portText = {}) {
        gOwnAlias = alias;
        gOwnPassword = password;
        // A test can pass a port of its own, for instance one where nothing listens, and an empty
        // text means the fixture's server.
        c.client.Connect("127.0.0.1", portText.empty() ? port : portText);
        // The client is not polled yet. The repeated IsConnected calls are what the wait consists
        // of.
        const bool connected = PumpUntil({}, [&] { return c.client.IsConnected(5); });
        // Has to come before the two globals go back, or the log-in would use Tester's data
        // instead of the alias passed in.
        if (connected) c.client.Authorize();
        // Done after a failed connect too, so the next client starts from the same current player.
        gOwnAlias = "Tester";
        gOwnPassword = "secret1";
        return connected;
    }
    // Connects and waits for the log-in and both lists.
    bool LogIn(TestClient& c, const std::string& alias, const std::string& password) {
        if (!Connect(c, alias, password)) return false;
        // Other clients of the test are not polled meanwhile. The empty command queue is part of
        // the condition so that the test's own commands do not mix with those of the log-in.
        return PumpUntil({&c}, [&] {
            return c.client.loggedIn && c.client.channelsListed && c.client.namesListed &&
                   c.client.PendingCommands().empty();
        });
    }

    // Declared first, so the scratch profile exists before the server is built and outlasts it.
    nettest::NetScratch scratch;
    XTestChatServer server;
    // Kept as text because the client's Connect takes the port that way. Empty until the server
    // has started.
    std::string port;
};

}  // namespace chattest
