/*
 * Runs a small chat server on a loopback port, in one thread of its own, for tests to drive. Each
 * turn of Loop polls the sockets, accepts and reads, runs what the test injected, sends queued
 * bytes and drops dead connections. Received frames pass through Handle, which logs them and hands
 * them to the login, channel, message, game or challenge code; answers are only appended to a
 * connection's out buffer. Public methods come from test threads and share accounts, channels, the
 * log and the injections under lock_. The connections themselves belong to the server thread, so a
 * test reaches them through injections.
 */
#include "tools/test_servers/test_chat_server.h"

#include <algorithm>
#include <cstring>
#include <ctime>

#include "core/base/date_time.h"
#include "core/base/user_data/log.h"
#include "platform/sys/byte_order.h"

namespace {

// How long one wait of the server thread lasts, so that stops and injections are seen soon.
constexpr int kServerPollMs = 10;
// Receive buffer of one read call.
constexpr int32_t kReadChunk = 65536;
// Channel names the server accepts: 1 to 31 printable bytes (the client's fixed fields hold 32).
constexpr size_t kMaxChannelName = 31;
// Exact sizes of the two binary records. A game record of another size is left out of the
// /CHAT_NAMES_2 listing, and a challenge of another size is refused.
constexpr size_t kGameRecordSize = 228;
constexpr size_t kChallengeRecordSize = 456;
constexpr int32_t kRecipientRecordSize = 40;

// Copies the whole payload whatever the stream's position was, and leaves the stream at its start,
// so it can be read again.
std::vector<uint8_t> PayloadBytes(XMemoryStream& payload) {
    std::vector<uint8_t> bytes(static_cast<size_t>(payload.Size()));
    payload.Seek(0, 0);
    if (!bytes.empty()) payload.Read(bytes.data(), static_cast<int32_t>(bytes.size()));
    payload.Seek(0, 0);
    return bytes;
}

// Replaces the payload rather than adding to it; an empty vector leaves the packet without one.
void PutPayload(XChatPacket& packet, const std::vector<uint8_t>& bytes) {
    packet.Payload().Reset();
    if (!bytes.empty()) packet.Payload().Write(bytes.data(), static_cast<int32_t>(bytes.size()));
}

// Appends four bytes, lowest first. It serves both as the length word before a frame and as the
// tag word before a record.
void PutWord(std::vector<uint8_t>& out, int32_t value) {
    uint8_t word[4];
    plat::StoreLe32(word, static_cast<uint32_t>(value));
    out.insert(out.end(), word, word + 4);
}

bool IsChannelName(const std::string& name) {
    if (name.empty() || name.size() > kMaxChannelName) return false;
    // The cast matters where char is signed: a byte such as 0xE9 would be negative and fail the
    // comparison without it.
    return std::all_of(name.begin(), name.end(),
                       [](char ch) { return static_cast<unsigned char>(ch) >= 0x20; });
}

// The scenario text at offset 96 of a challenge record, up to its terminator.
std::string ChallengeScenario(const std::vector<uint8_t>& record) {
    if (record.size() < kChallengeRecordSize) return {};
    const char* at = reinterpret_cast<const char*>(record.data() + 96);
    // The field is 32 bytes, 96 to 127, and may be filled to the end without a terminator, so the
    // search stops there.
    return std::string(at, strnlen(at, 32));
}

}  // namespace

// One client's socket and session state. open_ holds these by unique_ptr, so a reference to one
// stays valid while Accept makes the vector grow. Only the server thread touches them until Stop
// has joined it, which is why Loop can build its poll list without the lock.
struct XTestChatServer::Connection {
    plat::SocketHandle socket = plat::kInvalidSocket;
    XFrameReader reader;
    // Framed bytes waiting for SendPending. A partial send removes only what went out, so the rest
    // keeps its order.
    std::vector<uint8_t> out;
    // Set by an injection: the connection ends once out has been emptied, so the injected bytes
    // still reach the client.
    bool closeAfterFlush = false;
    bool trickle = false;     // one byte per turn of the loop
    int32_t closeAfter = -1;  // bytes still to send before the connection closes; -1 for no limit
    // Marks the connection for removal at the end of the turn. Nothing erases it earlier, because
    // callers up the stack still hold references to it.
    bool dead = false;
    // Log-in.
    std::string version;
    std::string password;
    std::string nick;
    bool loggedIn = false;
    // Game room.
    std::string gameId;
    std::string joinNumber;
    bool observer = false;
    // The payload of the last /JOIN_GAME or /JOIN_GAME_OBSERVE, stored unchecked; its size is
    // tested when /CHAT_NAMES_2 lists it.
    std::vector<uint8_t> game;
    // Open instant challenge (a bare record), empty when none.
    std::vector<uint8_t> challenge;
};

