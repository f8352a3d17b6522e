#include "core/base/user_data/user_data_upkeep.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "core/base/user_data/log.h"
#include "core/base/user_data/user_folders.h"
#include "platform/sys/files.h"

namespace fs = std::filesystem;

namespace {

// The user data folder holds profiles with their game folders: four levels cover it.
constexpr int kMaxUpkeepDepth = 6;
// A bound on the walk, should the folder be far larger than the game makes it.
constexpr size_t kMaxUpkeepEntries = 100000;

bool AllDigits(const std::string& text, size_t maxLength) {
    return !text.empty() && text.size() <= maxLength && text.find_first_not_of("0123456789") == std::string::npos;
}

constexpr const char* kWriteProbePrefix = ".write_probe";

// The process id of a temporary file of ours, or 0 when the name is not one. Whole-file writes
// name it "<name>.tmp<pid>", the online caches "<name>.tmp<pid>.<count>", the start-up's check
// of the folder ".write_probe<pid>".
pid_t TemporaryOwner(const std::string& name) {
    if (name.rfind(kWriteProbePrefix, 0) == 0) {
        const std::string digits = name.substr(std::char_traits<char>::length(kWriteProbePrefix));
        return AllDigits(digits, 9) ? static_cast<pid_t>(std::atoi(digits.c_str())) : 0;
    }
    const size_t at = name.rfind(".tmp");
    if (at == std::string::npos || at == 0) return 0;
    std::string digits = name.substr(at + 4);
    const size_t dot = digits.find('.');
    if (dot != std::string::npos) {
        if (!AllDigits(digits.substr(dot + 1), 10)) return 0;
        digits.resize(dot);
    }
    if (!AllDigits(digits, 9)) return 0;
    return static_cast<pid_t>(std::atoi(digits.c_str()));
}

bool ProcessRuns(pid_t pid) {
    return ::kill(pid, 0) == 0 || errno == EPERM;
}

// Whether a file can be made in the folder: a real creation, as permission bits do not tell about
// read-only mounts or a full disk.
bool FolderTakesFiles(const std::string& folder) {
    const std::string probe = folder + "/" + kWriteProbePrefix + std::to_string(::getpid());
    const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    const bool written = ::write(fd, "x", 1) == 1;
    ::close(fd);
    ::unlink(probe.c_str());
    return written;
}

bool IsNoFile(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode);
}

}  // namespace

int RemoveStaleTemporaryFiles(const std::string& folder) {
    int removed = 0;
    size_t entries = 0;
    std::error_code ec;
    fs::recursive_directory_iterator it(plat::ResolvePath(folder), fs::directory_options::skip_permission_denied,
                                        ec);
    for (const fs::recursive_directory_iterator end; !ec && it != end; it.increment(ec)) {
        if (++entries > kMaxUpkeepEntries) break;
        if (it.depth() >= kMaxUpkeepDepth) it.disable_recursion_pending();
        std::error_code typeError;
        if (!it->is_regular_file(typeError) || it->is_symlink(typeError)) continue;
        const pid_t owner = TemporaryOwner(it->path().filename().string());
        if (owner <= 0 || owner == ::getpid() || ProcessRuns(owner)) continue;
        std::error_code removeError;
        if (fs::remove(it->path(), removeError)) {
            LogNotice("Removed the temporary file %s of an interrupted write", it->path().c_str());
            ++removed;
        }
    }
    if (removed > 0) plat::NoteFilesChanged();
    return removed;
}

std::string FindUnwritableUserData() {
    const std::string folder = gUserDataDir.empty() ? std::string(".") : gUserDataDir;
    const std::string resolved = plat::ResolvePath(folder);
    if (!plat::DirectoryExists(resolved)) return "The user data folder " + resolved + " cannot be made.";
    if (!FolderTakesFiles(resolved))
        return "The user data folder " + resolved + " cannot be written (read-only or full).";
    for (const std::string* file : {&gUserPaths.settingsFile, &gUserPaths.logFile}) {
        const std::string path = plat::ResolvePath(FillUserPath(*file));
        if (IsNoFile(path)) return path + " cannot be written: it is not a file.";
    }
    return std::string();
}
