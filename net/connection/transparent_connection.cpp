/*
 * Runs one game server session on a worker thread and hands its results to the UI thread by
 * polling. Pump starts the worker, which opens the session, logs in and then loops: it raises the
 * state flags, sleeps until Post wakes it, sends the request and reads the reply. A later Pump
 * turns the raised flags into a completion callback through DeliverReply. Signals, state flags and
 * packets have a mutex each, while the waiting and refusal flags stay on the UI thread. Destroying
 * the connection joins the worker.
 */
#include "net/connection/transparent_connection.h"

#include "core/base/elapsed_ticks.h"
#include "core/base/texts/text_format.h"
#include "core/base/texts/text_table.h"
#include "core/base/user_data/log.h"
#include "net/connection/net_session_hooks.h"
#include "net/protocol/server_errors.h"
#include "net/protocol/server_protocol.h"
#include "platform/sys/clock.h"

XTransparentConnection* gTransparentConnection = nullptr;
uint32_t gConnectionStopTime = 0;

namespace {

std::unique_ptr<XTransparentConnection> gConnectionOwner;

}  // namespace

// The returned pointer is borrowed, as gConnectionOwner keeps the object. Installing null leaves
// no current connection.
XTransparentConnection* InstallTransparentConnection(std::unique_ptr<XTransparentConnection> connection) {
    // The old worker is joined before the new one can start: two sessions never overlap.
    gConnectionOwner.reset();
    gConnectionOwner = std::move(connection);
    gTransparentConnection = gConnectionOwner.get();
    return gTransparentConnection;
}

// The global pointer is cleared before the destructor runs, so code that looks at it during the
// join already finds no connection. With nothing installed this does nothing.
void DestroyTransparentConnection() {
    std::unique_ptr<XTransparentConnection> old = std::move(gConnectionOwner);
    gTransparentConnection = nullptr;
    old.reset();
}

XTransparentConnection::XTransparentConnection(XCompletionCallback completion, bool administrator,
                                               const char* user, const char* password)
    : completion_(std::move(completion)) {
    LogDebug("Entered XTransparentConnection");
    login_.background = true;
    login_.administrator = administrator;
    // Both texts are needed: with only one of them the pair is ignored and the administrator flag
    // keeps the caller's value.
    if (user != nullptr && password != nullptr) {
        login_.hasPair = true;
        login_.user = user;
        login_.password = password;
        login_.administrator = false;
    }
    AddMessage(GetText("net_session_started"), kMessageNormal);
    LogDebug("end of XTransparentConnection constructor");
}

XTransparentConnection::~XTransparentConnection() {
    LogDebug("Entered ~XTransparentConnection");
    EndWorker();
}

void XTransparentConnection::EndWorker() {
    {
        // The flag changes under the lock the worker holds while it tests its wait condition;
        // otherwise the wake-up could fall between the test and the sleep and be lost.
        std::lock_guard<std::mutex> hold(eventLock_);
        quitSignal_ = true;
    }
    wake_.notify_all();
    // A worker blocked in a connect, send or receive returns at once; it is joined, never killed.
    session_.Interrupt();
    // There is no thread when Pump never ran or found no credentials. The join must come before
    // the members go, since the worker uses them, and destroying a joinable std::thread ends the
    // program.
    if (worker_.joinable()) worker_.join();
}

// Makes at most one callback per call: a refused post returns early, and the time limit and the
// worker's result wait for the next call.
void XTransparentConnection::Pump() {
    if (!started_) {
        started_ = true;
        // These fields and the credentials are filled before the thread starts and not changed
        // later, so the worker reads them without a lock.
        countryCode_ = CountryCodeSetting(kBackgroundCountryCode);
        port_ = ServerPortSetting();
        host_ = ServerHostSetting();
        launchMode_ = CurrentLaunchMode();
        std::wstring problem;
        if (ChooseLoginCredentials(login_, &credentials_, &problem)) {
            // The limit counts from here, so connecting and logging in share one allowance.
            Await();
            worker_ = std::thread([this] { Worker(); });
        } else {
            AddMessage(problem, kMessageError);
            LogError("XTransparentConnection: no login made");
            // No worker will ever raise this flag, so it is raised here. With sessionOk_ still
            // false the failure goes through DeliverReply, in this same call unless a refused post
            // goes first.
            std::lock_guard<std::mutex> hold(stateLock_);
            replyReady_ = true;
        }
    }
    if (refusedPost_) {
        // Cleared before the callback, so that a post refused inside it is reported by the next
        // call and not wiped.
        refusedPost_ = false;
        if (completion_) completion_(0, nullptr);
        return;
    }
    CheckTimeLimit();
    bool ready = false;
    {
        std::lock_guard<std::mutex> hold(stateLock_);
        ready = replyReady_;
    }
    if (ready) DeliverReply();
}

