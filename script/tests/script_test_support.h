#pragma once
// Helpers of the script tests over the shared test support: the log captured into the test's
// scratch folder with the engine's own lines on (script errors are engine notices), and files
// written below that folder.
#include <cstdio>
#include <filesystem>
#include <string>

#include "core/base/user_data/log.h"
#include "core/tests/support/log_capture.h"

class ScriptLog {
public:
    explicit ScriptLog(const qrvtest::TempDir& dir) : capture_(dir.str()), savedEngine_(gLogEngine) {
        gLogEngine = true;
    }
    ~ScriptLog() { gLogEngine = savedEngine_; }
    ScriptLog(const ScriptLog&) = delete;
    ScriptLog& operator=(const ScriptLog&) = delete;

    bool contains(const std::string& text) const { return capture_.Count(text) > 0; }
    int count(const std::string& text) const { return capture_.Count(text); }
    std::string text() const {
        std::string all;
        for (const std::string& line : capture_.Lines()) all += line + "\n";
        return all;
    }

private:
    qrvtest::LogCapture capture_;
    bool savedEngine_;
};

inline void WriteTextFile(const std::filesystem::path& file, const std::string& text) {
    std::filesystem::create_directories(file.parent_path());
    FILE* f = std::fopen(file.string().c_str(), "wb");
    if (!f) return;
    std::fwrite(text.data(), 1, text.size(), f);
    std::fclose(f);
}

#include "core/files/file_system.h"
#include "core/files/resource_manager.h"
#include "script/host/script_resources.h"

// A resource manager over a data folder (loose files only), registered as the scripts' source
// while it lives. Files must exist before it is made: the loose files are indexed then.
class ScriptFiles {
public:
    explicit ScriptFiles(const std::string& dataFolder)
        : fileSystem_(dataFolder + "/*.dat", dataFolder), resources_(fileSystem_) {
        SetScriptResourceManager(&resources_);
    }
    ~ScriptFiles() { SetScriptResourceManager(nullptr); }
    ScriptFiles(const ScriptFiles&) = delete;
    ScriptFiles& operator=(const ScriptFiles&) = delete;

private:
    enFileSystemManager fileSystem_;
    enResourceManager resources_;
};
