// What the victory screen and the in-game quick menu ask of the running game: the game's mode
// flags, phase, type and turn counts, the network game's record and the actions of the in-game
// screen they offer. The in-game screen registers its implementation when it exists; without it
// XNoGameEndLink answers as a program with no game on screen. What they ask of the engine (music,
// questions, options menu, closing) is XGameEndEngine's.
#pragma once
#include <cstdint>

#include "model/game_phases.h"

class XDialog;

// The mode flag of a career game, whose saves live in their own folder.
constexpr int32_t kGameModeCareer = 0x40;

class XGameEndLink {
public:
    virtual ~XGameEndLink() = default;

    // ---- The running game ----------------------------------------------------------------------
    virtual bool HasGame() = 0;
    virtual int32_t ModeFlags() = 0;
    virtual int32_t Phase() = 0;
    virtual int32_t GameType() = 0;
    // The local side (1 or 2).
    virtual int32_t LocalSide() = 0;
    // End-turn commands of the local side.
    virtual int32_t CountLocalEndTurns() = 0;
    // Ended turns of side 1 in the previous-turn history alone.
    virtual int32_t CountSideOneEndTurnsBefore() = 0;
    // A chess-clock game whose clock, by the game's record, still has time left.
    virtual bool ChessClockTimeLeft() = 0;
    // By the network game's record: it is the local side's turn (true when there is no record).
    virtual bool IsLocalSideToMove() = 0;
    // The in-game screen's saved-since-last-action flag.
    virtual bool SavedSinceLastAction() = 0;

    // ---- Actions of the in-game screen ----------------------------------------------------------
    virtual void ShowStatistics() = 0;
    // The statistics dialog of the running game as it stands now, not run yet (null without a
    // game); the caller runs it and destroys it.
    virtual XDialog* MakeStatistics() = 0;
    virtual void ShowObjectives() = 0;
    virtual void ShowHelp() = 0;
    virtual void SaveGameDialog() = 0;
    virtual void LoadGameDialog() = 0;
    virtual void SaveReplayDialog() = 0;
    virtual void AskMessageText() = 0;
    // Adds a surrender command (type 151, version 6) of the side through the screen's pipeline.
    virtual void Surrender(int32_t side) = 0;
    virtual void RestartScenario() = 0;
    // The replay bar plays again.
    virtual void ResumeReplayBar() = 0;
    // Queues a random variant of the sound group (620 victory, 608 defeat).
    virtual void PickSoundVariant(int32_t group) = 0;
    // Queues the open-session and get-games requests (no game id).
    virtual void RefreshGameList() = 0;
};

// The answers of a program with no game on screen (the menus, tests): no game, nothing to show or
// do in one.
class XNoGameEndLink : public XGameEndLink {
public:
    bool HasGame() override { return false; }
    int32_t ModeFlags() override { return 0; }
    int32_t Phase() override { return 0; }
    int32_t GameType() override { return 0; }
    int32_t LocalSide() override { return 1; }
    int32_t CountLocalEndTurns() override { return 0; }
    int32_t CountSideOneEndTurnsBefore() override { return 0; }
    // No game, no clock to run out and nobody else to move.
    bool ChessClockTimeLeft() override { return true; }
    bool IsLocalSideToMove() override { return true; }
    bool SavedSinceLastAction() override { return false; }
    void ShowStatistics() override {}
    XDialog* MakeStatistics() override { return nullptr; }
    void ShowObjectives() override {}
    void ShowHelp() override {}
    void SaveGameDialog() override {}
    void LoadGameDialog() override {}
    void SaveReplayDialog() override {}
    void AskMessageText() override {}
    void Surrender(int32_t) override {}
    void RestartScenario() override {}
    void ResumeReplayBar() override {}
    void PickSoundVariant(int32_t) override {}
    void RefreshGameList() override {}
};

// The registered link, or the one of no game on screen. Set null to go back.
XGameEndLink& GetGameEndLink();
void SetGameEndLink(XGameEndLink* link);
