// Replays and saved games offered by the file browser come from a folder anyone may write to.
// Takes arbitrary bytes as a replay (scrambled or plain) and as a saved game and asks whether
// they can be opened; then takes them as a typed file name and checks that an accepted name
// never leaves the folder.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <span>
#include <string>

#include "core/base/streams/scrambled_file.h"
#include "frontend/files/file_browser_host.h"
#include "frontend/files/file_headers.h"
#include "frontend/files/file_names.h"
#include "frontend/files/folder_listing.h"

namespace {

// Every scenario is known, so that a header that reads is taken all the way.
class KnownScenarios : public XFileBrowserHost {
public:
    int32_t Ask(const char*, uint32_t) override { return kAnswerOk; }
    int32_t ScenarioStatus(const std::string& name) override {
        if (name.size() > 255) std::abort();
        return 32;
    }
    bool IsMapDataAvailable(const std::string&) override { return false; }
    bool ShowAI() override { return false; }
    void FlushKeyboard() override {}
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static KnownScenarios host;
    const std::span<const uint8_t> bytes(data, size);
    const std::vector<uint8_t> plain = DecodeScrambled(bytes);
    IsReplayPlayable(plain, host);
    IsSavedGameLoadable(plain, host);
    std::string name;
    if (ReadSavedGameScenario(plain, &name) && name.size() > 255) std::abort();

    std::wstring typed;
    for (size_t i = 0; i + 1 < size; i += 2) typed.push_back(static_cast<wchar_t>(data[i] | (data[i + 1] << 8)));
    if (IsAcceptableFileName(typed)) {
        const std::string folder = "/scratch/savegame";
        const std::filesystem::path joined =
            std::filesystem::path(JoinBrowserPath(folder, NarrowFileName(typed))).lexically_normal();
        if (joined.parent_path() != folder || NarrowFileName(typed).size() > kMaxBrowserFileName) std::abort();
    }
    return 0;
}