XTestChatServer::XTestChatServer() = default;

// A std::thread destroyed while still joinable ends the program, so the thread is joined here if
// the test did not call Stop.
XTestChatServer::~XTestChatServer() {
    Stop();
}

bool XTestChatServer::Start(uint16_t port) {
    listener_ = plat::CreateSocket(plat::SocketType::Stream);
    if (listener_ == plat::kInvalidSocket) return false;
    plat::SetReuseAddress(listener_, true);
    plat::Ipv4Address local;
    local.address = plat::kIpv4Loopback;  // nothing outside this machine can reach the server
    local.port = port;
    plat::Ipv4Address bound;
    // The address is read back after binding because port 0 lets the system choose one. The
    // listener must not block, since Accept keeps taking connections until there is none left.
    if (!plat::Bind(listener_, local) || !plat::Listen(listener_, 16) ||
        !plat::GetLocalAddress(listener_, &bound) || !plat::SetNonBlocking(listener_, true)) {
        plat::CloseSocket(listener_);
        listener_ = plat::kInvalidSocket;
        return false;
    }
    port_ = bound.port;
    // Cleared before the thread starts, or Loop could see the flag of an earlier Stop and return
    // at once.
    stopping_ = false;
    thread_ = std::thread([this] { Loop(); });
    return true;
}

void XTestChatServer::Stop() {
    stopping_ = true;
    // The join comes before any socket is closed, as Loop uses the sockets and open_ without the
    // lock while it polls. lock_ must not be held here: the thread may need it to finish its turn.
    if (thread_.joinable()) thread_.join();
    for (auto& c : open_) plat::CloseSocket(c->socket);
    open_.clear();
    plat::CloseSocket(listener_);
    listener_ = plat::kInvalidSocket;
}

void XTestChatServer::AddAccount(const std::string& nick, const std::string& password) {
    std::lock_guard<std::mutex> hold(lock_);
    accounts_[nick] = password;
}

void XTestChatServer::AddChannel(const std::string& name) {
    std::lock_guard<std::mutex> hold(lock_);
    // Creates the channel if it is new; one that a client created becomes permanent and then
    // outlives its last member.
    channels_[name].permanent = true;
}

void XTestChatServer::SetServerTime(const std::string& text) {
    std::lock_guard<std::mutex> hold(lock_);
    serverTime_ = text;
}

// Each call swallows one later command of that name, from whichever connection sends it first;
// calling twice swallows two.
void XTestChatServer::SilenceNext(const std::string& command) {
    std::lock_guard<std::mutex> hold(lock_);
    silences_.push_back(command);
}

// Builds the same frame as SendTo, a length word and then the body. It must not take lock_ itself:
// InjectRaw does, and a std::mutex cannot be locked twice by one thread.
void XTestChatServer::Inject(const std::string& nick, XChatPacket& packet) {
    InjectRaw(
        nick,
        [&] {
            std::vector<uint8_t> frame;
            const std::vector<uint8_t> body = packet.Body();
            PutWord(frame, static_cast<int32_t>(body.size()));
            frame.insert(frame.end(), body.begin(), body.end());
            return frame;
        }(),
        false);
}

void XTestChatServer::InjectRaw(const std::string& nick, std::vector<uint8_t> bytes, bool closeAfter) {
    std::lock_guard<std::mutex> hold(lock_);
    // Runs later on the server thread, with lock_ already held by Loop. The nick is looked up only
    // then, so the bytes are dropped if that user is not logged in at that moment.
    injections_.push_back([this, nick, bytes = std::move(bytes), closeAfter] {
        Connection* c = FindUser(nick);
        if (!c) return;
        c->out.insert(c->out.end(), bytes.begin(), bytes.end());
        if (closeAfter) c->closeAfterFlush = true;
    });
}

void XTestChatServer::Trickle(const std::string& nick) {
    std::lock_guard<std::mutex> hold(lock_);
    injections_.push_back([this, nick] {
        if (Connection* c = FindUser(nick)) c->trickle = true;
    });
}

