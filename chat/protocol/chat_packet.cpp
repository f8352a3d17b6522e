/*
 * Converts a chat packet to and from its body: the command, four argument texts and a binary
 * payload, each preceded by its length as a little-endian 32-bit word. Serialize adds up the full
 * size first and then fills a single buffer, while Parse reads the fields in the same order and
 * replaces the packet's contents. The payload stream is shared by all of these steps, so its
 * position matters to callers.
 */
#include "chat/protocol/chat_packet.h"

#include <climits>
#include <cstring>

#include "platform/sys/byte_order.h"

namespace {

// Payload blocks: the payloads carry game notices of any size.
constexpr int32_t kChatPayloadBlockSize = 65536;

// Arg returns a reference, so an index outside 1 to 4 needs an empty text that outlives the call.
const std::string kNoArgument;

// Moves the caller's pointer and checks no bounds. Serialize must have counted each field in its
// total.
void PutWord(uint8_t*& out, int32_t value) {
    plat::StoreLe32(out, static_cast<uint32_t>(value));
    out += 4;
}

int32_t GetWord(const uint8_t* in) {
    return plat::LoadLeInt32(in);
}

void PutText(uint8_t*& out, const std::string& text) {
    PutWord(out, static_cast<int32_t>(text.size()));
    if (!text.empty()) std::memcpy(out, text.data(), text.size());
    out += text.size();
}

// Reads one text field at `at`. A field that runs past the end empties this and every later field
// without moving; a length of 0 or less is an empty field of one word; a value ends at its first
// NUL byte, but the position moves past all of its bytes.
void ReadText(const uint8_t* end, const uint8_t*& at, bool& truncated, std::string& out) {
    out.clear();
    if (truncated) return;
    const int64_t left = end - at;
    if (left < 4) {
        truncated = true;
        return;
    }
    const int32_t length = GetWord(at);
    // With 6 bytes left and length 2, the 2 bytes after the word are just enough. With 5 left the
    // field is truncated.
    if (length > 0 && left - 4 < length) {
        truncated = true;
        return;
    }
    at += 4;
    if (length <= 0) return;
    // A field of length 3 holding 'a', NUL, 'b' yields "a", yet the next field is read from 3
    // bytes further on.
    const void* nul = std::memchr(at, 0, static_cast<size_t>(length));
    const size_t kept =
        nul ? static_cast<size_t>(static_cast<const uint8_t*>(nul) - at) : static_cast<size_t>(length);
    out.assign(reinterpret_cast<const char*>(at), kept);
    at += length;
}

}  // namespace

void CopyStreamKeepingPosition(XStream& source, XMemoryStream& target) {
    // Memory streams tell their position as what is left; others are copied from their start.
    const int64_t remaining = source.Remaining();
    const int32_t size = source.Size();
    // With size 10 and 4 bytes remaining the position is 6, and both streams end up there.
    const int32_t position = remaining >= 0 ? static_cast<int32_t>(size - remaining) : 0;
    source.Seek(0, 0);
    source.CopyTo(target);
    source.Seek(position, 0);
    target.Seek(position, 0);
}

XChatPacket::XChatPacket(const char* command, const char* arg1, const char* arg2, const char* arg3,
                         const char* arg4, XStream* source)
    : payload_(std::make_unique<XMemoryStream>(kChatPayloadBlockSize)) {
    command_ = command ? command : "";
    args_[0] = arg1 ? arg1 : "";
    args_[1] = arg2 ? arg2 : "";
    args_[2] = arg3 ? arg3 : "";
    args_[3] = arg4 ? arg4 : "";
    if (source) CopyStreamKeepingPosition(*source, *payload_);
}

XChatPacket::~XChatPacket() = default;

void XChatPacket::CopyFrom(const XChatPacket& other) {
    command_ = other.command_;
    for (int i = 0; i < 4; ++i) args_[i] = other.args_[i];
    // The old payload has to go before the copy. For the same reason other must be a different
    // packet.
    payload_->Reset();
    CopyStreamKeepingPosition(*other.payload_, *payload_);
}

const std::string& XChatPacket::Arg(int index) const {
    if (index < 1 || index > 4) return kNoArgument;
    return args_[index - 1];
}

bool XChatPacket::Serialize(std::unique_ptr<uint8_t[]>* out, int32_t* size) {
    if (out == nullptr || size == nullptr) return false;
    const int32_t payloadSize = payload_->Size();
    // Summed in 64 bits so that large parts cannot wrap before the limit check. The six length
    // words take 24 bytes, so a 5-letter command with one 3-letter argument and no payload needs
    // 32.
    int64_t total = kChatMinBodySize + static_cast<int64_t>(command_.size()) + payloadSize;
    for (const auto& a : args_) total += static_cast<int64_t>(a.size());
    if (total > INT32_MAX) return false;
    auto buffer = std::make_unique<uint8_t[]>(static_cast<size_t>(total));
    uint8_t* at = buffer.get();
    PutText(at, command_);
    for (const auto& a : args_) PutText(at, a);
    PutWord(at, payloadSize);
    // The whole payload is written wherever its position was, and that position is not restored
    // afterwards.
    payload_->Seek(0, 0);
    if (payloadSize > 0) payload_->Read(at, payloadSize);
    *out = std::move(buffer);
    *size = static_cast<int32_t>(total);
    return true;
}

// An empty result means that Serialize failed, since a valid body holds at least its length words.
std::vector<uint8_t> XChatPacket::Body() {
    std::unique_ptr<uint8_t[]> buffer;
    int32_t size = 0;
    if (!Serialize(&buffer, &size)) return {};
    return std::vector<uint8_t>(buffer.get(), buffer.get() + size);
}

bool XChatPacket::Parse(const uint8_t* data, int32_t length) {
    if (data == nullptr || length <= 0) return false;
    const uint8_t* end = data + length;
    const uint8_t* at = data;
    truncated_ = false;
    ReadText(end, at, truncated_, command_);
    for (auto& a : args_) ReadText(end, at, truncated_, a);
    payload_->Reset();
    // Still a success: the fields read before the cut keep their values, and the later ones and
    // the payload are empty.
    if (truncated_) return true;
    if (end - at >= 4) {
        const int32_t payloadSize = GetWord(at);
        at += 4;
        // A payload that claims more bytes than are left is dropped whole, not shortened. Bytes
        // after a complete payload are ignored.
        if (payloadSize > 0 && end - at >= payloadSize) {
            payload_->Write(at, payloadSize);
            payload_->Seek(0, 0);
        }
    }
    return true;
}

bool XChatPacket::Parse(std::span<const uint8_t> body) {
    // Checked before the cast, which would otherwise change the length.
    if (body.size() > static_cast<size_t>(INT32_MAX)) return false;
    return Parse(body.data(), static_cast<int32_t>(body.size()));
}
