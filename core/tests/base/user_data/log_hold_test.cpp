// Holding a thread's log lines: released in order, dropped, nested holds, other threads untouched.
#include "core/base/user_data/log_hold.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "core/base/user_data/log.h"
#include "core/tests/support/log_capture.h"

TEST(LogHoldTest, HeldLinesAreWrittenOnlyWhenReleased) {
    qrvtest::TempDir dir;
    qrvtest::LogCapture log(dir.str());
    LogNotice("before");
    {
        XLogHold hold;
        LogError("kept one");
        LogWarning("kept two");
        std::thread other([] { LogNotice("other thread"); });
        // Joined before the check, so its line is certain to have been logged while this thread's
        // two were still held.
        other.join();
        EXPECT_EQ(log.Lines(), (std::vector<std::string>{"before", "other thread"}));
        // Writes the two lines now, which puts them after "other thread". The hold stays active:
        // the next notice is held again and lost when the scope ends without another release.
        hold.Release();
        LogNotice("held again, then forgotten");
    }
    LogNotice("after release");
    {
        XLogHold hold;
        LogError("dropped");
        hold.Drop();
    }
    {
        XLogHold forgotten;
        LogError("never released");
    }
    {
        XLogHold outer;
        {
            XLogHold inner;
            LogError("inner kept");
            // The line moves to the outer hold, not to the log, and would be lost if outer were
            // not released too.
            inner.Release();
        }
        {
            XLogHold inner;
            // Dropped at the end of this scope, so the later release of outer cannot bring it
            // back.
            LogError("inner dropped");
        }
        EXPECT_EQ(log.Count("inner"), 0) << "a nested release goes to the hold around it";
        outer.Release();
    }
    LogNotice("end");
    EXPECT_EQ(log.Lines(),
              (std::vector<std::string>{"before", "other thread", "ERROR: kept one", "WARNING: kept two",
                                        "after release", "ERROR: inner kept", "end"}));
}
