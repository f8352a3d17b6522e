// The sample unit script fills every type of the roster as the roster table says, and the carry
// table's carriers offer cargo slots.
#include "script/scenario/unit_script.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "model/units/unit_desc.h"
#include "script/host/lua_vm.h"
#include "script/tests/script_test_support.h"
#include "platform/tests/source_tree.h"

namespace {

TEST(UnitScriptTest, FillsTheRoster) {
    qrvtest::TempDir dir;
    ScriptLog log(dir);
    std::filesystem::create_directories(dir.path() / "scripts");
    std::filesystem::copy_file(qrvtest::SourcePath("content/scripts") / "units.lua",
                               dir.path() / "scripts" / "units.lua");
    ScriptFiles files(dir.str());
    enLuaVM host(false);
    ASSERT_EQ(host.start(), 1);
    ASSERT_EQ(RunUnitScript(host), 1) << log.text();
    EXPECT_FALSE(log.contains("!!!ERROR IN SCRIPT")) << log.text();

    std::set<int32_t> roster;
    for (int32_t type = 0; type <= 42; ++type) roster.insert(type);
    for (int32_t type : {88, 98, 99}) roster.insert(type);
    for (int32_t type : roster) {
        const UNIT* u = GetUnitDesc(type);
        ASSERT_NE(u, nullptr);
        EXPECT_FALSE(u->scn_name.empty()) << type;
        EXPECT_GT(u->HP, 0) << type;
        EXPECT_GT(u->MP, 0) << type;
        EXPECT_GE(u->transport, 0) << type;
        EXPECT_LE(u->transport, 8) << type;
        EXPECT_TRUE(u->ability >= 0 && u->ability <= 8) << type;
        if (type != 99) {
            EXPECT_GT(u->WD, 0) << type;
        }
    }
    // The two factions by the AI's kind table: race-0 and race-1 types of each kind.
    const int32_t kinds[][2] = {{0, 13},  {2, 15},  {4, 17},  {1, 14},  {3, 16},  {5, 18},  {6, 19},
                                {7, 20},  {10, 23}, {8, 21},  {9, 22},  {12, 25}, {11, 24}, {26, 28},
                                {30, 31}, {27, 36}, {39, 29}, {33, 38}, {32, 37}, {40, 34}, {41, 35}};
    for (const auto& kind : kinds) {
        const UNIT* human = GetUnitDesc(kind[0]);
        const UNIT* alien = GetUnitDesc(kind[1]);
        EXPECT_EQ(human->race, 0) << kind[0];
        EXPECT_EQ(alien->race, 1) << kind[1];
        EXPECT_EQ(human->ability, alien->ability) << kind[0];
        EXPECT_EQ(human->group, alien->group) << kind[0];
    }
    // Carriers of the carry table offer slots; aircraft are class 4; the ships sail.
    struct Carrier {
        int32_t type;
        int32_t slots;
    } carriers[] = {{6, 2}, {10, 4}, {12, 4}, {19, 2}, {23, 4}, {25, 4}, {29, 1}, {32, 1}, {37, 1}, {39, 1}};
    for (const Carrier& c : carriers) EXPECT_EQ(GetUnitDesc(c.type)->transport, c.slots) << c.type;
    EXPECT_EQ(GetUnitDesc(11)->ability, 4);
    EXPECT_EQ(GetUnitDesc(24)->ability, 4);
    EXPECT_EQ(GetUnitDesc(98)->ability, 8);
    EXPECT_EQ(GetUnitDesc(98)->transport, 8);
    EXPECT_EQ(GetUnitDesc(8)->ability, 8);
    EXPECT_EQ(GetUnitDesc(21)->ability, 8);
}

}  // namespace
