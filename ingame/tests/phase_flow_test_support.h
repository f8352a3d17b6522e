#pragma once
// The phase flow's screen on a small board with four countries, the player in front of it who
// reads and answers its tips and boxes, and the phase engine's dispatch of phase requests (which
// the playback of pending commands does in the game).
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/base/texts/text_table.h"
#include "ingame/computer_player/computer_player_room.h"
#include "ingame/phases/phases_room.h"
#include "ingame/tests/dialog_player.h"
#include "ingame/tests/ingame_test_support.h"
#include "ingame/tests/playback_test_support.h"
#include "ingame/tests/scripted_scenario_link.h"
#include "model/commands/turns/end_phase_cmd.h"
#include "model/links/computer_player.h"
#include "model/links/scenario_link.h"
#include "model/tests/game_test_support.h"

namespace flowtest {

// The real screen; the computer player's turn is the test's.
class FlowScreen : public ingametest::RecordingScreen {
public:
    std::function<void()> computerTurn;
};

// The computer player of the flow's games: its turn is noted in the screen's log and played by the
// test's function, when there is one.
class ScriptedComputerPlayer : public XAITemplate {
public:
    explicit ScriptedComputerPlayer(FlowScreen& screen) : screen_(screen) {}
    void PlayTurn() override {
        screen_.log.push_back("computer plays");
        if (screen_.computerTurn) screen_.computerTurn();
    }
    bool Load(XStream&) override { return true; }
    bool Save(XStream&) override { return true; }

private:
    FlowScreen& screen_;
};

using ingametest::ScriptedScenarioLink;

// Scenario rules of the disclosures: how many the first turn allows, and whether one is obliged.
class FirstDiscloseRules : public XScenarioRules {
public:
    FirstDiscloseRules(int32_t first, bool obliged) : first_(first), obliged_(obliged) {}
    int32_t GetFirstDisclose() const override { return first_; }
    int32_t GetFurtherDisclose() const override { return 1; }
    bool IsFirstDisclosureObliged() const override { return obliged_; }

private:
    int32_t first_;
    bool obliged_;
};

// The begin handler of a phase request's target, as the playback runs it. The request is taken
// out of the history first; returns the target phase, 0 when the pending command is no request.
inline int32_t RunPendingRequest(XGameMain& screen) {
    XHistory& history = screen.GetGame()->GetMainHistory();
    auto* request = dynamic_cast<XEndPhaseCmd*>(history.GetCurrent());
    if (!request || request->PhaseLeft() != 0) return 0;
    const int32_t target = request->PhaseEntered();
    history.DropCurrent();
    switch (target) {
        case kPhaseGuerilla:
            screen.BeginGuerillaPhase();
            break;
        case kPhaseCombat:
            screen.BeginCombatPhase();
            break;
        case kPhaseDisclose:
            screen.BeginDisclosePhase();
            break;
        case kPhaseDeployment:
            screen.OnBeginDeployment();
            break;
        case kPhaseEndTurn:
            screen.onBeginEndTurn();
            break;
        default:
            break;
    }
    return target;
}

// Requests are run until the game waits for the player; the targets in order.
inline std::vector<int32_t> RunPendingRequests(XGameMain& screen) {
    std::vector<int32_t> targets;
    for (int guard = 0; guard < 20 && screen.GetGame(); ++guard) {
        const int32_t target = RunPendingRequest(screen);
        if (!target) break;
        targets.push_back(target);
    }
    return targets;
}

// Phase changes recorded in the main history: (from, to) pairs.
inline std::vector<std::pair<int32_t, int32_t>> RecordedChanges(const XHistory& history) {
    std::vector<std::pair<int32_t, int32_t>> changes;
    for (const auto& cmd : history.Commands())
        if (auto* p = dynamic_cast<const XEndPhaseCmd*>(cmd.get()); p && p->PhaseLeft() != 0)
            changes.emplace_back(p->PhaseLeft(), p->PhaseEntered());
    return changes;
}

class FlowFixture : public ingametest::ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        SetPlaybackCamera(&camera);
        SetLocalGameLink(&scenario);
        for (const auto& [key, text] : kTexts) gTextTable[key] = text;
        screen = MakeScreen();
        // Tests read the screen after it left the game.
        keepScreen = std::make_unique<XWinRef>(screen);
        auto game = BareGame(kModeHotSeat, kPhaseShowMovement);
        gametest::InstallUnitTypes();
        gametest::SetUpBoard(*game, 30, 20, 3);
        const char* names[] = {"Alpha", "Beta", "Gamma", "Delta"};
        gametest::AddCountry(*game, 1, 0, 0, 9, 9, XPOS{4, 4}, kSizeSmall);
        gametest::AddCountry(*game, 2, 10, 0, 19, 9, XPOS{14, 4}, kSizeSmall);
        gametest::AddCountry(*game, 3, 20, 0, 29, 9, XPOS{24, 4}, kSizeSmall);
        gametest::AddCountry(*game, 4, 0, 10, 9, 19, XPOS{4, 14}, kSizeLarge);
        gametest::RebuildHexLists(*game);
        for (int32_t id = 1; id <= 4; ++id) {
            XCountry* c = game->GetCountry(id);
            c->SetName(names[id - 1]);
            c->totalRevenue = 0;
            c->revenueDose = 0;
            c->contribution = 0;
            c->guerillaMoney = 0;
            c->bank = 0;
            c->allianceSide = 0;
        }
        screen->SetGame(std::move(game));
        screen->ComputerPlayer().SetPlayer(std::make_unique<ScriptedComputerPlayer>(*screen));
        script = [this](int) { player.AnswerFront(); };
    }
    void TearDown() override {
        // Leaving a LAN game waits: time runs, dialogs close.
        script = [this](int) {
            clock.Advance(100);
            if (XWin* front = FrontModal()) front->Close(1);
        };
        XGameMain::CloseCurrent();
        keepScreen.reset();
        for (const auto& [key, text] : kTexts) gTextTable.erase(key);
        XPhasesRoom::ResetTurnEnd();
        SetPlaybackCamera(nullptr);
        SetLocalGameLink(nullptr);
        ScreenFixture::TearDown();
    }

    // A suite may put a screen of its own in place of the plain one.
    virtual FlowScreen* MakeScreen() { return NewScreen<FlowScreen>(); }

