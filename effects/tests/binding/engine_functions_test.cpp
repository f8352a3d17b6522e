// The engine's global script functions run through Lua against the effects bank on the null
// device: effects and world objects, holders, tables and arrays by id, random numbers, confined
// scripts and file searches, and the dead-node refusal.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "core/base/user_data/settings.h"
#include "effects/tests/bank_engine_support.h"
#include "model/commands/scripted/super_weapon_cmd.h"
#include "scene/binding/scene_api_functions.h"
#include "scene/binding/script_engine_link.h"
#include "scene/effect.h"
#include "script/host/lua_vm.h"
#include "script/host/packages/added_packages.h"
#include "script/host/packages/bound_objects.h"
#include "script/tests/lua_runner.h"

namespace {

using namespace effectstest;

// Plays the engine's part for the script functions: console lines are kept in call order, and UIDs
// are looked up among the nodes a test has put in the list. The list holds bare pointers and takes
// no reference, so a test has to empty it before it drops a node's last reference.
class RecordingEngineLink : public enNoScriptEngineLink {
public:
    void consoleWrite(const std::string& text) override { lines.push_back(text); }
    // On a duplicate UID the node added first wins. The nullptr for an unknown UID reaches the
    // script as nil.
    enTransform* getTransformByUID(int32_t uid) override {
        for (enTransform* node : nodes)
            if (node->uid == uid) return node;
        return nullptr;
    }
    std::vector<std::string> lines;
    std::vector<enTransform*> nodes;
};

class EngineFunctionsTest : public BankEngineTest {
protected:
    // The settings path moves into the test's own directory before the cache is cleared, so values
    // cached from the former path don't carry over and a test's changes, such as treesShadows,
    // stay apart from it.
    EngineFunctionsTest() {
        savedSettings_ = GetSettingsPath();
        SetSettingsPath(dir.str() + "/settings.ini");
        ClearSettingsCache();
        SetScriptEngineLink(&link);
        AddScriptPackage(OpenScenePackage);
        started = host.start() == 1;
    }
    // The host closes while the link, the factory and the view still stand, because the script's
    // holders give back their nodes and cargo when they go. The factory's update then sweeps the
    // effects nobody holds. The link is a member of this fixture, so the global pointer to it must
    // be reset before the members are destroyed.
    ~EngineFunctionsTest() override {
        host.close();
        factory().update();
        SetScriptEngineLink(nullptr);
        SetSettingsPath(savedSettings_);
        ClearSettingsCache();
    }
    std::string eval(const std::string& code) { return Eval(host, code); }
    // The first kind of the class type whose effect the bank builds.
    int32_t BuiltKind(int32_t classType) {
        // Whether the bank can build a kind is found out by building it; the probe's reference is
        // given back at once. When no kind can be built the answer is -1, which the tests catch
        // with ASSERT_GE(kind, 0).
        for (int32_t kind : KindsOfClassType(classType)) {
            enTransform* node = factory().createEffect(kind, nullptr, nullptr);
            if (!node) continue;
            node->Release();
            return kind;
        }
        return -1;
    }

