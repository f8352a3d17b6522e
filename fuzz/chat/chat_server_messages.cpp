// Every server message of the chat through the game's chat client: the input is a run of messages,
// each a byte choosing the command word and a 2-byte length of the body that follows (parsed as a
// frame's body). The client starts logged in with a channel, a conversation and the built-in
// opponents known; its stores must stay consistent whatever the server sends.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "chat/protocol/my_chat_client.h"
#include "core/base/user_data/settings.h"
#include "core/base/user_data/user_folders.h"
#include "frontend/profiles/profiles.h"
#include "fuzz/fuzz_scratch.h"
#include "net/files/net_clock.h"
#include "net/files/net_folders.h"

namespace {

// Plays a run of made-up server messages to the chat client and aborts if one is not taken or the
// stores contradict themselves. Folders, names and the clock are set up once per process, while
// each input gets a new client that is first given a room and a conversation. Each message is cut
// from the input, parsed as a body and rebuilt under a word from this table before it goes to
// OnPacket. The user and channel stores are checked after the last one.
const char* const kServerMessages[] = {
    "/LOGGED_IN",
    "/CONNECT_FAILED",
    "/RECONNECT",
    "/CHANNEL",
    "/CHANNELS_LISTED",
    "/JOINED",
    "/NOT_JOINED",
    "/NAME",
    "/NAMES_LISTED",
    "/LEFT",
    "/CREATED",
    "/NOT_CREATED",
    "/SHOW_MSG",
    "/CHAT_NAME",
    "/CHAT_NAMES_LISTED",
    "/CHAT_NAME_2",
    "/CHAT_NAMES_2_LISTED",
    "/SHOW_PRIV_MSG",
    "/SHOW_PRIV_BIN",
    "/USER_LOGGED_IN",
    "/USER_DISCONNECTED",
    "/USER_JOINED",
    "/USER_LEFT",
    "/SHOW_BIN",
    "/USER_JOINED_GAME",
    "/USER_LEFT_GAME",
    "/USER_JOINED_GAME_OBSERVE",
    "/USER_LEFT_GAME_OBSERVE",
    "/INSTANT_CHALLENGE",
    "/IC_LISTED",
    "/IC_ACCEPTED",
    "/IC_NOT_ACCEPTED",
    "/IC_CREATED",
    "/IC_NOT_CREATED",
    "/_IC_CANCELED",
    "/_IC_NOT_CANCELED",
    "/CHANNEL_CREATED",
    "/CHANNEL_CLOSED",
    "/_USER_CREATED_IC",
    "/_USER_CANCELED_IC",
    "/_USER_ACCEPTED_IC",
};
// The input byte is taken modulo this count: with 41 words, 43 picks index 2, "/RECONNECT". Adding
// or moving a word changes what stored inputs mean.
constexpr size_t kMessageCount = sizeof kServerMessages / sizeof kServerMessages[0];

int64_t FuzzClock() {
    // A fixed time keeps a run repeatable for the same input.
    return 1700000000;
}

struct ChatScratch {
    ChatScratch() {
        const std::filesystem::path base = fuzzsupport::MakeScratchFolder("chat_messages");
        std::filesystem::create_directories(base / "xdg");
        ::setenv("XDG_DATA_HOME", (base / "xdg").c_str(), 1);
        // Comes after the data folder is set in the environment, so that the user folders land in
        // the scratch folder.
        SetupUserFolders();
        InitSettingsPath();
        SetNetClock(FuzzClock);
        gOwnAlias = "Fuzz";
        gOwnPassword = "pw";
        EnsureNetProfileFolder();
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static ChatScratch scratch;
    XMyChatClient client;
    XChatPacket created("/CREATED", "Room");
    client.OnPacket(plat::kInvalidSocket, created);
    client.currentChannel = "Room";
    client.SendPrivMsg("Pal", "hello");
    client.privatePartner = "Pal";
    XChatPacket listed("/CHAT_NAMES_LISTED");
    client.OnPacket(plat::kInvalidSocket, listed);
    size_t at = 0;
    // A message needs its 3 leading bytes; one or two left over are ignored.
    while (at + 3 <= size) {
        const char* word = kServerMessages[data[at] % kMessageCount];
        // Low byte first, cut to what is left: 34 12 means 4660, but with 10 bytes remaining the
        // body is 10 long.
        const size_t length =
            std::min<size_t>(static_cast<size_t>(data[at + 1] | data[at + 2] << 8), size - at - 3);
        at += 3;
        XChatPacket body;
        if (length > 0) body.Parse(data + at, static_cast<int32_t>(length));
        at += length;
        XChatPacket message(word, body.Arg(1).c_str(), body.Arg(2).c_str(), body.Arg(3).c_str(),
                            body.Arg(4).c_str(), &body.Payload());
        // Rewound so that the client reads the payload from its start.
        message.Payload().Seek(0, 0);
        if (!client.OnPacket(plat::kInvalidSocket, message)) std::abort();
    }
    for (const auto& [alias, record] : client.Users()) {
        if (record.alias != alias) std::abort();
    }
    for (const auto& channel : client.Channels()) {
        for (size_t i = 0; i < channel.members.size(); ++i) {
            // Starting at i + 1 compares each pair of members once and never a member with itself.
            for (size_t j = i + 1; j < channel.members.size(); ++j) {
                if (channel.members[i] == channel.members[j]) std::abort();
            }
        }
    }
    return 0;
}
