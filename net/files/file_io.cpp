#include "net/files/file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/sys/files.h"

namespace {

std::atomic<uint32_t> gTempCounter{0};
std::atomic<XFileWriteFault> gWriteFault{nullptr};
thread_local std::string gLastWriteFailure;

// Keeps the reason of a failed write; errno is read before anything else may change it.
void NoteWriteFailure(int error) {
    gLastWriteFailure = std::strerror(error != 0 ? error : EIO);
}

// A name in the target's folder that no other writer of this or another process uses.
std::string TempNameFor(const std::string& target) {
    return target + ".tmp" + std::to_string(::getpid()) + "." + std::to_string(gTempCounter.fetch_add(1));
}

bool WriteAll(int fd, const uint8_t* data, size_t size) {
    size_t done = 0;
    while (done < size) {
        const ssize_t n = ::write(fd, data + done, size - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // A write that takes nothing without an error is a full disk.
            NoteWriteFailure(n == 0 ? ENOSPC : errno);
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

// The folder's entry of a renamed file reaches the disk with the folder's own flush.
void SyncFolderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// Writes the parts one after the other into a new temporary file beside the target, flushed to
// the disk; the temporary file's name on success, empty (and nothing left behind) on failure.
std::string WriteTemporary(const std::string& target, std::span<const uint8_t> first,
                           std::span<const uint8_t> second, uint32_t mode) {
    if (const XFileWriteFault fault = gWriteFault.load()) {
        if (const int error = fault(target)) {
            NoteWriteFailure(error);
            return std::string();
        }
    }
    const std::string tmp = TempNameFor(target);
    const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, static_cast<mode_t>(mode));
    if (fd < 0) {
        NoteWriteFailure(errno);
        return std::string();
    }
    bool ok = WriteAll(fd, first.data(), first.size()) && WriteAll(fd, second.data(), second.size());
    if (ok && ::fsync(fd) != 0) {
        NoteWriteFailure(errno);
        ok = false;
    }
    if (::close(fd) != 0 && ok) {
        NoteWriteFailure(errno);
        ok = false;
    }
    if (!ok) {
        ::unlink(tmp.c_str());
        return std::string();
    }
    return tmp;
}

bool RenameOver(const std::string& tmp, const std::string& target) {
    if (std::rename(tmp.c_str(), target.c_str()) != 0) {
        NoteWriteFailure(errno);
        ::unlink(tmp.c_str());
        return false;
    }
    SyncFolderOf(target);
    plat::NoteFilesChanged();
    return true;
}

}  // namespace

bool ReadFileBytes(const std::string& path, std::vector<uint8_t>& out) {
    auto bytes = plat::ReadWholeFile(path);
    if (!bytes) return false;
    out = std::move(*bytes);
    return true;
}

bool FileIsPresent(const std::string& path) {
    return plat::FileExists(path);
}

bool ReplaceFileBytes(const std::string& path, std::span<const uint8_t> bytes, uint32_t mode) {
    gLastWriteFailure.clear();
    const std::string target = plat::ResolvePath(path);
    const std::string tmp = WriteTemporary(target, bytes, {}, mode);
    return !tmp.empty() && RenameOver(tmp, target);
}

bool CreateFileBytes(const std::string& path, std::span<const uint8_t> bytes) {
    gLastWriteFailure.clear();
    const std::string target = plat::ResolvePath(path);
    const std::string tmp = WriteTemporary(target, bytes, {}, kOrdinaryMode);
    if (tmp.empty()) return false;
    // A hard link fails when the name exists: the test and the creation in one step.
    const bool linked = ::link(tmp.c_str(), target.c_str()) == 0;
    if (!linked) NoteWriteFailure(errno);
    ::unlink(tmp.c_str());
    if (!linked) return false;
    SyncFolderOf(target);
    plat::NoteFilesChanged();
    return true;
}

bool AppendFileBytes(const std::string& path, std::span<const uint8_t> bytes) {
    gLastWriteFailure.clear();
    const std::string target = plat::ResolvePath(path);
    std::vector<uint8_t> old;
    if (plat::FileExists(target) && !ReadFileBytes(target, old)) {
        NoteWriteFailure(EIO);
        return false;
    }
    const std::string tmp = WriteTemporary(target, old, bytes, kOrdinaryMode);
    return !tmp.empty() && RenameOver(tmp, target);
}

XDeleteResult DeleteFileAt(const std::string& path) {
    const std::string target = plat::ResolvePath(path);
    if (::unlink(target.c_str()) == 0) {
        plat::NoteFilesChanged();
        return XDeleteResult::Deleted;
    }
    return errno == ENOENT ? XDeleteResult::Missing : XDeleteResult::Failed;
}

std::string LastFileWriteFailure() {
    return gLastWriteFailure;
}

void SetFileWriteFault(XFileWriteFault fault) {
    gWriteFault.store(fault);
}
