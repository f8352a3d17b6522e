// A template's onCreate function is started as a node script of the engine's Lua host on each new
// effect (its coroutine runs from the effect's next update on).
#include <gtest/gtest.h>

#include "effects/tests/effects_test_support.h"
#include "scene/binding/scene_api_functions.h"
#include "scene/camera/dummy_effect.h"
#include "scene/commands/scene_script_link.h"
#include "script/host/lua_vm.h"
#include "script/host/packages/added_packages.h"
#include "script/tests/lua_runner.h"

namespace {

using namespace effectstest;

// Checks that a template's onCreate name reaches every way of making an effect used here, by kind
// and straight from a record. The fixture starts a Lua host and defines a function that appends
// its effect's script set and free cargo space to a global list; the test creates effects, updates
// them and reads the list back.
class OnCreateTest : public EffectsTest {
protected:
    void SetUp() override {
        AddScriptPackage(OpenScenePackage);
        SetScriptSceneLink(&SceneScriptLink());
        ASSERT_EQ(host.start(), 1);
        const LuaOutcome outcome = RunLua(host, R"(
            seen = {}
            function made()
                local node = uniGetExecutor()
                seen[#seen + 1] = node:getScriptSet() .. "/" .. node:getFreeCargoSpace()
            end
        )");
        ASSERT_TRUE(outcome.ok) << outcome.value;
    }
    void TearDown() override { SetScriptSceneLink(nullptr); }

    enLuaVM host{true};
};

TEST_F(OnCreateTest, StartsOncePerEffect) {
    enEffectsFactory& factory = FilledBank();
    // A copy, so the bank's own kind 52 keeps its values while this one is changed.
    enEffectsCreationParameters t = Bank(52);
    t.onCreate = "made";
    t.capacity = 3.0f;
    t.heldSpace = 0.0f;
    ASSERT_TRUE(factory.setTemplate(1150, t));
    auto* owner = new enDummyEffect();
    for (int i = 0; i < 2; ++i) {
        enTransform* effect = factory.createEffect(1150, owner, nullptr);
        ASSERT_NE(effect, nullptr);
        EXPECT_NE(effect->getCommandScript(), nullptr);
        EXPECT_EQ(effect->capacity, 3.0f);
        // Drops only the test's reference; the owner has to keep the effect, since its script runs
        // in the owner's update below.
        effect->Release();
    }
    enTransform* fromRecord = factory.createEffectFromParameters(t, nullptr, nullptr);
    ASSERT_NE(fromRecord, nullptr);
    EXPECT_NE(fromRecord->getCommandScript(), nullptr);
    EXPECT_EQ(Eval(host, "return table.concat(seen, ' ')"), "");
    // Reaches the two owned effects; the third has no owner and needs its own update. That makes
    // three entries of 23/3, script set and capacity.
    owner->update(0.1f);
    fromRecord->update(0.1f);
    // Each ran once on its own effect.
    EXPECT_EQ(Eval(host, "return table.concat(seen, ' ')"), "23/3 23/3 23/3");
    fromRecord->Release();
    owner->Release();
    factory.setTemplate(1150, Bank(1151));
    factory.setTemplate(801, Bank(1151));
}

}  // namespace
