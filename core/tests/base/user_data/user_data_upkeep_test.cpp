// The start-up clean-up removes the temporary files that killed writers left, in every form our
// writers name them, and nothing else: not the files of running processes, not look-alikes.
#include "core/base/user_data/user_data_upkeep.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "core/tests/support/log_capture.h"

namespace {

// The id of a process that has ended.
pid_t UpkeepEndedProcess() {
    const pid_t pid = ::fork();
    if (pid == 0) ::_exit(0);
    int status = 0;
    ::waitpid(pid, &status, 0);
    return pid;
}

void UpkeepTouchFile(const std::string& path) {
    std::ofstream(path) << "x";
}

}  // namespace

TEST(UserDataUpkeepTest, RemovesTheTemporariesOfEndedWritersOnly) {
    qrvtest::TempDir dir;
    std::filesystem::create_directories(dir / "save/anna/net/000000007");
    const std::string dead = std::to_string(UpkeepEndedProcess());
    const std::string self = std::to_string(::getpid());
    const std::string parent = std::to_string(::getppid());
    struct Case {
        std::string name;
        bool removed;
    } cases[] = {
        {"settings.ini.tmp" + dead, true},
        {"save/anna/net/000000007/packet.out.tmp" + dead + ".0", true},
        {"save/anna/net/000000007/history.bin.tmp" + dead + ".417", true},
        {"settings.ini.tmp" + self, false},
        {"save/anna/net/000000007/info.bin.tmp" + self + ".3", false},
        {"save/anna/net/000000007/info.bin.tmp" + parent + ".3", false},
        {"a.tmp", false},
        {"a.tmpx", false},
        {"a.tmp" + dead + ".", false},
        {"a.tmp" + dead + ".x", false},
        {"a.tmp" + dead + ".1.2", false},
        {"a.tmp." + dead, false},
        {".tmp" + dead, false},
        {"packet.out", false},
        // The probe of the start-up's check of the folder, left by a kill between its open and unlink.
        {".write_probe" + dead, true},
        {"save/anna/.write_probe" + dead, true},
        {".write_probe" + self, false},
        {".write_probe" + parent, false},
        {".write_probe", false},
        {".write_probe" + dead + "x", false},
        {"x.write_probe" + dead, false},
    };
    for (const Case& c : cases) UpkeepTouchFile(dir / c.name);
    int expected = 0;
    for (const Case& c : cases) expected += c.removed ? 1 : 0;

    EXPECT_EQ(RemoveStaleTemporaryFiles(dir.str()), expected);
    for (const Case& c : cases)
        EXPECT_EQ(std::filesystem::exists(dir / c.name), !c.removed) << c.name;
}