void XTestChatServer::CloseAfterBytes(const std::string& nick, int32_t bytes) {
    std::lock_guard<std::mutex> hold(lock_);
    injections_.push_back([this, nick, bytes] {
        // Counting starts when this runs and includes bytes already queued. The lower bound of 0
        // keeps a negative argument from being read as -1, which means no limit.
        if (Connection* c = FindUser(nick)) c->closeAfter = std::max(0, bytes);
    });
}

void XTestChatServer::Redirect(const std::string& nick, const std::string& host, const std::string& port) {
    XChatPacket redirect("/RECONNECT", host.c_str(), port.c_str());
    Inject(nick, redirect);
}

std::vector<XChatServerLogEntry> XTestChatServer::Log() {
    std::lock_guard<std::mutex> hold(lock_);
    return log_;
}

size_t XTestChatServer::LogSize() {
    std::lock_guard<std::mutex> hold(lock_);
    return log_.size();
}

// Counts every logged arrival of the command, including silenced ones and those sent before the
// log-in, because Handle logs before it decides anything.
size_t XTestChatServer::CountReceived(const std::string& command) {
    std::lock_guard<std::mutex> hold(lock_);
    return static_cast<size_t>(std::count_if(
        log_.begin(), log_.end(), [&](const XChatServerLogEntry& e) { return e.command == command; }));
}

std::vector<std::string> XTestChatServer::OnlineUsers() {
    std::lock_guard<std::mutex> hold(lock_);
    // Works on a separate list of nicks kept under lock_, since open_ may not be read from a
    // test's thread.
    return online_;
}

// --- The server thread ---

void XTestChatServer::Loop() {
    while (!stopping_) {
        std::vector<plat::PollEntry> entries(1);
        entries[0].handle = listener_;
        entries[0].wantRead = true;
        for (auto& c : open_) {
            plat::PollEntry e;
            e.handle = c->socket;
            e.wantRead = true;
            // Asked for only while bytes wait: an idle socket is nearly always writable and would
            // end each wait at once, making the loop spin.
            e.wantWrite = !c->out.empty();
            entries.push_back(e);
        }
        // A wait that times out is not an error, so injections still run about every 10 ms on a
        // quiet server. The lock is taken only after it, which leaves tests free to call in
        // meanwhile.
        if (plat::PollSockets(entries, kServerPollMs) < 0) continue;
        std::lock_guard<std::mutex> hold(lock_);
        // Accept only appends to open_, so entry i still belongs to open_[i - 1] below. New
        // connections have no entry yet and are polled from the next turn on.
        if (entries[0].readable) Accept();
        for (size_t i = 1; i < entries.size(); ++i) {
            Connection& c = *open_[i - 1];
            // A failed socket is read as well: the read meets the error and marks the connection
            // dead.
            if (entries[i].readable || entries[i].failed) ReceiveFrom(c);
        }
        RunInjections();
        // Comes after reading and injecting, so answers made in this turn leave in it where the
        // socket takes them.
        for (auto& c : open_) SendPending(*c);
        // Users whose connection ended are gone for everybody.
        for (size_t i = 0; i < open_.size();) {
            if (open_[i]->dead) {
                // Taken out of open_ before Drop, so that the notices Drop sends go to the others
                // only. The index stays put because the next connection moves into this place.
                std::unique_ptr<Connection> gone = std::move(open_[i]);
                open_.erase(open_.begin() + static_cast<std::ptrdiff_t>(i));
                Drop(*gone);
            } else {
                ++i;
            }
        }
    }
}

// Sends until the buffer is empty, the socket is full or a limit is met. With closeAfter 10 and 25
// bytes waiting, 10 are offered; once they are gone closeAfter is 0 and the connection is marked
// dead with 15 unsent. With trickle, one byte goes per call, and the poll for writing brings the
// next turn soon.
void XTestChatServer::SendPending(Connection& c) {
    while (!c.dead && !c.out.empty() && c.closeAfter != 0) {
        int32_t offer = static_cast<int32_t>(c.out.size());
        if (c.trickle) offer = 1;
        if (c.closeAfter > 0) offer = std::min(offer, c.closeAfter);
        const int n = plat::Send(c.socket, c.out.data(), offer, 0);
        if (n <= 0) {
            if (n < 0 && plat::LastErrorWouldBlock()) break;
            c.dead = true;
            break;
        }
        c.out.erase(c.out.begin(), c.out.begin() + n);
        // Only a positive limit counts down. Lowering -1 would do no harm to the test above, but 0
        // must be reached from a real limit alone.
        if (c.closeAfter > 0) c.closeAfter -= n;
        if (c.trickle) break;
    }
    if (c.closeAfter == 0 || (c.closeAfterFlush && c.out.empty())) c.dead = true;
}

