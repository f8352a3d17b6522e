#pragma once
// Starting play on the in-game screen and leaving it, as the front end and the lobby do.
#include <cstdint>
#include <memory>
#include <string>

class XGameData;

class XGameScreenPlay {
public:
    // Takes both games (the second: the computer player's or the persona's copy, or none) and
    // starts play; 1.
    virtual int StartGame(std::unique_ptr<XGameData> newGame, std::unique_ptr<XGameData> second) = 0;
    // Once the screen is on the tree: the first phase begins.
    virtual int OnGameStarted() = 0;
    // Loads a saved replay; false when it cannot be (see XGameMain::LoadReplay).
    virtual bool LoadReplay(const std::string& path, bool watch, int32_t exportScript, int32_t consume) = 0;
    // The problem report for a network game that could not be built; 1 when the mail program
    // was started.
    virtual int ReportBrokenGame(int32_t gameId, int32_t reason) = 0;
    // Ends the persona's worker and takes the screen off its parent.
    virtual void StopAIThread() = 0;
    // The quick menu's leave choice.
    virtual int ExitToMenu() = 0;
    // The same scenario again; 0 when it cannot be built.
    virtual int RestartScenario() = 0;

protected:
    ~XGameScreenPlay() = default;
};
