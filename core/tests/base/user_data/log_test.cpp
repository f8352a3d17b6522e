/*
 * Starts the real log in a private folder and compares the file with the exact text expected. The
 * fixture redirects the data folder through XDG_DATA_HOME and points the settings at a file of its
 * own. Start writes that file and creates the log, and Body returns what follows the header. Order
 * matters throughout, because the mask for written lines is fixed at creation and creating a log
 * while one exists does nothing.
 */
#include "core/base/user_data/log.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <thread>
#include <vector>

#include "core/base/user_data/settings.h"
#include "core/base/user_data/user_folders.h"
#include "platform/sys/files.h"

namespace fs = std::filesystem;

namespace {

// The header ends with this line, and Body uses it to find where the logged lines begin.
const std::string kRule(68, '=');

class RecordingTipSink : public XTipSink {
public:
    void ShowTip(const std::wstring& text, int kind) override { tips.emplace_back(text, kind); }
    std::vector<std::pair<std::wstring, int>> tips;
};

class LogTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and test name keep test processes that run side by side out of each
        // other's folders.
        root = fs::temp_directory_path() / ("qrv_log_" + std::to_string(::getpid()) + "_" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root);
        fs::create_directories(root);
        const char* xdg = std::getenv("XDG_DATA_HOME");
        // An optional tells a variable that was unset from one set to an empty string, so the
        // teardown can restore either state.
        if (xdg) savedXdg = xdg;
        ::setenv("XDG_DATA_HOME", root.c_str(), 1);
        savedSettings = GetSettingsPath();
        SetSettingsPath((root / "settings.ini").string());
        // Settings already read would otherwise still be used after the path has changed.
        ClearSettingsCache();
        // A log left over from earlier would make CreateLog do nothing, and the test would go on
        // with the old file and mask.
        DestroyLog();
        logPath = root / "Quorvath" / "qrv2.log";
    }
    void TearDown() override {
        DestroyLog();
        // A test's sink lives on its stack, so the pointer is cleared here as well in case the
        // test ended early.
        SetTipSink(nullptr);
        SetSettingsPath(savedSettings);
        ClearSettingsCache();
        if (savedXdg) {
            ::setenv("XDG_DATA_HOME", savedXdg->c_str(), 1);
        } else {
            ::unsetenv("XDG_DATA_HOME");
        }
        fs::remove_all(root);
    }
    // Starts a log with these settings lines.
    void Start(const std::string& settings) {
        // The temporary stream closes at the end of this statement, so the settings are on disk
        // before the log reads them.
        std::ofstream(root / "settings.ini") << settings;
        ClearSettingsCache();
        CreateLog();
    }
    static std::string Read(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    // What follows the header.
    std::string Body() {
        std::string text = Read(logPath);
        std::string end = kRule + "\n";
        size_t at = text.find(end);
        // Without a complete header the whole text is returned, so a comparison fails showing what
        // was really written.
        return at == std::string::npos ? text : text.substr(at + end.size());
    }
    fs::path root, logPath;
    std::optional<std::string> savedXdg;
    std::string savedSettings;
};

void WriteOneOfEach() {
    LogDebug("debug %d", 1);
    LogNotice("notice %s", "n");
    LogWarning("warning %d", 5);
    LogError("error %c", 'e');
    LogEngineDebug("engine debug");
    LogEngineNotice("engine notice");
}

TEST_F(LogTest, LevelsChooseTheLinesWritten) {
    const std::string all =
        "debug 1\nnotice n\nWARNING: warning 5\nERROR: error e\nengine debug\nengine notice\n";
    // Bits 4 and 8 are on at each level, level 1 adds 2 for warnings and level 2 adds 1 for debug
    // lines. Levels outside 0 to 2 behave like 0. LogEngine=0 silences the engine lines although
    // the mask stays 15, and section and key names match in any letter case.
    struct Case {
        const char* settings;
        uint8_t mask;
        const char* body;
    } cases[] = {
        {"", 12, "notice n\nERROR: error e\nengine notice\n"},
        {"[misc]\nlog_level=0\n", 12, "notice n\nERROR: error e\nengine notice\n"},
        {"[misc]\nlog_level=1\n", 14, "notice n\nWARNING: warning 5\nERROR: error e\nengine notice\n"},
        {"[Misc]\nLog_Level=2\n", 15, all.c_str()},
        {"[misc]\nlog_level=7\n", 12, "notice n\nERROR: error e\nengine notice\n"},
        {"[misc]\nlog_level=-1\n", 12, "notice n\nERROR: error e\nengine notice\n"},
        {"[misc]\nlog_level=2\nLogEngine=0\n", 15, "debug 1\nnotice n\nWARNING: warning 5\nERROR: error e\n"},
    };
    for (const Case& c : cases) {
        DestroyLog();
        Start(c.settings);
        EXPECT_EQ(gLogMask, c.mask) << c.settings;
        EXPECT_EQ(GetLogMask(), c.mask) << c.settings;
        WriteOneOfEach();
        EXPECT_EQ(Body(), c.body) << c.settings;
    }
}

