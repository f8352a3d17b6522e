/*
 * Moves framed chat data between sockets and callbacks, one bounded step per socket and poll. Poll
 * builds a snapshot of handles, the registered sockets first and one entry per queued frame after
 * them, waits on it, then receives before it sends. Incoming bytes collect in each registration's
 * reader until a body is whole, while outgoing bodies wait in one queue shared by the sockets, in
 * the order QueueSend put them there. A broken connection leaves in one of two ways: a receive
 * failure drops the registration at once and tells the callback, whereas a send failure only marks
 * it, and FailurePath removes it later.
 */
#include "chat/protocol/packet_socket_set.h"

#include <algorithm>
#include <cstring>

#include "platform/sys/byte_order.h"

XPacketSocketSet::XPacketSocketSet() = default;
XPacketSocketSet::~XPacketSocketSet() = default;

// The pointer stays good while other sockets are added, because each registration is its own heap
// object, but it dangles once the socket's registration is erased.
XPacketSocketSet::Registration* XPacketSocketSet::Find(plat::SocketHandle socket) {
    for (auto& r : registered_) {
        if (r->socket == socket) return r.get();
    }
    return nullptr;
}

bool XPacketSocketSet::IsRegistered(plat::SocketHandle socket) const {
    return Reader(socket) != nullptr;
}

const XFrameReader* XPacketSocketSet::Reader(plat::SocketHandle socket) const {
    for (const auto& r : registered_) {
        if (r->socket == socket) return &r->reader;
    }
    return nullptr;
}

size_t XPacketSocketSet::QueuedFrames(plat::SocketHandle socket) const {
    return static_cast<size_t>(std::count_if(queue_.begin(), queue_.end(),
                                             [&](const QueuedFrame& f) { return f.socket == socket; }));
}

bool XPacketSocketSet::Add(plat::SocketHandle socket, XFrameCallback callback) {
    // A second registration would share the handle with the first, and lookups stop at the first
    // match, so duplicates are turned away.
    if (Find(socket)) return false;
    auto entry = std::make_unique<Registration>();
    entry->socket = socket;
    entry->callback = callback;
    registered_.push_back(std::move(entry));
    return true;
}

bool XPacketSocketSet::QueueSend(plat::SocketHandle socket, const uint8_t* data, int32_t length) {
    // An empty body with a null pointer is allowed and becomes a frame of just the length word.
    // The upper bound keeps length + 4 within int32_t.
    if (length < 0 || (length > 0 && data == nullptr) || length > INT32_MAX - 4) return false;
    QueuedFrame frame;
    frame.socket = socket;
    frame.size = length + 4;
    frame.buffer = std::make_unique<uint8_t[]>(static_cast<size_t>(frame.size));
    // The length word counts the body without itself: a 5-byte body is stored as 05 00 00 00 plus
    // the body, 9 bytes in all.
    plat::StoreLe32(frame.buffer.get(), static_cast<uint32_t>(length));
    if (length > 0) std::memcpy(frame.buffer.get() + 4, data, static_cast<size_t>(length));
    queue_.push_back(std::move(frame));
    return true;
}

bool XPacketSocketSet::Remove(plat::SocketHandle socket) {
    // Succeeds even when nothing matches, so a repeated removal of the same socket does no harm.
    std::erase_if(registered_, [&](const std::unique_ptr<Registration>& r) { return r->socket == socket; });
    std::erase_if(queue_, [&](const QueuedFrame& f) { return f.socket == socket; });
    return true;
}

int XPacketSocketSet::Poll(int milliseconds) {
    std::vector<plat::PollEntry> entries;
    bool ended = false;
    for (const auto& r : registered_) {
        if (entries.size() == kMaxPolledSockets) break;
        plat::PollEntry e;
        e.handle = r->socket;
        e.wantRead = true;
        entries.push_back(e);
        ended = ended || r->ended;
    }
    const size_t firstWrite = entries.size();
    for (const auto& f : queue_) {
        // The write part has its own limit, counted from firstWrite: 3 read entries and 100 queued
        // frames give 3 + 64 entries.
        if (entries.size() - firstWrite == kMaxPolledSockets) break;
        plat::PollEntry e;
        e.handle = f.socket;
        e.wantWrite = true;
        entries.push_back(e);
    }
    if (entries.empty()) return -1;
    // A connection ended by a failed send is dropped here, as a wait on its handle would fail.
    if (ended) return FailurePath(-1, entries);
    const int rc = plat::PollSockets(entries, milliseconds);
    if (rc < 0) return FailurePath(rc, entries);
    if (rc == 0) return 0;
    for (const auto& e : entries) {
        // An error on a live connection is left to its receive; a handle that is no socket any more
        // fails the whole poll.
        if (e.failed && plat::PollReadable(e.handle, 0) < 0) return FailurePath(-1, entries);
    }
    // Works from the snapshot and not from registered_, because ReceiveFrom may erase
    // registrations on the way.
    for (size_t i = 0; i < firstWrite; ++i) {
        if (entries[i].readable || entries[i].failed) ReceiveFrom(entries[i].handle);
    }
    SendPass(entries, firstWrite);
    return 1;
}

