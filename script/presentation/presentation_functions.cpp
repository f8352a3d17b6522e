#include "script/presentation/presentation_functions.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "core/base/texts/text_table.h"
#include "core/base/user_data/log.h"
#include "core/engine/engine.h"
#include "core/files/file_system.h"
#include "core/sound/sound_controller.h"
#include "core/sound/sound_effect_link.h"
#include "model/game_data.h"
#include "model/links/view_event.h"
#include "script/host/sandbox/confined_files.h"
#include "script/mission/mission_screen.h"
#include "script/presentation/mob_state.h"
#include "script/presentation/presentation_screen.h"
#include "script/presentation/script_camera.h"
#include "script/presentation/scripted_scene_dialog.h"

uint8_t gCapitalsTransparent = 0;

namespace {

constexpr float kReducedMusicShare = 0.35f;
constexpr float kReduceSeconds = 0.3f;
constexpr float kRestoreSeconds = 0.5f;

// A balloon's unit type: 0..42 show their icon, anything else none.
int32_t BalloonUnitType(int32_t unitType) {
    return unitType >= 0 && unitType <= 42 ? unitType : 43;
}

// A prompt's text: a text key's text, else the value widened character by character.
std::wstring PresentedText(const char* textOrKey) {
    if (!textOrKey) return {};
    if (GetTextNarrow(textOrKey)) return GetText(textOrKey);
    std::wstring widened;
    for (const char* c = textOrKey; *c; ++c)
        widened.push_back(static_cast<wchar_t>(static_cast<unsigned char>(*c)));
    return widened;
}

void PlayUnitEvent(int32_t kind, int32_t unit, int32_t value) {
    XGameData* game = GetRunningGame();
    if (!game || !game->GetUnit(unit)) {
        LogDebug("Executing LuaMOBScript. Unit %d not found.", unit);
        return;
    }
    if (XPresentationScreen* screen = GetPresentationScreen())
        screen->PlayViewEvent(XViewEvent(kind, unit, value));
}

float MusicVolume() {
    return gEngine ? gEngine->settings.musicVolume : 1.0f;
}

}  // namespace

void _ShowBallon(int32_t id, int32_t unitType, int32_t style, int32_t column, int32_t row, const char* text) {
    if (gMobSkip) return;
    if (XScriptedSceneDialog* dialog = GetScriptedSceneDialog())
        dialog->ShowBalloonAtHex(id, BalloonUnitType(unitType), style, column, row, text ? text : "");
}

void _ShowXBallon(int32_t id, int32_t unitType, int32_t style, int32_t x, int32_t y, const char* text) {
    if (gMobSkip) return;
    if (XScriptedSceneDialog* dialog = GetScriptedSceneDialog())
        dialog->ShowBalloonAtScreen(id, BalloonUnitType(unitType), style, x, y, text ? text : "");
}

void HideBallon(int32_t id) {
    if (XScriptedSceneDialog* dialog = GetScriptedSceneDialog()) dialog->HideBalloon(id);
}

void AdjustBallon(int32_t id, float, float, float) {
    if (XScriptedSceneDialog* dialog = GetScriptedSceneDialog()) dialog->AdjustBalloon(id);
}

void _ShowPrompting(const char* text) {
    if (XPresentationScreen* screen = GetPresentationScreen()) screen->ShowPrompt(PresentedText(text));
}

void HidePrompting() {
    if (XPresentationScreen* screen = GetPresentationScreen()) screen->HidePrompt();
}

bool HasPrompting() {
    XPresentationScreen* screen = GetPresentationScreen();
    return screen && screen->HasPrompt();
}

void SelectUnit(int32_t unit) {
    if (gMobSkip) return;
    PlayUnitEvent(kViewEventSelect, unit, 0);
}

void SelectUnit2(int32_t unit) {
    if (gMobSkip) return;
    PlayUnitEvent(kViewEventSelect, unit, 2);
}