TEST_F(LogTest, HeaderNamesVersionExecutableDateAndSize) {
    Start("");
    std::string exe = plat::ExecutablePath();
    std::optional<plat::FileInfo> info = plat::GetFileInfo(exe);
    ASSERT_TRUE(info.has_value());
    std::time_t t = static_cast<std::time_t>(info->creationTime);
    std::tm tm{};
    // The header gives the date in UTC, so the expected text must not use local time. tm_mon
    // counts from 0 and tm_year from 1900. Only the day is padded, so 5 March 2020 would read
    // 05/3/2020.
    gmtime_r(&t, &tm);
    char expected[512];
    std::snprintf(expected, sizeof expected,
                  "Brakmoor v.2.0.271.\n%s is created on %02d/%d/%d and has %d bytes of length.\n",
                  fs::path(exe).filename().c_str(), tm.tm_mday, tm.tm_mon + 1, tm.tm_year + 1900,
                  static_cast<int>(info->size));
    EXPECT_EQ(Read(logPath), std::string(expected) + kRule + "\n");
    CreateLog();  // a second call changes nothing
    LogNotice("x");
    EXPECT_EQ(Read(logPath), std::string(expected) + kRule + "\nx\n");
}

TEST_F(LogTest, SecondStartKeepsThePreviousLogAsBackup) {
    Start("");
    LogNotice("first run");
    DestroyLog();
    EXPECT_EQ(gLog, nullptr);
    LogNotice("between runs");  // no log: nothing written, no crash
    // Creating the log again moves the earlier file to the .bak name, header included, and starts
    // a new one.
    CreateLog();
    LogNotice("second run");
    std::string backup = Read(root / "Quorvath" / "qrv2.log.bak");
    EXPECT_EQ(backup.rfind("Brakmoor ", 0), 0u);
    EXPECT_NE(backup.find("first run\n"), std::string::npos);
    EXPECT_EQ(backup.find("between runs"), std::string::npos);
    EXPECT_EQ(Read(logPath).rfind("Brakmoor ", 0), 0u);
    EXPECT_EQ(Body(), "second run\n");
}

TEST_F(LogTest, MaskIsReadOnceAtCreation) {
    Start("[misc]\nlog_level=0\n");
    SetSettingInt("misc", "log_level", 2);
    LogDebug("hidden");
    EXPECT_EQ(Body(), "");
    // GetLogMask works from the current settings and already gives 15, while the debug line above
    // was still judged by the mask stored when the log was created.
    EXPECT_EQ(GetLogMask(), 15);
}

TEST_F(LogTest, ErrorsNamingOptionalTexturesAreDropped) {
    Start("[misc]\nlog_level=2\n");
    LogError("cannot open %s", "data/grass_r.dds");
    // The file name arrives through %s and has more words after it, so the match is made on the
    // finished message and at any place in it.
    LogError("cannot open %s", "GRASS_r.tga here");
    LogErrorOnScreen("cannot open %s", "x_r.dds");
    LogError("cannot open %s", "data/grass.dds");
    LogError("cannot open %s", "data/grass_R.dds");  // the match is exact
    EXPECT_EQ(Body(), "ERROR: cannot open data/grass.dds\nERROR: cannot open data/grass_R.dds\n");
}

