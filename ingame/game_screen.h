#pragma once
// XGameScreen: the running in-game screen as the front end, the lobby and the chat see it. They
// start a game on it, show it, ask it what the victory screen and the quick menu need, and tell
// it what the network says; how the screen keeps its state stays behind this interface.
//
// One screen exists at a time; CurrentGameScreen() answers it, null when none.
#include <cstdint>
#include <memory>
#include <string>

#include "model/commands/basic_cmd.h"

class XGameData;
class XWin;

class XGameScreen {
public:
    // The screen is a window of the tree: the caller adds it, focuses it and keeps a reference.
    virtual XWin& Window() = 0;

    // ---- The game ------------------------------------------------------------------------------
    // The running game, null before one is given.
    virtual XGameData* GetGame() const = 0;
    // The screen is leaving (its game is over for every caller).
    virtual bool IsExiting() const = 0;
    // The game has a result: won, lost, or ended by the server.
    virtual bool IsGameOver() const = 0;

    // ---- Starting and leaving ------------------------------------------------------------------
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

    // ---- The quick tools, the quick menu and the victory screen ---------------------------------
    virtual void ToggleThreatView() = 0;
    virtual bool IsThreatViewOn() const = 0;
    // The game was saved since the player's last action.
    virtual bool IsGameSaved() const = 0;
    // By the network game's stored record: the local side's chess clock has time left, and it
    // is the local side's turn (both true without a record).
    virtual bool RecordClockTimeLeft() = 0;
    virtual bool RecordLocalSideToMove() = 0;
    virtual int ShowStatistics() = 0;
    virtual void OnShowObjectives() = 0;
    virtual void OnHelp() = 0;
    virtual void SaveGameDialog() = 0;
    virtual void LoadGameDialog() = 0;
    virtual void SaveReplayDialog() = 0;
    virtual int AskMessageText() = 0;
    // A player's command through the screen's pipeline: recorded, sent and shown.
    virtual void AddCommand(XBasicCmdPtr cmd) = 0;
    // Chooses and queues a sound of the group; 775 for none.
    virtual int32_t PickSoundVariant(int32_t group) = 0;
    // The replay bar plays on at the combat speed it had.
    virtual void ResumeReplayBar() = 0;

    // ---- The network ---------------------------------------------------------------------------
    // 0 none, 1 one, 2 both players in the game's room of the chat.
    virtual int32_t GetPlayersOnlineState() = 0;
    // The opponent is at the table: a disclose phase that only waited for him ends, and the
    // screen waits no more.
    virtual void StopWaitingForOpponent() = 0;
    // The server ended the game (1 the local side won, else lost); the victory check shows it.
    virtual void SetServerEndState(int32_t state) = 0;
    // The chat strip becomes a child of the screen, on top.
    virtual void ShowChatStrip(XWin& chat) = 0;

protected:
    ~XGameScreen() = default;
};

// The one in-game screen, null when none.
XGameScreen* CurrentGameScreen();
// A new screen: the running one leaves first, and the new one becomes the current one. Its
// creator holds the reference until the tree takes it (or releases it when no game was built).
XGameScreen& OpenGameScreen();
// The current screen, when one exists, leaves without a menu question and is forgotten.
void CloseCurrentGameScreen();

// Process-wide switches kept from one screen to the next: the end turns an observer's screen
// plays through at once to catch up, and the text tips.
void SetObserverCatchUp(int32_t endTurns);
void SetTextTipsOn(bool on);
