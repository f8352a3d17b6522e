#pragma once
// What the victory check, its boxes and the victory screen's choices ask of the in-game screen:
// the screen's states, the seams that decide the game (tests answer them), the ways of leaving or
// going on, and what starting the scenario again replaces.
#include <cstdint>
#include <memory>
#include <string>

#include "ingame/phases/phase_host_screen.h"
#include "model/commands/basic_cmd.h"

class XVictoryScreen : public virtual XPhaseHostScreen {
public:
    // ---- The screen -------------------------------------------------------------------------------
    // The screen is leaving; it shows a game as an observer; it is on the window tree.
    virtual bool IsLeaving() const = 0;
    virtual bool InWatchMode() const = 0;
    virtual bool OnWindowTree() const = 0;
    virtual void EndWatchMode() = 0;
    // Leaves the game for the menus (without the menu question when noMenu).
    virtual void Leave(bool noMenu) = 0;
    // The screen stops being the current one while it leaves (the next scenario starts).
    virtual void LetGoAsCurrentScreen() = 0;
    // The local side's end of turn, when the game ends before it was recorded.
    virtual void AddCommand(XBasicCmdPtr cmd) = 0;
    // 0 none, 1 one, 2 both players in the game's room of the chat.
    virtual int32_t PlayersOnline() = 0;

    // ---- What decides the game ------------------------------------------------------------------------
    // The scenario's victory check and the decisive balance of a game against the persona (0
    // undecided, 1 won, 2 lost): seams that tests answer.
    virtual int32_t AskScenarioForVictory() = 0;
    virtual int32_t CheckDecisiveBalance() = 0;
    // The persona plays on to the end instead of being stopped by the balance.
    virtual bool ComputerPlaysToEnd() const = 0;

    // ---- The boxes' and the victory screen's choices ----------------------------------------------------
    // The lose warning's rewind.
    virtual void OnRewindButton() = 0;
    // A saved game; the whole game shown again from its start behind the screen.
    virtual bool LoadSavedGame(const std::string& path) = 0;
    virtual void ReplayWholeGame() = 0;

    // ---- Starting the scenario again ----------------------------------------------------------------------
    virtual void HideNewUnitChooser() = 0;
    virtual void RemoveHistoryModels() = 0;
    virtual void RefreshCountryOwners(bool withColour) = 0;
    // The computer player, its copy and the running game are dropped, in that order.
    virtual void DropGames() = 0;
    // Takes both games (the second: the computer player's copy, or none) and starts play.
    virtual void StartGame(std::unique_ptr<XGameData> fresh, std::unique_ptr<XGameData> second) = 0;
    virtual void OnGameStarted() = 0;
};
