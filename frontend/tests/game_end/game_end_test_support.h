#pragma once
// A running game as the victory screen and the quick menu see it, set by the test; every action,
// music call and question is noted, and questions are answered from a list (OK when it runs out).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frontend/game_end/game_end_engine.h"
#include "frontend/game_end/game_end_link.h"
#include "ui/controls/dialogs/dialog.h"

namespace fetest {

// Both the game's link and the engine, so that the actions and the questions land in one list in
// the order they were made.
class RecordingGameEndLink : public XNoGameEndLink, public XGameEndEngine {
public:
    RecordingGameEndLink() {
        SetGameEndLink(this);
        SetGameEndEngine(this);
    }
    ~RecordingGameEndLink() override {
        SetGameEndEngine(nullptr);
        SetGameEndLink(nullptr);
    }
    RecordingGameEndLink(const RecordingGameEndLink&) = delete;
    RecordingGameEndLink& operator=(const RecordingGameEndLink&) = delete;

    bool HasGame() override { return hasGame; }
    int32_t ModeFlags() override { return modeFlags; }
    int32_t Phase() override { return phase; }
    int32_t GameType() override { return gameType; }
    int32_t LocalSide() override { return localSide; }
    int32_t CountLocalEndTurns() override { return localEndTurns; }
    int32_t CountSideOneEndTurnsBefore() override { return sideOneEndTurnsBefore; }
    bool ChessClockTimeLeft() override { return clockTimeLeft; }
    bool IsLocalSideToMove() override { return localToMove; }
    bool SavedSinceLastAction() override { return saved; }

    void ShowStatistics() override { calls.push_back("statistics"); }
    // A statistics dialog of the game as it stands when asked, when the test wants one.
    XDialog* MakeStatistics() override {
        if (!statisticsAtBuild) return nullptr;
        calls.push_back("statistics made");
        return new XDialog();
    }
    void ShowObjectives() override { calls.push_back("objectives"); }
    void ShowHelp() override { calls.push_back("help"); }
    void SaveGameDialog() override { calls.push_back("save game"); }
    void LoadGameDialog() override { calls.push_back("load game"); }
    void SaveReplayDialog() override { calls.push_back("save replay"); }
    void AskMessageText() override { calls.push_back("message"); }
    void Surrender(int32_t side) override { calls.push_back("surrender " + std::to_string(side)); }
    void RestartScenario() override { calls.push_back("restart"); }
    void ResumeReplayBar() override { calls.push_back("resume"); }
    void PickSoundVariant(int32_t group) override { calls.push_back("sound " + std::to_string(group)); }
    void RefreshGameList() override { calls.push_back("refresh"); }
    void RunOptionsMenu() override { calls.push_back("options"); }
    void CloseMainWindow() override { calls.push_back("close window"); }
    void PlayOnlyTrack(const std::string& track) override { music.push_back("play " + track); }
    void ClearPlaylist() override { music.push_back("clear"); }
    int32_t Ask(const char* key, uint32_t flags) override {
        calls.push_back(std::string("ask ") + key + (flags == kGameEndAskOkCancel ? " ok/cancel" : " ok"));
        if (answers.empty()) return kGameEndAnswerOk;
        const int32_t answer = answers.front();
        answers.erase(answers.begin());
        return answer;
    }

    bool statisticsAtBuild = false;
    bool hasGame = true;
    int32_t modeFlags = 1;
    int32_t phase = 2;
    int32_t gameType = 0;
    int32_t localSide = 1;
    int32_t localEndTurns = 0;
    int32_t sideOneEndTurnsBefore = 0;
    bool clockTimeLeft = true;
    bool localToMove = true;
    bool saved = false;
    std::vector<int32_t> answers;
    std::vector<std::string> calls;
    std::vector<std::string> music;
};

}  // namespace fetest