void XTestChatServer::Accept() {
    for (;;) {
        const plat::SocketHandle s = plat::Accept(listener_, nullptr);
        if (s == plat::kInvalidSocket) return;
        plat::SetNonBlocking(s, true);
        auto c = std::make_unique<Connection>();
        c->socket = s;
        open_.push_back(std::move(c));
        ++connections_;
    }
}

// Reads until the socket has nothing more, so several frames that arrived together are all handled
// in one turn, in order. A result of 0 means that the client closed. A /QUIT among the frames sets
// dead and ends the loop, leaving later frames unread.
void XTestChatServer::ReceiveFrom(Connection& c) {
    while (!c.dead) {
        const std::span<uint8_t> want = c.reader.Want();
        const int n = plat::Receive(c.socket, want.data(),
                                    static_cast<int32_t>(std::min<size_t>(want.size(), kReadChunk)), 0);
        if (n < 0 && plat::LastErrorWouldBlock()) return;
        if (n <= 0) {
            c.dead = true;
            return;
        }
        switch (c.reader.Received(n)) {
            case XFrameReader::Step::More:
                break;
            case XFrameReader::Step::BadLength:
                // After a bad length there is no way to find where the next frame starts, so the
                // connection cannot go on.
                LogWarning("Test chat server: connection of \"%s\" closed after a bad frame length",
                           c.nick.c_str());
                c.dead = true;
                return;
            case XFrameReader::Step::Frame: {
                XChatPacket packet;
                packet.Parse(c.reader.Body());
                c.reader.Clear();
                Handle(c, packet);
                break;
            }
        }
    }
}

void XTestChatServer::Drop(Connection& c) {
    plat::CloseSocket(c.socket);
    // A connection that never logged in was never announced, so nobody is told that it went.
    if (!c.loggedIn) return;
    std::erase(online_, c.nick);
    LeaveAllChannels(c);
    XChatPacket gone("/USER_DISCONNECTED", c.nick.c_str());
    for (auto& other : open_) {
        if (other->loggedIn) SendTo(*other, gone);
    }
}

// Channels that still have members send no /USER_LEFT here; Drop's /USER_DISCONNECTED tells them.
// A channel left empty is removed unless it is permanent.
void XTestChatServer::LeaveAllChannels(Connection& c) {
    for (auto it = channels_.begin(); it != channels_.end();) {
        auto& members = it->second.members;
        if (std::erase(members, c.nick) > 0 && members.empty() && !it->second.permanent) {
            // Built and queued before the erase, because it->first goes away with the entry.
            XChatPacket closed("/CHANNEL_CLOSED", it->first.c_str());
            for (auto& other : open_) {
                if (other->loggedIn && other.get() != &c) SendTo(*other, closed);
            }
            it = channels_.erase(it);
        } else {
            ++it;
        }
    }
}

void XTestChatServer::RunInjections() {
    std::vector<std::function<void()>> run;
    // Swapped into a local list so that each injection runs once. Loop holds lock_ throughout, so
    // an injection must not call a public method that locks.
    run.swap(injections_);
    for (auto& f : run) f();
}

// Only queues the frame: a length word that does not count itself, then the body. A 20-byte body
// adds 24 bytes to out.
void XTestChatServer::SendTo(Connection& c, XChatPacket& packet) {
    const std::vector<uint8_t> body = packet.Body();
    PutWord(c.out, static_cast<int32_t>(body.size()));
    c.out.insert(c.out.end(), body.begin(), body.end());
}

void XTestChatServer::SendTo(const std::string& nick, XChatPacket& packet) {
    // A nick that is not online is passed over silently; the sender gets no notice of it.
    if (Connection* c = FindUser(nick)) SendTo(*c, packet);
}

