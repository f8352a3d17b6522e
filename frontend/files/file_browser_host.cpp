#include "frontend/files/file_browser_host.h"

#include "core/base/user_data/settings.h"
#include "core/base/texts/text_table.h"
#include "core/engine/engine.h"
#include "model/maps/map_file.h"
#include "script/scenario/lua_script_parser.h"
#include "script/scenario/scenario_paths.h"
#include "script/scenario/scenario_info.h"
#include "ui/controls/dialogs/message_box.h"

namespace {

XGameFileBrowserHost gGameFileBrowserHost;
XFileBrowserHost* gFileBrowserHost = nullptr;

// The sound the toolkit's message boxes play when they open.
constexpr int32_t kFileBrowserBoxSound = 714;

}  // namespace

int32_t XGameFileBrowserHost::Ask(const char* textKey, uint32_t buttonFlags) {
    auto* box = new XMessageBox(GetText(textKey), buttonFlags, nullptr, kFileBrowserBoxSound);
    return box->DoModal(true);
}

int32_t XGameFileBrowserHost::ScenarioStatus(const std::string& name) {
    // The cache knows the scenarios the lists have read, by their file names; a saved game names
    // its scenario by its path in the game folder and a replay names its map, which are there
    // when the file they name is, as the loaders find it.
    const size_t slash = name.find_last_of("/\\");
    const std::string fileName = slash == std::string::npos ? name : name.substr(slash + 1);
    if (gScenarioInfoCache.count(ScenarioInfoKey(fileName))) return GetScenarioStatus(fileName.c_str(), false);
    if (IsMapFileName(name)) return MapFileExists(name) ? kScenarioPlayable : kScenarioNotCached;
    return ResolveScenarioFile(name).empty() ? kScenarioNotCached : kScenarioPlayable;
}

bool XGameFileBrowserHost::IsMapDataAvailable(const std::string&) {
    return false;
}

bool XGameFileBrowserHost::ShowAI() {
    return GetSettingBool("misc", "ShowAI", false);
}

void XGameFileBrowserHost::FlushKeyboard() {
    if (gEngine && gEngine->input) gEngine->input->keyboard.flush();
}

XFileBrowserHost& GetFileBrowserHost() {
    return gFileBrowserHost ? *gFileBrowserHost : gGameFileBrowserHost;
}

void SetFileBrowserHost(XFileBrowserHost* host) {
    gFileBrowserHost = host;
}
