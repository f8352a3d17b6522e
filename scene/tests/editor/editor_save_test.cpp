// The editor's saved script: its exact lines for placed objects, surfaces, rivers and fogs in the
// order of the world's patch tree, the river's mesh file, and the save path: plain file names
// only, in the editor folder, written through a temporary file; loading it back runs it under the
// engine host's instruction limit.
#include <gtest/gtest.h>

#include <cstring>
#include <utility>

#include "platform/sys/files.h"
#include "scene/binding/scene_api_functions.h"
#include "scene/commands/scene_script_link.h"
#include "scene/editor/editor.h"
#include "scene/editor/resample_polyline.h"
#include "scene/effects/fog/fog_effect.h"
#include "scene/tests/editor/editor_test_support.h"
#include "script/host/lua_vm.h"
#include "script/host/packages/added_packages.h"

namespace {

using editortest::EditorTest;
using scenetest::TestEffect;
namespace gfx = plat::gfx;

TEST_F(EditorTest, SaveWritesEachObjectsLinesInTreeOrder) {
    editor->registerEffect(316, 1);
    Click(0, {100, 0, -200});
    // A surface.
    auto* surface = new TestEffect(303);
    host.lists[surface] = {{{1, 2, 3}, {4, 5, 6}}, {}};
    editorView.addTransform(surface);
    surface->Release();
    // A fog.
    engine::fogCreationParams params;
    params.startingPosVariance = {120.5f, 3, 4};
    engine::enFogEffect* fog = engine::enFogEffect::create(params);
    fog->setLocalPosition(50, 0, -60);
    fog->Release();
    // A river.
    auto* river = new TestEffect(820);
    host.lists[river] = {{{0, 1, 0}}, {{0, 2, -9}}};
    editorView.addTransform(river);
    river->Release();
    // Something else, left out.
    auto* other = new TestEffect(77);
    editorView.addTransform(other);
    other->Release();

    ASSERT_TRUE(editor->save("decor.lua"));
    EXPECT_EQ(ReadEditorFile("decor.lua"),
              "createWorldEffect(316,100.000000,-200.000000)\n"
              "list = enPointsList:new()\n"
              "list:addPoint(1.000000,2.000000,3.000000)\n"
              "list:addPoint(4.000000,5.000000,6.000000)\n"
              "createSurf(list)\n"
              "list:delete()\n"
              "createWorldEffect_fog(120.50,50.00,-60.00)\n"
              "--river\n"
              "listRight = enPointsList:new()\n"
              "listRight:addPoint(0.000000,2.000000,-9.000000)\n"
              "listLeft = enPointsList:new()\n"
              "listLeft:addPoint(0.000000,1.000000,0.000000)\n"
              "createRiver(listLeft,listRight)\n"
              "listRight:delete()\n"
              "listLeft:delete()\n");
    EXPECT_EQ(host.meshes, (std::vector<std::string>{EditorFolder() + "/river_edited.smd"}));
    // Nothing but the two files in the folder: the temporary file was renamed into place.
    std::vector<std::string> names;
    for (const auto& entry : plat::ListDirectory(EditorFolder())) names.push_back(entry.name);
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"decor.lua", "river_edited.smd"}));

    // Saving again replaces the file.
    editorView.clear();
    ASSERT_TRUE(editor->save("decor.lua"));
    EXPECT_EQ(ReadEditorFile("decor.lua"), "");
}

TEST_F(EditorTest, SaveAcceptsPlainFileNamesOnly) {
    const char* refused[] = {"",         "../escape.lua", "..",          ".",
                             ".hidden",  "a/b.lua",       "/etc/passwd", "c:\\x.lua",
                             "x\\y.lua", "sp ace.lua",    "tab\t.lua",   "new\nline"};
    for (const char* name : refused) {
        EXPECT_FALSE(editor->save(name)) << name;
        EXPECT_EQ(EditorFilePath(name), "") << name;
    }
    EXPECT_EQ(EditorFilePath(std::string(129, 'a')), "");
    EXPECT_FALSE(plat::DirectoryExists(EditorFolder()));
    EXPECT_EQ(EditorFilePath("Map_01-b.lua"), dir.str() + "/editor/Map_01-b.lua");
    EXPECT_TRUE(editor->save("Map_01-b.lua"));
    // What was saved is what loading runs; what saving refuses, loading refuses too.
    EXPECT_EQ(enEditor::loadScriptPath("Map_01-b.lua"), dir.str() + "/editor/Map_01-b.lua");
    EXPECT_TRUE(plat::FileExists(enEditor::loadScriptPath("Map_01-b.lua")));
    EXPECT_EQ(enEditor::loadScriptPath("../Map_01-b.lua"), "");
    // Without a user data folder nothing is written anywhere.
    gUserDataDir.clear();
    EXPECT_EQ(EditorFilePath("x.lua"), "");
    EXPECT_FALSE(editor->save("x.lua"));
}

