#pragma once
// The playback's fakes: a command whose type, version, units and validity the test chooses, a
// recording camera, a tip host that can claim a command-line replay, the process exit seam, a
// screen that records the replay it is asked to load (its phase flow is the real one), and a
// fixture that answers tips and gives the games a scenario whose victory rule the test sets.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ingame/pipeline/close_camera.h"
#include "ingame/tests/engine_clock_hold.h"
#include "ingame/tests/ingame_test_support.h"
#include "ingame/tests/scripted_scenario_link.h"
#include "model/commands/basic_cmd.h"
#include "ui/controls/dialogs/std_dialog.h"
#include "ui/controls/dialogs/tip_table.h"
#include "ui/controls/dialogs/tip_host.h"

namespace playbacktest {

// A command of any type id that applies by counting.
class ProbeCmd : public XCmdOf<ProbeCmd> {
public:
    ProbeCmd(int32_t type, int32_t active = 0, int32_t passive = 0, bool valid = true)
        : XCmdOf(type, kCommandVersion), active_(active), passive_(passive), valid_(valid) {}
    int Apply(bool) override {
        ++applied;
        return 1;
    }
    int CanBeMade() const override { return valid_ ? 1 : 0; }
    int32_t GetActiveUnit() const override { return active_; }
    int32_t GetPassiveUnit() const override { return passive_; }

    static inline int applied = 0;

private:
    int32_t active_, passive_;
    bool valid_;
};

class FakePlaybackCamera : public XPlaybackCamera {
public:
    bool HexToWorld(XPOS hex, float out[3]) override {
        out[0] = 10.0f * static_cast<float>(hex.x);
        out[1] = 0.0f;
        out[2] = 10.0f * static_cast<float>(hex.y);
        return true;
    }
    void StartFlight(const XCameraFlight& flight) override { flights.push_back(flight); }
    bool IsPointInView(const float[3]) override { return inView; }
    float HeightAbove(const float[3]) override { return height; }
    void GetPositionAndAngles(float position[3], float angles[3]) override {
        for (int i = 0; i < 3; ++i) {
            position[i] = 100.0f + static_cast<float>(i);
            angles[i] = 0.5f * static_cast<float>(i);
        }
    }

    std::vector<XCameraFlight> flights;
    bool inView = true;
    float height = 500.0f;
};

class FakeTipHost : public XTipHost {
public:
    bool CommandLineReplayPlaying() override { return commandLineReplay; }
    const SCENARIO_PROPERTIES* RunningGameProperties() override { return nullptr; }
    bool commandLineReplay = false;
};

// The exit codes the seam was asked for.
inline std::vector<int>& ExitCodes() {
    static std::vector<int> codes;
    return codes;
}
inline void RecordExit(int code) {
    ExitCodes().push_back(code);
}

// The real screen, but for the replay it is asked to load, recorded.
class PlaybackScreen : public ingametest::RecordingScreen {
public:
    bool LoadReplay(const std::string& path, bool, int32_t, int32_t) override {
        log.push_back("load replay " + path);
        return true;
    }

    bool Has(const std::string& entry) const {
        for (const std::string& e : log)
            if (e == entry) return true;
        return false;
    }
};

class PlaybackFixture : public ingametest::ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        SetPlaybackCamera(&camera);
        SetTipHost(&tipHost);
        SetLocalGameLink(&scenario);
        SetPlaybackExit(&RecordExit);
        ExitCodes().clear();
        ProbeCmd::applied = 0;
        clockHold.emplace(100.0f, 1.0f);
        // Tips are answered from the table (1 when not listed) and their ids recorded.
        script = [this](int) {
            if (auto* tip = dynamic_cast<XStdDialog*>(FrontModal())) {
                tips.push_back(tip->Row().id);
                const auto it = answers.find(tip->Row().id);
                tip->Finish(it == answers.end() ? 1 : it->second);
            } else {
                ingametest::CloseFront();
            }
        };
    }
    void TearDown() override {
        clockHold.reset();
        SetPlaybackExit(nullptr);
        SetTipHost(nullptr);
        SetPlaybackCamera(nullptr);
        SetLocalGameLink(nullptr);
        ScreenFixture::TearDown();
    }

    FakePlaybackCamera camera;
    FakeTipHost tipHost;
    // The games' scenario: the screen's own victory check asks its rule.
    ingametest::ScriptedScenarioLink scenario;
    std::map<int32_t, int32_t> answers;
    std::vector<int32_t> tips;
    std::optional<ingametest::EngineClockHold> clockHold;
};

}  // namespace playbacktest