void XTestChatServer::SendToOthers(const Connection& c, XChatPacket& packet) {
    for (auto& other : open_) {
        if (other->loggedIn && other.get() != &c) SendTo(*other, packet);
    }
}

XTestChatServer::Connection* XTestChatServer::FindUser(const std::string& nick) {
    for (auto& c : open_) {
        // Connections before their log-in or already dead do not match. HandleLogin relies on the
        // first: the connection logging in already carries the nick but must not find itself.
        if (c->loggedIn && !c->dead && c->nick == nick) return c.get();
    }
    return nullptr;
}

void XTestChatServer::Note(const std::string& nick, XChatPacket& packet) {
    XChatServerLogEntry entry;
    entry.nick = nick;
    entry.command = packet.Command();
    // Packet arguments count from 1 and the log's from 0, so args[0] is Arg(1).
    for (int i = 0; i < 4; ++i) entry.args[i] = packet.Arg(i + 1);
    // Tests and their output can read the log, so the password is masked before the entry is
    // stored.
    if (entry.command == "/PASS") entry.args[0] = "*";
    entry.payloadSize = packet.Payload().Size();
    log_.push_back(std::move(entry));
}

bool XTestChatServer::TakeSilence(const std::string& command) {
    const auto it = std::find(silences_.begin(), silences_.end(), command);
    if (it == silences_.end()) return false;
    silences_.erase(it);
    return true;
}

// A time set by the test wins, which keeps replies repeatable; otherwise the current time is
// formatted at each call.
std::string XTestChatServer::ServerTime() {
    if (!serverTime_.empty()) return serverTime_;
    XDateTime now;
    now.FromTime(static_cast<int64_t>(std::time(nullptr)));
    return now.Format();
}

void XTestChatServer::Handle(Connection& c, XChatPacket& p) {
    // Logged before the silence check, so a test can wait for a command to arrive and still see it
    // go unanswered. Until a log-in succeeds, the entry's nick is empty.
    Note(c.nick, p);
    if (TakeSilence(p.Command())) return;
    const std::string& cmd = p.Command();
    if (cmd == "/CONNECT") {
        c.version = p.Arg(1);
    } else if (cmd == "/PASS") {
        c.password = p.Arg(1);
    } else if (cmd == "/NICK") {
        // A second /NICK after the log-in is ignored, so a nick never changes while channels and
        // online_ refer to it.
        if (!c.loggedIn) {
            c.nick = p.Arg(1);
            HandleLogin(c);
        }
    } else if (!c.loggedIn) {
        LogNotice("Test chat server: %s before the log-in ignored", cmd.c_str());
    } else if (cmd == "/QUIT") {
        c.dead = true;
    } else if (cmd == "/BIN" || cmd == "/PRIV_BIN" || cmd == "/MSG" || cmd == "/PRIV_MSG") {
        // The order of these tests matters: exact names come first, then names that contain GAME
        // or INSTANT_CHALLENGE, and what is left goes to the channel code, which logs unknown
        // commands.
        HandleBin(c, p);
    } else if (cmd.find("GAME") != std::string::npos) {
        HandleGames(c, p);
    } else if (cmd.find("INSTANT_CHALLENGE") != std::string::npos) {
        HandleChallenges(c, p);
    } else {
        HandleChannels(c, p);
    }
}

// Expects /CONNECT and /PASS to have come before the /NICK that leads here. The first failing
// check gives the reason. After a refusal the connection stays open and keeps its version, but the
// nick and password are cleared, so another try needs /PASS and /NICK again.
void XTestChatServer::HandleLogin(Connection& c) {
    std::string reason;
    const auto account = accounts_.find(c.nick);
    if (c.version != kChatServerVersion) {
        reason = "Unsupported client version.";
    } else if (account == accounts_.end()) {
        reason = "User not found.";
    } else if (account->second != c.password) {
        reason = "Invalid password.";
    } else if (FindUser(c.nick)) {
        reason = "Already logged in.";
    }
    // The password is only needed for this check.
    std::fill(c.password.begin(), c.password.end(), '\0');
    c.password.clear();
    if (!reason.empty()) {
        XChatPacket failed("/CONNECT_FAILED", reason.c_str());
        SendTo(c, failed);
        c.nick.clear();
        return;
    }
    c.loggedIn = true;
    online_.push_back(c.nick);
    XChatPacket ok("/LOGGED_IN", ServerTime().c_str());
    SendTo(c, ok);
    XChatPacket arrived("/USER_LOGGED_IN", c.nick.c_str());
    SendToOthers(c, arrived);
}

