#pragma once
// The background connection: one persistent session with the game server through which the
// queued server actions run while the user plays. A worker thread connects, logs in, then sends
// one request per wake-up and reads its reply; the UI thread hands requests over with Post and
// receives every result once per frame through Pump. The worker never calls back into the UI.
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "core/base/streams/packet.h"
#include "net/protocol/login_message.h"
#include "net/protocol/server_session.h"

// (1 good, 0 failed; the reply or null)
using XCompletionCallback = std::function<void(int32_t, XPacket*)>;

class XTransparentConnection {
public:
    // How long the log-in, and then each request, may wait for the server's answer (the clock of
    // platform/sys/clock.h): a server that keeps the connection open and says nothing would
    // otherwise hold the session, and every action queued behind it, for ever. The connect has
    // its own shorter limit.
    static constexpr uint32_t kReplyTimeLimitMs = 60000;

    // With both texts the session logs in with that pair (the administrator flag is then dropped).
    XTransparentConnection(XCompletionCallback completion, bool administrator, const char* user,
                           const char* password);
    // Asks the worker to quit, ends a socket call under way and joins the worker.
    ~XTransparentConnection();
    XTransparentConnection(const XTransparentConnection&) = delete;
    XTransparentConnection& operator=(const XTransparentConnection&) = delete;

    // Every frame on the UI thread: starts the worker on the first call, then delivers a result
    // the worker made ready, or a refused post; an answer overdue beyond the time limit ends the
    // session with a line saying so, and the next pump delivers the failure.
    void Pump();
    // Hands a request to the worker. While the session is not ready the post is refused and the
    // failure reaches the completion callback on the next pump.
    void Post(std::unique_ptr<XPacket> request, const std::wstring& statusText);
    void DeliverReply();
    bool IsSessionOk();
    // A request is with the worker and its result has not been delivered.
    bool IsBusy();
    bool HasFailed();
    // The session ended because the server could not be reached or the connection broke (also in
    // the middle of a request or a reply, or silent past the time limit), not because the server
    // refused it.
    bool HasLostServer();

    // A line of the connection log; any thread.
    static void AddMessage(const std::wstring& text, int32_t kind);
    // Ends the background session: the connection is destroyed, and an action waiting for its
    // reply gets the failure.
    static void Stop();

private:
    void Worker();
    void EndWorker();
    void ReportServerError(const std::string& serverText);

    XLoginRequest login_;
    XLoginCredentials credentials_;
    XCompletionCallback completion_;
    std::thread worker_;
    bool started_ = false;
    std::string host_;
    int32_t port_ = 0;
    int32_t countryCode_ = 0;
    int32_t launchMode_ = 0;

    // Wake-ups of the worker (the send and quit events).
    std::mutex eventLock_;
    std::condition_variable wake_;
    bool sendSignal_ = false;
    bool quitSignal_ = false;

    std::mutex stateLock_;  // the four flags below
    bool sessionOk_ = false;
    bool replyReady_ = false;
    bool failed_ = false;
    bool lost_ = false;

    std::mutex packetLock_;  // the two packets below
    std::unique_ptr<XPacket> reply_;
    std::unique_ptr<XPacket> outgoing_;

    // UI thread only.
    bool refusedPost_ = false;
    bool outstanding_ = false;
    // The worker owes an answer (the log-in's or a reply) since this time of the injectable clock.
    bool awaiting_ = false;
    uint32_t awaitingSinceMs_ = 0;
    bool timedOut_ = false;
    void Await();
    void CheckTimeLimit();

    XServerSession session_;
};

// The connection of the background session, null when there is none.
extern XTransparentConnection* gTransparentConnection;
// Millisecond time of the last Stop (the lobby's reconnect timing).
extern uint32_t gConnectionStopTime;

// Makes the connection the current one; a connection that was current is destroyed first.
XTransparentConnection* InstallTransparentConnection(std::unique_ptr<XTransparentConnection> connection);
// Destroys the current connection without the log line of Stop (program exit, the lobby closing).
void DestroyTransparentConnection();