public:
    XGameData& Game() { return *screen->GetGame(); }
    XCountry& Country(int32_t id) { return *Game().GetCountry(id); }
    // The local side's turn begins as the playback begins it after the opponent's turn.
    void RequestGuerilla() {
        Game().GetMainHistory().Append(std::make_unique<XEndPhaseCmd>(0, kPhaseGuerilla, Game().GetLocalSide()));
    }

    const std::vector<std::pair<std::string, std::wstring>> kTexts = {
        {"warning_060", L"%s takes the seat"},
        {"tip_003", L"Guerrilla in %s"},
        {"tip_023", L"[chapter xxx]Pays %d."},
        {"tip_024", L" %s gives %d."},
        {"tip_010a", L"Buy in %s"},
        {"warning_007", L"Last revenue of %s"},
        {"warning_007a", L"and"},
        {"warning_002a", L"Guerrilla left in "},
        {"warning_002", L"Guerrillas left in "},
        {"warning_003", L". End?"},
        {"warning_009", L"Nothing bought in %s"},
        {"warning_008", L"Nothing bought in %s!"},
        {"wait_to_send_turn", L"wait"},
        {"wait_to_send_turn_offline", L"wait offline"},
        {"opponent_join", L"joined"},
        {"network_lag", L"lag"},
        {"opponent_turn", L"their turn"},
        {"turn_kept", L"kept"},
        {"turn_not_stored", L"not stored: %s"},
        {"lose_warning", L"you lose"},
        {"warning_023d", L"all done"},
        {"turns_left", L"%d turns left"},
        {"last_turn", L"last turn"},
    };
    FlowScreen* screen = nullptr;
    std::unique_ptr<XWinRef> keepScreen;
    ingametest::DialogPlayer player;
    // The camera's flights, each to a hex's point (10 col, 0, 10 row).
    playbacktest::FakePlaybackCamera camera;
    ScriptedScenarioLink scenario;
};

}  // namespace flowtest
