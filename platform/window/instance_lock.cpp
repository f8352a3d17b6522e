/*
 * Takes and drops a non-blocking exclusive flock on one descriptor; fd_ is the only record of
 * holding it, and -1 means not held.
 */
#include "platform/window/instance_lock.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "platform/sys/files.h"

namespace plat {

InstanceLock::Result InstanceLock::acquire(const std::string& path) {
    if (fd_ >= 0) return Result::kAcquired;
    const int fd = ::open(ResolvePath(path).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) return Result::kFailed;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // close() may overwrite errno, which picks the result below and tells the caller why after
        // kFailed.
        const int error = errno;
        ::close(fd);
        errno = error;
        return error == EWOULDBLOCK ? Result::kHeld : Result::kFailed;
    }
    fd_ = fd;
    return Result::kAcquired;
}

void InstanceLock::release() {
    if (fd_ < 0) return;
    ::flock(fd_, LOCK_UN);
    ::close(fd_);
    fd_ = -1;
}

}  // namespace plat
