#pragma once
// One running copy of the program per user: the first copy holds an exclusive lock on a file in
// the user data folder for as long as it runs, and a second copy finds the lock taken (the role
// of looking for the first copy's main window). The system drops the lock when the process ends,
// however it ends, so a crash never leaves a stale lock behind.
#include <string>

namespace plat {

class InstanceLock {
public:
    InstanceLock() = default;
    ~InstanceLock() { release(); }
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    enum class Result {
        kAcquired,  // this object holds the lock now
        kHeld,      // another copy holds it
        kFailed,    // the lock file cannot be opened; errno tells why
    };
    // Creates the file when missing and takes the lock without waiting.
    Result acquire(const std::string& path);
    void release();
    bool held() const { return fd_ >= 0; }

private:
    int fd_ = -1;
};

}  // namespace plat
