/*
 * Stores, deletes and lists avatar pictures by alias. Writing and deleting get their path from
 * AvatarFilePath, whose empty result for a refused alias stops them before the disk is touched.
 */
#include "net/files/avatar_files.h"

#include <filesystem>
#include <system_error>

#include "core/base/user_data/user_folders.h"
#include "net/files/file_io.h"
#include "net/files/net_folders.h"

namespace {

std::string AvatarFolder() {
    return FillUserPath(gUserPaths.avatarDir);
}

}  // namespace

std::string AvatarFilePath(const std::string& alias) {
    if (!IsPathSafeAlias(alias)) return {};
    return AvatarFolder() + AvatarFileName(alias);
}

bool WriteAvatarFile(std::span<const uint8_t> bytes, const std::string& alias) {
    const std::string path = AvatarFilePath(alias);
    if (path.empty()) return false;
    std::error_code ec;
    // The error is not looked at: without a folder the write below fails and returns false.
    std::filesystem::create_directories(AvatarFolder(), ec);
    return ReplaceFileBytes(path, bytes);
}

bool DeleteAvatarFile(const std::string& alias) {
    const std::string path = AvatarFilePath(alias);
    if (path.empty()) return false;
    // A picture that was already missing counts as deleted.
    return DeleteFileAt(path) != XDeleteResult::Failed;
}

std::vector<std::string> ListAvatarAliases() {
    std::vector<std::string> aliases;
    std::error_code ec;
    // With the error code a missing folder gives an empty list instead of an exception.
    for (const auto& entry : std::filesystem::directory_iterator(AvatarFolder(), ec)) {
        const std::string name = entry.path().filename().string();
        if (name == "." || name == ".." || name.find(".jpg") == std::string::npos) continue;
        // "ann.jpg" is cut to "ann" and then decoded.
        aliases.push_back(DecodeAliasFileName(name.substr(0, name.find(".jpg"))));
    }
    return aliases;
}
