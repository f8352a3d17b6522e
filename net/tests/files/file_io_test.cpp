// The cache files are replaced through temporary files: a write that the disk refuses part way
// (a file size limit stands in for a full disk, in a child process) leaves the old file whole.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <functional>

#include "net/files/file_io.h"
#include "net/tests/net_test_support.h"

namespace {

// The sizes used below are chosen around this limit: 2000 and 3000 bytes fit, three times the
// limit (12288) does not, and neither do 3000 bytes appended to 3000.
constexpr rlim_t kDiskRoom = 4096;

// Runs the write in a child whose files may not grow beyond kDiskRoom bytes; its result.
bool WriteWithFullDisk(const std::function<bool()>& write) {
    // The limit is set in a child because it holds for the whole process, and a lowered hard limit
    // can't be raised again without privilege. The parent goes on writing freely.
    const pid_t pid = ::fork();
    if (pid == 0) {
        // By default this signal kills the process that exceeds the limit. Ignored, it lets the
        // write fail with an error, so the code under test goes through its own failure path.
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{kDiskRoom, kDiskRoom};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        ::_exit(write() ? 1 : 0);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    // A child that died of a signal has no exit code to read, so that is reported apart from a
    // write that returned false.
    EXPECT_TRUE(WIFEXITED(status));
    // The child exits with 1 for true and 0 for false, the reverse of the shell's habit.
    return WEXITSTATUS(status) == 1;
}

std::vector<uint8_t> Filled(size_t n, uint8_t value) {
    return std::vector<uint8_t>(n, value);
}

// Counts every entry of the folder, subfolders too, but does not descend into them.
size_t FilesIn(const std::string& folder) {
    size_t n = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(folder)) ++n;
    return n;
}

}  // namespace

TEST(FileIoTest, FullDiskKeepsTheOldFileOnReplace) {
    qrvtest::TempDir dir;
    const std::string path = dir / "pll.bin";
    ASSERT_TRUE(ReplaceFileBytes(path, Filled(1000, 1)));
    // 12288 bytes against room for 4096: the write breaks off part way, after the old file of 1000
    // bytes was already in place.
    EXPECT_FALSE(WriteWithFullDisk([&] { return ReplaceFileBytes(path, Filled(3 * kDiskRoom, 2)); }));
    EXPECT_EQ(nettest::FileBytes(path), Filled(1000, 1));
    EXPECT_EQ(FilesIn(dir.str()), 1u);  // no temporary file left behind
    // With room the same write goes through.
    EXPECT_TRUE(WriteWithFullDisk([&] { return ReplaceFileBytes(path, Filled(2000, 2)); }));
    EXPECT_EQ(nettest::FileBytes(path), Filled(2000, 2));
}

TEST(FileIoTest, AFailedWriteSaysWhy) {
    qrvtest::TempDir dir;
    const std::string path = dir / "packet.out";
    // The reason is checked inside the child, since the memory in which it is kept is not shared
    // with the parent. True means that the write failed and that the reason was the expected one.
    EXPECT_TRUE(WriteWithFullDisk([&] {
        return !CreateFileBytes(path, Filled(3 * kDiskRoom, 2)) && LastFileWriteFailure() == "File too large";
    }));
    // This failure happens in the parent: the folder doesn't exist, and Replace does not create
    // it.
    EXPECT_FALSE(ReplaceFileBytes(dir / "no_folder/x.bin", Filled(1, 1)));
    EXPECT_EQ(LastFileWriteFailure(), "No such file or directory");
    EXPECT_TRUE(ReplaceFileBytes(path, Filled(1, 1)));
    EXPECT_EQ(LastFileWriteFailure(), "") << "a write that went through leaves no reason behind";
}

// 3000 + 3000 bytes pass the limit of 4096, so up to 1096 new bytes could land before the failure.
// They must be gone afterwards, or the next append would follow half a block.
TEST(FileIoTest, FailedAppendLeavesTheOldLength) {
    qrvtest::TempDir dir;
    const std::string path = dir / "history.bin";
    ASSERT_TRUE(AppendFileBytes(path, Filled(3000, 7)));
    EXPECT_FALSE(WriteWithFullDisk([&] { return AppendFileBytes(path, Filled(3000, 8)); }));
    EXPECT_EQ(nettest::FileBytes(path), Filled(3000, 7));
    // 3000 + 10 = 3010 shows that the file can still be appended to after the failure.
    ASSERT_TRUE(AppendFileBytes(path, Filled(10, 9)));
    EXPECT_EQ(nettest::FileBytes(path).size(), 3010u);
}

// The refused call leaves the 5 bytes of the first one and no second file in the folder.
TEST(FileIoTest, CreateRefusesAnExistingFile) {
    qrvtest::TempDir dir;
    const std::string path = dir / "packet.out";
    EXPECT_TRUE(CreateFileBytes(path, Filled(5, 1)));
    EXPECT_FALSE(CreateFileBytes(path, Filled(6, 2)));
    EXPECT_EQ(nettest::FileBytes(path), Filled(5, 1));
    EXPECT_EQ(FilesIn(dir.str()), 1u);
}

TEST(FileIoTest, OwnerOnlyFilesAreCreatedSo) {
    qrvtest::TempDir dir;
    const std::string path = dir / "player_info220.bin";
    ASSERT_TRUE(ReplaceFileBytes(path, Filled(776, 0), kOwnerOnlyMode));
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    // The mask drops the file type from st_mode and leaves the permission bits: read and write for
    // the owner, nothing for others.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST(FileIoTest, DeleteTellsMissingFromFailed) {
    qrvtest::TempDir dir;
    const std::string path = dir / "x.bin";
    EXPECT_EQ(DeleteFileAt(path), XDeleteResult::Missing);
    ASSERT_TRUE(ReplaceFileBytes(path, Filled(1, 1)));
    EXPECT_EQ(DeleteFileAt(path), XDeleteResult::Deleted);
    // A missing folder counts as a missing file, not as a failure.
    EXPECT_EQ(DeleteFileAt(dir / "no_folder/x.bin"), XDeleteResult::Missing);
}
