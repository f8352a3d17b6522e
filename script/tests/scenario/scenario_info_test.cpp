// Scenario information: the cache by name, the statuses, the built-in scenario table and the
// mini-map texture names.
#include "script/scenario/scenario_info.h"

#include <gtest/gtest.h>

#include <string>

#include "model/maps/map_file.h"
#include "script/host/script_hosts.h"
#include "script/scenario/lua_script_parser.h"
#include "script/scenario/scenario_paths.h"
#include "script/tests/script_test_support.h"

namespace {

// Checks what the scenario list learns about a script: its information, its status, its built-in
// id and its mini-map texture. The fixture writes small maps and scripts into a temporary root,
// and Info() reads a script into the global cache by way of an information parser. Status and
// texture lookups then work by name from that cache, so it is emptied before and after each test.
class ScenarioInfoTest : public ::testing::Test {
protected:
    void SetUp() override {
        gScenarioInfoCache.clear();
        SetScenarioRoot(dir.str());
        SetMapsFolder(dir.str() + "/maps/");
        WriteMap("good.map", "\x01\x02\x03\x04");
        WriteMap("zero.map", std::string(4, '\0'));
    }
    void TearDown() override {
        gScenarioInfoCache.clear();
        SetScenarioRoot(".");
        SetMapsFolder("./maps/");
        DeleteGameLuaVM();
    }
    // Writes a 16-byte header with the value 16 at offsets 8 and 12, followed by the body. The two
    // maps differ only in their four body bytes, and that alone separates status 32 from status 2.
    void WriteMap(const std::string& name, const std::string& body) {
        std::string header(16, '\0');
        header[8] = 16;
        header[12] = 16;
        WriteTextFile(dir.path() / "maps" / name, header + body);
    }
    // The script sets its title to its own name, so a test can tell from the title which script
    // was read. Without victory it has no CheckForVictory function.
    void WriteScenario(const std::string& name, const std::string& map, bool victory) {
        WriteTextFile(dir.path() / "scenarios/net" / (name + ".scl"),
                      "local p = GetProperties()\np.Title = '" + name + "'\np.Map = '" + map +
                          "'\np.Picture = 'pic_" + name + "'\n" +
                          (victory ? "function CheckForVictory() return 0 end\n" : ""));
    }
    int32_t Info(const char* name) {
        XLuaScriptParser parser(0);
        char path[300];
        return GetScenarioInfo(parser, name, path, sizeof(path));
    }

    qrvtest::TempDir dir;
    ScriptLog log{dir};
};

TEST_F(ScenarioInfoTest, StatusTable) {
    WriteScenario("fine", "good.map", true);
    WriteScenario("novictory", "good.map", false);
    WriteScenario("nomap", "absent.map", true);
    WriteScenario("nomapnovictory", "absent.map", false);
    WriteScenario("zero", "zero.map", true);
    WriteScenario("v6 demo", "good.map", true);
    // Reading succeeds even where the map or the victory function is absent; such faults show up
    // only in the status. These calls also fill the cache that the status lookups use.
    for (const char* name : {"fine", "novictory", "nomap", "nomapnovictory", "zero", "v6 demo"})
        EXPECT_EQ(Info(name), 1) << name;
    // An absent map outranks an absent victory function, so "nomapnovictory" gives 1 and not 4.
    // With builtIn set, "fine" drops to 16 because its name is not in the built-in table, while
    // "v6 demo" keeps 32. "unknown" was never read and gives 1.
    struct Case {
        const char* name;
        bool builtIn;
        int32_t status;
    } cases[] = {
        {"fine", false, 32},    {"fine", true, 16},    {"novictory", false, 4},
        {"novictory", true, 4}, {"nomap", false, 1},   {"nomapnovictory", false, 1},
        {"zero", false, 2},     {"v6 demo", true, 32}, {"unknown", false, 1},
    };
    for (const Case& c : cases) EXPECT_EQ(GetScenarioStatus(c.name, c.builtIn), c.status) << c.name;
}

TEST_F(ScenarioInfoTest, CacheKeySharedByCaseAndExtension) {
    WriteScenario("alpha", "good.map", true);
    EXPECT_EQ(Info("alpha"), 1);
    ASSERT_EQ(gScenarioInfoCache.size(), 1u);
    // Later reads come from the cache, even after the file is gone.
    std::filesystem::remove(dir.path() / "scenarios/net/alpha.scl");
    XLuaScriptParser parser(0);
    char path[300];
    EXPECT_EQ(GetScenarioInfo(parser, "ALPHA", path, sizeof(path)), 1);
    EXPECT_EQ(parser.GetTitle(), L"alpha");
    EXPECT_EQ(GetScenarioStatus("Alpha.scl", false), 32);
    EXPECT_EQ(GetScenarioStatus("alpha.x.y", false), 32);
    EXPECT_EQ(gScenarioInfoCache.size(), 1u);
    // The key is lower case and ends at the first dot, so names that differ only after that dot
    // share one entry.
    EXPECT_EQ(ScenarioInfoKey("Two.Dots.scl"), "two");
    // A path that does not fit fails; a missing scenario is not cached.
    char small[8];
    // The entry is cached by now, yet a path buffer of 8 characters still makes the call fail.
    EXPECT_EQ(GetScenarioInfo(parser, "alpha", small, sizeof(small)), 0);
    EXPECT_EQ(Info("missing"), 0);
    EXPECT_EQ(Info("../alpha"), 0);
    EXPECT_EQ(gScenarioInfoCache.size(), 1u);
}

TEST_F(ScenarioInfoTest, BuiltInScenarioNames) {
    struct Case {
        const char* name;
        int32_t id;
    } cases[] = {{"v6 demo", 2},   {"V6 DEMO.scl", 2},     {"DemoLand", 8}, {"demoland.SCL", 8},
                 {"demoland2", 0}, {"v6 demo.scl.scl", 0}, {"", 0}};
    // Case is ignored and one ".scl" is taken off before the whole name is compared. "v6
    // demo.scl.scl" keeps one extension and does not match.
    for (const Case& c : cases) {
        EXPECT_EQ(FindBuiltInScenarioId(c.name), c.id) << c.name;
        EXPECT_EQ(IsDemoScenario(c.name), c.id != 0) << c.name;
    }
    EXPECT_EQ(FindBuiltInScenarioId(nullptr), 0);
}

TEST_F(ScenarioInfoTest, MiniMapNames) {
    WriteScenario("beta", "good.map", true);
    EXPECT_EQ(GetScenarioMiniMapName("some.map", 3), "some.map.mini_map_big.dds");
    // A map file name is answered from the name alone, without reading a scenario.
    EXPECT_TRUE(gScenarioInfoCache.empty());
    EXPECT_EQ(GetScenarioMiniMapName("some.dat", 1), "some.dat.small_map_big.dds");
    // In these cases 0 gives the script's own picture, while 1, 2 and 3 give a texture name built
    // on the map's file name.
    EXPECT_EQ(GetScenarioMiniMapName("beta.scl", 0), "pic_beta");
    EXPECT_EQ(GetScenarioMiniMapName("beta", 2), "good.map.mini_map_big_new.dds");
    EXPECT_EQ(GetScenarioMiniMapName("", 1), "");
    EXPECT_EQ(GetScenarioMiniMapName("nothing", 1), "");
}

}  // namespace
