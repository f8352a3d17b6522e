#pragma once
// What the own profile's avatar control asks of the network side, apart from its window: which
// chosen file may be sent (a ".jpg" name, readable, not too large), whether a picture is one
// (exactly 64 x 64 pixels), the upload request (85) built from it, and the account record the
// replies of the upload and of the delete (88) bring back.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "core/base/streams/packet.h"
#include "net/records/net_account_record.h"

// The one size of an avatar picture.
inline constexpr uint32_t kAvatarPictureSize = 64;

// A name whose extension is exactly the four characters ".jpg", in any case.
bool IsAvatarFileName(const std::string& path);

// The sum of the bytes as unsigned 8-bit values, in 32 bits.
uint32_t AvatarByteSum(std::span<const uint8_t> bytes);

// What the upload button does with the chosen file.
enum class XAvatarUploadStep {
    kSend,            // the bytes were read: send them
    kNothing,         // the chat is off or no file is chosen: nothing happens
    kWrongExtension,  // not a ".jpg" name: nothing is sent and the chosen file is cleared
    kUnreadable,      // the file cannot be read or is too large: likewise
};
// Reads the chosen file into bytes when it may be sent.
XAvatarUploadStep CheckAvatarUpload(bool chatEnabled, const std::string& chosenFile, std::vector<uint8_t>& bytes);
// Whether the chosen file is cleared after that step.
bool ClearsChosenFile(XAvatarUploadStep step);

// A chosen picture: accepted only when it decodes to exactly 64 x 64 pixels; otherwise the player
// sees "wrong_avatar_file_error".
enum class XAvatarPictureCheck { kAccepted, kUnreadable, kWrongSize };
XAvatarPictureCheck CheckAvatarPicture(std::span<const uint8_t> bytes);
inline constexpr const char* kWrongAvatarFileText = "wrong_avatar_file_error";

// The upload request: [85, zlib block of [size, CRC-32, byte sum, picture]]; false for a name
// that is not a ".jpg" one or a picture larger than the server takes.
bool BuildAvatarUpload(XPacket& request, const std::string& fileName, std::span<const uint8_t> picture);

// The replies. Both give the server's result (0 or less: refused; a refused upload shows the fixed
// text "something wrong!", a refused delete nothing) and, with a result above 0, the account
// record with the profile's own password put in (the server never sends it back).
struct XAvatarReply {
    bool read = false;  // false: the reply was malformed (no result)
    int32_t result = 0;
    bool hasAccount = false;
    XNetAccountRecord account;
};
inline constexpr const char* kAvatarUploadRefusedText = "something wrong!";
// Upload: [result, raw 776-byte account record when the result is above 0 (it may be missing)].
XAvatarReply ReadAvatarUploadReply(XPacket& reply, const std::string& password);
// Delete: [result, the account record when the result is above 0], the record either as a plain
// 776-byte block or as the first item of a packet nested in a block (plain or compressed). A
// result above 0 without a readable record counts as a failure.
XAvatarReply ReadAvatarDeleteReply(XPacket& reply, const std::string& password);
