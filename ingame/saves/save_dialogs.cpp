// The game screen's save and load through the front end's file browser, and the folders of saves.
#include <string>

#include "core/base/log.h"
#include "ingame/front_end_link.h"
#include "ingame/game_main.h"
#include "ingame/hud/hud_panels.h"
#include "ingame/saves/saved_game_folders.h"
#include "ingame/saves/saved_game_screen_steps.h"
#include "model/game_data.h"
#include "model/game_phases.h"
#include "script/scenario/scenario_paths.h"

namespace {

// A network game through the game server (the flag alone) keeps its state on the server side.
bool IsServerNetworkGame(int32_t modeFlags) {
    return modeFlags == kModeNetwork;
}

bool IsLanGame(int32_t modeFlags) {
    return (modeFlags & (kModeHotSeatNoCopy | kModeHotSeatDealt)) != 0;
}

bool IsCareerGame(int32_t modeFlags) {
    return (modeFlags & kModeRandomOrder) != 0;
}

XSavedGameScreenSteps gDefaultSavedGameSteps;
XSavedGameScreenSteps* gSavedGameSteps = nullptr;

}  // namespace

std::string SavedGameFolder(int32_t modeFlags) {
    if (IsCareerGame(modeFlags)) return "./savegame/career";
    if (IsLanGame(modeFlags)) return "./savegame/lan";
    return "./savegame";
}

uint32_t SavedGameDialogMode(int32_t modeFlags, bool save) {
    if (IsCareerGame(modeFlags)) return save ? kFileModeSaveCareerGame : kFileModeLoadCareerGame;
    return save ? kFileModeSaveGame : kFileModeLoadGame;
}

std::string AutoSavePath(int32_t modeFlags) {
    return SavedGameFolder(modeFlags) + "/" + kAutoSaveName;
}

std::string CampaignStatePath(const std::string& stateName) {
    return GetScenarioRoot() + "/scenarios/campaign/" + stateName;
}

void XSavedGameScreenSteps::CloseChooser(XGameMain& screen) {
    screen.SelectCountry(0, 0);
}

void XSavedGameScreenSteps::ClearSelection(XGameMain& screen) {
    screen.ClearSelection();
}

void XSavedGameScreenSteps::SetPhase(XGameMain& screen, int32_t phase) {
    screen.SetPhase(phase, false);
}

void XSavedGameScreenSteps::ShowHotSeatTurn(XGameMain& screen) {
    screen.ShowHotSeatTurn();
}

void XSavedGameScreenSteps::SetChooserPhase(XGameMain& screen, int32_t phase) {
    screen.Hud().SetChooserCountry(phase, 0);
}

void SetSavedGameScreenSteps(XSavedGameScreenSteps* steps) {
    gSavedGameSteps = steps;
}

XSavedGameScreenSteps& GetSavedGameScreenSteps() {
    return gSavedGameSteps ? *gSavedGameSteps : gDefaultSavedGameSteps;
}

void XGameMain::SaveGameDialog() {
    XWinRef self(this);
    XGameData* running = GetGame();
    if (!running || IsServerNetworkGame(running->GetModeFlags())) return;
    XFrontEndLink* front = GetFrontEndLink();
    if (!front) return;
    const int32_t flags = running->GetModeFlags();
    std::string path;
    if (front->RunFileDialog(SavedGameDialogMode(flags, true), SavedGameFolder(flags), kSavedGameExtension,
                             std::string(), &path) == 1)
        return;
    // The screen may have lost its game while the browser ran.
    if (!GetGame() || path.empty()) return;
    WriteSaveGameFile(path);
}

void XGameMain::LoadGameDialog() {
    XWinRef self(this);
    XGameData* running = GetGame();
    if (running && IsServerNetworkGame(running->GetModeFlags())) return;
    XFrontEndLink* front = GetFrontEndLink();
    if (!front) return;
    const int32_t flags = running ? running->GetModeFlags() : 0;
    std::string path;
    if (front->RunFileDialog(SavedGameDialogMode(flags, false), SavedGameFolder(flags), kSavedGameExtension,
                             std::string(), &path) == 1)
        return;
    if (path.empty()) return;
    LoadSavedGame(path);
}
