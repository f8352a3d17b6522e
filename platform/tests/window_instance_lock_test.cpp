/*
 * Checks that a lock file lets one holder in at a time, within a process and across processes, and
 * that the lock goes with its holder.
 */
#include "platform/window/instance_lock.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

namespace {

class InstanceLockTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A folder for each process and test, so that tests running side by side do not meet on
        // one lock file.
        dir = std::filesystem::temp_directory_path() /
              ("qrv_lock_" + std::to_string(::getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir);
        path = (dir / "qrv2.lock").string();
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    std::filesystem::path dir;
    std::string path;
};

TEST_F(InstanceLockTest, OneHolderAtATime) {
    plat::InstanceLock first;
    plat::InstanceLock second;
    EXPECT_EQ(first.acquire(path), plat::InstanceLock::Result::kAcquired);
    EXPECT_TRUE(first.held());
    // Even a second object in the same process is refused: the lock belongs to the object, not to
    // the process.
    EXPECT_EQ(second.acquire(path), plat::InstanceLock::Result::kHeld);
    EXPECT_FALSE(second.held());
    first.release();
    EXPECT_EQ(second.acquire(path), plat::InstanceLock::Result::kAcquired);
}

TEST_F(InstanceLockTest, AnotherProcessSeesTheLockUntilTheHolderEnds) {
    {
        plat::InstanceLock held;
        ASSERT_EQ(held.acquire(path), plat::InstanceLock::Result::kAcquired);
        const pid_t child = ::fork();
        // The child leaves through _exit, so it neither destroys its copy of the held lock nor
        // runs the rest of the test. Its exit code 0 stands for kHeld.
        if (child == 0) {
            plat::InstanceLock other;
            ::_exit(other.acquire(path) == plat::InstanceLock::Result::kHeld ? 0 : 1);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the second copy finds the lock";
    }
    // The holder's block has ended without a call to release, so its destructor must have given
    // the lock up.
    plat::InstanceLock after;
    EXPECT_EQ(after.acquire(path), plat::InstanceLock::Result::kAcquired) << "released with its holder";
}

TEST_F(InstanceLockTest, AnUnusableFolderFailsInsteadOfBlocking) {
    plat::InstanceLock lock;
    // A missing folder gives kFailed, not kHeld, so a caller does not mistake it for another
    // running copy.
    EXPECT_EQ(lock.acquire((dir / "missing/qrv2.lock").string()), plat::InstanceLock::Result::kFailed);
}

}  // namespace
