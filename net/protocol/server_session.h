#pragma once
// One TCP session with the game server as both session owners (the connection dialog and the
// background connection) run it: connect, log in, then strictly one request and its reply at a
// time. The owner's worker thread makes the calls; any other thread may Interrupt, which ends a
// connect, send or receive under way at once, so that the worker can be joined.
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

#include "core/base/streams/packet.h"
#include "core/base/streams/socket_stream.h"
#include "net/protocol/login_message.h"

class XServerSession {
public:
    // How long a connect may take before it counts as failed.
    static constexpr uint32_t kConnectTimeoutMs = 15000;

    XServerSession() = default;
    ~XServerSession();
    XServerSession(const XServerSession&) = delete;
    XServerSession& operator=(const XServerSession&) = delete;

    // A connected blocking stream to host:port; false when it cannot be made or was interrupted.
    bool Open(const std::string& host, int32_t port);
    // Sends the login and reads its reply, which must be good and start with the 776-byte account
    // record (read and dropped). On failure *errorText holds the reply's error text.
    bool Login(const XLoginCredentials& credentials, int32_t countryCode, int32_t launchMode,
               std::string* errorText);
    // The last failed login was the server's answer (a refusal, or a reply without the record),
    // not a connection that broke before one came.
    bool LastReplyWasServerError() const { return loginAnswered_; }
    // The request in its stream form.
    bool Send(XPacket& request);
    // One reply appended to the packet; false on a read failure or a status other than 0.
    bool Receive(XPacket& reply);
    // From any thread: ends whatever the session is doing and every later call fails.
    void Interrupt();
    // Closes the stream (under the session's lock).
    void Close();

private:
    std::mutex socketLock_;
    std::unique_ptr<XSocketStream> stream_;
    std::atomic<bool> interrupted_{false};
    bool loginAnswered_ = false;
};
