/*
 * Runs the connection in the order Open, Login, then Send and Receive in pairs, all through the
 * one stream that Open creates. The worker thread drives these calls, while Interrupt may come
 * from another thread and meets them through the atomic flag and the socket lock. The lock guards
 * the creation and destruction of the stream, not the transfers, so Interrupt can get in while a
 * receive is blocked.
 */
#include "net/protocol/server_session.h"

#include "core/base/streams/socket.h"
#include "net/records/net_account_record.h"
#include "core/base/user_data/log.h"
#include "platform/socket/socket.h"
#include "platform/sys/clock.h"

#include <cstring>

namespace {

// The connect is watched in short steps so that an Interrupt is seen soon.
constexpr int kConnectStepMs = 50;

// Why a connect failed, for whoever reads the log after a lost server: refused, timed out and
// interrupted call for different mends.
void LogConnectFailure(const std::string& host, int32_t port, const char* why, uint32_t elapsedMs) {
    // Fetched before anything else, since later calls may overwrite the system's last error.
    const int error = plat::LastSocketError();
    LogNotice("Connect to the game server at %s:%d failed after %u ms: %s (%s)", host.c_str(), port,
              elapsedMs, why, error != 0 ? std::strerror(error) : "no system error");
}

}  // namespace

XServerSession::~XServerSession() {
    Close();
}

bool XServerSession::Open(const std::string& host, int32_t port) {
    // The range is checked before the cast to 16 bits, where 65536 would turn into port 0.
    if (port <= 0 || port > 65535) return false;
    auto socket = std::make_unique<XSocket>();
    if (!socket->Connect(host.c_str(), static_cast<uint16_t>(port), true)) {
        LogConnectFailure(host, port, "no socket or address", 0);
        return false;
    }
    {
        // Flag test and stream creation share one lock with Interrupt. Either Interrupt came first
        // and is seen here, or it comes later and finds a stream to shut down.
        std::lock_guard<std::mutex> hold(socketLock_);
        if (interrupted_) return false;
        stream_ = std::make_unique<XSocketStream>(std::move(socket));
    }
    XSocket& connecting = stream_->Socket();
    const uint32_t start = plat::TickCountMs();
    for (;;) {
        const int state = connecting.FinishConnect(kConnectStepMs);
        if (state == 1) break;
        // Unsigned subtraction stays right when the tick counter wraps: from 0xFFFFFFF0 to 0x10 is
        // 32 ms.
        const uint32_t elapsed = plat::TickCountMs() - start;
        if (state < 0 || interrupted_ || elapsed >= kConnectTimeoutMs) {
            LogConnectFailure(host, port, state < 0 ? "refused or broken" : interrupted_ ? "interrupted" : "timed out",
                              elapsed);
            Close();
            return false;
        }
    }
    // The connect was polled in non-blocking mode; Send and Receive expect a blocking socket.
    if (!plat::SetNonBlocking(connecting.GetHandle(), false)) {
        Close();
        return false;
    }
    return !interrupted_;
}

bool XServerSession::Login(const XLoginCredentials& credentials, int32_t countryCode, int32_t launchMode,
                           std::string* errorText) {
    XPacket login;
    BuildLoginPacket(login, credentials, countryCode, launchMode);
    XPacket reply;
    loginAnswered_ = false;
    if (!Send(login)) {
        *errorText = login.GetErrorText();
        return false;
    }
    if (!Receive(reply)) {
        // Only an error reply counts as the server's answer here; a broken connection leaves the
        // flag false.
        loginAnswered_ = reply.GetStatus() == kPacketErrorReply;
        *errorText = reply.GetErrorText();
        return false;
    }
    loginAnswered_ = true;
    uint8_t record[XNetAccountRecord::kSize];
    int32_t length = 0;
    if (!reply.Pop(kPacketRaw, record, sizeof record, &length) ||
        length != static_cast<int32_t>(sizeof record)) {
        // A block of the wrong length can pop without an error, so the status is set by hand
        // before the error text is fetched.
        if (reply.GetStatus() == kPacketOk) reply.SetStatus(kPacketWrongType);
        *errorText = reply.GetErrorText();
        return false;
    }
    return true;
}

bool XServerSession::Send(XPacket& request) {
    if (interrupted_ || !stream_) return false;
    return request.Send(*stream_);
}

bool XServerSession::Receive(XPacket& reply) {
    if (interrupted_ || !stream_) {
        // Gives the caller a failure status even though nothing was read.
        reply.SetStatus(kPacketUnpackFailed);
        return false;
    }
    return reply.Receive(*stream_);
}

void XServerSession::Interrupt() {
    std::lock_guard<std::mutex> hold(socketLock_);
    // No method clears this flag, so an interrupted session cannot be opened again. The stream is
    // only shut down, not freed, because the worker may still be inside it.
    interrupted_ = true;
    if (stream_) stream_->Socket().Shutdown();
}

void XServerSession::Close() {
    std::lock_guard<std::mutex> hold(socketLock_);
    stream_.reset();
}
