#pragma once
// Shared by the tests of the engine's script functions: the engine's Lua host with the scene's
// packages, a factory of its own (tests change templates) plugged into the scene, and the
// recording 3D view of the effects tests.
#include <gtest/gtest.h>

#include <string>

#include "effects/effects_factory.h"
#include "effects/tests/effects_test_support.h"
#include "scene/binding/scene_api_functions.h"
#include "script/host/lua_vm.h"
#include "script/host/packages/added_packages.h"
#include "script/host/packages/bound_objects.h"
#include "script/tests/lua_runner.h"

namespace bindingtest {

class EngineBindingTest : public effectstest::EffectsTest {
protected:
    EngineBindingTest() {
        AddScriptPackage(OpenScenePackage);
        SetSceneEffectsFactory(&factory);
        started = host.start() == 1;
    }
    ~EngineBindingTest() override {
        // The host goes first: its values may point into the factory's bank.
        host.close();
        SetSceneEffectsFactory(nullptr);
    }
    std::string eval(const std::string& code) { return Eval(host, code); }

    enEffectsFactory factory;
    enLuaVM host{true};
    bool started = false;
};

}  // namespace bindingtest
