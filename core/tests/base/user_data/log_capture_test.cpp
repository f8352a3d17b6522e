// A capture of the log begun and ended while another thread writes lines, as a test server's
// connection does when its client hangs up: no line goes to a log or file that is being put back,
// and every line a capture holds is whole.
#include "core/tests/support/log_capture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <regex>
#include <thread>

namespace {

// Polls until the capture holds more lines of the writer than before, with a generous limit for a
// loaded machine.
bool WaitForMore(const qrvtest::LogCapture& log, int before) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (log.Count("writer line") <= before) {
        if (std::chrono::steady_clock::now() > until) return false;
        std::this_thread::yield();
    }
    return true;
}

void ExpectWholeLines(const qrvtest::LogCapture& log, const char* which) {
    static const std::regex kWhole("ERROR: writer line [0-9]+");
    for (const std::string& line : log.Lines()) EXPECT_TRUE(std::regex_match(line, kWhole)) << which << ": " << line;
}

// Writes error lines without a pause until it goes.
class Writer {
public:
    Writer() : thread_([this] {
        for (int i = 0; !stop_; ++i) LogError("writer line %d", i);
    }) {}
    ~Writer() {
        stop_ = true;
        thread_.join();
    }

private:
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

TEST(LogCaptureTest, CapturesComeAndGoWhileAnotherThreadWrites) {
    ASSERT_EQ(gLog, nullptr) << "the outer capture makes the log of its own";
    const Writer writer;
    for (int round = 0; round < 200; ++round) {
        qrvtest::TempDir dir;
        std::filesystem::create_directories(dir / "outer");
        std::filesystem::create_directories(dir / "inner");
        {
            // The outer capture makes a log and drops it again; the inner one only swaps the file.
            qrvtest::LogCapture outer(dir / "outer");
            ASSERT_TRUE(WaitForMore(outer, 0)) << "round " << round;
            {
                qrvtest::LogCapture inner(dir / "inner");
                ASSERT_TRUE(WaitForMore(inner, 0)) << "round " << round;
                ExpectWholeLines(inner, "inner");
            }
            ASSERT_TRUE(WaitForMore(outer, outer.Count("writer line"))) << "round " << round;
            ExpectWholeLines(outer, "outer");
        }
        ASSERT_EQ(gLog, nullptr) << "round " << round;
    }
}

}  // namespace
