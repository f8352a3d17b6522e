#pragma once
// Handing the running game over to a loaded one or a replay: the screen drops, holds and starts
// its games, and watches or plays them.
#include <memory>

class XGameData;

class XSavesGames {
public:
    virtual ~XSavesGames() = default;

    // The computer player is forgotten and both games go.
    virtual void DropGames() = 0;
    // The screen holds the games without starting them (the load redoes their histories first).
    virtual void HoldGames(std::unique_ptr<XGameData> game, std::unique_ptr<XGameData> second) = 0;
    // The screen starts the games it holds.
    virtual void StartHeldGames() = 0;
    // The screen takes the games and starts play.
    virtual void StartGame(std::unique_ptr<XGameData> game, std::unique_ptr<XGameData> second) = 0;
    virtual void SetWatchMode(bool watching) = 0;
    // The playback's pause is lifted.
    virtual void ResumePlayback() = 0;
};
