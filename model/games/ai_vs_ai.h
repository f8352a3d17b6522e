#pragma once
// Two computer players against each other on a random-country game of a scenario, for a number
// of turns (misc "AIvsAI_MaxTurns", default 100): every half turn is saved as a saved game, the
// run stops early when one side's balance runs away or a side has no units left, and the run
// ends with a replay and one result line in "aires.txt".
#include <cstdint>
#include <functional>
#include <string>

class XAITemplate;
class XGameData;

// The folder that holds "savegame/" and "aires.txt" ("." by default: the game runs in its folder).
void SetAiVsAiRoot(const std::string& folder);
// Told the turn about to be played and the turn limit (the loading screen's progress).
void SetAiVsAiProgress(std::function<void(int32_t turn, int32_t total)> progress);
// Asked after every half turn (none: never): true ends the run there as an early stop, as a
// runaway balance does. Tests that decide their games by the scenario's victory check end a game
// once the check has answered, instead of playing on to the turn limit.
void SetAiVsAiDecided(std::function<bool()> decided);

// The saved-game packet of the game with the computer player's state, written through a
// temporary file; false when it cannot be written.
bool WriteSavedGamePacket(const std::string& path, XGameData& game, XAITemplate* computer);

// The result line of a run: the replay path, a blank and the title padded to 45 characters, then
// "RED   " or "GREEN " for the side the victory check names, "no winner (balance N) " for an early
// stop that no check decided (N: red's balance), or "DRAW!", then the turn number.
std::string AiVsAiResultLine(const std::string& replayPath, const std::string& title, bool stoppedEarly,
                             int32_t redVictory, int32_t turnNumber, int32_t redBalance = 0);

// Whether a computer-against-computer game is being played: its computer players then show no
// progress and write no plan dumps.
bool IsAiVsAiRunning();

// Marks a computer-against-computer game as being played while it lives (the run holds one; so
// may whatever plays such a game step by step).
class XAiVsAiRunMark {
public:
    XAiVsAiRunMark();
    ~XAiVsAiRunMark();
    XAiVsAiRunMark(const XAiVsAiRunMark&) = delete;
    XAiVsAiRunMark& operator=(const XAiVsAiRunMark&) = delete;
};

// Plays run number run of the scenario; false when nothing could be built (no scenario, no map,
// no computer player).
bool RunAiVsAiGames(int32_t modeFlags, const std::string& scenarioPath, int32_t faction,
                    const std::string& replayPath, int32_t run);
