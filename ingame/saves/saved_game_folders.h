#pragma once
// Where a game's saves live and how the file browser is opened for them: the user data folder's
// "savegame" (beside the replays), career games in its "career", LAN games in its "lan"; the
// automatic save is "autosave.svg" in the same folder. Saves of older versions lay in the game
// folder's "./savegame" (same sub-folders); the load browser adopts them.
#include <cstdint>
#include <string>

inline constexpr const char* kSavedGameExtension = ".svg";
inline constexpr const char* kAutoSaveName = "autosave.svg";

// File browser modes.
inline constexpr uint32_t kFileModeSaveReplay = 22;
inline constexpr uint32_t kFileModeLoadGame = 37;
inline constexpr uint32_t kFileModeSaveGame = 38;
inline constexpr uint32_t kFileModeLoadCareerGame = 69;
inline constexpr uint32_t kFileModeSaveCareerGame = 70;

// The folder of the game flags' saves.
std::string SavedGameFolder(int32_t modeFlags);
// Where an older version kept them, in the game folder.
std::string OldSavedGameFolder(int32_t modeFlags);
// Copies the ".svg" files of the old folder that the user folder lacks into it (the old files
// stay), so that the load browser finds them; the number copied.
int32_t AdoptOldSavedGames(int32_t modeFlags);
// The browser mode of saving (or loading) a game of the flags.
uint32_t SavedGameDialogMode(int32_t modeFlags, bool save);
// The folder's automatic save.
std::string AutoSavePath(int32_t modeFlags);
// The campaign state file of the name (a plain name: see IsPlainCampaignName) in the campaign
// folder "./scenarios/campaign/".
std::string CampaignStatePath(const std::string& stateName);
// The campaign script a game started from its scenario file plays: the file's name when it is a
// campaign game (flag 0x8) of a ".msl" (or ".MSL") script, else empty.
std::string CampaignScriptOfGame(int32_t modeFlags, const std::string& scenarioFile);
