// "player_info220.bin" read by the network services: any bytes in the current profile's online
// folder. Reads the account record with the front end's unscrambling, then writes it back into
// the folder its own alias names, and checks that nothing went outside the scratch save folder and
// that the record read back is the one written (the password's padding aside).
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "core/base/user_data/settings.h"
#include "core/base/user_data/user_folders.h"
#include "frontend/profiles/account_record.h"
#include "fuzz/fuzz_scratch.h"
#include "net/files/account_file.h"
#include "net/files/net_folders.h"
#include "net/records/record_bytes.h"

namespace {

namespace fs = std::filesystem;

struct NetAccountScratch {
    NetAccountScratch() {
        base = fuzzsupport::MakeScratchFolder("net_account");
        fs::create_directories(base / "xdg");
        std::ofstream(base / "sentinel.txt") << "keep";
        ::setenv("XDG_DATA_HOME", (base / "xdg").c_str(), 1);
        SetupUserFolders();
        InitSettingsPath();
        SetProfileFieldScrambler({ScrambleProfileField, UnscrambleProfileField});
        gOwnAlias = "Fuzz";
        EnsureNetProfileFolder();
        save = fs::path(FillUserPath(gUserPaths.saveDir)).lexically_normal();
    }
    ~NetAccountScratch() {
        std::error_code ec;
        fs::remove_all(base, ec);
    }
    fs::path base;
    fs::path save;
};

// The record with its password's text only: the bytes behind the terminator are padding, made anew
// at every write.
XNetAccountRecord WithoutPasswordPadding(XNetAccountRecord record) {
    SetFieldText(record.password, FieldText(record.password));
    return record;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static NetAccountScratch scratch;
    {
        std::ofstream out(NetProfileFile(kPlayerInfoFileName), std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    XNetAccountRecord record;
    const bool read = ReadPlayerInfoFile(record);
    if (read != (size >= XNetAccountRecord::kSize)) std::abort();
    if (!read) return 0;
    const std::string alias = record.Alias();
    if (alias.size() > sizeof record.alias) std::abort();
    const bool written = WriteAccountFile(record);
    // An alias without its terminator never names a folder.
    if (written && alias.size() == sizeof record.alias) std::abort();
    if (written) {
        const fs::path folder = fs::path(NetProfileFolderOf(alias)).lexically_normal();
        if (folder.parent_path().parent_path() != scratch.save) std::abort();
        XNetAccountRecord back;
        // Byte for byte: the profile page's equality is false for a rating that is not a number.
        if (!ReadPlayerInfoFileFor(back, alias) ||
            SerializeAccountRecord(WithoutPasswordPadding(back)) != SerializeAccountRecord(WithoutPasswordPadding(record)))
            std::abort();
        if (alias != "Fuzz") fs::remove_all(folder.parent_path());
    }
    if (!fs::exists(scratch.base / "sentinel.txt") || !fs::is_directory(scratch.save)) std::abort();
    ResetSettingsPath();
    return 0;
}
