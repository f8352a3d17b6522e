#pragma once
// Shared by the scene tests: recording fakes of the interfaces the scene calls upwards (the 3D
// view with its world, the effects factory, the cameras), a plain effect class to build trees of,
// a probe for reference counts, and a fixture that gives every test a fresh scene.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/base/engine_time.h"
#include "core/tests/support/log_capture.h"
#include "scene/commands/command_scripts.h"
#include "scene/curves/field_selectors.h"
#include "scene/effect.h"
#include "scene/effects/bounding_box.h"
#include "scene/effects_creation_parameters.h"
#include "scene/links/effects_factory_link.h"
#include "scene/links/scene_clock.h"
#include "scene/links/scene_view.h"
#include "scene/links/view_camera.h"
#include "scene/transform.h"

namespace scenetest {

namespace gfx = plat::gfx;

// An effect that draws by recording its draw (and, when asked, by submitting its item).
class TestEffect : public enEffect {
public:
    explicit TestEffect(int32_t kind = 0, std::vector<std::string>* journal = nullptr) : journal_(journal) {
        effectKind = kind;
    }
    ~TestEffect() override {
        if (journal_) journal_->push_back("destroyed " + std::to_string(effectKind));
        if (onDestroy) onDestroy();
    }
    int32_t prepareRender() override { return 0; }
    int32_t draw() override {
        ++draws;
        if (journal_) journal_->push_back("draw " + std::to_string(effectKind));
        if (onDraw) onDraw(*this);
        return 0;
    }
    // Makes the dead flag be set in the node's next update, from inside it.
    uint32_t update(float dt) override {
        if (dieInUpdate) deadFlag = 1;
        if (journal_) journal_->push_back("update " + std::to_string(effectKind));
        return enEffect::update(dt);
    }
    float* fieldOfSelector(int32_t selector) override {
        if (selector == kFieldLightRange && hasRange) return &range;
        return enEffect::fieldOfSelector(selector);
    }
    int32_t intersectSurface(gfx::Vec3* out, const gfx::Vec3& from, const gfx::Vec3& to) override {
        if (!surface) return 0;
        *out = surface(from, to);
        return 1;
    }
    void setLifeParams(float hitPoints, float life) override {
        lifeParams[0] = hitPoints;
        lifeParams[1] = life;
    }

    int draws = 0;
    bool dieInUpdate = false;
    bool hasRange = false;
    float range = 0.0f;
    float lifeParams[2] = {-1, -1};
    std::function<void(TestEffect&)> onDraw;
    std::function<void()> onDestroy;
    // Answers the surface pick when set.
    std::function<gfx::Vec3(const gfx::Vec3&, const gfx::Vec3&)> surface;

private:
    std::vector<std::string>* journal_;
};

// A node as a child: made, attached with its owner link set and the creator's reference dropped.
inline TestEffect* AddChild(enTransform& owner, int32_t kind = 0,
                            std::vector<std::string>* journal = nullptr) {
    auto* child = new TestEffect(kind, journal);
    child->setOwnerLink(&owner);
    owner.addChild(child);
    child->Release();
    return child;
}

// Keeps a reference to a node to watch its count (and that it still exists).
class RefProbe {
public:
    explicit RefProbe(RefCounted* object) : object_(object) { object_->AddRef(); }
    ~RefProbe() { object_->Release(); }
    RefProbe(const RefProbe&) = delete;
    RefProbe& operator=(const RefProbe&) = delete;
    // The references others hold (the probe's own left out).
    uint32_t others() const { return object_->refCount - 1; }

private:
    RefCounted* object_;
};

// The 3D view: a world that holds its nodes by reference, flat terrain at a settable height (or a
// function), and journals of what was asked.
class FakeView : public enSceneView {
public:
    ~FakeView() override { clear(); }
    bool hasWorld() override { return true; }
    void addTransform(enTransform* node) override {
        calls.push_back("add");
        if (std::find(world.begin(), world.end(), node) != world.end()) return;
        node->AddRef();
        world.push_back(node);
    }
    void removeTransform(enTransform* node) override {
        calls.push_back("remove");
        const auto it = std::find(world.begin(), world.end(), node);
        if (it == world.end()) return;
        world.erase(it);
        node->worldCell = nullptr;
        node->Release();
    }
    void removeFromCell(enTransform* node) override {
        calls.push_back("remove from cell");
        removeTransform(node);
    }
    void reinsertTransform(enTransform* node) override { calls.push_back("reinsert"); }
    float surfaceHeight(float x, float z) override { return height ? height(x, z) : flatHeight; }
    void addLight(enTransform*) override {}
    enEditor* editor() override { return nullptr; }
    gfx::Vec3 pickedTerrainPoint() override { return {}; }