void XTestChatServer::HandleChannels(Connection& c, XChatPacket& p) {
    const std::string& cmd = p.Command();
    const std::string& name = p.Arg(1);
    if (cmd == "/LIST") {
        for (const auto& [channel, record] : channels_) {
            XChatPacket one("/CHANNEL", channel.c_str());
            SendTo(c, one);
        }
        XChatPacket end("/CHANNELS_LISTED");
        SendTo(c, end);
    } else if (cmd == "/JOIN") {
        const auto it = channels_.find(name);
        std::string reason;
        if (it == channels_.end()) {
            reason = "No such channel.";
        } else if (std::find(it->second.members.begin(), it->second.members.end(), c.nick) !=
                   it->second.members.end()) {
            reason = "Already in the channel.";
        }
        if (!reason.empty()) {
            XChatPacket no("/NOT_JOINED", name.c_str(), reason.c_str());
            SendTo(c, no);
            return;
        }
        XChatPacket joined("/USER_JOINED", name.c_str(), c.nick.c_str());
        // Told before the newcomer is added, so the newcomer gets /JOINED alone and not its own
        // /USER_JOINED.
        for (const auto& member : it->second.members) SendTo(member, joined);
        it->second.members.push_back(c.nick);
        XChatPacket yes("/JOINED", name.c_str());
        SendTo(c, yes);
    } else if (cmd == "/NAMES") {
        const auto it = channels_.find(name);
        if (it != channels_.end()) {
            for (const auto& member : it->second.members) {
                XChatPacket one("/NAME", name.c_str(), member.c_str());
                SendTo(c, one);
            }
        }
        // Sent for an unknown channel too, which then looks like an empty one, so the client never
        // waits for an end that does not come.
        XChatPacket end("/NAMES_LISTED", name.c_str());
        SendTo(c, end);
    } else if (cmd == "/LEAVE") {
        const auto it = channels_.find(name);
        if (it != channels_.end() && std::erase(it->second.members, c.nick) > 0) {
            XChatPacket left("/USER_LEFT", name.c_str(), c.nick.c_str());
            for (const auto& member : it->second.members) SendTo(member, left);
            if (it->second.members.empty() && !it->second.permanent) {
                channels_.erase(it);
                // Uses name, which belongs to the packet, because the erase has just made the
                // iterator invalid.
                XChatPacket closed("/CHANNEL_CLOSED", name.c_str());
                SendToOthers(c, closed);
            }
        }
        // Answered even if the user was not in the channel or there is no such channel.
        XChatPacket yes("/LEFT", name.c_str());
        SendTo(c, yes);
    } else if (cmd == "/CREATE") {
        std::string reason;
        if (!IsChannelName(name)) {
            reason = "Invalid channel name.";
        } else if (channels_.count(name)) {
            reason = "The channel exists.";
        }
        if (!reason.empty()) {
            XChatPacket no("/NOT_CREATED", name.c_str(), reason.c_str());
            SendTo(c, no);
            return;
        }
        // The creator is a member from the start and needs no /JOIN.
        channels_[name].members.push_back(c.nick);
        XChatPacket yes("/CREATED", name.c_str());
        SendTo(c, yes);
        XChatPacket created("/CHANNEL_CREATED", name.c_str());
        SendToOthers(c, created);
    } else if (cmd == "/CHAT_NAMES") {
        for (const auto& nick : online_) {
            XChatPacket one("/CHAT_NAME", nick.c_str());
            SendTo(c, one);
        }
        XChatPacket end("/CHAT_NAMES_LISTED");
        SendTo(c, end);
    } else if (cmd == "/CHAT_NAMES_2") {
        for (auto& other : open_) {
            if (!other->loggedIn) continue;
            std::vector<uint8_t> payload;
            std::string gameId = "0";
            // A user in a game is listed with tag 0 and the 228-byte record, 232 bytes in all;
            // otherwise an open challenge goes with tag 1 and 456 bytes, 460 in all. A user with
            // neither has game id "0" and no payload. The game comes first if both are present.
            if (!other->gameId.empty() && other->gameId != "0" && other->game.size() == kGameRecordSize) {
                gameId = other->gameId;
                PutWord(payload, 0);
                payload.insert(payload.end(), other->game.begin(), other->game.end());
            } else if (!other->challenge.empty()) {
                PutWord(payload, 1);
                payload.insert(payload.end(), other->challenge.begin(), other->challenge.end());
            }
            XChatPacket one("/CHAT_NAME_2", other->nick.c_str(), gameId.c_str());
            PutPayload(one, payload);
            SendTo(c, one);
        }
        XChatPacket end("/CHAT_NAMES_2_LISTED");
        SendTo(c, end);
    } else {
        LogNotice("Test chat server: unknown command \"%s\" ignored", cmd.c_str());
    }
}

