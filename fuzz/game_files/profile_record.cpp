// The account record of a profile comes from the user's folder, where anyone may have put it.
// Reads arbitrary bytes as "player_info220.bin", unscrambles and takes the record apart, then
// makes a profile of it in a scratch user folder and checks that nothing went outside it.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "core/base/user_data/settings.h"
#include "core/base/user_data/user_folders.h"
#include "frontend/profiles/account_store.h"
#include "frontend/profiles/profiles.h"
#include "fuzz/fuzz_scratch.h"

namespace {

namespace fs = std::filesystem;

struct ProfileRecordScratch {
    ProfileRecordScratch() {
        base = fuzzsupport::MakeScratchFolder("profile_record");
        fs::create_directories(base / "xdg");
        std::ofstream(base / "sentinel.txt") << "keep";
        ::setenv("XDG_DATA_HOME", (base / "xdg").c_str(), 1);
        SetupUserFolders();
        InitSettingsPath();
        save = fs::path(FillUserPath(gUserPaths.saveDir)).lexically_normal();
    }
    ~ProfileRecordScratch() {
        std::error_code ec;
        fs::remove_all(base, ec);
    }
    fs::path base;
    fs::path save;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static ProfileRecordScratch scratch;
    const std::string file = (scratch.base / "input.bin").string();
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    XAccountRecord record;
    const bool read = ReadAccountRecordFile(file, &record);
    // A file of a whole record reads, a shorter one is refused (a larger one than the reader takes
    // too).
    if (size <= kMaxAccountRecordFileBytes && read != (size >= kAccountRecordSize)) std::abort();
    if (AccountPassword(record).size() > kAccountPasswordSize) std::abort();
    if (AccountFieldText(record.alias).size() >= kAccountAliasSize) std::abort();

    const std::string alias = AccountFieldText(record.alias);
    const fs::path folder = fs::path(GetProfileFolder(SanitizeFileName(alias))).lexically_normal();
    if (folder.parent_path() != scratch.save) std::abort();
    if (CreateLocalProfile(record)) {
        if (gOwnAlias != alias) std::abort();
        DeleteCurrentProfile();
    }
    if (!fs::exists(scratch.base / "sentinel.txt") || !fs::is_directory(scratch.save)) std::abort();
    ResetSettingsPath();
    return 0;
}
