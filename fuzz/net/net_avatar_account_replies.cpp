// The replies of the avatar upload (85) and delete (88) through their readers; the first byte
// picks the reader. An account is handed out only with a result above 0 and always carries the
// profile's own password, never the reply's.
#include <cstdlib>
#include <cstring>

#include "fuzz/net/net_reply_fuzz.h"
#include "net/avatars/avatar_upload.h"
#include "net/records/record_bytes.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    uint8_t selector = 0;
    XPacket reply;
    if (!ReceiveFuzzReply(data, size, &selector, reply)) return 0;
    const XAvatarReply read =
        selector % 2 == 0 ? ReadAvatarUploadReply(reply, "own-pass") : ReadAvatarDeleteReply(reply, "own-pass");
    if (read.hasAccount) {
        if (!read.read || read.result <= 0) std::abort();
        if (FieldText(read.account.password) != "own-pass") std::abort();
    }
    return 0;
}
