#pragma once
// The two requests that bring an online account onto this computer: the registration of a new
// account (sent after the administrator's log-in) and the restore of an existing one (sent after
// the log-in with the account's own alias and password).
#include <cstdint>
#include <string>

#include "core/base/net_message_info.h"
#include "core/base/streams/packet.h"

// The registration's raw message block: the server's message with its link, and 8 bytes more
// that the client does not read.
inline constexpr size_t kRegistrationMessageSize = 520;

// What the registration sends, texts narrowed to 8 bits.
struct XRegistrationForm {
    std::string name;
    std::string email;
    std::string country;
    std::string alias;
    std::string password;
    // The machine's description, or empty when the player keeps it to himself.
    std::string systemInfo;
    int32_t emailNotify = 0;
    int32_t gender = 0;  // 0 male, 1 female
};

// [12][name][e-mail][country][alias][password][system information][e-mail notification][gender].
void BuildRegistrationRequest(XPacket& packet, const XRegistrationForm& form);

struct XRegistrationReply {
    int32_t result = 0;  // 0 accepted
    XNetMessageInfo message;
};
// The reply: a result, and after a non-zero one the 520-byte message block. False (one log line)
// when the result is missing, or a refusal comes without its whole block.
bool ReadRegistrationReply(XPacket& reply, XRegistrationReply* out);

// [56]: the restore, whose reply is not read beyond the exchange's success.
void BuildRestoreRequest(XPacket& packet);
