#include "ui/directory_has_files.h"

#include <filesystem>
#include <system_error>

#include "core/base/user_data/log.h"
#include "platform/sys/files.h"
#include "ui/looks/wait_cursor.h"

namespace {

bool DirectoryEntryMatches(const std::string& name, const std::string& suffix) {
    const size_t at = name.find(suffix);
    return at != std::string::npos && at + suffix.size() == name.size();
}

// The busy cursor ends with the scan, whoever started it.
void EndDirectoryScanCursor() {
    if (!gWaitCursor) return;
    XWaitCursor* cursor = gWaitCursor;
    gWaitCursor = nullptr;
    cursor->Destroy();
}

}  // namespace

bool DirectoryHasFiles(const std::string& directory, uint32_t flags, const std::string& suffix) {
    if (!gWaitCursor) new XWaitCursor();  // becomes gWaitCursor; destroyed below
    // The full path is formed as a string of any length, then held to the platform's limit.
    std::error_code ec;
    const std::string full = std::filesystem::absolute(plat::NormalizeSeparators(directory), ec).string();
    if (ec || full.size() > kMaxDirectoryPath) {
        LogWarning("DirectoryHasFiles: the path of '%.64s...' is too long or invalid, not scanned.",
                   directory.c_str());
        EndDirectoryScanCursor();
        return false;
    }
    int32_t count = 0;
    for (const plat::DirEntry& entry : plat::ListDirectory(full)) {
        if ((flags & kDirectoryFilesOnly) && entry.isDirectory) continue;
        if (DirectoryEntryMatches(entry.name, suffix)) ++count;
    }
    EndDirectoryScanCursor();
    return count > 0;
}
