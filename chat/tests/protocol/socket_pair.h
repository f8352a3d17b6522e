#pragma once
// Two ends of a real loopback TCP connection for the socket-set tests, closed at the end.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/socket/socket.h"

namespace chattest {

struct SocketPair {
    SocketPair() {
        const plat::SocketHandle listener = plat::CreateSocket(plat::SocketType::Stream);
        plat::Ipv4Address local;
        local.address = plat::kIpv4Loopback;
        plat::Ipv4Address bound;
        ok = plat::Bind(listener, local) && plat::Listen(listener, 1) &&
             plat::GetLocalAddress(listener, &bound);
        near = plat::CreateSocket(plat::SocketType::Stream);
        ok = ok && plat::Connect(near, bound) == plat::ConnectResult::Connected;
        far = ok ? plat::Accept(listener, nullptr) : plat::kInvalidSocket;
        ok = ok && far != plat::kInvalidSocket && plat::SetNonBlocking(near, true);
        plat::CloseSocket(listener);
    }
    ~SocketPair() {
        plat::CloseSocket(near);
        plat::CloseSocket(far);
    }
    SocketPair(const SocketPair&) = delete;
    SocketPair& operator=(const SocketPair&) = delete;

    // Writes all bytes on the far end.
    bool Write(const std::vector<uint8_t>& bytes) const {
        size_t at = 0;
        while (at < bytes.size()) {
            const int n = plat::Send(far, bytes.data() + at, static_cast<int32_t>(bytes.size() - at), 0);
            if (n <= 0) return false;
            at += static_cast<size_t>(n);
        }
        return true;
    }
    // Reads exactly n bytes on the far end, waiting generously; fewer when they do not come.
    std::vector<uint8_t> Read(size_t n) const {
        std::vector<uint8_t> out(n);
        size_t at = 0;
        while (at < n && plat::PollReadable(far, 20000) == 1) {
            const int got = plat::Receive(far, out.data() + at, static_cast<int32_t>(n - at), 0);
            if (got <= 0) break;
            at += static_cast<size_t>(got);
        }
        out.resize(at);
        return out;
    }
    // True when the far end has bytes waiting now.
    bool FarHasData() const { return plat::PollReadable(far, 0) == 1; }

    bool ok = false;
    plat::SocketHandle near = plat::kInvalidSocket;  // the side the set polls
    plat::SocketHandle far = plat::kInvalidSocket;   // the peer the test plays
};

inline std::vector<uint8_t> LengthWord(int32_t n) {
    const uint32_t u = static_cast<uint32_t>(n);
    return {static_cast<uint8_t>(u), static_cast<uint8_t>(u >> 8), static_cast<uint8_t>(u >> 16),
            static_cast<uint8_t>(u >> 24)};
}

}  // namespace chattest
