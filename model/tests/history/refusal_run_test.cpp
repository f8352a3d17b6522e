// A run of refused commands, applied command by command to the end: every command is applied as
// before, the first refusal is logged in full, the rest in one line at the end; the lines of the
// commands that apply are written as they were.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/base/user_data/log.h"
#include "core/tests/support/log_capture.h"
#include "model/commands/command_types.h"
#include "model/game_data.h"
#include "model/history/history.h"

namespace {

// A command that logs as a real one does: a notice when it applies, an error of its own when it
// is refused (the history adds its own).
struct LoudProbe : XCmdOf<LoudProbe> {
    LoudProbe(int32_t tag, bool makeable, int32_t* applied)
        : XCmdOf(cmdtype::kMove, kCommandVersion), tag(tag), makeable(makeable), applied(applied) {}
    int Apply(bool) override {
        ++*applied;
        if (!makeable) {
            LogError("probe %d refused", tag);
            return 0;
        }
        LogNotice("probe %d applied", tag);
        return 1;
    }
    int32_t tag;
    bool makeable;
    int32_t* applied;
};

int CountErrors(const std::vector<std::string>& lines) {
    int n = 0;
    for (const std::string& line : lines) n += line.rfind("ERROR: ", 0) == 0 ? 1 : 0;
    return n;
}

struct Case {
    const char* name;
    std::vector<bool> makeable;
    int errors;           // ERROR lines of the whole run
    int refusedSaid;      // commands whose own refusal line is in the log
    const char* summary;  // the closing line's count, or nothing
};

std::vector<bool> Pattern(int made, int refused, int madeAgain, int refusedAgain) {
    std::vector<bool> out;
    out.insert(out.end(), made, true);
    out.insert(out.end(), refused, false);
    out.insert(out.end(), madeAgain, true);
    out.insert(out.end(), refusedAgain, false);
    return out;
}

}  // namespace

TEST(RefusalRunTest, ARunOfRefusalsIsSaidOnceAndCounted) {
    const std::vector<Case> cases = {
        {"none refused", Pattern(3, 0, 0, 0), 0, 0, nullptr},
        {"one refused", Pattern(1, 1, 1, 0), 2, 1, nullptr},
        {"two refused", Pattern(0, 2, 0, 0), 3, 1, ": 1 more commands refused"},
        {"many refused", Pattern(1, 500, 1, 499), 3, 1, ": 998 more commands refused"},
    };
    struct Path {
        const char* name;
        std::function<int32_t(XHistory&)> run;  // the refusals it tells, or -1
    };
    const std::vector<Path> paths = {
        {"RedoToEnd", [](XHistory& h) { return h.RedoToEnd(false); }},
        {"RedoAll",
         [](XHistory& h) {
             h.RedoAll(false);
             return -1;
         }},
        {"RedoUntilPhaseEnd",
         [](XHistory& h) {
             h.RedoUntilPhaseEnd(false, 2);
             return -1;
         }},
    };
    for (const Path& path : paths) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(path.name) + ", " + c.name);
            qrvtest::TempDir dir;
            qrvtest::LogCapture log(dir.str());
            XGameData game;
            XHistory history(game);
            int32_t applied = 0;
            int32_t refused = 0;
            for (size_t i = 0; i < c.makeable.size(); ++i) {
                history.Append(
                    std::make_unique<LoudProbe>(static_cast<int32_t>(i + 1), c.makeable[i], &applied));
                refused += c.makeable[i] ? 0 : 1;
            }
            const int32_t told = path.run(history);

            EXPECT_EQ(applied, static_cast<int32_t>(c.makeable.size())) << "every command is applied";
            EXPECT_EQ(history.GetCurrent(), nullptr);
            EXPECT_EQ(history.Count(), static_cast<int32_t>(c.makeable.size())) << "refused commands stay";
            if (told >= 0) {
                EXPECT_EQ(told, refused);
            }
            const std::vector<std::string> lines = log.Lines();
            EXPECT_EQ(CountErrors(lines), c.errors);
            EXPECT_EQ(log.Count(" refused"), c.refusedSaid + (c.summary ? 1 : 0));
            EXPECT_EQ(log.Count("It cannot be made"), c.refusedSaid);
            EXPECT_EQ(log.Count(" applied"), static_cast<int>(c.makeable.size()) - refused)
                << "an applied command's lines are written, before and after refusals";
            if (c.summary) {
                // The closing line comes after every refusal the run logged.
                std::string lastError;
                for (const std::string& line : lines) {
                    if (line.rfind("ERROR: ", 0) == 0) lastError = line;
                }
                EXPECT_NE(lastError.find(c.summary), std::string::npos) << lastError;
            } else {
                EXPECT_EQ(log.Count("more commands refused"), 0);
            }
        }
    }
}
