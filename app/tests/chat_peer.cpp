// chat_peer PORT ALIAS PASSWORD CHANNEL PARTNER SAY EXPECT: a second chat client for the walks
// through the chat in the real window. It logs in to the test chat server on 127.0.0.1, joins the
// channel, waits until the partner is a member, says SAY there, and waits until the partner's line
// holding EXPECT arrives. Exit 0 then, 1 when four minutes pass first (a slow build under a virtual display).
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
    bool heard = false;
    void AddChatLine(const std::string& sender, const std::string& text, const std::string&,
                     uint32_t) override {
        std::printf("line <%s> %s\n", sender.c_str(), text.c_str());
        std::fflush(stdout);
        if (sender == partner && text.find(expect) != std::string::npos) heard = true;
    }
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 8) {
        std::fprintf(stderr, "usage: chat_peer PORT ALIAS PASSWORD CHANNEL PARTNER SAY EXPECT\n");
        return 2;
    }
    const std::string channel = argv[4];
    XPeerOwner owner;
    owner.partner = argv[5];
    owner.expect = argv[7];
    XMyChatClient client;
    const auto until = TestChatDeadline();
    const auto late = [&] { return std::chrono::steady_clock::now() > until; };
    if (!StartTestChatLogin(client, owner, argv[1], argv[2], argv[3], until)) return 1;
    bool joined = false, said = false;
    while (!owner.heard) {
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
    std::printf("heard %s\n", owner.expect.c_str());
    client.SendQuit();
    client.Poll(100);
    ReleaseNetDataStore();
    return 0;
}
