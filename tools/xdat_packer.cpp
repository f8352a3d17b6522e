// Makes and reads "XDAT" archives with the engine's own archive code.
//
//   xdat_packer pack ARCHIVE FOLDER...   every file under the folders, named by its path inside
//                                        its folder ('/' between folders), replacing ARCHIVE
//   xdat_packer list ARCHIVE             the used entries: index, size, name
//   xdat_packer cat GAME_FOLDER NAME     NAME read through the game's file system of GAME_FOLDER
//                                        (loose files under data/, then the archives), to stdout
//
// Descriptions (".ini", ".txs") are read line by line up to carriage returns; one packed with
// line feeds only would read as empty, so the packer warns about it.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <system_error>
#include <vector>

#include "core/files/file_system.h"
#include "core/base/texts/name_compare.h"
#include "core/files/xdat_archive.h"
#include "platform/sys/files.h"

namespace fs = std::filesystem;

namespace {

int Usage(const char* program) {
    std::fprintf(stderr,
                 "usage: %s pack ARCHIVE FOLDER...\n"
                 "       %s list ARCHIVE\n"
                 "       %s cat GAME_FOLDER NAME\n",
                 program, program, program);
    return 2;
}

bool EndsWithNoCase(const std::string& name, const char* tail) {
    const std::string t(tail);
    return name.size() >= t.size() && EqualNoCase(std::string_view(name).substr(name.size() - t.size()), t);
}

int Pack(const std::string& archive, const std::vector<std::string>& folders) {
    // name (as the engine compares them) -> file on disk
    std::map<std::string, fs::path, FileNameLess> files;
    for (const std::string& folder : folders) {
        std::error_code ec;
        if (!fs::is_directory(folder, ec)) {
            std::fprintf(stderr, "xdat_packer: %s is not a folder\n", folder.c_str());
            return 1;
        }
        for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
            std::error_code typeError;
            if (!it->is_regular_file(typeError)) continue;
            const std::string name = it->path().lexically_relative(folder).generic_string();
            auto [found, inserted] = files.emplace(name, it->path());
            if (!inserted) {
                std::fprintf(stderr, "xdat_packer: %s and %s have the same name in the archive\n",
                             found->second.c_str(), it->path().c_str());
                return 1;
            }
        }
        if (ec) {
            std::fprintf(stderr, "xdat_packer: cannot list %s: %s\n", folder.c_str(), ec.message().c_str());
            return 1;
        }
    }
    if (files.size() > static_cast<size_t>(kXDatEntryCount)) {
        std::fprintf(stderr, "xdat_packer: %zu files do not fit the %d entries of an archive\n", files.size(),
                     kXDatEntryCount);
        return 1;
    }

    // Written beside the target and renamed over it, so that a failed run never leaves half an
    // archive where the game looks for one.
    const std::string temporary = archive + ".tmp";
    XDatArchiveWriter writer;
    if (!writer.create(temporary)) {
        std::fprintf(stderr, "xdat_packer: cannot create %s\n", temporary.c_str());
        return 1;
    }
    for (const auto& [name, path] : files) {
        const auto bytes = plat::ReadWholeFile(path.string());
        if (!bytes) {
            std::fprintf(stderr, "xdat_packer: cannot read %s\n", path.c_str());
            writer.close();
            fs::remove(temporary);
            return 1;
        }
        if ((EndsWithNoCase(name, ".ini") || EndsWithNoCase(name, ".txs")) && !bytes->empty() &&
            std::find(bytes->begin(), bytes->end(), '\r') == bytes->end()) {
            std::fprintf(stderr,
                         "xdat_packer: warning: %s has no carriage-return line ends and will read as empty\n",
                         path.c_str());
        }
        if (!writer.addFile(name, bytes->data(), bytes->size())) {
            std::fprintf(stderr, "xdat_packer: cannot add %s as \"%s\" (names hold at most %d bytes)\n",
                         path.c_str(), name.c_str(), kXDatNameSize - 1);
            writer.close();
            fs::remove(temporary);
            return 1;
        }
    }
    if (!writer.close()) {
        std::fprintf(stderr, "xdat_packer: cannot write %s\n", temporary.c_str());
        fs::remove(temporary);
        return 1;
    }
    std::error_code ec;
    fs::rename(temporary, archive, ec);
    if (ec) {
        std::fprintf(stderr, "xdat_packer: cannot replace %s: %s\n", archive.c_str(), ec.message().c_str());
        fs::remove(temporary);
        return 1;
    }
    return 0;
}

int List(const std::string& archive) {
    const auto bytes = plat::ReadWholeFile(archive);
    if (!bytes) {
        std::fprintf(stderr, "xdat_packer: cannot read %s\n", archive.c_str());
        return 1;
    }
    std::vector<XDatEntry> used;
    if (ReadXDatDirectory(bytes->data(), bytes->size(), static_cast<int64_t>(bytes->size()), archive, used) !=
        XDatDirectoryResult::kOk) {
        std::fprintf(stderr, "xdat_packer: %s is not a whole XDAT archive\n", archive.c_str());
        return 1;
    }
    for (const XDatEntry& entry : used)
        std::printf("%4d %10d %s\n", entry.index, entry.size, entry.name.c_str());
    return 0;
}

int Cat(const std::string& gameFolder, const std::string& name) {
    auto files = CreateGameFileSystem(gameFolder + "/data");
    std::vector<uint8_t> bytes;
    if (files->openFile(name, &bytes) != 0) {
        std::fprintf(stderr, "xdat_packer: %s not found in %s\n", name.c_str(), gameFolder.c_str());
        return 1;
    }
    return bytes.empty() || std::fwrite(bytes.data(), bytes.size(), 1, stdout) == 1 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return Usage(argv[0]);
    const std::string command = argv[1];
    if (command == "pack" && argc >= 4) return Pack(argv[2], std::vector<std::string>(argv + 3, argv + argc));
    if (command == "list" && argc == 3) return List(argv[2]);
    if (command == "cat" && argc == 4) return Cat(argv[2], argv[3]);
    return Usage(argv[0]);
}
