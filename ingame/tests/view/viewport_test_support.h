/*
 * Builds an X3DViewport whose questions to the game screen and to the input devices are answered
 * from plain fields. The fixture's constructor first sets the process-wide loaders, effects
 * factory and maps folder from the shared bank engine, then creates the view and hands it both
 * fakes. A test changes the fields to steer the view, lets it work, and reads back the clicks,
 * hovers and calls it reported. The destructor takes the view down before it resets the global
 * settings.
 */
#pragma once
// The 3D view in tests: the built game folder's resources on the null drawing device, a factory
// with the bank as start-up fills it, and recording fakes of the in-game screen and of the inputs
// (keys, cursor, middle button, clocks and desktop all set by the test).
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/tests/support/log_capture.h"
#include "effects/tests/bank_engine_support.h"
#include "ingame/view/x3d_viewport.h"
#include "model/maps/map_file.h"
#include "platform/tests/source_tree.h"
#include "scene/effects/particles/particle_links.h"
#include "scene/models/model_links.h"
#include "scene/terrain/terrain_links.h"
#include "scene/world/world.h"

namespace viewtest {

class FakeScreen : public XViewScreen {
public:
    // Left and right clicks share one list, which keeps their order relative to each other. For a
    // right click alt is stored as false, because that callback carries no such flag.
    struct Click {
        int32_t column, row, unit;
        bool alt;
        bool right;
    };
    bool GameRunning() override { return running; }
    bool InputAllowed() override { return allowed; }
    int32_t Phase() override { return phase; }
    bool OwnsFocus(const XWin*) override { return ownsFocus; }
    void TakeFocus() override { calls.push_back("focus"); }
    void OnMapClick(int32_t c, int32_t r, int32_t u, bool alt) override { clicks.push_back({c, r, u, alt, false}); }
    void OnRightMapClick(int32_t c, int32_t r, int32_t u) override { clicks.push_back({c, r, u, false, true}); }
    void OnMapHover(int32_t c, int32_t r) override { hovers.push_back(XPOS(c, r)); }
    void TakeScreenshot() override { calls.push_back("screenshot"); }
    void ShowOverview() override { calls.push_back("overview"); }

    bool running = true, allowed = true, ownsFocus = true;
    int32_t phase = 2;
    std::vector<Click> clicks;
    std::vector<XPOS> hovers;
    std::vector<std::string> calls;
};

class FakeInputs : public XViewInputs {
public:
    // A code that is not in the set reads as released, and one that is in it stays held until the
    // test erases it.
    bool KeyHeld(uint8_t code) override { return keys.count(code) != 0; }
    XPoint Cursor() override { return cursor; }
    bool MiddleDown() override { return middle; }
    bool MiddleWasDown() override { return middleBefore; }
    int32_t Wheel() override { return wheel; }
    bool WindowActive() override { return active; }
    bool Windowed() override { return windowed; }
    float LastFrameTime() override { return lastFrame; }
    float SmoothedFrameTime() override { return smoothed; }
    float TimeScale() override { return 1.0f; }
    bool TimerPaused() override { return paused; }
    void ResetFrameHistory() override { ++historyResets; }
    int32_t MonitorCount() override { return monitors; }
    bool WindowRect(XDesktopRect* out) override {
        *out = window;
        return true;
    }
    bool WorkArea(XDesktopRect* out) override {
        *out = work;
        return true;
    }

    std::set<uint8_t> keys;
    // The centre of the default 1024 by 768 window, well away from its edges.
    XPoint cursor{512, 384};
    bool middle = false, middleBefore = false, active = true, windowed = false, paused = false;
    int32_t wheel = 0;
    // Nothing here advances by itself: both values are repeated frame after frame until the test
    // changes them.
    float lastFrame = 0.02f, smoothed = 0.02f;
    int historyResets = 0;
    int32_t monitors = 1;
    XDesktopRect window{0, 0, 1024, 768};
    XDesktopRect work{0, 0, 1920, 1080};
};

// A view over the built game folder's sample planet, its screen and inputs faked.
class ViewportTest : public ::testing::Test {
protected:
    ViewportTest() {
        effectstest::TheBankEngine();
        SetTerrainResourceManager(effectstest::TheBankEngine().resources.get());
        SetParticleResourceManager(effectstest::TheBankEngine().resources.get());
        SetModelLoaders(effectstest::LoadBankModelMesh, effectstest::LoadBankModelTexture);
        SetSceneEffectsFactory(&Factory());
        SetMapsFolder(effectstest::BuiltGameFolder() + "/maps/");
        view = new X3DViewport();
        view->SetScreen(&screen);
        view->SetInputs(&inputs);
    }
    ~ViewportTest() override {
        // The view goes while its screen, inputs and loaders are still in place; the member fakes
        // are destroyed only after this body.
        view->Destroy();
        SetMapsFolder("./maps/");
        SetModelLoaders(nullptr, nullptr);
        SetSceneEffectsFactory(nullptr);
        SetParticleResourceManager(nullptr);
        SetTerrainResourceManager(nullptr);
    }

    // Made on first use and never deleted, so the tests of one process share it. The fixture only
    // puts it into the global slot and takes it out again.
    static enEffectsFactory& Factory() {
        static enEffectsFactory* made = new enEffectsFactory();
        return *made;
    }

    size_t CountKind(int32_t kind) {
        std::vector<enTransform*> found;
        if (view->World()) view->World()->collectEffectsOfKind(found, kind);
        return found.size();
    }

    qrvtest::TempDir dir;
    // Built from dir, so it must stay declared after it: members are constructed in order of
    // declaration and destroyed in reverse.
    qrvtest::LogCapture log{dir.str()};
    FakeScreen screen;
    FakeInputs inputs;
    X3DViewport* view = nullptr;
};

}  // namespace viewtest
