#include "chat/protocol/chat_proto.h"

#include "chat/protocol/chat_texts.h"
#include "core/base/user_data/log.h"

XChatProto* gPolledChatProto = nullptr;

XChatProto::XChatProto(plat::SocketHandle socket) {
    if (socket != plat::kInvalidSocket) XChatProto::BindSocket(socket);
}

XChatProto::~XChatProto() {
    if (gPolledChatProto == this) gPolledChatProto = nullptr;
}

void XChatProto::BindSocket(plat::SocketHandle socket) {
    if (socket == plat::kInvalidSocket) return;
    sockets_.Add(socket, ChatFrameCallback);
    current_ = socket;
}

void XChatProto::UnbindSocket(plat::SocketHandle socket) {
    if (socket == plat::kInvalidSocket) return;
    sockets_.Remove(socket);
    current_ = plat::kInvalidSocket;
}

int XChatProto::Poll(int milliseconds) {
    gPolledChatProto = this;
    return sockets_.Poll(milliseconds);
}

bool XChatProto::OnPacket(plat::SocketHandle, XChatPacket&) {
    return true;
}

void XChatProto::OnDisconnect(plat::SocketHandle) {}

bool XChatProto::Send(plat::SocketHandle socket, XChatPacket& packet) {
    // Frames for no connection would only wait in the queue until the next poll drops them.
    if (socket == plat::kInvalidSocket) return false;
    std::unique_ptr<uint8_t[]> body;
    int32_t size = 0;
    if (!packet.Serialize(&body, &size)) return false;
    // The peer ends a connection whose frame announces more than the cap: such a frame stays here.
    if (size > kMaxChatFrameLength) {
        LogWarning("Chat packet %s of %d bytes not sent: frames hold at most %d bytes",
                   LogSafe(packet.Command()).c_str(), size, kMaxChatFrameLength);
        return false;
    }
    return sockets_.QueueSend(socket, body.get(), size);
}

bool XChatProto::Send(XChatPacket& packet) {
    return Send(current_, packet);
}

int ChatFrameCallback(plat::SocketHandle socket, const uint8_t* data, int32_t length) {
    XChatProto* proto = gPolledChatProto;
    if (proto == nullptr) return 0;
    if (data == nullptr && length == 0) {
        proto->OnDisconnect(socket);
        return 1;
    }
    XChatPacket packet;
    if (!packet.Parse(data, length)) return 0;
    // A field that runs past the body's end marks a corrupt frame: its handler would act on
    // whatever arguments happened to come before the cut, so the frame is dropped whole.
    if (packet.Truncated()) {
        LogWarning("Chat frame of %d bytes dropped: a field runs past its end (command \"%s\")", length,
                   LogSafe(packet.Command()).c_str());
        return 0;
    }
    return proto->OnPacket(socket, packet) ? 1 : 0;
}
