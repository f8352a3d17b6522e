// The ground kept from frame to frame on the null drawing device: what a frame's terrain prints
// decides whether it is drawn whole and kept, copied back, or copied back with the patches whose
// shading alone changed drawn again over it.
#include <gtest/gtest.h>

#include <vector>

#include "core/render/kept_ground.h"
#include "core/render/renderer.h"
#include "core/tests/gfx/device_test_support.h"

namespace {

using namespace devtest;

enGroundPrint GroundPrint(uint64_t looks, std::vector<enGroundPrint::Patch> patches) {
    return {looks, std::move(patches)};
}

TEST(PlanGround, SameShapesUnderTheSameLooksAreCopiedBackWithTheChangedShadingsDrawnAgain) {
    const enGroundPrint kept = GroundPrint(7, {{1, 10, true}, {2, 20, true}, {3, 30, false}});
    struct Case {
        const char* what;
        bool anyKept;
        enGroundPrint now;
        bool restore;
        std::vector<size_t> redraw;
    };
    const Case cases[] = {
        {"nothing kept", false, kept, false, {}},
        {"the same", true, kept, true, {}},
        {"one opaque patch shaded anew",
         true,
         GroundPrint(7, {{1, 10, true}, {2, 21, true}, {3, 30, false}}),
         true,
         {1}},
        {"two", true, GroundPrint(7, {{1, 11, true}, {2, 21, true}, {3, 30, false}}), true, {0, 1}},
        {"a blended patch shaded anew",
         true,
         GroundPrint(7, {{1, 10, true}, {2, 20, true}, {3, 31, false}}),
         false,
         {}},
        {"a patch that moved",
         true,
         GroundPrint(7, {{1, 10, true}, {5, 20, true}, {3, 30, false}}),
         false,
         {}},
        {"other looks", true, GroundPrint(8, {{1, 10, true}, {2, 20, true}, {3, 30, false}}), false, {}},
        {"a patch fewer", true, GroundPrint(7, {{1, 10, true}, {2, 20, true}}), false, {}},
    };
    for (const Case& c : cases) {
        const enGroundPlan plan = PlanGround(c.anyKept ? &kept : nullptr, c.now);
        EXPECT_EQ(plan.restore, c.restore) << c.what;
        EXPECT_EQ(plan.redraw, c.redraw) << c.what;
    }
}

enRenderItem GroundPatch(uint32_t id, int32_t column) {
    enRenderItem item;
    item.material = 38;
    item.vertexShader = 19;
    item.pixelShader = 16;
    item.firstVertex = id;
    item.primitiveCount = 2;
    item.primitiveType = gfx::kPtTriangleList;
    item.patchColumn = column;
    return item;
}

// The view that submits the test's scene.
class GroundView : public enRendererView {
public:
    std::vector<enRenderItem*> scene;
    enRenderer* renderer = nullptr;
    bool gameRunning() override { return true; }
    bool viewShown() override { return true; }
    void drawScene(bool) override {
        for (enRenderItem* item : scene) renderer->addToDrawList(item, true, false);
    }
};

class KeptGroundTest : public DeviceTest {
protected:
    void SetUp() override {
        MakeDevice(DefaultConfig(), true);
        renderer = std::make_unique<enRenderer>(*device);
        SetRendererView(&view);
    }
    void TearDown() override {
        SetRendererView(nullptr);
        renderer.reset();
    }
    struct Frame {
        std::vector<uint32_t> drawn;  // first vertices of the draws
        uint32_t copies = 0;
    };
    // One frame of the scene: the patches, a unit over them (first vertex 90) and the extras.
    Frame Draw(std::vector<enRenderItem*> extras = {}) {
        null().clearCalls();
        enRenderItem unit;
        unit.material = 0;
        unit.firstVertex = 90;
        unit.primitiveCount = 1;
        unit.primitiveType = gfx::kPtTriangleList;
        view.renderer = renderer.get();
        view.scene = extras;
        for (enRenderItem& item : patches) view.scene.push_back(&item);
        view.scene.push_back(&unit);
        renderer->drawFrame();
        Frame frame;
        for (const gfx::NullCallRecord& c : null().calls) {
            if (c.call == gfx::NullCall::kDrawIndexedPrimitive || c.call == gfx::NullCall::kDrawPrimitive)
                frame.drawn.push_back(c.b);
            if (c.call == gfx::NullCall::kCopyTargetRect) ++frame.copies;
        }
        return frame;
    }