// The log a player reads has no blank lines: a format that ends with its own line end, or holds
// several, gives the same lines as one without.
TEST_F(LogTest, NoCallWritesABlankLine) {
    Start("[misc]\nlog_level=2\n");
    const struct {
        std::function<void()> call;
        const char* body;
    } cases[] = {
        {[] { LogNotice("Restrict purchase %d in %d\n", 36, 0); }, "Restrict purchase 36 in 0\n"},
        {[] { LogNotice("two\n\nlines\n\n"); }, "two\nlines\n"},
        {[] { LogNotice("\n"); }, ""},
        {[] { LogNotice("%s", ""); }, ""},
        {[] { LogDebug("\nafter a break"); }, "after a break\n"},
        {[] { LogWarning("w\r\n"); }, "WARNING: w\n"},
        {[] { LogError("e %d\n", 1); }, "ERROR: e 1\n"},
        {[] { LogErrorOnScreen("s\n"); }, "ERROR: s\n"},
        {[] { LogEngineNotice("engine\n"); }, "engine\n"},
    };
    // Grows with each case because they all write to one log. A stray blank line would therefore
    // fail the case that caused it and each one after it.
    std::string expected;
    for (const auto& c : cases) {
        c.call();
        expected += c.body;
        EXPECT_EQ(Body(), expected) << c.body;
    }
}

TEST_F(LogTest, LongErrorsAreCutToTheirBuffers) {
    Start("");
    std::string huge(10000, 'h');
    LogError("%s", huge.c_str());
    LogErrorOnScreen("%s", huge.c_str());
    LogNotice("%s", huge.c_str());  // other lines are not cut
    // The limits are 8191 and 1023 characters, one less than 8192 and 1024 to leave room for the
    // terminator. The "ERROR: " in front is not counted in them.
    EXPECT_EQ(Body(),
              "ERROR: " + std::string(8191, 'h') + "\nERROR: " + std::string(1023, 'h') + "\n" + huge + "\n");
}

TEST_F(LogTest, OnScreenErrorsReachTheTipBoxOnlyWithShowAI) {
    RecordingTipSink sink;
    SetTipSink(&sink);
    Start("");
    LogErrorOnScreen("unit %d: %s", 3, "100%d");
    EXPECT_TRUE(sink.tips.empty());
    // ShowAI is looked up at each call, so this takes effect on the running log, unlike a change
    // of log_level.
    SetSettingInt("Misc", "ShowAI", 1);
    LogErrorOnScreen("unit %d: %s", 4, "100%d");
    ASSERT_EQ(sink.tips.size(), 1u);
    // The %d came in as part of an argument and is shown as it is, so the finished text is not
    // used as a format a second time.
    EXPECT_EQ(sink.tips[0].first, L"unit 4: 100%d");
    EXPECT_EQ(sink.tips[0].second, 1);
    SetTipSink(nullptr);
    // ShowAI is still on, so this call meets a null sink: the tip is skipped and the line still
    // goes to the log.
    LogErrorOnScreen("no sink");
    EXPECT_EQ(Body(), "ERROR: unit 3: 100%d\nERROR: unit 4: 100%d\nERROR: no sink\n");
}

TEST_F(LogTest, UnopenableLogWritesNothing) {
    fs::create_directories(logPath);  // a folder where the file should be
    Start("[misc]\nlog_level=2\n");
    ASSERT_NE(gLog, nullptr);
    // The log object exists even when its file could not be opened, so code that writes has to
    // check file as well as gLog.
    EXPECT_EQ(gLog->file, nullptr);
    WriteOneOfEach();
    LogErrorOnScreen("x");
    EXPECT_TRUE(fs::is_directory(logPath));
}

TEST_F(LogTest, LinesFromSeveralThreadsStayWhole) {
    Start("[misc]\nlog_level=2\n");
    constexpr int kThreads = 4, kLines = 200;
    const std::string payload(300, 'p');
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([t, &payload] {
            for (int i = 0; i < kLines; ++i) {
                // Alternating the two functions makes lines of different kinds compete for the
                // same file.
                if (i % 2) {
                    LogWarning("t%d %s end", t, payload.c_str());
                } else {
                    LogDebug("t%d %s end", t, payload.c_str());
                }
            }
        });
    }
    for (std::thread& th : threads) th.join();
    std::istringstream body(Body());
    std::string line;
    int count = 0;
    while (std::getline(body, line)) {
        ++count;
        if (line.rfind("WARNING: ", 0) == 0) line = line.substr(9);
        // A line is "t0 " with 3 characters, the payload with 300 and " end" with 4, so 307. The 3
        // assumes a thread number of one digit, which limits kThreads to 10.
        ASSERT_EQ(line.size(), 3 + payload.size() + 4) << line;
        EXPECT_EQ(line.substr(3), payload + " end");
    }
    // Four threads with 200 lines each must give 800, so a lost line fails here even if the rest
    // are whole.
    EXPECT_EQ(count, kThreads * kLines);
}

}  // namespace
