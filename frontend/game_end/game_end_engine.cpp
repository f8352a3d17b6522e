#include "frontend/game_end/game_end_engine.h"

#include "core/base/texts/text_table.h"
#include "core/engine/engine.h"
#include "core/sound/sound_controller.h"
#include "frontend/root/front_screens.h"
#include "ui/controls/dialogs/message_box.h"

namespace {

XEngineGameEnd gEngineGameEnd;
XGameEndEngine* gGameEndEngine = nullptr;

// The sound the toolkit's message boxes play when they open.
constexpr int32_t kGameEndBoxSound = 714;
// The controller's first update after the swap: a step too small to matter, so that the new
// track starts now.
constexpr float kMusicStartStep = 0.00001f;

}  // namespace

void XEngineGameEnd::RunOptionsMenu() {
    // The quick menu's options have no exit entries: the quick menu has its own.
    if (gFrontScreens.runOptionsMenu) gFrontScreens.runOptionsMenu(false);
}

void XEngineGameEnd::CloseMainWindow() {
    if (gEngine) gEngine->windowProc({plat::WindowMessageType::kClose, 0});
}

void XEngineGameEnd::PlayOnlyTrack(const std::string& track) {
    if (!gSoundController) return;
    gSoundController->clearPlaylist();
    gSoundController->appendEntry(track, 1);
    gSoundController->update(kMusicStartStep);
}

void XEngineGameEnd::ClearPlaylist() {
    if (gSoundController) gSoundController->clearPlaylist();
}

int32_t XEngineGameEnd::Ask(const char* textKey, uint32_t buttonFlags) {
    auto* box = new XMessageBox(GetText(textKey), buttonFlags, nullptr, kGameEndBoxSound);
    return box->DoModal(true);
}

XGameEndEngine& GetGameEndEngine() {
    return gGameEndEngine ? *gGameEndEngine : gEngineGameEnd;
}

void SetGameEndEngine(XGameEndEngine* engine) {
    gGameEndEngine = engine;
}
