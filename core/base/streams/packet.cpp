/*
 * Keeps a queue of typed items: the push methods append copies at the back, the pop methods take
 * from the front, and the reader must pop in the order the writer pushed. Send writes an item
 * count, then type, length and bytes for each item, then status_; Receive reads that layout back
 * and checks each length before allocating. A compressed block takes two items, a size marker with
 * the unpacked length and the packed bytes, which PopBuffer joins again. Pops, peeks and transfers
 * record their outcome in status_, whereas a refused push leaves it alone.
 */
#include "core/base/streams/packet.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>

#include "core/base/streams/memory_stream.h"
#include "core/base/user_data/log.h"
#include "platform/sys/byte_order.h"

namespace {

constexpr int32_t kAssignBlockSize = 65536;
// Items from a stream that cannot tell what it still holds (a socket) are read in pieces of this
// size, so that a length announced by a peer is never allocated ahead of the bytes themselves.
constexpr size_t kReceivePiece = 65536;

// The item types a sender writes (3 is never used); any other type read from a stream means the
// stream is out of step, and its length cannot be trusted to find the next item.
bool IsKnownItemType(int32_t type) {
    return type == kPacketInt || type == kPacketText || type == kPacketRaw || type == kPacketCompressed ||
           type == kPacketSizeMarker;
}

// deflate cannot expand data more than 1032-fold (a 258-byte match in two bits); a size marker
// claiming more than that of its compressed item is a lie, refused before allocating for it.
constexpr int64_t kMaxInflateRatio = 1032;
constexpr int64_t kInflateSlack = 1024;

bool WriteInt32(XStream& stream, int32_t value) {
    uint8_t bytes[4];
    plat::StoreLe32(bytes, value);
    return stream.Write(bytes, 4) != 0;
}

// The value is assigned only once all four bytes have arrived, so a failed read leaves the
// caller's variable as it was.
bool ReadInt32(XStream& stream, int32_t* value) {
    uint8_t bytes[4];
    if (!stream.Read(bytes, 4)) return false;
    *value = plat::LoadLeInt32(bytes);
    return true;
}

// Reads length bytes into out. From a stream known to hold them the buffer is allocated at
// once; otherwise it grows with what arrived, at most doubling, so a peer that announces a large
// item and then stops costs no more than it sent.
bool ReadItemBytes(XStream& stream, int32_t length, bool known, std::vector<uint8_t>& out) {
    // The length must not be negative, as it would become a huge size_t here; Receive refuses such
    // lengths before calling.
    const auto total = static_cast<size_t>(length);
    if (known) {
        out.resize(total);
        return stream.Read(out.data(), length) != 0;
    }
    size_t done = 0;
    while (done < total) {
        const size_t piece = std::min(kReceivePiece, total - done);
        // For 200000 bytes the capacity goes 65536, 131072, then 200000, because doubling is
        // capped at the total; the last piece is 3392 bytes.
        if (out.capacity() < done + piece) out.reserve(std::min(total, std::max(done + piece, 2 * done)));
        out.resize(done + piece);
        if (!stream.Read(out.data() + done, static_cast<int32_t>(piece))) return false;
        done += piece;
    }
    return true;
}

}  // namespace

void XPacket::Clear() {
    items_.clear();
}

bool XPacket::Push(int32_t type, const void* data, int32_t length) {
    if (length < 0 || length > kMaxItemLength) {
        LogError("XPacket::Push: item length %d refused", length);
        return false;
    }
    Item item;
    item.type = type;
    item.length = length;
    // A marker's length describes the block that follows it, so the marker itself stores no bytes
    // and needs no data pointer.
    if (type != kPacketSizeMarker && length > 0) {
        if (data == nullptr) {
            LogError("XPacket::Push: no data for %d bytes", length);
            return false;
        }
        const auto* bytes = static_cast<const uint8_t*>(data);
        item.data.assign(bytes, bytes + length);
    }
    items_.push_back(std::move(item));
    return true;
}

bool XPacket::PushInt(int32_t value) {
    uint8_t bytes[4];
    plat::StoreLe32(bytes, value);
    return Push(kPacketInt, bytes, 4);
}

