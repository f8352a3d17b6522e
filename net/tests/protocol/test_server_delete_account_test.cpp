// The test game server's request 33: nothing follows the id, and it deletes only the logged-in
// player's own account; anything else is refused as a server would, and every account stays.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "net/protocol/server_protocol.h"
#include "tools/test_servers/game_world.h"

namespace {

struct DeleteCase {
    const char* what;
    const char* user;
    std::vector<int32_t> extraInts;  // items after the id
    const char* extraText;           // a text item after them, or none
    bool deleted;
};

}  // namespace

TEST(TestServerDeleteAccount, OnlyTheBareRequestDeletesTheOwnAccount) {
    const DeleteCase cases[] = {
        {"an account id after the request", "Bert", {7}, nullptr, false},
        {"another player's alias after it", "Bert", {}, "Anna", false},
        {"two items after it", "Bert", {0, 0}, nullptr, false},
        {"a session of no account", "Nobody", {}, nullptr, false},
        {"the administrator", kTestAdministrator, {}, nullptr, false},
        {"the bare request of the player", "Bert", {}, nullptr, true},
    };
    for (const DeleteCase& c : cases) {
        SCOPED_TRACE(c.what);
        XGameWorld world;
        for (const char* alias : {"Anna", "Bert", kTestAdministrator}) world.AddAccount(alias, "pw");
        XConnectionState session;
        session.user = c.user;
        XPacket request, reply;
        request.PushInt(kRequestDeleteAccount);
        for (const int32_t value : c.extraInts) request.PushInt(value);
        if (c.extraText) request.PushText(c.extraText);

        EXPECT_EQ(world.Handle(session, request, reply), c.deleted);
        EXPECT_EQ(reply.GetStatus() == kPacketErrorReply, !c.deleted);
        XGameWorld::Account account;
        EXPECT_TRUE(world.GetAccount("Anna", &account)) << "never another player's account";
        EXPECT_TRUE(world.GetAccount(kTestAdministrator, &account));
        EXPECT_EQ(world.GetAccount("Bert", &account), !c.deleted);
    }
}
