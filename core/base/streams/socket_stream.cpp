#include "core/base/streams/socket_stream.h"

XSocketStream::XSocketStream(XSocket& socket) : socket_(&socket) {}

XSocketStream::XSocketStream(std::unique_ptr<XSocket> socket)
    : socket_(socket.get()), owned_(std::move(socket)) {}

XSocketStream::~XSocketStream() {
    if (!owned_ && socket_ != nullptr) socket_->Close();
}

int XSocketStream::Write(const void* data, int32_t length) {
    // One send call may take only part of a large block; the rest must follow, or the peer
    // would read a packet with a hole in it.
    return socket_ != nullptr && socket_->SendAll(data, length) ? 1 : 0;
}

int XSocketStream::Read(void* buffer, int32_t length) {
    return socket_ != nullptr ? socket_->ReceiveAll(buffer, length, 0) : 0;
}

std::unique_ptr<XSocketStream> OpenSocketStream(const char* host, uint16_t port) {
    auto socket = std::make_unique<XSocket>();
    if (!socket->Connect(host, port, false)) return nullptr;
    return std::make_unique<XSocketStream>(std::move(socket));
}
