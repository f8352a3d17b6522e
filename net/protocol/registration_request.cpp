/*
 * Writes the registration and restore requests and reads the registration's reply. Callers have to
 * look at two things: false means the reply could not be read, while true with a non-zero result
 * is a properly read refusal whose message is filled in.
 */
#include "net/protocol/registration_request.h"

#include <span>
#include <vector>

#include "core/base/user_data/log.h"
#include "net/protocol/packet_records.h"
#include "net/protocol/server_protocol.h"

void BuildRegistrationRequest(XPacket& packet, const XRegistrationForm& form) {
    packet.PushInt(kRequestNewAccount);
    packet.PushText(form.name.c_str());
    packet.PushText(form.email.c_str());
    packet.PushText(form.country.c_str());
    packet.PushText(form.alias.c_str());
    packet.PushText(form.password.c_str());
    packet.PushText(form.systemInfo.c_str());
    packet.PushInt(form.emailNotify);
    packet.PushInt(form.gender);
}

bool ReadRegistrationReply(XPacket& reply, XRegistrationReply* out) {
    *out = XRegistrationReply();
    if (!reply.PopInt(&out->result)) {
        LogError("registration: the reply has no result");
        return false;
    }
    if (out->result == 0) return true;
    std::vector<uint8_t> block;
    // The whole block is popped because PopExactRaw accepts no other size; only its first
    // kRecordSize bytes go on to the message reader, whose own failure also gives false.
    if (!PopExactRaw(reply, kRegistrationMessageSize, block)) {
        LogError("registration: the refusal %d comes without its message", out->result);
        return false;
    }
    return ReadNetMessageInfo(std::span<const uint8_t>(block.data(), XNetMessageInfo::kRecordSize), &out->message);
}

void BuildRestoreRequest(XPacket& packet) {
    packet.PushInt(kRequestExistingAccount);
}
