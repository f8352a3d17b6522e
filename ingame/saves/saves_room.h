#pragma once
// The saves room: the files behind the running game. It knows the campaign script whose state
// file campaign saves carry, whether the game has been saved since its last change, and the
// replay file shown.
#include <string>

class XSavesRoom {
public:
    // A plain ".msl" name; empty outside campaigns.
    const std::string& CampaignScript() const { return campaignScript_; }
    void SetCampaignScript(const std::string& name) { campaignScript_ = name; }

    // Saved since the game last changed: leaving asks nothing then.
    bool IsSaved() const { return saved_; }
    // A whole save file was written.
    void MarkSaved() { saved_ = true; }
    // The game changed (a new game, or a command of the player).
    void MarkChanged() { saved_ = false; }

    // The replay file shown; empty outside replays and once the whole game is replayed.
    const std::string& ReplayPath() const { return replayPath_; }
    void SetReplayPath(const std::string& path) { replayPath_ = path; }

private:
    std::string campaignScript_;
    bool saved_ = false;
    std::string replayPath_;
};
