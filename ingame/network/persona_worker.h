#pragma once
// The worker thread of a network game against a built-in AI persona: it runs one pass of the
// persona's play every interval (sooner when woken by a play request) until it is asked to stop,
// and is then joined, never killed. A pass may wait (for the opponent's turn to arrive) through
// Wait, which a stop request ends at once.
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>

class XPersonaWorker {
public:
    // The pass runs on the worker thread; the first one right away.
    XPersonaWorker(std::function<void(XPersonaWorker&)> pass, std::chrono::milliseconds interval);
    // Stops and joins.
    ~XPersonaWorker();
    XPersonaWorker(const XPersonaWorker&) = delete;
    XPersonaWorker& operator=(const XPersonaWorker&) = delete;

    // The next pass runs now instead of at the end of the interval.
    void Wake();
    // Asks the worker to stop and waits until it has ended; a pass under way ends at its next Wait.
    void Stop();
    bool StopRequested();
    // Inside a pass: waits up to the time given; false when a stop was asked for (before or meanwhile).
    bool Wait(std::chrono::milliseconds time);
    // Passes completed so far, and a wait (from another thread) until at least `count` are.
    int32_t Passes();
    bool WaitForPasses(int32_t count, std::chrono::milliseconds limit);

private:
    void Run();

    std::function<void(XPersonaWorker&)> pass_;
    std::chrono::milliseconds interval_;
    std::mutex mutex_;
    std::condition_variable changed_;
    bool stop_ = false;
    bool woken_ = false;
    int32_t passes_ = 0;
    std::thread thread_;
};
