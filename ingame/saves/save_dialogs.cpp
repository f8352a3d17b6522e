// The saves room's save and load through the front end's file browser, and the folders of saves.
#include <cctype>
#include <filesystem>
#include <string>

#include "core/base/user_data/log.h"
#include "core/base/user_data/user_folders.h"
#include "ingame/front_end_link.h"
#include "ingame/saves/saved_game_folders.h"
#include "ingame/saves/saved_game_screen_steps.h"
#include "ingame/saves/saves_room.h"
#include "ingame/saves/saves_screen.h"
#include "model/game_data.h"
#include "model/game_phases.h"
#include "platform/sys/files.h"
#include "script/scenario/scenario_paths.h"
#include "ui/win.h"

namespace {

// A network game through the game server (the flag alone) keeps its state on the server side.
bool IsServerNetworkGame(int32_t modeFlags) {
    // This is an equality and not a bit test: a network game with one more flag set is not held
    // back from the save and load dialogs.
    return modeFlags == kModeNetwork;
}

bool IsLanGame(int32_t modeFlags) {
    // Either of the two flags is enough.
    return (modeFlags & (kModeHotSeatNoCopy | kModeHotSeatDealt)) != 0;
}

bool IsCareerGame(int32_t modeFlags) {
    return (modeFlags & kModeRandomOrder) != 0;
}

// The saves of an older version lay in the game folder, which an installed game cannot write.
const std::string kOldSavedGameRoot = "./savegame";
const std::string kSavedGameFolderName = "/savegame";

// Career is tested first, so flags that also match a LAN game still lead to "/career". The empty
// result means the root folder itself.
std::string SavedGameSubfolder(int32_t modeFlags) {
    if (IsCareerGame(modeFlags)) return "/career";
    if (IsLanGame(modeFlags)) return "/lan";
    return std::string();
}

bool EndsWithSavedGameExtension(const std::string& name) {
    const std::string extension = kSavedGameExtension;
    // A name that is nothing but the extension is refused as well, since no name would be left
    // before it.
    if (name.size() <= extension.size()) return false;
    std::string tail = name.substr(name.size() - extension.size());
    // Just the name's tail is lowered, so the extension constant has to be in lower case for a
    // match.
    for (char& c : tail) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return tail == extension;
}

XScreenSavedGameSteps gDefaultSavedGameSteps;
// Null means that the default steps above are used.
XSavedGameScreenSteps* gSavedGameSteps = nullptr;

}  // namespace

std::string SavedGameFolder(int32_t modeFlags) {
    // Beside the replays in the user data folder; until the user folders are set up (tools, tests
    // of the screen alone) the old place serves.
    const std::string root = gUserDataDir.empty() ? kOldSavedGameRoot : gUserDataDir + kSavedGameFolderName;
    return root + SavedGameSubfolder(modeFlags);
}

std::string OldSavedGameFolder(int32_t modeFlags) {
    return kOldSavedGameRoot + SavedGameSubfolder(modeFlags);
}

// Copies and does not move: the old files stay where they are, and a later call passes over those
// already present in the new folder. Returns how many were copied in this call.
int32_t AdoptOldSavedGames(int32_t modeFlags) {
    const std::string from = OldSavedGameFolder(modeFlags);
    const std::string to = SavedGameFolder(modeFlags);
    if (!plat::DirectoryExists(from)) return 0;
    std::error_code error;
    // Without a user data folder both paths are the same, and there is nothing to copy. If the new
    // folder does not exist yet, the comparison reports an error and gives false, so the copying
    // goes on.
    if (std::filesystem::equivalent(plat::ResolvePath(from), plat::ResolvePath(to), error)) return 0;
    int32_t copied = 0;
    for (const plat::DirEntry& entry : plat::ListDirectory(from)) {
        // Subfolders are passed over, so the career and LAN saves are adopted by calls with their
        // own flags.
        if (entry.isDirectory || !EndsWithSavedGameExtension(entry.name)) continue;
        const std::string target = to + "/" + entry.name;
        // A save of the same name in the user folder is the newer one: it is never overwritten.
        if (plat::FileExists(target)) continue;
        // The folder is made when the first file needs it, so an old folder without saves creates
        // nothing. The error is not looked at here; a failed copy below is logged.
        std::filesystem::create_directories(plat::ResolvePath(to), error);
        if (plat::CopyFileOver(from + "/" + entry.name, target)) {
            ++copied;
        } else {
            LogError("the saved game %s/%s could not be copied to %s", from.c_str(), entry.name.c_str(), to.c_str());
        }
    }
    if (copied > 0) LogNotice("%d saved games of %s copied to %s", copied, from.c_str(), to.c_str());
    return copied;
}