void XTestChatServer::HandleBin(Connection& c, XChatPacket& p) {
    const std::string& cmd = p.Command();
    if (cmd == "/MSG") {
        const auto it = channels_.find(p.Arg(1));
        // Only members may speak; others are ignored without an answer. The sender, being a
        // member, gets its own message back too.
        if (it == channels_.end() || std::find(it->second.members.begin(), it->second.members.end(),
                                               c.nick) == it->second.members.end())
            return;
        XChatPacket shown("/SHOW_MSG", p.Arg(1).c_str(), c.nick.c_str(), p.Arg(2).c_str(),
                          ServerTime().c_str());
        for (const auto& member : it->second.members) SendTo(member, shown);
    } else if (cmd == "/PRIV_MSG") {
        XChatPacket shown("/SHOW_PRIV_MSG", c.nick.c_str(), p.Arg(2).c_str());
        SendTo(p.Arg(1), shown);
    } else if (cmd == "/PRIV_BIN") {
        XChatPacket shown("/SHOW_PRIV_BIN", c.nick.c_str(), p.Arg(2).c_str(), p.Arg(3).c_str(), nullptr,
                          &p.Payload());
        shown.Payload().Seek(0, 0);
        SendTo(p.Arg(1), shown);
    } else {
        // "/BIN": a count, the record size 40, the recipient records (alias[32], game id, join
        // number), then the notice, which each recipient gets as a private binary message.
        const std::vector<uint8_t> bytes = PayloadBytes(p.Payload());
        if (bytes.size() < 8) return;
        const int32_t count = plat::LoadLeInt32(bytes.data());
        const int32_t size = plat::LoadLeInt32(bytes.data() + 4);
        if (size != kRecipientRecordSize || count < 0 ||
            static_cast<int64_t>(count) * kRecipientRecordSize > static_cast<int64_t>(bytes.size()) - 8) {
            LogWarning("Test chat server: /BIN of %s with %d recipients of %d bytes refused", c.nick.c_str(),
                       count, size);
            return;
        }
        // For two recipients the notice starts at 8 + 80 = 88, so a 100-byte payload leaves a
        // 12-byte notice.
        const size_t noticeAt = 8 + static_cast<size_t>(count) * kRecipientRecordSize;
        const std::vector<uint8_t> notice(bytes.begin() + static_cast<std::ptrdiff_t>(noticeAt), bytes.end());
        for (int32_t i = 0; i < count; ++i) {
            const uint8_t* record = bytes.data() + 8 + static_cast<size_t>(i) * kRecipientRecordSize;
            const std::string alias(reinterpret_cast<const char*>(record),
                                    strnlen(reinterpret_cast<const char*>(record), 32));
            const std::string gameId = std::to_string(plat::LoadLeInt32(record + 32));
            const std::string join = std::to_string(plat::LoadLeInt32(record + 36));
            XChatPacket shown("/SHOW_PRIV_BIN", c.nick.c_str(), gameId.c_str(), join.c_str());
            PutPayload(shown, notice);
            SendTo(alias, shown);
        }
    }
}

