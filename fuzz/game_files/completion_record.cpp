// "complete.bin" is read from the user's folder as it is: any bytes, in either layout, must read,
// convert and take a new win without a crash, and leave a file of the current layout whose
// records the next read gives back.
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/base/texts/name_compare.h"
#include "core/base/user_data/settings.h"
#include "core/base/user_data/user_folders.h"
#include "frontend/scenarios/completion_record.h"
#include "fuzz/fuzz_scratch.h"

namespace {

// A folder of the process's own, removed when it ends.
struct ScratchCompletionFolder {
    ScratchCompletionFolder()
        : path(fuzzsupport::MakeScratchFolder("completion")) {
        std::filesystem::create_directories(path);
    }
    ~ScratchCompletionFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    std::string path;
};

const std::string& ScratchFolder() {
    static const ScratchCompletionFolder folder;
    return folder.path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string folder = ScratchFolder();
    gUserPaths.completeFile = folder + "/complete.bin";
    SetSettingsPath(folder + "/settings.ini");
    {
        std::ofstream out(gUserPaths.completeFile, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    const std::vector<CompletionRecord> before = ReadCompletionRecords();
    for (const CompletionRecord& record : before)
        if (record.fileName.size() >= kCompletionNameSize || record.fileName.find('\0') != std::string::npos)
            std::abort();

    // The first bytes choose the level and the won scenario's name.
    const int32_t level = size > 0 ? static_cast<int8_t>(data[0]) : 1;
    std::string name(reinterpret_cast<const char*>(data), std::min<size_t>(size, 300));
    name.erase(std::find(name.begin(), name.end(), '\0'), name.end());
    SetSettingInt("misc", "AILevel", level);
    MarkScenarioCompleted(name.c_str());

    std::ifstream in(gUserPaths.completeFile, std::ios::binary);
    const std::vector<uint8_t> after((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (after.empty() || after[0] != kCompletionFormat) std::abort();
    const std::vector<CompletionRecord> records = ReadCompletionRecords();
    std::string key = name.substr(name.find_last_of("\\/") == std::string::npos ? 0 : name.find_last_of("\\/") + 1);
    key.resize(std::min(key.size(), kCompletionNameSize - 1));
    if (!key.empty()) {
        const bool recorded = std::any_of(records.begin(), records.end(), [&](const CompletionRecord& r) {
            return EqualNoCase(r.fileName, key) && r.difficulty >= level - 1;
        });
        if (!recorded) std::abort();
    }
    return 0;
}
