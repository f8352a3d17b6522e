// Small services of the screen: help, the quick menu, the in-game music, the phase titles and the developer camera file.
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "core/base/texts/text_table.h"
#include "core/base/user_data/log.h"
#include "core/base/user_data/settings.h"
#include "core/engine/engine.h"
#include "ingame/front_end_link.h"
#include "ingame/game_main.h"
#include "ingame/ingame_sounds.h"
#include "ingame/pipeline/pipeline_room.h"
#include "ingame/saves/camera_files.h"
#include "ingame/view/battlefield_view.h"
#include "model/game_data.h"
#include "platform/sys/files.h"

namespace {

// Both camera functions size their arrays by this, and the view reads and fills the same layout.
// The notice in LoadDebugCamera spells the 16 out, so the two change together.
constexpr int32_t kCameraFloats = 16;

}  // namespace

void XGameMain::OnHelp() {
    if (XFrontEndLink* front = GetFrontEndLink()) front->ShowHelp();
}

// The result is 1 whether or not a menu opened, so it tells the caller nothing about success.
int XGameMain::OpenQuickMenu() {
    XFrontEndLink* front = GetFrontEndLink();
    if (front && front->HasQuickMenu()) front->OpenQuickMenu();
    return 1;
}

void XGameMain::PlayIngameMusic() {
    XIngameSounds& sounds = GetIngameSounds();
    if (!sounds.HasController()) return;
    // There is no first and no third ambient track.
    static const std::vector<std::string> kTracks = {
        "Ambient_10.ogg", "Ambient_11.ogg", "Ambient_02.ogg", "Ambient_04.ogg", "Ambient_05.ogg", "Ambient_06.ogg",
        "Ambient_07.ogg", "Ambient_08.ogg", "Ambient_09.ogg", "Battle_01.ogg",  "Battle_02.ogg",  "Battle_03.ogg",
        "Battle_04.ogg",  "Battle_05.ogg",  "Battle_06.ogg",  "Battle_07.ogg",  "Battle_08.ogg"};
    sounds.SetPlaylist(kTracks, true);
}

// A phase without a case of its own gives an empty string, not an error.
std::wstring GetPhaseTitle(int32_t phase) {
    switch (phase) {
        case 0:
            return GetText("key_thinking");
        case kPhaseGuerilla:
            return GetText("Guerrilla");
        case kPhaseCombat:
            return GetText("Combat");
        case kPhaseDisclose:
            return GetText("Disclose");
        case kPhaseDeployment: {
            // The title can be asked for with no screen or no game; both then give "Recruitment".
            // The flags are compared whole, so the assault mode combined with another bit gives
            // "Recruitment" too.
            const bool assault = gGameMain && gGameMain->GetGame() && gGameMain->GetGame()->GetModeFlags() == kModeAssault;
            return GetText(assault ? "Drop" : "Recruitment");
        }
        case kPhaseEndTurn:
            return GetText("Waiting");
        case kPhaseShowMovement:
            return GetText("Enemy_turn");
        default:
            return std::wstring();
    }
}

void SaveDebugCamera(const std::string& path) {
    XBattlefieldView* view = GetBattlefieldView();
    if (!view) return;
    float state[kCameraFloats] = {};
    view->GetCameraState(state);
    std::string line;
    for (int32_t i = 0; i < kCameraFloats; ++i) {
        char number[64];
        // Only the first number goes without a leading space, so the line reads like "1.000000
        // 0.000000". The longest finite float takes 48 characters here, which fits the buffer.
        std::snprintf(number, sizeof(number), i ? " %f" : "%f", static_cast<double>(state[i]));
        line += number;
    }
    // Widening character by character is enough because the formatted numbers are plain ASCII. The
    // clipboard is filled before the file is written, so a failed write still leaves the copy
    // there.
    if (gEngine && gEngine->window) gEngine->window->setClipboardText(std::wstring(line.begin(), line.end()));
    if (!plat::WriteFileAtomically(path, line.data(), line.size())) LogError("SaveDebugCamera: cannot write %s", path.c_str());
}

void LoadDebugCamera(const std::string& path) {
    XBattlefieldView* view = GetBattlefieldView();
    if (!view) return;
    // A missing file does nothing; anything but a small regular file is not read.
    const auto bytes = plat::ReadRegularFile(path, kMaxDebugCameraFileBytes);
    if (!bytes) return;
    float state[kCameraFloats] = {};
    int32_t read = 0;
    // Parsing goes into a local array, so a file with too few numbers leaves the view's camera
    // untouched.
    if (!ParseDebugCamera(*bytes, state, &read)) {
        LogNotice("LoadDebugCamera: %s holds %d of 16 numbers", path.c_str(), read);
        return;
    }
    view->SetCameraState(state);
}