void UnselectUnit(int32_t unit) {
    PlayUnitEvent(kViewEventUnselect, unit, 0);
}

void UnselectUnit2(int32_t unit) {
    PlayUnitEvent(kViewEventUnselect, unit, 1);
}

void SelectCountry(int32_t country) {
    if (gMobSkip) return;
    if (XPresentationScreen* screen = GetPresentationScreen()) screen->ShowMarker(country, true);
}

void UnselectCountry(int32_t country) {
    XPresentationScreen* screen = GetPresentationScreen();
    if (!screen) return;
    screen->ShowMarker(country, false);
    screen->RefreshCountryOwner(country);
}

void ShowObject(int32_t off, int32_t n, int32_t alpha, float height, float size, int32_t column1,
                int32_t row1, int32_t column2, int32_t row2) {
    if (off != 0 || gMobSkip) return;
    XPresentationScreen* screen = GetPresentationScreen();
    enScriptCamera* camera = GetScriptCamera();
    if (!screen || !camera) return;
    float from[3] = {0.0f, 0.0f, 0.0f};
    float to[3] = {0.0f, 0.0f, 0.0f};
    camera->hexToWorld(column1, row1, from);
    camera->hexToWorld(column2, row2, to);
    from[1] += height;
    to[1] += height;
    screen->AddSceneEffect(kScriptObjectBase + n, kScriptObjectTemplate, from, to, alpha, size);
}

void HideObject(int32_t n) {
    XPresentationScreen* screen = GetPresentationScreen();
    if (!screen) return;
    if (n >= 0) {
        screen->RemoveSceneObject(kScriptObjectBase + n);
        return;
    }
    XViewEvent removal(kViewEventUnitRemoved, kScriptObjectBase + n, 0);
    screen->PlayViewEvent(removal);
}

void DrawHitPoints(bool on) {
    if (gEngine) gEngine->settings.drawHitpoints = on ? 1 : 0;
}

void DrawArrows(bool on) {
    if (gEngine) gEngine->settings.drawFireArrows = on ? 1 : 0;
}

void PlaySound(const char* fileName) {
    if (gMobSkip || !fileName || !gSoundController) return;
    if (ConfinedGamePath("data", fileName).empty()) {
        LogWarning("PlaySound: \"%s\" is not a name under the data folders; refused", fileName);
        return;
    }
    gSoundController->playVoice(fileName);
}

void PlayMusic(const char* playlist) {
    if (gMobSkip || !playlist || !gSoundController) return;
    gSoundController->loadPlaylist(playlist);
}

void StopMusic() {
    if (gSoundController) gSoundController->clearPlaylist();
}

void ReduceMusicVolume() {
    if (!gSoundController || !gSoundController->musicEffect()) return;
    gSoundController->musicEffect()->fadeVolume(kReducedMusicShare * MusicVolume(), kReduceSeconds);
}

void RestoreMusicVolume() {
    if (!gSoundController || !gSoundController->musicEffect()) return;
    gSoundController->musicEffect()->fadeVolume(MusicVolume(), kRestoreSeconds);
}

void ScriptLogError(const char* text) {
    LogError("%s", text ? text : "");
}

bool DoesFileExist(const char* name) {
    if (!name) return false;
    const size_t length = std::strlen(name);
    if (length > kMaxExistingFileName) return false;
    // Scripts reach the game's data folders only: a plain relative name, no drive, no "..".
    if (ConfinedGamePath("data", name).empty()) {
        LogWarning("DoesFileExist: \"%s\" is not a name under the data folders; refused", name);
        return false;
    }
    if (!gEngine || !gEngine->fileSystem) return false;
    std::string relative(name, length);
    std::replace(relative.begin(), relative.end(), '\\', '/');
    return gEngine->fileSystem->openFile(relative, nullptr) == 0;
}

void SetTransparencyOfCapitals(bool on) {
    gCapitalsTransparent = on ? 1 : 0;
}

bool GetTransparencyOfCapitals() {
    return gCapitalsTransparent != 0;
}
