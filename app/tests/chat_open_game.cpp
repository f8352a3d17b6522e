// chat_open_game PORT ALIAS PASSWORD CHANNEL RECIPIENT GAME_ID: a chat client for the online walks
// that stands in for the opponent's program at a game's table and asks the player's program to
// open the game, as the program of a player who has just accepted a challenge does: it logs in to
// the test chat server on 127.0.0.1, joins the channel, sits at the game (ALIAS playing with
// RECIPIENT), waits until the recipient is a member and sends the open-game notice, then waits until
// the recipient sits at the game too and leaves. Exit 0 then, 1 when four minutes pass first. Its
// user data folder is that of $XDG_DATA_HOME.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/tests/chat_test_login.h"
#include "chat/notices/game_notice.h"
#include "chat/notices/notice_sender.h"
#include "core/base/memory_stream.h"
#include "net/records/game_record.h"
#include "net/store/net_data_store.h"

int main(int argc, char** argv) {
    if (argc != 7) {
        std::fprintf(stderr, "usage: chat_open_game PORT ALIAS PASSWORD CHANNEL RECIPIENT GAME_ID\n");
        return 2;
    }
    const std::string channel = argv[4];
    const std::string recipient = argv[5];
    const int32_t gameId = std::atoi(argv[6]);
    XChatOwner owner;
    XMyChatClient client;
    const auto until = TestChatDeadline();
    const auto late = [&] { return std::chrono::steady_clock::now() > until; };
    if (!StartTestChatLogin(client, owner, argv[1], argv[2], argv[3], until)) return 1;
    // The game as the opponent's program joins it: only its id and the two players count here.
    XNetGameRecord game;
    game.id = gameId;
    std::snprintf(game.alias1, sizeof game.alias1, "%s", argv[2]);
    std::snprintf(game.alias2, sizeof game.alias2, "%s", recipient.c_str());
    const auto gameBytes = SerializeGameRecord(game);
    const auto atTable = [&] {
        const auto found = client.Users().find(recipient);
        return found != client.Users().end() && found->second.gameId == gameId;
    };
    bool joined = false, seated = false, sent = false;
    while (!sent || !atTable()) {
        const int polled = client.Poll(10);
        if (late() || polled < 0) {
            std::fprintf(stderr, "chat_open_game: gave up (poll %d, joined %d, sent %d)\n", polled, joined,
                         sent);
            ReleaseNetDataStore();
            return 1;
        }
        if (!joined && client.loggedIn && client.channelsListed) {
            client.SendJoin(channel);
            client.currentChannel = channel;
            joined = true;
        }
        if (joined && !seated && client.PendingCommands().empty()) {
            XMemoryStream payload;
            payload.Write(gameBytes.data(), static_cast<int32_t>(gameBytes.size()));
            seated = client.SendJoinGame(std::to_string(gameId), "1", &payload);
        }
        const auto* members = client.ChannelMembers(channel);
        const bool there =
            members && std::find(members->begin(), members->end(), recipient) != members->end();
        if (seated && !sent && there && client.PendingCommands().empty()) {
            sent = SendGameNotice(client, recipient, "-1", MakeOpenGameNotice(gameId));
            if (sent) std::printf("sent open game %d to %s\n", gameId, recipient.c_str());
            std::fflush(stdout);
        }
    }
    std::printf("%s sits at game %d\n", recipient.c_str(), gameId);
    client.SendQuit();
    client.Poll(100);
    ReleaseNetDataStore();
    return 0;
}