int XPacketSocketSet::FailurePath(int result, const std::vector<plat::PollEntry>& entries) {
    failed_.clear();
    for (const auto& r : registered_) {
        // Handles are collected first and removed after both loops, since Remove erases from the
        // very vectors being walked. A handle collected twice is harmless.
        if (r->ended || plat::PollReadable(r->socket, 0) < 0) failed_.push_back(r->socket);
    }
    for (const auto& f : queue_) {
        const Registration* r = Find(f.socket);
        if ((r && r->ended) || plat::PollWritable(f.socket, 0) < 0) failed_.push_back(f.socket);
    }
    for (plat::SocketHandle s : failed_) Remove(s);
    return result < 0 ? result : -1;
}

void XPacketSocketSet::EndRegistration(plat::SocketHandle socket) {
    Registration* r = Find(socket);
    if (!r) return;
    // The callback is copied out because the erase below destroys the registration r points to.
    // When it is called, the socket no longer counts as registered.
    const XFrameCallback callback = r->callback;
    plat::ShutdownSocket(socket);
    std::erase_if(registered_, [&](const std::unique_ptr<Registration>& e) { return e->socket == socket; });
    if (callback) callback(socket, nullptr, 0);
}

void XPacketSocketSet::ReceiveFrom(plat::SocketHandle socket) {
    Registration* r = Find(socket);
    if (!r || r->ended) return;
    // The reader decides how many bytes to ask for, and there is one receive per poll, so a frame
    // may take several polls to complete.
    const std::span<uint8_t> want = r->reader.Want();
    const int n = plat::Receive(socket, want.data(), static_cast<int32_t>(want.size()), 0);
    if (n < 0 && plat::LastErrorWouldBlock()) return;
    // Zero means the peer closed its side, which ends the registration just as an error does.
    if (n <= 0) {
        EndRegistration(socket);
        return;
    }
    switch (r->reader.Received(n)) {
        case XFrameReader::Step::More:
            return;
        case XFrameReader::Step::BadLength:
            EndRegistration(socket);
            return;
        case XFrameReader::Step::Frame: {
            const std::span<const uint8_t> body = r->reader.Body();
            if (r->callback) r->callback(socket, body.data(), static_cast<int32_t>(body.size()));
            // The callback may not add or remove sockets, so the registration is still there.
            r->reader.Clear();
            return;
        }
    }
}

// A socket with several queued frames can be in the snapshot several times, so one send must clear
// all its copies from the ready list.
void XPacketSocketSet::SendPass(const std::vector<plat::PollEntry>& entries, size_t firstWrite) {
    std::vector<plat::SocketHandle> ready;
    for (size_t i = firstWrite; i < entries.size(); ++i) {
        if (entries[i].writable || entries[i].failed) ready.push_back(entries[i].handle);
    }
    // Each socket gets one send per poll, from its oldest frame, so frames leave whole and in order.
    for (size_t i = 0; i < queue_.size();) {
        QueuedFrame& f = queue_[i];
        const auto it = std::find(ready.begin(), ready.end(), f.socket);
        if (it == ready.end()) {
            ++i;
            continue;
        }
        std::erase(ready, f.socket);
        // Copied because f refers into queue_, and the erases below move or destroy that element.
        const plat::SocketHandle socket = f.socket;
        // A 20000-byte body makes a 20004-byte frame, which leaves in chunks of at most 8192, 8192
        // and 3620 bytes. f.sent carries the position from one poll to the next.
        const int32_t chunk = std::min(kMaxSendPerPoll, f.size - f.sent);
        const int n = plat::Send(socket, f.buffer.get() + f.sent, chunk, 0);
        if (n < 0 && plat::LastErrorWouldBlock()) {
            ++i;
            continue;
        }
        if (n <= 0) {
            plat::ShutdownSocket(socket);
            // Only marked here, which also keeps ReceiveFrom away from it. A socket that was never
            // registered has nothing to mark.
            if (Registration* r = Find(socket)) r->ended = true;
            // This frame and every later frame of the socket go.
            for (size_t j = queue_.size(); j-- > i;) {
                // Going backwards keeps the indices still to visit valid after an erase. Frames
                // before i belong to other sockets, so i then names the next frame to look at.
                if (queue_[j].socket == socket) queue_.erase(queue_.begin() + static_cast<std::ptrdiff_t>(j));
            }
            continue;
        }
        f.sent += n;
        if (f.sent == f.size) {
            // The next frame slides into position i, so the index does not advance.
            queue_.erase(queue_.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            ++i;
        }
    }
}