void XTransparentConnection::Post(std::unique_ptr<XPacket> request, const std::wstring& statusText) {
    // sessionOk_ also tells that the worker is idle: it is lowered below and raised again once the
    // reply is read, so a second post during an exchange is refused.
    if (!IsSessionOk()) {
        refusedPost_ = true;
        return;
    }
    if (!statusText.empty()) AddMessage(statusText, kMessageNormal);
    {
        // The request and the empty packet for its reply must both be in place before the signal,
        // because the worker picks them up without asking again.
        std::lock_guard<std::mutex> hold(packetLock_);
        outgoing_ = std::move(request);
        reply_ = std::make_unique<XPacket>();
    }
    {
        // Lowered before the wake-up; a quick worker could otherwise raise them for its result and
        // have that overwritten here.
        std::lock_guard<std::mutex> hold(stateLock_);
        sessionOk_ = false;
        replyReady_ = false;
    }
    outstanding_ = true;
    Await();
    {
        std::lock_guard<std::mutex> hold(eventLock_);
        sendSignal_ = true;
    }
    wake_.notify_all();
}

// A finished log-in arrives as 1 with a null packet, because only Post creates reply_. A later
// success carries the reply.
void XTransparentConnection::DeliverReply() {
    bool ok = false;
    {
        std::lock_guard<std::mutex> hold(stateLock_);
        ok = sessionOk_;
        replyReady_ = false;
        failed_ = !ok;
    }
    XNetSessionHooks& hooks = GetNetSessionHooks();
    if (ok) {
        if (hooks.HasConnInfo()) hooks.SetConnInfoServerSession(false);
    } else if (hooks.HasConnInfo() && !hooks.IsConnInfoShown()) {
        hooks.PopUpConnInfo();
    }
    std::unique_ptr<XPacket> delivered;
    {
        std::lock_guard<std::mutex> hold(packetLock_);
        // The local pointer owns the packet from here, so what the callback receives is valid only
        // until it returns.
        delivered = std::move(reply_);
    }
    // Both are cleared before the callback, which may post the next request and so set them again.
    outstanding_ = false;
    awaiting_ = false;
    // A failed exchange hands over no reply.
    XPacket* reply = ok ? delivered.get() : nullptr;
    // The callback may stop and destroy this connection: nothing of it is used afterwards.
    const XCompletionCallback completion = completion_;
    if (completion) completion(ok ? 1 : 0, reply);
}

void XTransparentConnection::Await() {
    awaiting_ = true;
    awaitingSinceMs_ = plat::TickCountMs();
}

void XTransparentConnection::CheckTimeLimit() {
    // Fires once per connection, as timedOut_ is never reset. An elapsed 59999 ms passes; 60000 ms
    // ends the session and is logged as 60000 / 1000 = 60 s.
    if (!awaiting_ || timedOut_ || ElapsedTicks(awaitingSinceMs_, plat::TickCountMs()) < kReplyTimeLimitMs) return;
    timedOut_ = true;
    const int32_t seconds = static_cast<int32_t>(kReplyTimeLimitMs / 1000);
    LogError("XTransparentConnection: the game server did not answer within %d s; the session is closed", seconds);
    AddMessage(FormatText(GetText("net_reply_timeout"), seconds), kMessageError);
    // The worker's call under way fails at once; its failure is delivered like any other.
    session_.Interrupt();
}

bool XTransparentConnection::IsSessionOk() {
    std::lock_guard<std::mutex> hold(stateLock_);
    return sessionOk_;
}

// Only posted requests count: a log-in under way is awaited but not busy. Read without a lock, so
// for the UI thread only.
bool XTransparentConnection::IsBusy() {
    return outstanding_;
}

// Set at delivery, not when the worker fails, so it stays false until Pump has handled the
// failure.
bool XTransparentConnection::HasFailed() {
    std::lock_guard<std::mutex> hold(stateLock_);
    return failed_;
}

// The worker sets this itself, so it can be true a little before HasFailed is.
bool XTransparentConnection::HasLostServer() {
    std::lock_guard<std::mutex> hold(stateLock_);
    return lost_;
}

void XTransparentConnection::AddMessage(const std::wstring& text, int32_t kind) {
    if (!text.empty()) GetNetSessionHooks().AddMessage(text, kind);
}