bool XPacket::PushText(const char* text) {
    if (text == nullptr) text = "";
    // The terminating zero is part of the item: a text of three letters takes 4 bytes, and a null
    // or empty text takes 1.
    const size_t length = std::strlen(text) + 1;
    if (length > static_cast<size_t>(kMaxItemLength)) {
        LogError("XPacket::PushText: text of %zu bytes refused", length);
        return false;
    }
    return Push(kPacketText, text, static_cast<int32_t>(length));
}

bool XPacket::PushBuffer(const void* data, int32_t length, bool compress) {
    if (!compress) return Push(kPacketRaw, data, length);
    if (length < 0 || length > kMaxItemLength || (length > 0 && data == nullptr)) {
        LogError("XPacket::PushBuffer: block of %d bytes refused", length);
        return false;
    }
    // A block of 500 bytes reserves 500 * 1.001 + 13 = 513.5, cut to 513.
    const auto reserve = static_cast<int32_t>(static_cast<double>(length) * 1.001 + 13.0);
    LogNotice("packing %d bytes, %d buffer reserved", length, reserve);
    // zlib's own bound is below this reserve for every length; taking the larger keeps
    // compress from ever running out of room.
    const uLong capacity =
        std::max<uLong>(static_cast<uLong>(reserve), compressBound(static_cast<uLong>(length)));
    std::vector<uint8_t> packed(capacity);
    uLongf packedLength = capacity;
    // An empty block may come with a null pointer; zlib then gets a valid address together with
    // the length 0.
    const Bytef* source = length > 0 ? static_cast<const Bytef*>(data) : reinterpret_cast<const Bytef*>("");
    const int rc = ::compress(packed.data(), &packedLength, source, static_cast<uLong>(length));
    LogNotice("Compress result: %d, resulting data size: %d", rc, static_cast<int32_t>(packedLength));
    if (rc != Z_OK || packedLength > static_cast<uLongf>(kMaxItemLength)) {
        // A broken compressed item would lose the block at the receiver; a plain one is read
        // by the same PopBuffer call.
        LogWarning("XPacket::PushBuffer: compress failed (%d), block of %d bytes stored plain", rc, length);
        return Push(kPacketRaw, data, length);
    }
    // The marker has to go in first, since PopBuffer needs the unpacked size to make room before
    // it unpacks the item behind it.
    if (!Push(kPacketSizeMarker, nullptr, length)) return false;
    if (!Push(kPacketCompressed, packed.data(), static_cast<int32_t>(packedLength))) {
        // Takes the marker back out, so that a refused block leaves the queue as it was; a marker
        // on its own would make PopBuffer misread whatever is pushed next.
        items_.pop_back();
        return false;
    }
    return true;
}

bool XPacket::PushStream(XStream& stream, bool compress) {
    // The result is not tested because streams disagree on it: XFileStream gives 0 for success and
    // XMemoryStream gives 1. Afterwards the stream stands at its end, not where the caller had it.
    stream.Seek(0, 0);
    const int32_t size = stream.Size();
    if (size < 0) {
        LogError("XPacket::PushStream: stream size %d refused", size);
        return false;
    }
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    if (size > 0 && !stream.Read(bytes.data(), size)) {
        LogError("XPacket::PushStream: reading %d bytes failed", size);
        return false;
    }
    return PushBuffer(bytes.data(), size, compress);
}

