#pragma once
// What the quick menu and the victory screen ask of the in-game screen.
#include <cstdint>

#include "model/commands/basic_cmd.h"

class XGameScreenMenu {
public:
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

protected:
    ~XGameScreenMenu() = default;
};
