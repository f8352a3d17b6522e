/*
 * Stores, copies and removes avatar pictures at the path AvatarPath builds. CopyFileToProfile
 * checks and reads a source, then hands its bytes to WriteProfileFile. Their results differ: the
 * delete answers 0 on success, the two writers 0 on failure.
 */
#include "frontend/profiles/avatar_files.h"

#include "core/base/user_data/log.h"
#include "core/base/user_data/user_folders.h"
#include "platform/sys/files.h"

namespace {

// Larger sources are not pictures an avatar may be.
constexpr size_t kMaxAvatarBytes = 4u << 20;

}  // namespace

std::string AvatarPath(const std::string& alias) {
    return FillUserPath(gUserPaths.avatarDir) + AvatarFileName(alias);
}

int32_t DeleteProfileFile(const std::string& alias) {
    return plat::RemoveFile(AvatarPath(alias)) ? 0 : -1;
}

int32_t WriteProfileFile(const uint8_t* data, const std::string& alias, size_t length) {
    MakeDirectory(FillUserPath(gUserPaths.avatarDir));
    // No data with length 0 goes on to the write; a null pointer with a length is refused.
    if (length > 0 && !data) return 0;
    return plat::WriteFileAtomically(AvatarPath(alias), data, length) ? 1 : 0;
}

int32_t CopyFileToProfile(const std::string& alias, const std::string& sourcePath) {
    MakeDirectory(FillUserPath(gUserPaths.avatarDir));
    // The size is checked before the read: 4194304 bytes still pass, 4194305 do not.
    const auto info = plat::GetFileInfo(sourcePath);
    if (!info || info->size < 0 || static_cast<uint64_t>(info->size) > kMaxAvatarBytes) {
        LogWarning("the avatar %s could not be taken", sourcePath.c_str());
        return 0;
    }
    const auto bytes = plat::ReadWholeFile(sourcePath);
    if (!bytes) return 0;
    return WriteProfileFile(bytes->data(), alias, bytes->size());
}