// A null buffer or an empty queue is refused before anything is removed. After that the front item
// is consumed even when the call fails, so a pop with the wrong type or too little room cannot be
// repeated.
bool XPacket::Pop(int32_t type, void* buffer, int32_t capacity, int32_t* outLength) {
    if (buffer == nullptr) {
        LogWarning("XPacket::Pop: no buffer");
        return Fail(kPacketBufferTooSmall);
    }
    if (items_.empty()) {
        LogWarning("XPacket::Pop: packet is empty");
        return Fail(kPacketEmpty);
    }
    Item item = std::move(items_.front());
    items_.pop_front();
    if (item.type != type) {
        LogWarning("XPacket::Pop: item of type %d where %d was expected", item.type, type);
        return Fail(kPacketWrongType);
    }
    if (capacity < 0) {
        LogWarning("XPacket::Pop: capacity %d refused", capacity);
        return Fail(kPacketBufferTooSmall);
    }
    if (type == kPacketSizeMarker) {
        // The marked length is the block that follows: a buffer too small for it is refused
        // here, before the block is popped.
        if (capacity < item.length) {
            LogWarning("XPacket::Pop: block of %d bytes marked, buffer of %d", item.length, capacity);
            return Fail(kPacketBufferTooSmall);
        }
        // For a marker only this length is handed back; the buffer stays untouched.
        if (outLength) *outLength = item.length;
        status_ = kPacketOk;
        return true;
    }
    if (type == kPacketCompressed) {
        // The room is the uncompressed size, bounded by the real capacity; the compressed length
        // says nothing about it (incompressible data grows).
        int32_t room = capacity;
        // For compressed items outLength is also an input: with a capacity of 4096 and 1000 in
        // *outLength, the room is 1000. A caller must therefore set it beforehand, and a negative
        // value means no limit beyond the capacity.
        if (outLength != nullptr && *outLength >= 0) room = std::min(room, *outLength);
        uLongf destLength = static_cast<uLongf>(room);
        uint8_t spare = 0;
        // With no room the caller's buffer is not used at all; zlib gets the address of a local
        // byte and a length of 0.
        Bytef* dest = room > 0 ? static_cast<Bytef*>(buffer) : &spare;
        if (room == 0) destLength = 0;
        const int rc =
            ::uncompress(dest, &destLength, item.data.data(), static_cast<uLong>(item.data.size()));
        // Room too small for the unpacked data also ends here, as zlib then reports an error
        // instead of writing past the given length.
        if (rc != Z_OK) {
            LogWarning("XPacket::Pop: uncompress of %d bytes into %d failed (%d)", item.length, room, rc);
            return Fail(kPacketUnpackFailed);
        }
        if (outLength) *outLength = static_cast<int32_t>(destLength);
        status_ = kPacketOk;
        return true;
    }
    if (capacity < item.length) {
        LogWarning("XPacket::Pop: item of %d bytes, buffer of %d", item.length, capacity);
        return Fail(kPacketBufferTooSmall);
    }
    if (item.length > 0) std::memcpy(buffer, item.data.data(), static_cast<size_t>(item.length));
    if (outLength) *outLength = item.length;
    status_ = kPacketOk;
    return true;
}

bool XPacket::PopInt(int32_t* value) {
    uint8_t bytes[4];
    int32_t length = 0;
    if (!Pop(kPacketInt, bytes, 4, &length)) return false;
    // Pop refuses only items longer than the buffer, so a shorter one gets this far; without the
    // test its missing bytes would be read uninitialized.
    if (length != 4) {
        LogWarning("XPacket::PopInt: integer item of %d bytes", length);
        return Fail(kPacketWrongType);
    }
    if (value) *value = plat::LoadLeInt32(bytes);
    return true;
}

bool XPacket::PopText(std::string* text) {
    if (items_.empty()) {
        LogWarning("XPacket::PopText: packet is empty");
        return Fail(kPacketEmpty);
    }
    const int32_t length = items_.front().length;
    // At least one byte, because Pop refuses a null buffer and an empty vector's data() may be
    // null. The capacity passed on is still the real length.
    std::vector<char> bytes(static_cast<size_t>(std::max(length, 1)));
    if (!Pop(kPacketText, bytes.data(), length, nullptr)) return false;
    if (text) {
        // The text ends at the first zero. An item that came without one is taken whole, so the
        // search never runs past the received bytes.
        const auto end = std::find(bytes.begin(), bytes.begin() + length, '\0');
        text->assign(bytes.begin(), end);
    }
    return true;
}

bool XPacket::PopRaw(void* buffer, int32_t capacity) {
    return Pop(kPacketRaw, buffer, capacity, nullptr);
}

