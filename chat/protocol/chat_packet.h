#pragma once
// XChatPacket: one message between the game and the chat server in either direction: a command
// word, four text arguments and a payload of bytes. On the stream a body is six length words
// (32-bit little-endian, signed), each followed by its bytes: command, arguments 1 to 4, payload.
// The socket set adds and strips the outer length word of the frame.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "core/base/streams/memory_stream.h"

// Length words of a body: command, four arguments and the payload.
inline constexpr int32_t kChatBodyWords = 6;
inline constexpr int32_t kChatMinBodySize = kChatBodyWords * 4;

class XChatPacket {
public:
    // Null texts are empty. With a source, its whole content becomes the payload, positioned where
    // the source was; the source keeps its position.
    XChatPacket(const char* command = nullptr, const char* arg1 = nullptr, const char* arg2 = nullptr,
                const char* arg3 = nullptr, const char* arg4 = nullptr, XStream* source = nullptr);
    ~XChatPacket();
    XChatPacket(const XChatPacket&) = delete;
    XChatPacket& operator=(const XChatPacket&) = delete;

    // Texts and a copy of the other payload, positioned where the other's is.
    void CopyFrom(const XChatPacket& other);

    // A new buffer holding exactly the body; false with nothing written when an out pointer is
    // null. The payload is left at its end.
    bool Serialize(std::unique_ptr<uint8_t[]>* out, int32_t* size);
    // The body as a vector (the same bytes as Serialize).
    std::vector<uint8_t> Body();

    // Fills the packet from a received body. False only for no data; a body that is short or
    // announces lengths that run past its end gives empty fields (see the source for the rules).
    bool Parse(const uint8_t* data, int32_t length);
    bool Parse(std::span<const uint8_t> body);

    const std::string& Command() const { return command_; }
    // Argument 1 to 4; empty for any other index.
    const std::string& Arg(int index) const;
    XMemoryStream& Payload() { return *payload_; }
    const XMemoryStream& Payload() const { return *payload_; }
    // True when Parse stopped at a field that ran past the body's end.
    bool Truncated() const { return truncated_; }

private:
    std::string command_;
    std::string args_[4];
    std::unique_ptr<XMemoryStream> payload_;
    bool truncated_ = false;
};

// Copies the whole of a source into a target stream positioned like the source; the source keeps
// its position.
void CopyStreamKeepingPosition(XStream& source, XMemoryStream& target);