    GroundView view;
    std::vector<enRenderItem> patches = {GroundPatch(1, 0), GroundPatch(2, 1), GroundPatch(3, 2)};
    std::unique_ptr<enRenderer> renderer;
};

TEST_F(KeptGroundTest, ACalmFrameCopiesTheGroundBackAndDrawsOnlyWhatStandsOnIt) {
    const Frame first = Draw();
    EXPECT_EQ(first.drawn, (std::vector<uint32_t>{1, 2, 3, 90}));
    EXPECT_EQ(first.copies, 1u);  // kept
    const Frame calm = Draw();
    EXPECT_EQ(calm.drawn, (std::vector<uint32_t>{90}));
    EXPECT_EQ(calm.copies, 1u);  // copied back
    EXPECT_EQ(renderer->groundsKept, 1u);

    // A patch lit anew is drawn again over the copy, which is kept anew.
    patches[1].d3dMaterial.diffuse.r = 0.5f;
    const Frame shaded = Draw();
    EXPECT_EQ(shaded.drawn, (std::vector<uint32_t>{2, 90}));
    EXPECT_EQ(shaded.copies, 2u);
    EXPECT_EQ(renderer->groundPatchesRedrawn, 1u);

    // A patch that moved takes the whole ground with it.
    patches[2].primitiveCount = 1;
    EXPECT_EQ(Draw().drawn, (std::vector<uint32_t>{1, 2, 3, 90}));
    EXPECT_EQ(Draw().drawn, (std::vector<uint32_t>{90}));
}

TEST_F(KeptGroundTest, OtherLooksOrNoKeepingDrawTheWholeGround) {
    const struct {
        const char* what;
        void (*change)(enRenderer&, enDevice&);
    } cases[] = {
        {"another clear colour", [](enRenderer&, enDevice& d) { d.setClearColorArgb(0xFF123456u); }},
        {"shadows on", [](enRenderer& r, enDevice&) { r.setShadowQuality(true, 4); }},
        {"keeping off", [](enRenderer& r, enDevice&) { r.keepGround = false; }},
        {"targets released", [](enRenderer& r, enDevice&) { r.invalidateDeviceObjects(); }},
    };
    for (const auto& c : cases) {
        Draw();
        ASSERT_EQ(Draw().drawn, (std::vector<uint32_t>{90})) << c.what;
        c.change(*renderer, *device);
        EXPECT_EQ(Draw().drawn, (std::vector<uint32_t>{1, 2, 3, 90})) << c.what;
        renderer->keepGround = true;
    }
}

// A unit standing on patch 1 sways its limbs every frame: its shadow, and the patch under it, are
// drawn anew on the patch's turn, once in shadowRefreshFrames frames; when it steps aside they are
// drawn at once.
TEST_F(KeptGroundTest, AShadowWhoseCastersOnlyMoveTheirLimbsIsDrawnAnewOnThePatchsTurn) {
    renderer->setShadowQuality(true, 4);
    gfx::Matrix bone;
    enRenderItem caster;
    caster.material = 9;
    caster.firstVertex = 50;
    caster.primitiveCount = 1;
    caster.primitiveType = gfx::kPtTriangleList;
    caster.patchColumn = 1;
    caster.bones = &bone;
    caster.boneCount = 1;
    const auto frame = [&] { return Draw({&caster}).drawn; };
    frame();
    ASSERT_EQ(frame(), (std::vector<uint32_t>{90}));
    int swayDraws = 0;
    for (uint32_t i = 0; i < 2 * renderer->shadowRefreshFrames; ++i) {
        bone.m[3][0] += 0.5f;
        const std::vector<uint32_t> drawn = frame();
        if (drawn == std::vector<uint32_t>{50, 2, 90}) {
            ++swayDraws;
        } else {
            EXPECT_EQ(drawn, (std::vector<uint32_t>{90})) << "frame " << i;
        }
    }
    EXPECT_EQ(swayDraws, 2);
    caster.position.x = 5.0f;
    EXPECT_EQ(frame(), (std::vector<uint32_t>{50, 2, 90}));
    renderer->shadowRefreshFrames = 1;
    bone.m[3][0] += 0.5f;
    EXPECT_EQ(frame(), (std::vector<uint32_t>{50, 2, 90}));
}

}  // namespace
