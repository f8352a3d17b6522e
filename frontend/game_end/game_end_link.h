// What the victory screen and the in-game quick menu ask of the running game and of the engine:
// the game's mode flags, phase, type and turn counts, the network game's record, the actions of
// the in-game screen they offer, the music and the questions. The in-game screen registers its
// implementation when it exists; the default answers as a program with no game on screen and
// runs the real music controller and message boxes.
#pragma once
#include <cstdint>
#include <string>

#include "model/game_phases.h"

class XDialog;

// The mode flag of a career game, whose saves live in their own folder.
constexpr int32_t kGameModeCareer = 0x40;

// Button flags and answers of the questions.
constexpr uint32_t kGameEndAskOk = 4;
constexpr uint32_t kGameEndAskOkCancel = 6;
constexpr int32_t kGameEndAnswerOk = 0;

class XGameEndLink {
public:
    virtual ~XGameEndLink() = default;

    // ---- The running game ----------------------------------------------------------------------
    virtual bool HasGame() { return false; }
    virtual int32_t ModeFlags() { return 0; }
    virtual int32_t Phase() { return 0; }
    virtual int32_t GameType() { return 0; }
    // The local side (1 or 2).
    virtual int32_t LocalSide() { return 1; }
    // End-turn commands of the local side.
    virtual int32_t CountLocalEndTurns() { return 0; }
    // Ended turns of side 1 in the previous-turn history alone.
    virtual int32_t CountSideOneEndTurnsBefore() { return 0; }
    // A chess-clock game whose clock, by the game's record, still has time left.
    virtual bool ChessClockTimeLeft() { return true; }
    // By the network game's record: it is the local side's turn (true when there is no record).
    virtual bool IsLocalSideToMove() { return true; }
    // The in-game screen's saved-since-last-action flag.
    virtual bool SavedSinceLastAction() { return false; }

    // ---- Actions of the in-game screen ----------------------------------------------------------
    virtual void ShowStatistics() {}
    // The statistics dialog of the running game as it stands now, not run yet (null without a
    // game); the caller runs it and destroys it.
    virtual XDialog* MakeStatistics() { return nullptr; }
    virtual void ShowObjectives() {}
    virtual void ShowHelp() {}
    virtual void SaveGameDialog() {}
    virtual void LoadGameDialog() {}
    virtual void SaveReplayDialog() {}
    virtual void AskMessageText() {}
    // Adds a surrender command (type 151, version 6) of the side through the screen's pipeline.
    virtual void Surrender(int32_t side) {}
    virtual void RestartScenario() {}
    // The replay bar plays again.
    virtual void ResumeReplayBar() {}
    // Queues a random variant of the sound group (620 victory, 608 defeat).
    virtual void PickSoundVariant(int32_t group) {}
    // Queues the open-session and get-games requests (no game id).
    virtual void RefreshGameList() {}
    // Opens the options menu modally and destroys it afterwards.
    virtual void RunOptionsMenu();
    // Asks the main window to close (the program ends).
    virtual void CloseMainWindow();

    // ---- Engine ---------------------------------------------------------------------------------
    // The music controller plays only this track from now: the playlist cleared (the current
    // track fades out), the track as its only entry, started at once.
    virtual void PlayOnlyTrack(const std::string& track);
    // The playlist cleared; the current track fades out.
    virtual void ClearPlaylist();
    // The text of the key in a message box with the buttons, modally; the index of the button.
    virtual int32_t Ask(const char* textKey, uint32_t buttonFlags);
};

// The registered link, or the default one. Set null to go back.
XGameEndLink& GetGameEndLink();
void SetGameEndLink(XGameEndLink* link);
