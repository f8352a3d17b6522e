#pragma once
// XChatProto: the base of the chat client. It owns one socket set and a current socket, sends
// packets as frames and hands every received body, parsed, to its OnPacket.
#include "chat/protocol/chat_packet.h"
#include "chat/protocol/packet_socket_set.h"

class XChatProto {
public:
    explicit XChatProto(plat::SocketHandle socket = plat::kInvalidSocket);
    virtual ~XChatProto();
    XChatProto(const XChatProto&) = delete;
    XChatProto& operator=(const XChatProto&) = delete;

    // A valid socket joins the set and becomes the current socket.
    virtual void BindSocket(plat::SocketHandle socket);
    // The socket leaves the set (it stays open); no current socket afterwards.
    void UnbindSocket(plat::SocketHandle socket);
    // The socket set's poll with this object as the receiver of its frames.
    virtual int Poll(int milliseconds);
    // A parsed frame; the base does nothing and returns true.
    virtual bool OnPacket(plat::SocketHandle socket, XChatPacket& packet);
    // A connection ended; the loss shows in the next poll's result instead.
    virtual void OnDisconnect(plat::SocketHandle socket);

    // Queues the packet as one frame; false when it cannot be serialised or its body is longer than
    // the frame cap (kMaxChatFrameLength), which the peer would answer by ending the connection.
    bool Send(plat::SocketHandle socket, XChatPacket& packet);
    bool Send(XChatPacket& packet);

    plat::SocketHandle CurrentSocket() const { return current_; }
    XPacketSocketSet& Sockets() { return sockets_; }

protected:
    plat::SocketHandle current_ = plat::kInvalidSocket;
    XPacketSocketSet sockets_;
};

// The object whose Poll runs; only meaningful while a poll runs.
extern XChatProto* gPolledChatProto;

// The socket set's callback: a body is parsed and passed to gPolledChatProto's OnPacket; (null, 0)
// reaches its OnDisconnect. A body whose fields run past its end is dropped with a log line, and
// the connection goes on. 1 when handled, 0 otherwise.
int ChatFrameCallback(plat::SocketHandle socket, const uint8_t* data, int32_t length);
