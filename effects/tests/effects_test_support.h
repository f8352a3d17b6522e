#pragma once
// Shared by the effects tests: one factory with its bank as start-up fills it (read-only tests
// share it; a test that changes templates makes its own), a comparison of template records member
// by member, a recording 3D view, and a fixture with a log capture and fresh scene state.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/base/engine_time.h"
#include "core/tests/support/log_capture.h"
#include "effects/effects_factory.h"
#include "scene/commands/command_scripts.h"
#include "scene/effects_creation_parameters.h"
#include "scene/links/effects_factory_link.h"
#include "scene/links/scene_view.h"
#include "scene/transform.h"

namespace effectstest {

namespace gfx = plat::gfx;

// The bank as start-up fills it, made once for the tests that only read it.
inline enEffectsFactory& FilledBank() {
    static enEffectsFactory* factory = new enEffectsFactory();
    return *factory;
}

inline const enEffectsCreationParameters& Bank(int32_t kind) {
    return *FilledBank().templateEntry(kind);
}

// Two curves hold the same keys and settings (not their binding).
inline bool SameCurve(const enInterpolator& a, const enInterpolator& b) {
    if (a.mode != b.mode || a.absolute != b.absolute || a.scale != b.scale || a.duration != b.duration ||
        a.keyCount != b.keyCount || a.reanchor != b.reanchor || a.once != b.once)
        return false;
    for (int32_t i = 0; i < enInterpolator::kMaxKeys; ++i) {
        if (!(a.keys[i] == b.keys[i])) return false;
    }
    return true;
}

// Member by member, both lists included; the first difference named in `why`.
inline bool SameTemplate(const enEffectsCreationParameters& a, const enEffectsCreationParameters& b,
                         std::string* why = nullptr) {
    auto differ = [&](const char* member) {
        if (why) *why = member;
        return false;
    };
#define QRV_SAME(member) \
    if (!(a.member == b.member)) return differ(#member)
    QRV_SAME(workingCondition);
    QRV_SAME(onCreate);
    QRV_SAME(heldSpace);
    QRV_SAME(capacity);
    QRV_SAME(isPlacesVisible);
    QRV_SAME(isAnimateTexture);
    QRV_SAME(RenderType);
    QRV_SAME(Material);
    QRV_SAME(LocalPosition);
    QRV_SAME(RelativePosition);
    QRV_SAME(MaterialColors);
    QRV_SAME(FileName);
    QRV_SAME(ScriptSet);
    QRV_SAME(MoveType);
    QRV_SAME(LifeLimit);
    QRV_SAME(ClassID);
    QRV_SAME(EffectClassType);
    QRV_SAME(ActivityType);
    QRV_SAME(effectUsageType);
    QRV_SAME(EffectsEmitter);
    QRV_SAME(PS);
    QRV_SAME(Geometry);
    QRV_SAME(OrientedSprite);
    QRV_SAME(stopOnDestroy);
    QRV_SAME(loop);
    QRV_SAME(loadFlags);
    QRV_SAME(childEffects);
#undef QRV_SAME
    for (int32_t i = 0; i < enEffectsCreationParameters::kTrajectoryWords; ++i) {
        if (a.trajectory[i] != b.trajectory[i]) return differ("trajectory");
    }
    for (int32_t i = 0; i < enEffectsCreationParameters::kLightCurves; ++i) {
        if (!SameCurve(a.lightCurves[i], b.lightCurves[i])) return differ("lightCurves");
    }
    if (a.interpolators.size() != b.interpolators.size()) return differ("interpolators");
    for (size_t i = 0; i < a.interpolators.size(); ++i) {
        const enInterpolatorEntry& x = a.interpolators[i];
        const enInterpolatorEntry& y = b.interpolators[i];
        if (x.field != y.field || x.zero != y.zero || !SameCurve(x.interpolator, y.interpolator))
            return differ("interpolators");
    }
    return true;
}

// The kinds whose template has that class type.
inline std::vector<int32_t> KindsOfClassType(int32_t classType) {
    std::vector<int32_t> kinds;
    for (int32_t kind = 0; kind < enEffectsFactory::kKindCount; ++kind) {
        if (Bank(kind).EffectClassType == classType) kinds.push_back(kind);
    }
    return kinds;
}

// The 3D view: a world that holds its nodes by reference and records what was asked.
class RecordingView : public enSceneView {
public:
    ~RecordingView() override { clear(); }
    bool hasWorld() override { return true; }
    void addTransform(enTransform* node) override {
        if (std::find(world.begin(), world.end(), node) != world.end()) return;
        node->AddRef();
        world.push_back(node);
    }
    void removeTransform(enTransform* node) override {
        const auto it = std::find(world.begin(), world.end(), node);
        if (it == world.end()) return;
        world.erase(it);
        node->worldCell = nullptr;
        node->Release();
    }
    void removeFromCell(enTransform* node) override { removeTransform(node); }
    void reinsertTransform(enTransform*) override {}
    float surfaceHeight(float, float) override { return 0.0f; }
    void addLight(enTransform* light) override { lights.push_back(light); }
    enEditor* editor() override { return nullptr; }
    gfx::Vec3 pickedTerrainPoint() override { return {}; }
    void clear() {
        std::vector<enTransform*> nodes;
        nodes.swap(world);
        for (enTransform* node : nodes) node->Release();
    }

    std::vector<enTransform*> world;
    std::vector<enTransform*> lights;
};

// A fresh scene per test: start-up command scripts, fixed engine time, the recording view, the
// log captured into the test's folder.
class EffectsTest : public ::testing::Test {
protected:
    EffectsTest() {
        initCommandScripts();
        gSceneCommandUIDCounter = 1;
        gEngineTime = 5.0f;
        SetSceneView(&view);
    }
    ~EffectsTest() override {
        SetSceneView(nullptr);
        view.clear();
        SetSceneEffectsFactory(nullptr);
    }

    qrvtest::TempDir dir;
    qrvtest::LogCapture log{dir.str()};
    RecordingView view;
};

inline void ExpectVecNear(const gfx::Vec3& a, const gfx::Vec3& b, float tolerance = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

}  // namespace effectstest
