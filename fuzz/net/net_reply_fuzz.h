#pragma once
// Shared by the fuzz targets of the game server's replies: the input's first byte picks the reader,
// the rest is read as one reply in its stream form, exactly as the background connection reads it
// from the socket.
#include <cstddef>
#include <cstdint>

#include "core/base/streams/memory_stream.h"
#include "core/base/streams/packet.h"

inline bool ReceiveFuzzReply(const uint8_t* data, size_t size, uint8_t* selector, XPacket& reply) {
    if (size < 1) return false;
    *selector = data[0];
    XMemoryStream stream(4096);
    stream.Write(data + 1, static_cast<int32_t>(size - 1));
    stream.Seek(0, 0);
    reply.Receive(stream);
    return true;
}
