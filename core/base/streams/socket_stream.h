#pragma once
// A byte stream over a connected TCP socket: reads wait until every requested byte arrived.
#include <cstdint>
#include <memory>

#include "core/base/streams/socket.h"
#include "core/base/streams/stream.h"

class XSocketStream : public XStream {
public:
    // Not owning: on destruction the socket's handle is closed, the object stays its owner's.
    explicit XSocketStream(XSocket& socket);
    // Owning: the socket is deleted (and so closed) with the stream.
    explicit XSocketStream(std::unique_ptr<XSocket> socket);
    ~XSocketStream() override;
    XSocketStream(const XSocketStream&) = delete;
    XSocketStream& operator=(const XSocketStream&) = delete;

    // Every byte sent (a short send goes on with the rest); 0 on a socket error.
    int Write(const void* data, int32_t length) override;
    // Waits until all bytes arrived; 0 when the peer closed first or on an error.
    int Read(void* buffer, int32_t length) override;
    int Seek(int32_t offset, int origin) override { return 0; }
    int Flush() override { return 0; }
    int32_t Size() override { return 0; }
    int CopyTo(XStream& target) override { return 0; }

    XSocket& Socket() { return *socket_; }

private:
    XSocket* socket_;
    std::unique_ptr<XSocket> owned_;
};

// A blocking connection to host:port wrapped in an owning stream, or null when it failed.
std::unique_ptr<XSocketStream> OpenSocketStream(const char* host, uint16_t port);
