#include "core/engine/start_up_signals.h"

#include <signal.h>

#include <atomic>

namespace {

// Lock-free, so that the handler may set it (async-signal-safe).
std::atomic<bool> gCloseSignalled{false};
static_assert(std::atomic<bool>::is_always_lock_free);

void OnCloseSignal(int) {
    gCloseSignalled.store(true, std::memory_order_relaxed);
}

}  // namespace

void WatchCloseSignals() {
    struct sigaction action = {};
    action.sa_handler = OnCloseSignal;
    sigemptyset(&action.sa_mask);
    // Interrupted reads and waits go on; the loops see the flag at their next pump.
    action.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
}

bool CloseSignalled() {
    return gCloseSignalled.load(std::memory_order_relaxed);
}

void ClearCloseSignal() {
    gCloseSignalled.store(false, std::memory_order_relaxed);
}
