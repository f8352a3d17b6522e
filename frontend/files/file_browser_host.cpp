#include "frontend/files/file_browser_host.h"

#include "core/base/settings.h"
#include "core/base/text_table.h"
#include "core/engine/engine.h"
#include "script/scenario_info.h"
#include "ui/controls/message_box.h"

namespace {

XFileBrowserHost gGameFileBrowserHost;
XFileBrowserHost* gFileBrowserHost = nullptr;

// The sound the toolkit's message boxes play when they open.
constexpr int32_t kFileBrowserBoxSound = 714;

}  // namespace

int32_t XFileBrowserHost::Ask(const char* textKey, uint32_t buttonFlags) {
    auto* box = new XMessageBox(GetText(textKey), buttonFlags, nullptr, kFileBrowserBoxSound);
    return box->DoModal(true);
}

int32_t XFileBrowserHost::ScenarioStatus(const std::string& name) {
    return GetScenarioStatus(name.c_str(), false);
}

bool XFileBrowserHost::IsMapDataAvailable(const std::string&) {
    return false;
}

bool XFileBrowserHost::ShowAI() {
    return GetSettingBool("misc", "ShowAI", false);
}

void XFileBrowserHost::FlushKeyboard() {
    if (gEngine && gEngine->input) gEngine->input->keyboard.flush();
}

XFileBrowserHost& GetFileBrowserHost() {
    return gFileBrowserHost ? *gFileBrowserHost : gGameFileBrowserHost;
}

void SetFileBrowserHost(XFileBrowserHost* host) {
    gFileBrowserHost = host;
}
