// The game's own answer to the browser's status question: saved games name their scenario by its
// path in the game folder and replays name their map, and both are loadable when that file is
// there as the loaders find it; a scenario the lists have read keeps its cached status.
#include <gtest/gtest.h>

#include <filesystem>

#include "core/tests/support/log_capture.h"
#include "frontend/files/file_browser_host.h"
#include "frontend/tests/files/file_browser_test_support.h"
#include "model/maps/map_file.h"
#include "platform/sys/files.h"
#include "script/scenario/scenario_info.h"
#include "script/scenario/scenario_paths.h"

namespace {

// Builds a small game folder on disk and points the scenario root and the maps folder at it. Those
// two and the info cache are global, so they outlive each test and have to be set and put back
// around it.
class FileBrowserHostTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* folder : {"scenarios/net", "scenarios/train", "maps", "outside"})
            std::filesystem::create_directories(dir.path() / folder);
        // The files under "outside" really exist, so "./scenarios/../outside/evil.scl" is refused
        // for where it leads, not because nothing is there.
        for (const char* file : {"scenarios/net/duel.scl", "scenarios/train/first.scl", "scenarios/versus.scl",
                                 "maps/planet.map", "outside/evil.scl", "outside/evil.map"})
            ASSERT_TRUE(plat::WriteFileAtomically(dir / file, "x", 1));
        SetScenarioRoot(dir.str());
        SetMapsFolder(dir / "maps");
        // An entry left by an earlier test would otherwise be able to answer in place of the
        // files.
        gScenarioInfoCache.clear();
    }
    void TearDown() override {
        gScenarioInfoCache.clear();
        SetScenarioRoot(".");
        SetMapsFolder("./maps/");
    }

    qrvtest::TempDir dir;
    // Declared after dir because its initialiser uses the folder's path; members are destroyed in
    // reverse, so the capture ends before the folder object does.
    qrvtest::LogCapture log{dir.str()};
    XGameFileBrowserHost host;
};

TEST_F(FileBrowserHostTest, ScenariosAndMapsThatAreThereArePlayable) {
    struct Case {
        std::string name;
        int32_t status;
        const char* why;
    } cases[] = {
        {"./scenarios/net/duel.scl", kScenarioPlayable, "a saved game's scenario path"},
        {"scenarios/train/first.scl", kScenarioPlayable, "without the leading ./"},
        {".\\scenarios\\net\\duel.scl", kScenarioPlayable, "with the other separator"},
        {"versus.scl", kScenarioPlayable, "a plain name, looked up in the scenario folders"},
        {"./scenarios/net/gone.scl", kScenarioNotCached, "the scenario is missing"},
        {"./scenarios/../outside/evil.scl", kScenarioNotCached, "a path out of the scenario folders"},
        {"../outside/evil.scl", kScenarioNotCached, "a path out of the game folder"},
        {"planet.map", kScenarioPlayable, "a replay's map"},
        {"PLANET.MAP", kScenarioPlayable, "as the map loader finds it, whatever the case"},
        {"gone.map", kScenarioNotCached, "the map is missing"},
        {"../outside/evil.map", kScenarioNotCached, "a map name that leaves the maps folder"},
        {"", kScenarioNotCached, "no name"},
    };
    for (const Case& c : cases) EXPECT_EQ(host.ScenarioStatus(c.name), c.status) << c.why;
}

TEST_F(FileBrowserHostTest, AScenarioTheListsHaveReadKeepsItsCachedStatus) {
    // The keys are bare names: "./scenarios/net/duel.scl" is answered from "duel" and "planet.map"
    // from "planet", without folder or extension.
    gScenarioInfoCache["duel"].status = kScenarioMapChecksumZero;
    gScenarioInfoCache["planet"].status = kScenarioNoVictoryCheck;
    gScenarioInfoCache["lost"].status = kScenarioNotCached;
    // Both files are on disk and would count as playable with an empty cache, so these other
    // statuses can only come from the entries.
    EXPECT_EQ(host.ScenarioStatus("./scenarios/net/duel.scl"), kScenarioMapChecksumZero);
    EXPECT_EQ(host.ScenarioStatus("planet.map"), kScenarioNoVictoryCheck);
    // The file has to be there: without it the same status would also follow from a missing
    // scenario, and the check would not show that the cached entry wins.
    ASSERT_TRUE(plat::WriteFileAtomically(dir / "scenarios/net/lost.scl", "x", 1));
    EXPECT_EQ(host.ScenarioStatus("lost.scl"), kScenarioNotCached) << "read, and its map was missing";
}

}  // namespace
