// chat_peer PORT ALIAS PASSWORD CHANNEL PARTNER SAY EXPECT [PRIVATE BYE]: another chat client for
// the walks through the chat in the real window. It logs in to the test chat server on 127.0.0.1,
// joins the channel, waits until the partner is a member, says SAY there, and waits until the
// partner's line holding EXPECT arrives there, then, with PRIVATE, until the partner's private line
// holding PRIVATE arrives, and says BYE in the channel. Private lines print as "private <SENDER> TEXT", channel lines as
// "line <SENDER> TEXT". Exit 0 then, 1 when four minutes pass first (a slow build under a virtual display).
// Its user data folder is that of $XDG_DATA_HOME; it prints what it sees, one line each, for the walk's log.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>

#include "app/tests/chat_test_login.h"
#include "net/store/net_data_store.h"

namespace {

class XPeerOwner : public XNoChatOwner {
public:
    std::string partner;
    std::string expect;
    std::string expectPrivate;
    bool heard = false;
    bool heardPrivate = false;
    void AddChatLine(const std::string& sender, const std::string& text, const std::string&,
                     uint32_t) override {
        std::printf("line <%s> %s\n", sender.c_str(), text.c_str());
        std::fflush(stdout);
        if (sender == partner && text.find(expect) != std::string::npos) heard = true;
    }
    void OnPrivateMessage(const std::string& partnerAlias, const XChatLineRecord& line, bool own) override {
        if (own) return;
        std::printf("private <%s> %s\n", partnerAlias.c_str(), line.text.c_str());
        std::fflush(stdout);
        if (partnerAlias == partner && !expectPrivate.empty() && line.text.find(expectPrivate) != std::string::npos)
            heardPrivate = true;
    }
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 8 && argc != 10) {
        std::fprintf(stderr, "usage: chat_peer PORT ALIAS PASSWORD CHANNEL PARTNER SAY EXPECT [PRIVATE BYE]\n");
        return 2;
    }
    const std::string channel = argv[4];
    XPeerOwner owner;
    owner.partner = argv[5];
    owner.expect = argv[7];
    if (argc == 10) owner.expectPrivate = argv[8];
    const auto done = [&] { return owner.heard && (owner.expectPrivate.empty() || owner.heardPrivate); };
    XMyChatClient client;
    const auto until = TestChatDeadline();
    const auto late = [&] { return std::chrono::steady_clock::now() > until; };
    if (!StartTestChatLogin(client, owner, argv[1], argv[2], argv[3], until)) return 1;
    bool joined = false, said = false;
    bool reported = false;
    while (!done()) {
        if (owner.heard && !reported) {
            std::printf("heard %s\n", owner.expect.c_str());
            std::fflush(stdout);
            reported = true;
        }
        const int polled = client.Poll(10);
        if (late() || polled < 0) {
            std::fprintf(stderr, "chat_peer: gave up (poll %d, joined %d, said %d, closed %d)\n", polled,
                         joined, said, client.closed);
            ReleaseNetDataStore();
            return 1;
        }
        if (!joined && client.loggedIn && client.channelsListed) {
            client.SendJoin(channel);
            client.currentChannel = channel;
            joined = true;
        }
        const auto* members = client.ChannelMembers(channel);
        const bool partnerThere =
            members && std::find(members->begin(), members->end(), owner.partner) != members->end();
        if (joined && !said && partnerThere && client.PendingCommands().empty()) {
            client.SendMsg(channel, argv[6]);
            said = true;
            std::printf("said %s\n", argv[6]);
            std::fflush(stdout);
        }
    }
    if (!reported) std::printf("heard %s\n", owner.expect.c_str());
    if (owner.heardPrivate) {
        std::printf("heard privately %s\n", owner.expectPrivate.c_str());
        client.SendMsg(channel, argv[9]);
        std::printf("said %s\n", argv[9]);
    }
    client.SendQuit();
    client.Poll(100);
    ReleaseNetDataStore();
    return 0;
}
