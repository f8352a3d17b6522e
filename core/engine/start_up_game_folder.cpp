/*
 * Decides whether a folder can serve as the game folder, and moves the process into the
 * executable's folder when needed. Entering asks only for "data", while FindGameFolderProblem goes
 * on to the archive and the text table and reports the first thing missing.
 */
#include "core/engine/start_up_game_folder.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "platform/sys/files.h"

namespace {

std::string Absolute(const std::string& folder) {
    std::error_code ec;
    const std::filesystem::path path = std::filesystem::absolute(plat::ResolvePath(folder), ec);
    if (ec) return folder;
    // Normalising "/games/q/." leaves "/games/q/", so trailing slashes are trimmed; the size test
    // keeps the root "/" whole.
    std::string text = path.lexically_normal().string();
    while (text.size() > 1 && text.back() == '/') text.pop_back();
    return text;
}

bool HasArchive(const std::string& dataFolder) {
    for (const plat::DirEntry& entry : plat::ListDirectory(dataFolder)) {
        // The ending alone is not enough: a file named just ".dat" has four characters and is
        // passed over.
        if (entry.isDirectory || entry.name.size() <= 4) continue;
        std::string ending = entry.name.substr(entry.name.size() - 4);
        std::transform(ending.begin(), ending.end(), ending.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        if (ending == ".dat") return true;
    }
    return false;
}

}  // namespace

bool IsGameFolder(const std::string& folder) {
    return plat::DirectoryExists(folder + "/data");
}

bool EnterGameFolder(const std::string& executablePath) {
    if (IsGameFolder(".")) return true;
    const size_t slash = executablePath.rfind('/');
    // Without a slash the path names no folder to try. With its only slash in front, as in
    // "/game", the folder is the root, where substr would give an empty string.
    if (slash == std::string::npos) return false;
    const std::string folder = slash == 0 ? "/" : executablePath.substr(0, slash);
    return IsGameFolder(folder) && ::chdir(folder.c_str()) == 0;
}

std::string FindGameFolderProblem(const std::string& folder) {
    const std::string where = Absolute(folder);
    if (!IsGameFolder(folder))
        return "Quorvath must be started from its game folder, the folder that holds \"data\" and "
               "\"local\": there is no \"data\" folder in " + where + ".";
    if (!HasArchive(folder + "/data"))
        return "No archive (data/*.dat) in the game folder " + where + ".";
    if (!plat::FileExists(folder + "/local/misc.txt"))
        return "The text table local/misc.txt is missing from the game folder " + where + ".";
    return {};
}
