#include "net/avatars/avatar_upload.h"

#include <cctype>

#include "core/base/streams/memory_stream.h"
#include "core/base/user_data/log.h"
#include "net/files/file_io.h"
#include "net/protocol/one_off_requests.h"
#include "net/protocol/packet_records.h"
#include "net/protocol/reply_readers.h"
#include "net/records/record_bytes.h"
#include "platform/gfx/images/image.h"

namespace {

void PutPassword(XNetAccountRecord& account, const std::string& password) {
    SetFieldText(account.password, password);
}

}  // namespace

bool IsAvatarFileName(const std::string& path) {
    if (path.size() < 4) return false;
    std::string ending = path.substr(path.size() - 4);
    for (char& c : ending) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return ending == ".jpg";
}

uint32_t AvatarByteSum(std::span<const uint8_t> bytes) {
    uint32_t sum = 0;
    for (const uint8_t b : bytes) sum += b;
    return sum;
}

XAvatarUploadStep CheckAvatarUpload(bool chatEnabled, const std::string& chosenFile, std::vector<uint8_t>& bytes) {
    if (!chatEnabled || chosenFile.empty()) return XAvatarUploadStep::kNothing;
    if (!IsAvatarFileName(chosenFile)) return XAvatarUploadStep::kWrongExtension;
    std::vector<uint8_t> read;
    if (!ReadFileBytes(chosenFile, read)) return XAvatarUploadStep::kUnreadable;
    // The server takes no larger picture; the byte sum of a larger one could also pass 32 bits.
    if (read.size() > static_cast<size_t>(kMaxAvatarBytes)) {
        LogWarning("avatar upload: %s has %zu bytes, more than %d", chosenFile.c_str(), read.size(), kMaxAvatarBytes);
        return XAvatarUploadStep::kUnreadable;
    }
    bytes = std::move(read);
    return XAvatarUploadStep::kSend;
}

bool ClearsChosenFile(XAvatarUploadStep step) {
    return step == XAvatarUploadStep::kWrongExtension || step == XAvatarUploadStep::kUnreadable;
}

XAvatarPictureCheck CheckAvatarPicture(std::span<const uint8_t> bytes) {
    if (bytes.empty() || bytes.size() > static_cast<size_t>(kMaxAvatarBytes)) return XAvatarPictureCheck::kUnreadable;
    plat::gfx::Image image;
    std::string error;
    if (!plat::gfx::DecodeImage(bytes.data(), bytes.size(), &image, &error)) {
        LogWarning("avatar picture: %s", error.c_str());
        return XAvatarPictureCheck::kUnreadable;
    }
    if (image.width != kAvatarPictureSize || image.height != kAvatarPictureSize)
        return XAvatarPictureCheck::kWrongSize;
    return XAvatarPictureCheck::kAccepted;
}

bool BuildAvatarUpload(XPacket& request, const std::string& fileName, std::span<const uint8_t> picture) {
    if (picture.size() > static_cast<size_t>(kMaxAvatarBytes)) return false;
    return BuildAvatarUploadRequest(request, fileName, picture);
}

namespace {

// The delete reply's account record: a plain 776-byte block, or a block (plain or compressed)
// holding one whole packet whose first item is that record. Both forms are in use.
bool PopDeleteReplyAccount(XPacket& reply, XNetAccountRecord& account) {
    std::vector<uint8_t> block;
    if (!reply.PopBuffer(&block)) return false;
    if (block.size() == XNetAccountRecord::kSize) return ParseAccountRecord(block, account);
    XMemoryStream stream;
    if (!block.empty()) stream.Write(block.data(), static_cast<int32_t>(block.size()));
    stream.Seek(0, 0);
    XPacket nested;
    if (!nested.Receive(stream) || stream.Remaining() != 0) return false;
    return PopAccountRecord(nested, account);
}

// Both replies: [result, the account record when the result is above 0]. With recordRequired (the
// delete), a result above 0 without a readable record counts as a malformed reply, and the record
// may come in either of the delete's forms.
XAvatarReply ReadAvatarReply(XPacket& reply, const std::string& password, bool recordRequired, const char* what) {
    XAvatarReply out;
    if (!reply.PopInt(&out.result)) return out;
    out.read = true;
    if (out.result <= 0) return out;
    XNetAccountRecord account;
    const bool popped = recordRequired ? PopDeleteReplyAccount(reply, account) : PopAccountRecord(reply, account);
    if (!popped) {
        if (recordRequired) {
            LogWarning("avatar %s: the reply's account record cannot be read", what);
            out.read = false;
        }
        return out;
    }
    PutPassword(account, password);
    out.account = account;
    out.hasAccount = true;
    return out;
}

}  // namespace

XAvatarReply ReadAvatarUploadReply(XPacket& reply, const std::string& password) {
    return ReadAvatarReply(reply, password, false, "upload");
}

XAvatarReply ReadAvatarDeleteReply(XPacket& reply, const std::string& password) {
    return ReadAvatarReply(reply, password, true, "delete");
}
