/*
 * Repeats a callback on its own thread, with one mutex guarding the stop flag, the wake flag and
 * the pass count, and one condition variable on which the loop, a pass and outside threads wait.
 */
#include "ingame/network/persona_worker.h"

XPersonaWorker::XPersonaWorker(std::function<void(XPersonaWorker&)> pass, std::chrono::milliseconds interval)
    : pass_(std::move(pass)), interval_(interval), thread_([this] { Run(); }) {}

XPersonaWorker::~XPersonaWorker() {
    Stop();
}

void XPersonaWorker::Wake() {
    std::lock_guard lock(mutex_);
    woken_ = true;
    changed_.notify_all();
}

void XPersonaWorker::Stop() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
        changed_.notify_all();
    }
    // A thread cannot join itself, so a Stop called from within a pass only sets the flag.
    if (thread_.joinable() && thread_.get_id() != std::this_thread::get_id()) thread_.join();
}

bool XPersonaWorker::StopRequested() {
    std::lock_guard lock(mutex_);
    return stop_;
}

bool XPersonaWorker::Wait(std::chrono::milliseconds time) {
    std::unique_lock lock(mutex_);
    changed_.wait_for(lock, time, [this] { return stop_; });
    return !stop_;
}

int32_t XPersonaWorker::Passes() {
    std::lock_guard lock(mutex_);
    return passes_;
}

bool XPersonaWorker::WaitForPasses(int32_t count, std::chrono::milliseconds limit) {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, limit, [&] { return passes_ >= count; });
}

void XPersonaWorker::Run() {
    for (;;) {
        if (StopRequested()) return;
        // Runs without the mutex held, so the pass itself may call Wait or StopRequested.
        pass_(*this);
        std::unique_lock lock(mutex_);
        ++passes_;
        changed_.notify_all();
        // A Wake that came during the pass left woken_ set, so this wait then returns at once.
        changed_.wait_for(lock, interval_, [this] { return stop_ || woken_; });
        woken_ = false;
        if (stop_) return;
    }
}
