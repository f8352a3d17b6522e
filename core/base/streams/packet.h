#pragma once
// The message of the game-server protocol and of several stored records: an ordered queue of
// typed items followed by a status code. Senders push items in a fixed order and write the
// packet to a stream; receivers read it and pop the items in the same order, naming the type
// each pop expects.
//
// Wire layout (32-bit little-endian integers): item count N; N times type, length and, unless
// the type is 5, length bytes; then the status.
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "core/base/streams/stream.h"

// Item types.
constexpr int32_t kPacketInt = 0;         // 4 bytes
constexpr int32_t kPacketText = 1;        // 8-bit characters and the terminating zero
constexpr int32_t kPacketRaw = 2;         // a block
constexpr int32_t kPacketCompressed = 4;  // a block as zlib's compress writes it
constexpr int32_t kPacketSizeMarker = 5;  // uncompressed length of the type 4 item that follows; no bytes

// Status codes (GetErrorText gives their texts).
constexpr int32_t kPacketOk = 0;
constexpr int32_t kPacketErrorReply = -1;  // the first item is the error text
constexpr int32_t kPacketWrongType = -2;
constexpr int32_t kPacketBufferTooSmall = -3;
constexpr int32_t kPacketEmpty = -4;
constexpr int32_t kPacketPackFailed = -5;
constexpr int32_t kPacketUnpackFailed = -6;
constexpr int32_t kPacketUnknownError = -7;

class XPacket {
public:
    // Limits on what a received packet may claim, so that a bad or hostile length cannot drive
    // a huge allocation: one item's length (and a compressed block's uncompressed size), the
    // number of items, and the bytes of all items together.
    static constexpr int32_t kMaxItemLength = 64 * 1024 * 1024;
    static constexpr int32_t kMaxItemCount = 1024 * 1024;
    static constexpr int64_t kMaxPacketBytes = 256LL * 1024 * 1024;

    XPacket() = default;
    ~XPacket() = default;
    XPacket(const XPacket&) = delete;
    XPacket& operator=(const XPacket&) = delete;

    // Frees every item; the status stays.
    void Clear();

    // Appends a copy of the bytes (type 5 copies nothing and records the length). False, with
    // nothing appended, for a negative length or one above kMaxItemLength.
    bool Push(int32_t type, const void* data, int32_t length);
    bool PushInt(int32_t value);
    // The text with its terminating zero.
    bool PushText(const char* text);
    // A type 2 block, or with compress a type 5 size marker followed by a type 4 block. When
    // compression fails the block is appended plain (type 2), which every PopBuffer accepts.
    bool PushBuffer(const void* data, int32_t length, bool compress);
    // The whole stream from its start through PushBuffer; the stream is left at its end.
    bool PushStream(XStream& stream, bool compress);

    // Removes the front item (also when it does not match) into the buffer. Type 4 items are
    // uncompressed: *outLength holds the buffer's usable size on entry (never more than the
    // capacity is used) and the uncompressed length on return. Type 5 copies nothing, but like
    // every other type needs a capacity of its length (the block it marks), else -3.
    bool Pop(int32_t type, void* buffer, int32_t capacity, int32_t* outLength);
    bool PopInt(int32_t* value);
    // A text item; texts without their zero byte are taken up to the item's end.
    bool PopText(std::string* text);
    // Pop of a type 2 item without out length.
    bool PopRaw(void* buffer, int32_t capacity);
    // The next block, plain or compressed (uncompressed to exactly its size marker); empty on
    // failure.
    bool PopBuffer(std::vector<uint8_t>* block);
    // PopBuffer, then the block to the stream in one Write; false when either fails.
    bool PopStream(XStream& stream);
    // Type of the front item without removing it.
    bool PeekType(int32_t* type);
    // The size PopBuffer would give the next block (a size marker's length, else the front
    // item's), without removing or unpacking anything: a caller bounds a block before it is built.
    bool PeekBlockLength(int32_t* length);

    // Writes the wire layout; the status goes out as it is and is 0 afterwards. A failed Write
    // gives -5 (the stream then holds part of a packet).
    bool Send(XStream& stream);
    // Reads one packet and appends its items behind those already queued. True only when the
    // received status is 0. A short stream, or a count or length beyond the limits or beyond
    // what the stream still holds, gives -6 with the items read before it. From a stream that
    // cannot tell what it holds (a socket), an item's buffer grows with the bytes that arrived.
    bool Receive(XStream& stream);
    // Copies another packet through a memory stream (Send, then Receive); the other packet's
    // status is 0 afterwards.
    bool Assign(XPacket& other);

    // The text of the current status; for an error reply the text of its first item, else the
    // status becomes -7.
    std::string GetErrorText();

    int32_t GetStatus() const { return status_; }
    void SetStatus(int32_t status) { status_ = status; }
    size_t ItemCount() const { return items_.size(); }

private:
    struct Item {
        int32_t type = 0;
        int32_t length = 0;
        std::vector<uint8_t> data;
    };

    bool Fail(int32_t status) {
        status_ = status;
        return false;
    }

    std::deque<Item> items_;
    int32_t status_ = kPacketOk;
};
