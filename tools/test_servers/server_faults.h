#pragma once
// Misbehaviour a test asks of the test game server, each for one reply: to the login (request id
// kFaultLogin) or to the next request of an id (0: whichever comes next), or to a later one.
#include <atomic>
#include <cstdint>
#include <span>
#include <vector>

#include "core/base/streams/packet.h"
#include "core/base/streams/socket.h"

inline constexpr int32_t kFaultLogin = -1;
inline constexpr int32_t kFaultAnyRequest = 0;

enum class XFaultKind {
    CloseAfterBytes,   // value: bytes of the reply written before the connection is closed
    OneByteWrites,     // the reply goes out one byte per send
    Delay,             // value: milliseconds before the reply goes out
    WrongItemType,     // the reply's first item is a text instead of what it was
    ErrorWithText,     // status -1 with the text "Invalid password." (value 1) or "Server is busy."
    ErrorWithoutText,  // status -1 and no items
    HugeLength,        // the first item claims 0x7fffffff bytes, then the connection closes
    Garbage,           // value bytes of noise, then the connection closes
    Silence,           // no reply at all until the server stops
};

struct XServerFault {
    int32_t requestId = kFaultAnyRequest;
    XFaultKind kind = XFaultKind::CloseAfterBytes;
    int32_t value = 0;
    // Requests of that id answered in order before the one that gets the fault.
    int32_t skip = 0;
};

// Writes a reply's bytes as the fault says; false when the connection is to be closed after it.
// `stopping` is polled while a delay or a silence waits.
bool WriteWithFault(XSocket& socket, std::vector<uint8_t> bytes, const XServerFault* fault,
                    const std::atomic<bool>& stopping);
// A packet's stream form.
std::vector<uint8_t> PacketWireBytes(XPacket& packet);
