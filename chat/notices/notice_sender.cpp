/*
 * Turns a ready notice into a stream and hands it to the chat client, either addressed to a single
 * user or prefixed with a recipient list for several. Both routes read the client's user list at
 * the moment of sending, so the join numbers they carry are the ones known then. A buffer write
 * that fails ends the send before the client is called.
 */
#include "chat/notices/notice_sender.h"

#include <cstdlib>

#include "chat/notices/game_notice.h"
#include "core/base/streams/memory_stream.h"
#include "model/player.h"

namespace {

bool WriteAll(XMemoryStream& stream, std::span<const uint8_t> bytes) {
    if (bytes.empty()) return true;
    // An empty span has already returned above, so a result of 0 here means failure and not an
    // empty write. The rewind afterwards makes the client start at the first byte.
    if (stream.Write(bytes.data(), static_cast<int32_t>(bytes.size())) == 0) return false;
    stream.Seek(0, 0);
    return true;
}

}  // namespace

bool SendGameNotice(XMyChatClient& client, const std::string& recipient, const std::string& gameIdText,
                    std::span<const uint8_t> payload) {
    if (IsAIOpponentName(recipient)) return true;
    const auto& users = client.Users();
    const auto found = users.find(recipient);
    const int32_t join = found == users.end() ? -1 : found->second.joinNumber;
    XMemoryStream stream;
    if (!WriteAll(stream, payload)) return false;
    return client.SendPrivBin(recipient, gameIdText, std::to_string(join), &stream);
}

bool SendHistoryChunk(XMyChatClient& client, const std::string& gameIdText, std::span<const uint8_t> commands,
                      const std::optional<std::string>& recipient) {
    const int32_t gameId = static_cast<int32_t>(std::strtol(gameIdText.c_str(), nullptr, 10));
    const std::string own = client.GetNick();
    std::vector<XNoticeRecipient> to;
    for (const auto& [alias, user] : client.Users()) {
        if (user.gameId != gameId) continue;
        if (recipient) {
            if (alias != *recipient) continue;
        } else if (alias == own || IsAIOpponentName(alias)) {
            continue;
        }
        to.push_back({alias, user.gameId, user.joinNumber});
        if (recipient) break;
    }
    if (to.empty()) return false;
    const std::vector<uint8_t> bin = MakeBinPayload(to, MakeLiveCommandsNotice(commands));
    XMemoryStream stream;
    if (!WriteAll(stream, bin)) return false;
    return client.SendBin(gameIdText, &stream);
}
