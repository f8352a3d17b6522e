#pragma once
// XPacketSocketSet: the chat's sockets, polled from the chat window's per-frame update (the chat has
// no thread). Each poll reads what has arrived into length-prefixed frames, hands every whole body to
// the socket's callback, and writes at most 8192 bytes of each socket's oldest queued frame.
//
// The set never owns a socket. Where a receive or a send fails it ends the connection with a
// shutdown instead of closing the handle: the owner closes it, so a handle number that the system
// hands out again to a new connection is never closed or polled here by mistake.
#include <cstdint>
#include <memory>
#include <vector>

#include "chat/protocol/frame_reader.h"
#include "platform/socket/socket.h"

// Called with a whole body, or with (socket, null, 0) once the connection ended. Result unused.
using XFrameCallback = int (*)(plat::SocketHandle socket, const uint8_t* data, int32_t length);

// Sockets of one poll's read set and write set, each (the size of the old select set).
inline constexpr size_t kMaxPolledSockets = 64;
// Bytes written to one socket in one poll.
inline constexpr int32_t kMaxSendPerPoll = 8192;

class XPacketSocketSet {
public:
    XPacketSocketSet();
    ~XPacketSocketSet();
    XPacketSocketSet(const XPacketSocketSet&) = delete;
    XPacketSocketSet& operator=(const XPacketSocketSet&) = delete;

    // False, nothing changed, when the socket is registered already.
    bool Add(plat::SocketHandle socket, XFrameCallback callback);
    // Queues the body as one frame (length word in front). The socket need not be registered.
    bool QueueSend(plat::SocketHandle socket, const uint8_t* data, int32_t length);
    // Drops the socket's registration and queued frames; the socket stays open, no callback.
    bool Remove(plat::SocketHandle socket);
    // 0 nothing ready within the time-out, 1 ready sockets served, negative on failure: no socket to
    // wait on, or a handle that failed (its registration and frames are dropped, no callback).
    int Poll(int milliseconds);

    bool IsRegistered(plat::SocketHandle socket) const;
    size_t RegisteredCount() const { return registered_.size(); }
    // Frames queued for the socket.
    size_t QueuedFrames(plat::SocketHandle socket) const;
    // The receive state of a registered socket, null when not registered.
    const XFrameReader* Reader(plat::SocketHandle socket) const;

private:
    struct Registration {
        plat::SocketHandle socket;
        XFrameCallback callback;
        XFrameReader reader;
        bool ended = false;  // a send failed: dropped by the next poll's failure path
    };
    struct QueuedFrame {
        plat::SocketHandle socket;
        std::unique_ptr<uint8_t[]> buffer;
        int32_t size = 0;
        int32_t sent = 0;
    };

    Registration* Find(plat::SocketHandle socket);
    int FailurePath(int result, const std::vector<plat::PollEntry>& entries);
    void ReceiveFrom(plat::SocketHandle socket);
    void EndRegistration(plat::SocketHandle socket);
    void SendPass(const std::vector<plat::PollEntry>& entries, size_t firstWrite);

    std::vector<std::unique_ptr<Registration>> registered_;
    std::vector<QueuedFrame> queue_;
    std::vector<plat::SocketHandle> failed_;
};