    RecordingEngineLink link;
    enLuaVM host{true};
    bool started = false;

private:
    std::string savedSettings_;
};

TEST_F(EngineFunctionsTest, CreateEffectReportsTheScratchKindAndWorldEffectsTheirOwn) {
    ASSERT_TRUE(started);
    const int32_t kind = BuiltKind(2);
    ASSERT_GE(kind, 0);
    const std::string k = std::to_string(kind);
    EXPECT_EQ(eval("return createEffect(" + k + "):getEffectType()"), "801");
    EXPECT_EQ(eval("return createWorldEffect(" + k + ", 100, -50, true):getEffectType()"), k);
    ASSERT_EQ(view.world.size(), 1u) << "the world holds the decoration";
    enTransform* placed = view.world.front();
    // The script's two coordinates land in the translation row as x and z: 100 in m[3][0] and -50
    // in m[3][2].
    EXPECT_EQ(placed->localMatrix.m[3][0], 100.0f);
    EXPECT_EQ(placed->localMatrix.m[3][2], -50.0f);
    // treesShadows off: one shadow copy, technique 49.
    ASSERT_EQ(placed->children.size(), 1u);
    EXPECT_EQ(placed->children.front()->item.material, 49);
    // The setting counts for the next effect created, without restarting the host: the new
    // decoration gets two children where the first one got a single copy.
    SetSettingInt("Graphix", "treesShadows", 1);
    EXPECT_EQ(eval("return createWorldEffect(" + k + ", 10, -10):getEffectType()"), k);
    ASSERT_EQ(view.world.size(), 2u);
    ASSERT_EQ(view.world.back()->children.size(), 2u);
    EXPECT_EQ(view.world.back()->children.front()->item.material, 26);
    EXPECT_EQ(view.world.back()->children.front()->renderMode, 1);
    // A kind outside the bank makes nothing.
    EXPECT_EQ(eval("return createEffect(1801)"), "nil");
    EXPECT_EQ(eval("return createWorldEffect(-3, 0, 0)"), "nil");
}

TEST_F(EngineFunctionsTest, AnUnheldEffectGoesWithTheNextFrameAndItsValueStopsWorking) {
    ASSERT_TRUE(started);
    const int32_t kind = BuiltKind(2);
    ASSERT_GE(kind, 0);
    // E is a global so that the value outlives this chunk and can be tried again after the frame.
    // It keeps no reference to the node, which is why one factory update is enough to end the
    // effect.
    EXPECT_EQ(eval("E = createEffect(" + std::to_string(kind) + ") return E:isAlive()"), "true");
    factory().update();
    // Eval hands back the text of a Lua error, so the refusal is looked for in the returned
    // string.
    const std::string outcome = eval("return E:isAlive()");
    EXPECT_NE(outcome.find("invalid 'self'"), std::string::npos) << outcome;
    // A node held by a holder lives on and works.
    EXPECT_EQ(eval("E = createEffect(" + std::to_string(kind) + ") H = enHolder:new(E) return 1"), "1");
    factory().update();
    EXPECT_EQ(eval("return E:isAlive()"), "true");
    EXPECT_EQ(eval("H:delete() H = nil return 1"), "1");
}

TEST_F(EngineFunctionsTest, HoldersReserveCargoAndKillByKind) {
    ASSERT_TRUE(started);
    auto* carrier = new enTransform();
    carrier->setCapacity(3.0f);
    carrier->uid = 44;
    link.nodes.push_back(carrier);
    EXPECT_EQ(eval("local n = getTransformByUID(44) return n:getFreeCargoSpace()"), "3");
    // Kind 1 takes one unit of the cargo space, 3 - 1 = 2, and one reference besides the test's
    // own, hence the count of 2 below. H1 has to be global, or the holder could be collected
    // before the checks.
    EXPECT_EQ(eval("H1 = enHolder:new(getTransformByUID(44), 1) return getTransformByUID(44):getFreeCargoSpace()"),
              "2");
    EXPECT_EQ(carrier->refCount, 2);
    // Setting H1 to nil merely makes the holder unreachable; the forced collection runs its
    // clean-up, which returns both the cargo unit and the reference.
    EXPECT_EQ(eval("H1 = nil collectgarbage() return getTransformByUID(44):getFreeCargoSpace()"), "3");
    EXPECT_EQ(carrier->refCount, 1);
    view.addTransform(carrier);
    EXPECT_EQ(eval("H2 = enHolder:new(getTransformByUID(44), 2) return 1"), "1");
    EXPECT_TRUE(carrier->isAlive());
    // The kill comes with the end of the holder, not with its creation: the carrier was still
    // alive a line earlier. The count of 1 left afterwards is the test's own reference, so the
    // world's has been given back too.
    EXPECT_EQ(eval("H2 = nil collectgarbage() return 1"), "1");
    EXPECT_TRUE(carrier->getIsDead());
    EXPECT_TRUE(view.world.empty()) << "kind 2 takes the node out of the world";
    EXPECT_EQ(carrier->refCount, 1);
    // Another kind holds nothing; nil holds nothing.
    EXPECT_EQ(eval("local h = enHolder:new(getTransformByUID(44), 7) h:delete() return 1"), "1");
    EXPECT_EQ(eval("local h = enHolder:new(nil) h:delete() return 1"), "1");
    EXPECT_EQ(carrier->refCount, 1);
    // The Release below drops the last reference, so the bare pointer must leave the link first;
    // otherwise the lookup after it would read a freed node.
    link.nodes.clear();
    carrier->Release();
    EXPECT_EQ(eval("return getTransformByUID(44)"), "nil");
}

TEST_F(EngineFunctionsTest, TablesArraysAndRandomNumbers) {
    ASSERT_TRUE(started);
    const struct {
        const char* code;
        const char* expected;
    } cases[] = {
        {"return getHexRadius(0)", "0"},
        {"return getHexRadius(6)", "420"},
        {"return getHexRadius(7)", "0"},
        {"return getHexRadius(12)", "0"},
        {"return getHexRadius(-1)", "0"},
        {"return getFieldOffset(12)", "0"},
        {"return getFieldOffset(-1)", "0"},
        {"return rand(5, 5)", "5"},
        {"local r = rand(2, 1) return r >= 1 and r <= 2", "true"},
        {"local v, a = getArrayElement(getGreenDevilVictims(), 0) return v .. ',' .. a", "9,1"},
        {"local v, a = getArrayElement(getGreenDevilVictims(), 1) return v .. ',' .. a", "12,1"},
        {"return getArrayElement(getGreenDevilVictims(), 2)", "0"},
        {"return getArrayElement(getGreenDevilVictims(), 3)", "0"},
        {"return getArrayElement(getGreenDevilVictims(), -1)", "0"},
        {"return getArrayElement(1234567, 0)", "0"},
        {"return getArrayElement(0, 0)", "0"},
    };
    // Index 0 gives 9 and index 1 gives 12, each with 1 as second value. Index 2 meets the stored
    // 0 and index 3 lies past the end; both read as 0, so the value alone doesn't tell them apart.
    gGreenDevilVictims = {9, 12, 0};
    for (const auto& c : cases) EXPECT_EQ(eval(c.code), c.expected) << c.code;
    gGreenDevilVictims.clear();
    EXPECT_EQ(eval("return getArrayElement(getGreenDevilVictims(), 0)"), "0") << "no strike yet";
}

TEST_F(EngineFunctionsTest, FileSearchesAndScriptsStayUnderTheGameFolder) {
    ASSERT_TRUE(started);
    // The process id keeps test runs that share a working directory out of each other's files. The
    // name is relative because the search refuses absolute ones.
    const std::string folder = "find_probe_" + std::to_string(::getpid());
    std::filesystem::create_directory(folder);
    // b.lua is written before a.lua, yet the search must answer a.lua first; c.txt is there to be
    // filtered out by the pattern.
    for (const char* name : {"b.lua", "a.lua", "c.txt"}) std::ofstream(folder + "/" + name) << "X = 1";
    EXPECT_EQ(eval("return findFirst('" + folder + "/*.lua')"), "a.lua");
    EXPECT_EQ(eval("return findNext()"), "b.lua");
    EXPECT_EQ(eval("return findNext()"), "");
    EXPECT_EQ(eval("return findNext()"), "");
    // A new search abandons the open one.
    EXPECT_EQ(eval("findFirst('" + folder + "\\\\*.*') return findFirst('" + folder + "/C.*')"), "c.txt");
    EXPECT_EQ(eval("return findNext()"), "");
    for (const char* refused : {"/etc/*", "../*", "a/../../*", "C:\\\\*"})
        EXPECT_EQ(eval(std::string("return findFirst('") + refused + "')"), "") << refused;
    std::filesystem::remove_all(folder);
    // A refused name raises no Lua error: the chunk runs on to its return, and the refusal shows
    // in the log.
    EXPECT_EQ(eval("executeScript('/etc/passwd') executeScript('../x.lua') return 1"), "1");
    bool logged = false;
    for (const std::string& line : log.Lines())
        logged = logged || line.find("executeScript: [/etc/passwd] is not a relative name") != std::string::npos;
    EXPECT_TRUE(logged);
    EXPECT_EQ(eval("consoleWrite('hello') return 1"), "1");
    ASSERT_EQ(link.lines.size(), 1u);
    EXPECT_EQ(link.lines[0], "hello");
}

}  // namespace
