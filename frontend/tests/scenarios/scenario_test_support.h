/*
 * Gives a scenario test a game folder of its own. ScriptSpec collects properties through chained
 * calls, ScriptText turns them into Lua, and ScenarioFolders writes the result below the folder
 * that its constructor has made the scenario root. The constructor redirects process-wide paths
 * and caches and the destructor directs them back, so two of these objects must not be alive at
 * once.
 */
#pragma once
// Support of the scenario tests: a scratch game folder (scenario root, maps folder, settings file
// and "complete.bin" in the test's own folder) and small scripts written into it.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/base/user_data/settings.h"
#include "core/base/user_data/user_folders.h"
#include "core/tests/support/log_capture.h"
#include "model/maps/map_file.h"
#include "script/host/script_hosts.h"
#include "script/scenario/scenario_info.h"
#include "script/scenario/scenario_paths.h"

namespace fetest {

inline void WriteBytes(const std::filesystem::path& file, const std::vector<uint8_t>& bytes) {
    // An output stream creates the file but not its folders, so these have to exist first.
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

inline void WriteFileText(const std::filesystem::path& file, const std::string& text) {
    // Goes through bytes, so zero bytes inside the text are kept and line ends stay as written.
    WriteBytes(file, std::vector<uint8_t>(text.begin(), text.end()));
}

inline std::vector<uint8_t> ReadBytes(const std::filesystem::path& file) {
    // A file that cannot be opened reads as empty, just like an empty one.
    std::ifstream in(file, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A scenario script's text with the given properties.
struct ScriptSpec {
    explicit ScriptSpec(std::string t, int32_t order = 0) : title(std::move(t)), sortOrder(order) {}
    ScriptSpec& Map(const std::string& name) { map = name; return *this; }
    ScriptSpec& NoVictory() { victory = false; return *this; }
    ScriptSpec& Picture(const std::string& name) { picture = name; return *this; }
    ScriptSpec& Type(int32_t value) { type = value; return *this; }
    // Appends where the other setters replace. Each line needs its own line break, or the text
    // that follows would run into it.
    ScriptSpec& Extra(const std::string& lines) { extra += lines; return *this; }

    std::string title;
    int32_t sortOrder = 0;
    // The map ScenarioFolders writes itself, so a plain spec names one that exists.
    std::string map = "good.map";
    bool victory = true;
    std::string picture;
    int32_t type = 0;
    std::string extra;  // more Lua lines (Player, SetAllies...)
};

inline std::string ScriptText(const ScriptSpec& s) {
    // Values go between single quotes unescaped, so a title or name must not contain a quote or
    // backslash.
    std::string text = "local p = GetProperties()\np.Title = '" + s.title + "'\np.Map = '" + s.map +
                       "'\np.iSortOrder = " + std::to_string(s.sortOrder) +
                       "\np.ScenarioType = " + std::to_string(s.type) + "\np.Description = 'About " + s.title +
                       "'\n";
    if (!s.picture.empty()) text += "p.Picture = '" + s.picture + "'\n";
    // Placed after the defaults, so extra lines can use p and override what was set above.
    text += s.extra;
    if (s.victory) text += "function CheckForVictory() return 0 end\n";
    return text;
}

// The scenario root, the maps, the settings and the completion record in the test's folder; the
// scenario-info cache empty. Everything is put back afterwards.
class ScenarioFolders {
public:
    ScenarioFolders() {
        gScenarioInfoCache.clear();
        SetScenarioRoot(dir.str());
        SetMapsFolder(dir.str() + "/maps/");
        // The bytes are not zero because a map of zero bytes counts as unavailable.
        WriteMap("good.map", "\x01\x02\x03\x04");
        savedComplete_ = gUserPaths.completeFile;
        gUserPaths.completeFile = CompletePath();
        SetSettingsPath(dir.str() + "/settings.ini");
        ClearSettingsCache();
    }
    ~ScenarioFolders() {
        // The body runs before the members are destroyed, so the shared paths leave the folder
        // while dir still exists.
        gScenarioInfoCache.clear();
        SetScenarioRoot(".");
        SetMapsFolder("./maps/");
        gUserPaths.completeFile = savedComplete_;
        ResetSettingsPath();
        ClearSettingsCache();
        DeleteGameLuaVM();
    }
    // A copy would put the shared state back a second time.
    ScenarioFolders(const ScenarioFolders&) = delete;
    ScenarioFolders& operator=(const ScenarioFolders&) = delete;

    void WriteMap(const std::string& name, const std::string& body) {
        // The header is 16 bytes, zero except for the value 16 at bytes 8 and 12, which makes
        // good.map 20 bytes long.
        std::string header(16, '\0');
        header[8] = 16;
        header[12] = 16;
        WriteFileText(dir.path() / "maps" / name, header + body);
    }
    // folder: "train", "net" or "" (the scenarios folder itself).
    void WriteScript(const std::string& folder, const std::string& file, const ScriptSpec& spec) {
        WriteFileText(ScriptPath(folder, file), ScriptText(spec));
    }
    std::filesystem::path ScriptPath(const std::string& folder, const std::string& file) const {
        return folder.empty() ? dir.path() / "scenarios" / file : dir.path() / "scenarios" / folder / file;
    }
    std::string CompletePath() const { return dir.str() + "/complete.bin"; }

    // Has to stay above log, whose initialiser uses it: members are built in the order of their
    // declaration.
    qrvtest::TempDir dir;
    qrvtest::LogCapture log{dir.str()};

private:
    std::string savedComplete_;
};

}  // namespace fetest