// The editor folder is the user's: a file there that never ends is stopped like any runaway
// script, with one line, and the engine's host goes on.
TEST_F(EditorTest, ALoadedFileThatNeverEndsIsStoppedAndTheHostGoesOn) {
    AddScriptPackage(OpenScenePackage);
    SetScriptSceneLink(&SceneScriptLink());
    enLuaVM host(true);
    ASSERT_EQ(host.start(), 1);
    ASSERT_EQ(plat::MakeDirectory(EditorFolder()), 0);
    const std::pair<const char*, const char*> files[] = {
        {"loop.lua", "while true do end"},
        {"caught.lua", "while true do pcall(function() while true do end end) end"},
        {"fine.lua", "LOADED = 7"},
    };
    for (const auto& [name, text] : files) {
        ASSERT_TRUE(plat::WriteFileAtomically(EditorFilePath(name), text, std::strlen(text))) << name;
    }
    host.doString("editorLoadVegetation('loop.lua') AFTER_LOOP = 1");
    EXPECT_EQ(log.Count("Script loop.lua stopped in its main chunk (at loop.lua:1): instruction limit reached ("
                        "50000000)"),
              1);
    EXPECT_FALSE(host.hasFunction("AFTER_LOOP")) << "the call that loaded it is stopped with it";
    host.doString("editorLoadVegetation('caught.lua')");
    EXPECT_EQ(log.Count("Script caught.lua stopped in its main chunk"), 1);
    host.doString("editorLoadVegetation('fine.lua')");
    EXPECT_TRUE(host.hasFunction("LOADED"));
    host.close();
    SetScriptSceneLink(nullptr);
}

TEST(ResamplePolylineTest, PointsAtEqualStepsAlongTheMarkers) {
    struct Case {
        std::vector<gfx::Vec3> markers;
        float step;
        std::vector<float> xs;  // expected x of each point (each step within 0.1)
    };
    const Case cases[] = {
        {{{0, 0, 0}, {30, 0, 0}, {60, 0, 0}}, 25.0f, {0, 25, 50}},
        {{{0, 0, 0}, {30, 0, 0}, {60, 0, 0}}, 20.0f, {0, 20, 40, 60}},  // the last marker on a step
        {{{0, 0, 0}, {35, 0, 0}}, 10.0f, {0, 10, 20, 30}},
        {{{5, 0, 0}}, 10.0f, {5}},
        {{{0, 0, 0}, {100, 0, 0}}, 0.0f, {0}},  // no step: the first point alone
        {{{0, 0, 0}, {100, 0, 0}}, -4.0f, {0}},
        {{}, 10.0f, {}},
    };
    for (const Case& c : cases) {
        const std::vector<gfx::Vec3> points = resamplePolyline(DoubledEnds(c.markers), c.step);
        ASSERT_EQ(points.size(), c.xs.size()) << c.step;
        for (size_t i = 0; i < points.size(); ++i)
            EXPECT_NEAR(points[i].x, c.xs[i], 0.1f * i + 1e-3f) << c.step;
    }
    // Around a corner the distance is measured straight from the last point.
    const auto corner = resamplePolyline(DoubledEnds({{0, 0, 0}, {10, 0, 0}, {10, 0, 30}}), 15.0f);
    ASSERT_EQ(corner.size(), 3u);
    for (size_t i = 1; i < corner.size(); ++i) {
        const gfx::Vec3 d = corner[i] - corner[i - 1];
        EXPECT_NEAR(std::sqrt(d.x * d.x + d.z * d.z), 15.0f, 0.1f);
    }
}

TEST(ResamplePolylineTest, RiverBanksHaveFourPointsAMarkerGapAndTheEnd) {
    for (size_t markers = 2; markers <= 5; ++markers) {
        std::vector<gfx::Vec3> bank;
        for (size_t i = 0; i < markers; ++i)
            bank.push_back({static_cast<float>(i) * 40, 0, static_cast<float>(i % 2)});
        const auto points = SampleRiverBank(bank);
        ASSERT_EQ(points.size(), 4 * (markers - 1) + 1);
        scenetest::ExpectVecNear(points.front(), bank.front());
        scenetest::ExpectVecNear(points.back(), bank.back());
        scenetest::ExpectVecNear(points[4], bank[1]);
    }
    EXPECT_TRUE(SampleRiverBank({{1, 2, 3}}).empty());
}

}  // namespace