void XTransparentConnection::ReportServerError(const std::string& serverText) {
    std::wstring line = GetText("nc_014");
    line += L' ';
    const std::vector<const char*> keys = KnownServerErrorKeys(serverText);
    // Known errors are shown as their translated texts; with no key found, the server's own words
    // are shown.
    line += keys.empty() ? WidenBytes(serverText) : JoinTexts(keys);
    AddMessage(line, kMessageError);
}

// Each return ends the session for good, since Pump starts a thread only once; going on takes a
// new connection.
void XTransparentConnection::Worker() {
    AddMessage(GetText("nc_010"), kMessageNormal);
    // lost: the server could not be reached or the connection to it broke (no stream, none that
    // carried the log-in's answer, a request or a reply cut off), as opposed to a refusal the
    // server sent, which no reconnecting mends.
    const auto fail = [this](bool lost) {
        session_.Close();
        std::lock_guard<std::mutex> hold(stateLock_);
        // sessionOk_ needs no change: it is still false from construction during the log-in, or
        // from Post during an exchange, and that makes the delivery a failure.
        replyReady_ = true;
        lost_ = lost;
    };
    {
        std::lock_guard<std::mutex> hold(stateLock_);
        replyReady_ = false;
    }
    if (!session_.Open(host_, port_)) {
        AddMessage(JoinTexts({"nc_011", "nc_012", "nc_012b", "nc_015", "nc_016"}), kMessageError);
        fail(true);
        return;
    }
    std::string error;
    if (!session_.Login(credentials_, countryCode_, launchMode_, &error)) {
        ReportServerError(error);
        fail(!session_.LastReplyWasServerError());
        return;
    }
    for (;;) {
        {
            // Reached after the log-in and after each complete reply: the result can be delivered
            // and Post accepts a request again.
            std::lock_guard<std::mutex> hold(stateLock_);
            sessionOk_ = true;
            replyReady_ = true;
        }
        std::unique_ptr<XPacket> outgoing;
        {
            std::unique_lock<std::mutex> wait(eventLock_);
            for (;;) {
                wake_.wait(wait, [this] { return sendSignal_ || quitSignal_; });
                // Tested before the send signal, so a request still waiting is dropped on
                // quitting. No result is raised, because only the destructor asks for this.
                if (quitSignal_) return;
                sendSignal_ = false;
                // Taken inside eventLock_; Post takes the two one after the other, never nested,
                // so they cannot deadlock. A signal without a packet goes back to waiting.
                std::lock_guard<std::mutex> hold(packetLock_);
                if (outgoing_) {
                    outgoing = std::move(outgoing_);
                    break;
                }
            }
        }
        if (!session_.Send(*outgoing)) {
            AddMessage(GetText("nc_013"), kMessageError);
            fail(true);
            return;
        }
        outgoing.reset();
        // The reply packet is the UI thread's only after the delivery, which comes after this read.
        XPacket* reply = nullptr;
        {
            std::lock_guard<std::mutex> hold(packetLock_);
            reply = reply_.get();
        }
        if (reply == nullptr || !session_.Receive(*reply)) {
            // A reply read to its end with an error status is the server's answer; a stream that
            // ended or broke before that lost the server.
            const bool answered = reply != nullptr && reply->GetStatus() != kPacketUnpackFailed;
            // Everything needed from the packet is read before fail raises replyReady_; from then
            // on the UI thread may take and free it.
            ReportServerError(reply ? reply->GetErrorText() : std::string("Failed to unpack packet."));
            fail(!answered);
            std::lock_guard<std::mutex> hold(packetLock_);
            reply_.reset();
            return;
        }
    }
}

void XTransparentConnection::Stop() {
    AddMessage(GetText("net_session_finished"), kMessageNormal);
    bool failed = false;
    bool waiting = false;
    XCompletionCallback completion;
    if (gTransparentConnection) {
        LogDebug("XTransparentConnection::Stop()");
        // Read and copied out first, since the destruction below frees the object; the copied
        // callback can still be called.
        failed = gTransparentConnection->HasFailed();
        waiting = gTransparentConnection->IsBusy();
        completion = gTransparentConnection->completion_;
        DestroyTransparentConnection();
    }
    XNetSessionHooks& hooks = GetNetSessionHooks();
    // After a failure the window stays open even if the user opened it.
    if (hooks.IsConnInfoOpenedByUser() && !failed) hooks.CloseConnInfo();
    // Set even when nothing was connected, and before the callback, which thus finds no current
    // connection and a fresh stop time.
    gConnectionStopTime = plat::TickCountMs();
    // The action whose request was with the stopped session would otherwise wait for ever.
    if (waiting && completion) completion(0, nullptr);
}