    bool holds(const enTransform* node) const {
        return std::find(world.begin(), world.end(), node) != world.end();
    }
    void clear() {
        std::vector<enTransform*> nodes;
        nodes.swap(world);
        for (enTransform* node : nodes) node->Release();
    }

    std::vector<enTransform*> world;
    std::vector<std::string> calls;
    float flatHeight = 0.0f;
    std::function<float(float, float)> height;
};

// The effects factory: builds TestEffects, appends them to the parent's command node, and answers
// template questions from small tables.
class FakeFactory : public enSceneEffectsFactory {
public:
    enTransform* createEffect(int32_t kind, enTransform* parent, const enEffectParameters* block) override {
        created.push_back(kind);
        blocks.push_back(block ? *block : enEffectParameters{});
        if (refused.count(kind)) return nullptr;
        auto* effect = new TestEffect(kind);
        if (parent) {
            enTransform* node = parent->currentCommand.ownerLink ? parent->currentCommand.ownerLink : parent;
            effect->setOwnerLink(node);
            node->addChild(effect);
        }
        return effect;
    }
    enTransform* createEffectFromParameters(const enEffectsCreationParameters& record, enTransform* parent,
                                            const enEffectParameters*) override {
        auto* effect = new TestEffect(801);
        if (parent) effect->setOwnerLink(parent);
        return effect;
    }
    bool getTemplate(int32_t kind, enEffectsCreationParameters& out) override {
        out = enEffectsCreationParameters{};
        out.effectUsageType = usage.count(kind) ? usage[kind] : 0;
        out.isPlacesVisible = placesVisible.count(kind) ? 1 : 0;
        return true;
    }
    int32_t getTemplateInt(int32_t kind) override { return usage.count(kind) ? usage[kind] : 0; }
    int32_t getTemplateClassType(int32_t kind) override { return 0; }
    bool isPlacesVisible(int32_t kind) override { return placesVisible.count(kind) > 0; }

    std::vector<int32_t> created;
    std::vector<enEffectParameters> blocks;
    std::map<int32_t, int32_t> usage;
    std::map<int32_t, bool> placesVisible;
    std::map<int32_t, bool> refused;
};

// A camera whose matrices, viewport and planes the test sets; it records where it was pointed.
class FakeCamera : public enViewCamera {
public:
    gfx::Matrix viewMatrix() override { return view; }
    gfx::Matrix projectionMatrix() override { return projection; }
    float viewportWidth() override { return width; }
    float viewportHeight() override { return height; }
    void sidePlanes(gfx::Plane out[4]) override {
        for (int i = 0; i < 4; ++i) out[i] = planes[i];
    }
    void pointAtArea(float a, float b) override {
        pointedAt.push_back(a);
        pointedAt.push_back(b);
    }

    gfx::Matrix view;
    gfx::Matrix projection;
    float width = 1024.0f, height = 768.0f;
    gfx::Plane planes[4] = {{0, 0, 0, -1}, {0, 0, 0, -1}, {0, 0, 0, -1}, {0, 0, 0, -1}};
    std::vector<float> pointedAt;
};

// The step waiting scripts count down by each frame.
inline float FixedFrameStep() {
    return 0.1f;
}

inline float gFakeRunningTime = 0.0f;
inline float FakeRunningTime() {
    return gFakeRunningTime;
}

// A fresh scene per test: the command scripts as at start-up, UIDs from 1, the fakes installed,
// fixed clocks, and a log capture in the test's folder.
class SceneTest : public ::testing::Test {
protected:
    SceneTest() {
        initCommandScripts();
        gSceneCommandUIDCounter = 1;
        gEngineTime = 5.0f;
        gFakeRunningTime = 42.0f;
        SetSceneRunningTimeSource(FakeRunningTime);
        SetSceneView(&view);
        SetSceneEffectsFactory(&factory);
        SetSceneCameras(&camera, &secondCamera);
        SetCurrentSceneCamera(nullptr);
    }
    ~SceneTest() override {
        SetSceneView(nullptr);
        view.clear();
        SetSceneEffectsFactory(nullptr);
        SetSceneCameras(nullptr, nullptr);
        SetSceneRunningTimeSource(nullptr);
    }

    qrvtest::TempDir dir;
    qrvtest::LogCapture log{dir.str()};
    FakeView view;
    FakeFactory factory;
    FakeCamera camera;
    FakeCamera secondCamera;
};

inline void ExpectVecNear(const gfx::Vec3& a, const gfx::Vec3& b, float tolerance = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

inline void ExpectMatrixNear(const gfx::Matrix& a, const gfx::Matrix& b, float tolerance = 1e-4f) {
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) EXPECT_NEAR(a.m[i][j], b.m[i][j], tolerance) << i << "," << j;
}

}  // namespace scenetest
