/*
 * Turns a scenario name into the path of an existing file inside one of three fixed folders below
 * the scenario root. Names are normalised and matched against the folders, and the remaining file
 * part must be plain before the disk is asked. An empty string means no usable file.
 */
#include "script/scenario/scenario_paths.h"

#include <array>

#include "core/files/file_system.h"
#include "core/base/user_data/log.h"
#include "core/base/texts/string_helpers.h"
#include "platform/sys/files.h"

namespace {

std::string gScenarioRoot = ".";

constexpr std::array<const char*, 3> kScenarioFolders = {"scenarios/", "scenarios/train/", "scenarios/net/"};

// Folds ASCII letters only, so the result does not depend on the locale.
bool StartsWithNoCase(const std::string& text, const std::string& prefix) {
    if (text.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
        char a = text[i];
        char b = prefix[i];
        if (a >= 'A' && a <= 'Z') a = static_cast<char>(a - 'A' + 'a');
        if (b >= 'A' && b <= 'Z') b = static_cast<char>(b - 'A' + 'a');
        if (a != b) return false;
    }
    return true;
}

std::string InRoot(const std::string& relative) {
    return gScenarioRoot.empty() || gScenarioRoot == "." ? relative : gScenarioRoot + "/" + relative;
}

}  // namespace

void SetScenarioRoot(const std::string& folder) {
    gScenarioRoot = folder;
}

const std::string& GetScenarioRoot() {
    return gScenarioRoot;
}

std::string ResolveScenarioFile(const std::string& name) {
    std::string path = name;
    for (char& c : path)
        if (c == '\\') c = '/';
    while (path.rfind("./", 0) == 0) path.erase(0, 2);

    // A path is accepted only into a scenario folder; the longest folder that fits decides.
    std::string folder;
    // "scenarios/net/a.scl" begins with both "scenarios/" (10 characters) and "scenarios/net/"
    // (14); comparing sizes makes the result independent of the table's order.
    for (const char* candidate : kScenarioFolders) {
        const std::string prefix = candidate;
        if (StartsWithNoCase(path, prefix) && prefix.size() > folder.size() &&
            enFileSystemManager::IsPlainName(path.substr(prefix.size())))
            folder = prefix;
    }
    const std::string file = folder.empty() ? path : path.substr(folder.size());
    if (!enFileSystemManager::IsPlainName(file)) {
        LogError("Scenario name refused: %s", name.c_str());
        return {};
    }
    // A named folder is binding: the other folders are not searched. The path is built from the
    // table's spelling, so "Scenarios/NET/a.scl" opens "scenarios/net/a.scl".
    if (!folder.empty()) {
        const std::string resolved = plat::ResolvePath(InRoot(folder + file));
        return plat::FileExists(resolved) ? resolved : std::string();
    }
    // The first hit wins, so a file in "scenarios/" hides one of the same name in the later
    // folders.
    for (const char* candidate : kScenarioFolders) {
        const std::string resolved = plat::ResolvePath(InRoot(std::string(candidate) + file));
        if (plat::FileExists(resolved)) return resolved;
    }
    return {};
}
