#pragma once
// XTrainWithAIMenu: the single-player screen, a thin frame around the scenario choice panel. The
// panel chooses; this screen starts a local game on the chosen scenario (or, with the developer
// switch misc "AiSimulation" on a kind-4 scenario, a batch of computer-against-computer games
// written as replays) and goes back to the main menu. StartScenario is the same start without
// the panel, for the in-game screen's next scenario.
#include <cstdint>
#include <functional>
#include <string>

#include "ui/win.h"

class XScenarioCtrl;
struct XLocalGameOptions;

// misc "AiSimulation" as the last start on a kind-4 panel took it, else 0; it keeps its value
// after a batch until the next start.
extern int32_t gAiSimulation;

// One computer-against-computer game of the batch; the model's runner unless tests put theirs.
using XAiVsAiRunner = std::function<bool(int32_t kind, const std::string& scenarioPath, int32_t side,
                                         const std::string& replayPath, int32_t index)>;
extern XAiVsAiRunner gAiVsAiRunner;

// The name of a batch replay, relative to the working folder: "replays//ai", the number padded
// with zeros to five digits (longer numbers whole), ".rep".
std::string AiBatchReplayName(int32_t index);

// The arguments of a local game on a panel of the kind: kind 4 takes the difficulty (misc
// "AILevel"), the density and the revenue turns and builds no script set-up; other kinds take
// misc "menu" as the game's kind.
XLocalGameOptions LocalGameOptionsFor(int32_t kind, int32_t side, int32_t density, int32_t revenueTurns);

class XTrainWithAIMenu : public XWin {
public:
    static constexpr int32_t kWidth = 510;
    static constexpr int32_t kHeight = 484;
    static constexpr const char* kWindowName = "single_player_screen";

    XTrainWithAIMenu();

    int OnShow() override;
    int OnScreenResize() override;
    int OnChar(uint32_t character) override;
    void Destroy() override;

    int OnStart();
    int OnBack();

    XScenarioCtrl* Panel() const { return panel_; }

private:
    // The batch of computer games; the screen stays.
    void RunSimulationBatch(int32_t kind, const std::string& path, int32_t side);

    XScenarioCtrl* panel_ = nullptr;
};

// Starts a local game on a scenario of the kind's folder by name, with the side; false (after a
// message, with the single-player screen or the main menu back on the root window) when the game
// cannot be built.
bool StartScenario(const std::string& name, int32_t kind, int32_t side);