bool XPacket::PopBuffer(std::vector<uint8_t>* block) {
    std::vector<uint8_t> out;
    if (block) block->clear();
    if (items_.empty()) {
        LogWarning("XPacket::PopBuffer: packet is empty");
        return Fail(kPacketEmpty);
    }
    uint8_t spare = 0;
    if (items_.front().type == kPacketSizeMarker) {
        const int32_t size = items_.front().length;
        // From here on the marker is gone whatever follows. If the next item is not a compressed
        // one, that item stays in the queue.
        items_.pop_front();
        if (items_.empty()) {
            LogWarning("XPacket::PopBuffer: size marker without its block");
            return Fail(kPacketEmpty);
        }
        if (items_.front().type != kPacketCompressed) {
            LogWarning("XPacket::PopBuffer: size marker followed by an item of type %d", items_.front().type);
            return Fail(kPacketWrongType);
        }
        // A compressed item of 100 bytes allows a marker of up to 100 * 1032 + 1024 = 104224
        // bytes. The product is formed in 64 bits, since an item of a few megabytes would overflow
        // 32.
        const int64_t possible =
            static_cast<int64_t>(items_.front().length) * kMaxInflateRatio + kInflateSlack;
        if (size < 0 || size > kMaxItemLength || size > possible) {
            // The block goes with its refused marker, so that the next pop starts at the item
            // after the pair.
            items_.pop_front();
            LogError("XPacket::PopBuffer: block size %d refused", size);
            return Fail(kPacketUnpackFailed);
        }
        out.resize(static_cast<size_t>(size));
        int32_t got = size;
        if (!Pop(kPacketCompressed, size > 0 ? out.data() : &spare, size, &got)) return false;
        // Unpacking also succeeds when it yields fewer bytes than the room, so a marker that
        // claims too much is noticed only here. The caller's vector was cleared at the start and
        // stays empty.
        if (got != size) {
            LogError("XPacket::PopBuffer: block uncompressed to %d bytes, its marker says %d", got, size);
            return Fail(kPacketUnpackFailed);
        }
    } else {
        const int32_t size = items_.front().length;
        out.resize(static_cast<size_t>(std::max(size, 0)));
        // Pop checks the type, so an item that is neither marker nor raw block is consumed and
        // reported as the wrong type.
        if (!Pop(kPacketRaw, size > 0 ? out.data() : &spare, size, nullptr)) return false;
    }
    if (block) *block = std::move(out);
    return true;
}

bool XPacket::PopStream(XStream& stream) {
    std::vector<uint8_t> block;
    if (!PopBuffer(&block)) return false;
    if (!stream.Write(block.data(), static_cast<int32_t>(block.size()))) {
        LogError("XPacket::PopStream: writing %d bytes failed", static_cast<int32_t>(block.size()));
        return false;
    }
    return true;
}

bool XPacket::PeekBlockLength(int32_t* length) {
    if (items_.empty()) return Fail(kPacketEmpty);
    // In front of a compressed block this is the marker's length, thus the unpacked size; for a
    // plain block it is the item's own. Either way it is the room that the next PopBuffer fills.
    if (length) *length = items_.front().length;
    status_ = kPacketOk;
    return true;
}

bool XPacket::PeekType(int32_t* type) {
    if (items_.empty()) return Fail(kPacketEmpty);
    if (type) *type = items_.front().type;
    status_ = kPacketOk;
    return true;
}

// A packet with one integer takes 20 bytes: 4 for the count, 8 for the item's type and length, 4
// for the value and 4 for the status. The items stay queued afterwards, so the same packet can be
// sent again.
bool XPacket::Send(XStream& stream) {
    if (items_.size() > static_cast<size_t>(kMaxItemCount)) {
        LogError("XPacket::Send: %zu items refused", items_.size());
        return Fail(kPacketPackFailed);
    }
    if (!WriteInt32(stream, static_cast<int32_t>(items_.size()))) {
        LogError("XPacket::Send: write failed");
        return Fail(kPacketPackFailed);
    }
    for (const Item& item : items_) {
        uint8_t head[8];
        plat::StoreLe32(head, item.type);
        plat::StoreLe32(head + 4, item.length);
        bool ok = stream.Write(head, 8) != 0;
        // Receive makes the same exception: a marker for 5000 bytes is 8 bytes on the stream.
        // Changing one side alone would put the reader out of step.
        if (ok && item.type != kPacketSizeMarker && item.length > 0) {
            ok = stream.Write(item.data.data(), item.length) != 0;
        }
        if (!ok) {
            LogError("XPacket::Send: write failed");
            return Fail(kPacketPackFailed);
        }
    }
    // The status goes last and is the one set before this call, which is how an error reply
    // reaches the peer. Only after it is written does status_ return to ok.
    if (!WriteInt32(stream, status_)) {
        LogError("XPacket::Send: write failed");
        return Fail(kPacketPackFailed);
    }
    status_ = kPacketOk;
    return true;
}