// LAN games share the dialog modes of ordinary games and differ from them by folder alone.
uint32_t SavedGameDialogMode(int32_t modeFlags, bool save) {
    if (IsCareerGame(modeFlags)) return save ? kFileModeSaveCareerGame : kFileModeLoadCareerGame;
    return save ? kFileModeSaveGame : kFileModeLoadGame;
}

// The folder follows the flags, so career, LAN and other games each have their own automatic save
// and do not overwrite one another's.
std::string AutoSavePath(int32_t modeFlags) {
    return SavedGameFolder(modeFlags) + "/" + kAutoSaveName;
}

std::string CampaignStatePath(const std::string& stateName) {
    return GetScenarioRoot() + "/scenarios/campaign/" + stateName;
}

// The default steps pass each call straight on to the panels; another object set through
// SetSavedGameScreenSteps can take their place.
void XScreenSavedGameSteps::CloseChooser(XSavesPanels& panels) {
    panels.CloseChooser();
}

void XScreenSavedGameSteps::ClearSelection(XSavesPanels& panels) {
    panels.ClearSelection();
}

void XScreenSavedGameSteps::SetPhase(XSavesPanels& panels, int32_t phase) {
    panels.SetPhase(phase);
}

void XScreenSavedGameSteps::ShowHotSeatTurn(XSavesPanels& panels) {
    panels.ShowHotSeatTurn();
}

void XScreenSavedGameSteps::SetChooserPhase(XSavesPanels& panels, int32_t phase) {
    panels.SetChooserPhase(phase);
}

// The pointer is kept but not owned: the object must outlive its use here, and passing null brings
// the default steps back.
void SetSavedGameScreenSteps(XSavedGameScreenSteps* steps) {
    gSavedGameSteps = steps;
}

XSavedGameScreenSteps& GetSavedGameScreenSteps() {
    return gSavedGameSteps ? *gSavedGameSteps : gDefaultSavedGameSteps;
}

// One screen object is given for all six parts of screen_, so the methods reach it through the
// part they need.
XSavesRoom::XSavesRoom(XSavesScreen& screen) : screen_{screen, screen, screen, screen, screen, screen} {}

// Games that may not be saved are turned away before the browser opens, and a result of 1 or an
// empty path ends the call without writing.
void XSavesRoom::SaveGameDialog() {
    XWinRef self(&screen_.stage.Window());
    XGameData* running = screen_.stage.Game();
    if (!running || IsServerNetworkGame(running->GetModeFlags())) return;
    XFrontEndLink* front = GetFrontEndLink();
    if (!front) return;
    const int32_t flags = running->GetModeFlags();
    std::string path;
    if (front->RunFileDialog(SavedGameDialogMode(flags, true), SavedGameFolder(flags), kSavedGameExtension,
                             std::string(), &path) == 1)
        return;
    // The screen may have lost its game while the browser ran.
    if (!screen_.stage.Game() || path.empty()) return;
    screen_.files.WriteSaveGameFile(path);
}

void XSavesRoom::LoadGameDialog() {
    XWinRef self(&screen_.stage.Window());
    XGameData* running = screen_.stage.Game();
    // Loading also works with no game running; just a running server network game blocks it.
    if (running && IsServerNetworkGame(running->GetModeFlags())) return;
    XFrontEndLink* front = GetFrontEndLink();
    if (!front) return;
    // Without a game the flags are 0, which selects the root folder and the ordinary load dialog.
    const int32_t flags = running ? running->GetModeFlags() : 0;
    // This has to come before the browser opens, so that the copied saves are already in the
    // folder it lists.
    AdoptOldSavedGames(flags);
    std::string path;
    if (front->RunFileDialog(SavedGameDialogMode(flags, false), SavedGameFolder(flags), kSavedGameExtension,
                             std::string(), &path) == 1)
        return;
    // The running game is not checked again as it is when saving, because nothing below uses it.
    if (path.empty()) return;
    screen_.files.LoadSavedGame(path);
}