void XTestChatServer::HandleGames(Connection& c, XChatPacket& p) {
    const std::string& cmd = p.Command();
    const bool observe = cmd.find("OBSERVE") != std::string::npos;
    if (cmd == "/JOIN_GAME" || cmd == "/JOIN_GAME_OBSERVE") {
        // Kept for the /CHAT_NAMES_2 listing, which shows a user's game to clients that come
        // later. The joiner gets no answer; only the others are told.
        c.gameId = p.Arg(1);
        c.joinNumber = p.Arg(2);
        c.observer = observe;
        c.game = PayloadBytes(p.Payload());
        XChatPacket joined(observe ? "/USER_JOINED_GAME_OBSERVE" : "/USER_JOINED_GAME", c.nick.c_str(),
                           c.gameId.c_str(), c.joinNumber.c_str());
        PutPayload(joined, c.game);
        SendToOthers(c, joined);
    } else if (cmd == "/LEAVE_GAME" || cmd == "/LEAVE_GAME_OBSERVE") {
        c.gameId.clear();
        c.joinNumber.clear();
        c.observer = false;
        c.game.clear();
        // The id and join number come from the command, since the connection's own were cleared
        // just above.
        XChatPacket left(observe ? "/USER_LEFT_GAME_OBSERVE" : "/USER_LEFT_GAME", c.nick.c_str(),
                         p.Arg(1).c_str(), p.Arg(2).c_str());
        SendToOthers(c, left);
    }
}

void XTestChatServer::HandleChallenges(Connection& c, XChatPacket& p) {
    const std::string& cmd = p.Command();
    if (cmd == "/LIST_INSTANT_CHALLENGES") {
        for (auto& other : open_) {
            if (!other->loggedIn || other->challenge.empty()) continue;
            XChatPacket one("/INSTANT_CHALLENGE", other->nick.c_str(),
                            ChallengeScenario(other->challenge).c_str());
            PutPayload(one, other->challenge);
            SendTo(c, one);
        }
        XChatPacket end("/IC_LISTED");
        SendTo(c, end);
    } else if (cmd == "/CREATE_INSTANT_CHALLENGE") {
        std::vector<uint8_t> record = PayloadBytes(p.Payload());
        if (record.size() != kChallengeRecordSize) {
            XChatPacket no("/IC_NOT_CREATED", c.nick.c_str(), "Malformed challenge.");
            SendTo(c, no);
            return;
        }
        // A user has at most one open challenge: a new one replaces the last without a cancel
        // notice.
        c.challenge = std::move(record);
        XChatPacket yes("/IC_CREATED", c.nick.c_str());
        SendTo(c, yes);
        XChatPacket created("/_USER_CREATED_IC", c.nick.c_str(), ChallengeScenario(c.challenge).c_str());
        PutPayload(created, c.challenge);
        SendToOthers(c, created);
    } else if (cmd == "/ACCEPT_INSTANT_CHALLENGE") {
        Connection* challenger = FindUser(p.Arg(1));
        const std::vector<uint8_t> record = PayloadBytes(p.Payload());
        // Only the size of the accepted record is checked; it is passed on as the acceptor sent it
        // and not compared with the open challenge.
        if (!challenger || challenger == &c || challenger->challenge.empty() ||
            record.size() != kChallengeRecordSize) {
            XChatPacket no("/IC_NOT_ACCEPTED", p.Arg(1).c_str(), "The challenge is not open.");
            SendTo(c, no);
            return;
        }
        std::vector<uint8_t> tagged;
        // The same tag 1 as in /CHAT_NAMES_2 goes before the record, so the challenger gets 460
        // bytes.
        PutWord(tagged, 1);
        tagged.insert(tagged.end(), record.begin(), record.end());
        XChatPacket accepted("/IC_ACCEPTED", c.nick.c_str(),
                             ChallengeScenario(challenger->challenge).c_str());
        PutPayload(accepted, tagged);
        SendTo(*challenger, accepted);
        // Cleared only after its scenario was read for the reply. Anyone who accepts later is told
        // that the challenge is not open.
        challenger->challenge.clear();
        XChatPacket gone("/_USER_ACCEPTED_IC", c.nick.c_str(), challenger->nick.c_str());
        // Goes to everyone logged in, both players included; for the acceptor it is the only
        // answer.
        for (auto& other : open_) {
            if (other->loggedIn) SendTo(*other, gone);
        }
    } else if (cmd == "/CANCEL_INSTANT_CHALLENGE") {
        if (c.challenge.empty()) {
            XChatPacket no("/_IC_NOT_CANCELED", c.nick.c_str(), "No open challenge.");
            SendTo(c, no);
            return;
        }
        // Cleared before the notices are queued, so a challenge listing requested afterwards no
        // longer shows it.
        c.challenge.clear();
        XChatPacket yes("/_IC_CANCELED", c.nick.c_str());
        SendTo(c, yes);
        XChatPacket canceled("/_USER_CANCELED_IC", c.nick.c_str());
        SendToOthers(c, canceled);
    }
}
