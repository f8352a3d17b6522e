#include "frontend/game_end/game_end_link.h"

#include "core/base/texts/text_table.h"
#include "core/engine/engine.h"
#include "core/sound/sound_controller.h"
#include "frontend/root/front_screens.h"
#include "ui/controls/dialogs/message_box.h"

namespace {

XNoGameEndLink gNoGameEndLink;
XGameEndLink* gGameEndLink = nullptr;

// The sound the toolkit's message boxes play when they open.
constexpr int32_t kGameEndBoxSound = 714;
// The controller's first update after the swap: a step too small to matter, so that the new
// track starts now.
constexpr float kMusicStartStep = 0.00001f;

}  // namespace

void XGameEndLink::CloseMainWindow() {
    if (gEngine) gEngine->windowProc({plat::WindowMessageType::kClose, 0});
}

void XGameEndLink::PlayOnlyTrack(const std::string& track) {
    if (!gSoundController) return;
    gSoundController->clearPlaylist();
    gSoundController->appendEntry(track, 1);
    gSoundController->update(kMusicStartStep);
}

void XGameEndLink::ClearPlaylist() {
    if (gSoundController) gSoundController->clearPlaylist();
}

void XGameEndLink::RunOptionsMenu() {
    // The quick menu's options have no exit entries: the quick menu has its own.
    if (gFrontScreens.runOptionsMenu) gFrontScreens.runOptionsMenu(false);
}

int32_t XGameEndLink::Ask(const char* textKey, uint32_t buttonFlags) {
    auto* box = new XMessageBox(GetText(textKey), buttonFlags, nullptr, kGameEndBoxSound);
    return box->DoModal(true);
}

XGameEndLink& GetGameEndLink() {
    return gGameEndLink ? *gGameEndLink : gNoGameEndLink;
}

void SetGameEndLink(XGameEndLink* link) {
    gGameEndLink = link;
}
