#include "core/base/static_init.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/base/texts/text_table.h"
#include "core/base/user_data/log.h"
#include "core/base/user_data/settings.h"

namespace fs = std::filesystem;

namespace {

std::vector<std::string> gOrder;

// Runs the process-wide start-up once, in a scratch working folder with its own text table and
// user data folder, and checks what each registered step can already rely on.
TEST(StaticInit, RunsStepsInOrderAroundTheFoundationAndUndoesThemInReverse) {
    fs::path root = fs::temp_directory_path() / ("qrv_static_init_" + std::to_string(::getpid()));
    fs::remove_all(root);
    fs::create_directories(root / "local");
    std::ofstream(root / "local" / "misc.txt") << "greeting Hello\n";
    fs::path savedCwd = fs::current_path();
    fs::current_path(root);
    ::setenv("XDG_DATA_HOME", (root / "home").c_str(), 1);
    SetSettingsPath("./settings.ini");
    ClearSettingsCache();
    DestroyLog();

    RegisterStaticInit(kInitLater, "late", [] {
        gOrder.push_back(gLog ? "late:log" : "late:nolog");
    }, [] { gOrder.push_back(gLog ? "~late:log" : "~late:nolog"); });
    RegisterStaticInit(kInitTextTable + 1, "after texts", [] {
        gOrder.push_back(GetText("greeting") == L"Hello" ? "texts:loaded" : "texts:missing");
    }, nullptr);
    RegisterStaticInit(kInitButtons, "before log", [] {
        gOrder.push_back(gLog ? "buttons:log" : "buttons:nolog");
    }, [] { gOrder.push_back("~buttons"); });

    RunStaticInit();
    RunStaticInit();  // a second call does nothing
    EXPECT_TRUE(fs::exists(root / "home" / "Quorvath" / "qrv2.log"));
    RunStaticExit();
    EXPECT_EQ(gLog, nullptr);  // the log's exit ran between the late step's and the buttons'

    const std::vector<std::string> expected = {"texts:loaded", "buttons:nolog", "late:log", "~late:log",
                                               "~buttons"};
    EXPECT_EQ(gOrder, expected);

    fs::current_path(savedCwd);
    ::unsetenv("XDG_DATA_HOME");
    fs::remove_all(root);
}

}  // namespace