// Reads what Send wrote and appends the items to the queue; those read before a failure remain
// there. A false result can also mean that the whole packet arrived but carries a status other
// than ok, so status_ has to be looked at to tell the cases apart.
bool XPacket::Receive(XStream& stream) {
    int32_t count = 0;
    if (!ReadInt32(stream, &count)) {
        LogError("XPacket::Receive: stream ended before the item count");
        return Fail(kPacketUnpackFailed);
    }
    if (count < 0 || count > kMaxItemCount) {
        LogError("XPacket::Receive: item count %d refused", count);
        return Fail(kPacketUnpackFailed);
    }
    // Sums the data bytes over all items, because many items that each keep to kMaxItemLength
    // could together still take too much memory.
    int64_t total = 0;
    for (int32_t i = 0; i < count; ++i) {
        uint8_t head[8];
        if (!stream.Read(head, 8)) {
            LogError("XPacket::Receive: stream ended before item %d", i);
            return Fail(kPacketUnpackFailed);
        }
        Item item;
        item.type = plat::LoadLeInt32(head);
        item.length = plat::LoadLeInt32(head + 4);
        if (!IsKnownItemType(item.type)) {
            LogError("XPacket::Receive: item type %d refused", item.type);
            return Fail(kPacketUnpackFailed);
        }
        if (item.length < 0 || item.length > kMaxItemLength) {
            LogError("XPacket::Receive: item length %d refused", item.length);
            return Fail(kPacketUnpackFailed);
        }
        if (item.type != kPacketSizeMarker && item.length > 0) {
            // Negative means the stream cannot tell what it holds. The length is then not compared
            // with it, and ReadItemBytes reads in pieces instead of allocating at once.
            const int64_t left = stream.Remaining();
            total += item.length;
            if ((left >= 0 && item.length > left) || total > kMaxPacketBytes) {
                LogError("XPacket::Receive: item length %d refused", item.length);
                return Fail(kPacketUnpackFailed);
            }
            if (!ReadItemBytes(stream, item.length, left >= 0, item.data)) {
                LogError("XPacket::Receive: stream ended inside item %d", i);
                return Fail(kPacketUnpackFailed);
            }
        }
        items_.push_back(std::move(item));
    }
    int32_t status = 0;
    if (!ReadInt32(stream, &status)) {
        LogError("XPacket::Receive: stream ended before the status");
        return Fail(kPacketUnpackFailed);
    }
    status_ = status;
    return status == kPacketOk;
}

// Copies by sending into a memory stream and receiving from it, so both packets end up with their
// own bytes. The other packet keeps its items, but its status moves here and its own becomes ok;
// if that status was not ok, the result is false although the items were copied.
bool XPacket::Assign(XPacket& other) {
    XMemoryStream stream(kAssignBlockSize);
    if (!other.Send(stream)) return false;
    // Send leaves the position at the end, where nothing remains to be read.
    stream.Seek(0, 0);
    return Receive(stream);
}

// To be called before further pops or peeks, as a successful one sets status_ to ok and the reason
// is lost.
std::string XPacket::GetErrorText() {
    switch (status_) {
        case kPacketOk:
            return "Ok.";
        case kPacketErrorReply:
            // The peer's message is read in place and stays queued, so asking again gives the same
            // text.
            if (!items_.empty() && items_.front().type == kPacketText) {
                const Item& item = items_.front();
                const auto end = std::find(item.data.begin(), item.data.end(), uint8_t{0});
                return std::string(item.data.begin(), end);
            }
            // Remembered as an unknown error, so later calls give this same text even if a text
            // item has been pushed meanwhile.
            status_ = kPacketUnknownError;
            return "Unknown error occured.";
        case kPacketWrongType:
            return "Incorrect POP type.";
        case kPacketBufferTooSmall:
            return "Buffer too small.";
        case kPacketEmpty:
            return "Trying POP on empty packet.";
        case kPacketPackFailed:
            return "Failed to pack packet.";
        case kPacketUnpackFailed:
            return "Failed to unpack packet.";
        case kPacketUnknownError:
            return "Unknown error occured.";
        default:
            return "Resolving of unknown error.";
    }
}
