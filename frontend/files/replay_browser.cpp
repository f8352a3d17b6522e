/*
 * Runs the replay picker as a modal XFileDialog and hooks it into gFrontScreens. The folder text
 * is worked out on each call, not when the hook is installed.
 */
#include "frontend/files/replay_browser.h"

#include "core/base/user_data/user_folders.h"
#include "frontend/files/file_dialog.h"
#include "frontend/root/front_screens.h"

namespace {

constexpr uint32_t kReplayBrowserFlags = kFileOpen | kFileNoFolders | kFileReplays;

}  // namespace

int32_t RunReplayBrowser(const std::string& folder, std::string* path) {
    auto* browser = new XFileDialog("*.*", folder, kReplayBrowserFlags, ".rep");
    const int32_t result = browser->DoModal(false);
    const bool chosen = result == kFileAccepted || result == kFileScript;
    // Read before Destroy, while the dialog still exists; a null path is skipped.
    if (path) *path = chosen ? browser->GetSelectedPath() : std::string();
    browser->Destroy();
    return result;
}

void InstallReplayBrowser() {
    gFrontScreens.runReplayBrowser = [](std::string* path) {
        return RunReplayBrowser(FillUserPath(gUserPaths.replaysDir), path);
    };
}
