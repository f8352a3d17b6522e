#pragma once
// The sample content as the computer player meets it: the source tree's scenarios, unit script and
// planet copied into the test's folder, the scenario factory, the local-game link and the real
// computer player registered, the computer-against-computer run rooted in the folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "ai/strategy/ai_install.h"
#include "core/base/texts/text_table.h"
#include "core/base/user_data/settings.h"
#include "core/tests/support/log_capture.h"
#include "model/games/ai_vs_ai.h"
#include "model/units/unit_desc.h"
#include "platform/tests/source_tree.h"
#include "script/tests/sample_planet_game.h"

namespace aitest {

// The computer-against-computer scenario of the sample content (a deathmatch on the planet).
inline constexpr const char* kDeathmatch = "scenarios/net/deathmatch.scl";
inline constexpr int32_t kDeathmatchMode = 4;

class SamplePlanet {
public:
    explicit SamplePlanet(const qrvtest::TempDir& dir) : dir_(dir), savedSettings_(GetSettingsPath()) {
        SetSettingsPath(dir.str() + "/settings.ini");
        ClearSettingsCache();
        planet_ = std::make_unique<qrvtest::SamplePlanetGame>(qrvtest::SourcePath("content"), dir.path());
        ready = planet_->Ready();
        gTextTable["ai"] = L"Computer";
        gTextTable["default_pl1name"] = L"Red player";
        gTextTable["default_pl2name"] = L"Green player";
        InstallComputerPlayer();
        SetAiVsAiRoot(dir.str());
    }
    ~SamplePlanet() {
        SetAiVsAiRoot(".");
        UninstallComputerPlayer();
        planet_.reset();
        gTextTable.erase("ai");
        gTextTable.erase("default_pl1name");
        gTextTable.erase("default_pl2name");
        ResetUnitDescs();
        SetSettingsPath(savedSettings_);
        ClearSettingsCache();
    }
    SamplePlanet(const SamplePlanet&) = delete;
    SamplePlanet& operator=(const SamplePlanet&) = delete;

    bool ready = false;

private:
    const qrvtest::TempDir& dir_;
    std::string savedSettings_;
    std::unique_ptr<qrvtest::SamplePlanetGame> planet_;
};

// A test on the sample planet in a folder of its own, its log captured there.
class SamplePlanetTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(planet.ready); }
    qrvtest::TempDir dir;
    qrvtest::LogCapture log{dir.str()};
    SamplePlanet planet{dir};
};

}  // namespace aitest
