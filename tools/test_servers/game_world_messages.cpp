// The test game server's messages between players: one sent (request 61) waits for its addressee,
// whose messages request (62) fetches all that wait; the follow-up after it drops them.
#include "tools/test_servers/game_world.h"

#include "net/protocol/packet_records.h"
#include "tools/test_servers/world_helpers.h"

using testworld::CopyText;
using testworld::FieldText;
using testworld::Malformed;
using testworld::Refuse;

bool XGameWorld::SendMessage(XConnectionState& c, XPacket& request, XPacket& reply) {
    XNetMessageRecord message;
    if (!PopMessageRecord(request, message)) return Malformed(reply);
    const std::string to = FieldText(message.alias);
    if (!accounts_.count(to)) return Refuse(reply, "User not found.");
    // The addressee reads who sent it.
    CopyText(message.alias, c.user);
    messages_[to].push_back(message);
    return true;
}

void XGameWorld::Messages(XConnectionState& c, XPacket& reply) {
    const auto& list = messages_[c.user];
    reply.PushInt(static_cast<int32_t>(list.size()));
    for (const XNetMessageRecord& m : list) PushMessageRecord(reply, m);
}
