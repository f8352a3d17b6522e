#pragma once
// Files that are not what a reader expects, made in a test's folder under a name the reader will
// look for: a FIFO (a read would wait for ever), a link to /dev/zero (a read never ends), a folder,
// and a sparse file of 1.5 GB (no disk used; a whole read would take that much memory).
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace qrvtest {

enum class HostileKind { kFifo, kDeviceLink, kFolder, kSparse };

inline const char* HostileKindName(HostileKind kind) {
    switch (kind) {
        case HostileKind::kFifo: return "FIFO";
        case HostileKind::kDeviceLink: return "link to /dev/zero";
        case HostileKind::kFolder: return "folder";
        case HostileKind::kSparse: return "sparse 1.5 GB file";
    }
    return "?";
}

inline constexpr HostileKind kHostileKinds[] = {HostileKind::kFifo, HostileKind::kDeviceLink,
                                                HostileKind::kFolder, HostileKind::kSparse};

// Replaces whatever is at path by a file of that kind; false when it cannot be made.
inline bool MakeHostileFile(const std::filesystem::path& path, HostileKind kind) {
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
    std::filesystem::create_directories(path.parent_path(), ec);
    switch (kind) {
        case HostileKind::kFifo:
            return ::mkfifo(path.c_str(), 0600) == 0;
        case HostileKind::kDeviceLink:
            return ::symlink("/dev/zero", path.c_str()) == 0;
        case HostileKind::kFolder:
            return std::filesystem::create_directory(path, ec);
        case HostileKind::kSparse: {
            const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            if (fd < 0) return false;
            const bool sized = ::ftruncate(fd, int64_t(1536) << 20) == 0;
            ::close(fd);
            return sized;
        }
    }
    return false;
}

}  // namespace qrvtest
