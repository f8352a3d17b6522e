/*
 * Builds the paths of the online caches and creates their folders. A path is made only after the
 * alias passes its check, and an empty string stands for a refusal that the file helpers hand on.
 * The mode is asked anew on each call, so the same alias leads to another folder once the mode
 * changes.
 */
#include "net/files/net_folders.h"

#include "core/base/user_data/user_folders.h"
#include "net/links/net_session_context.h"
#include "platform/sys/files.h"

namespace {

// One more than the widest alias field of the records, with its terminator.
constexpr size_t kMaxAliasLength = 31;

}  // namespace

bool IsNetClanWarMode() {
    return GetNetSessionContext().IsClanWarMode();
}

bool IsPathSafeAlias(const std::string& alias) {
    if (alias.empty() || alias.size() > kMaxAliasLength) return false;
    for (char ch : alias) {
        // Where char is signed, bytes from 0x80 up are negative and would count as control bytes
        // without the cast.
        if (static_cast<unsigned char>(ch) < 0x20 || ch == 0x7f) return false;
    }
    return true;
}

std::string NetProfileFolderOf(const std::string& alias) {
    if (!IsPathSafeAlias(alias)) return std::string();
    const std::string& pattern = IsNetClanWarMode() ? gUserPaths.cw.dir : gUserPaths.net.dir;
    return FillUserPath(pattern, EncodeAliasFileName(alias));
}

std::string NetProfileFolder() {
    return NetProfileFolderOf(gOwnAlias);
}

bool EnsureNetProfileFolderOf(const std::string& alias) {
    const std::string folder = NetProfileFolderOf(alias);
    if (folder.empty()) return false;
    // The parent comes first, since the online folder lies below it. Neither call's result is
    // looked at; the existence check at the end decides, so folders already there are fine.
    plat::MakePrivateDirectory(FillUserPath(gUserPaths.profileDir, EncodeAliasFileName(alias)));
    plat::MakePrivateDirectory(folder);
    return plat::DirectoryExists(folder);
}

bool EnsureNetProfileFolder() {
    return EnsureNetProfileFolderOf(gOwnAlias);
}

std::string NetProfileFile(const char* name) {
    const std::string folder = NetProfileFolder();
    // Adding the name to an empty folder would give "/name", a path at the root.
    return folder.empty() ? folder : folder + "/" + name;
}

std::string NetGameFolder(int32_t gameId) {
    if (gameId < 1 || !IsPathSafeAlias(gOwnAlias)) return std::string();
    const std::string& pattern = IsNetClanWarMode() ? gUserPaths.cw.gameDir : gUserPaths.net.gameDir;
    return FillUserPath(pattern, EncodeAliasFileName(gOwnAlias), gameId);
}

std::string NetGameFile(int32_t gameId, const char* name) {
    const std::string folder = NetGameFolder(gameId);
    return folder.empty() ? folder : folder + "/" + name;
}
