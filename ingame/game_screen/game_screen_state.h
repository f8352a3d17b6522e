#pragma once
// The running in-game screen as every caller outside it reads it: its window, its game, and
// whether it is leaving or the game is over.
class XGameData;
class XWin;

class XGameScreenState {
public:
    // The screen is a window of the tree: the caller adds it, focuses it and keeps a reference.
    virtual XWin& Window() = 0;
    // The running game, null before one is given.
    virtual XGameData* GetGame() const = 0;
    // The screen is leaving (its game is over for every caller).
    virtual bool IsExiting() const = 0;
    // The game has a result: won, lost, or ended by the server.
    virtual bool IsGameOver() const = 0;

protected:
    ~XGameScreenState() = default;
};
