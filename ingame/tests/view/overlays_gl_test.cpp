// The sample planet drawn through OpenGL with the view's overlays: units placed by set-up events,
// every country's border strip (two of them in the sides' colours), territory markers shown, the
// surf along the shores and a movement highlight around the first unit. The frame is written as
// a PNG (to $QRV_TEST_PICTURES when set) to be looked at; the highlight must change the hexes it
// covers.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>

#include "core/base/engine_time.h"
#include "core/files/file_system.h"
#include "core/files/resource_manager.h"
#include "core/gfx/device.h"
#include "core/gfx/device_resources.h"
#include "core/gfx/textures/texture.h"
#include "core/mesh/mesh_resources.h"
#include "core/mesh/rigid_skinned_mesh.h"
#include "core/render/bitmap_font.h"
#include "core/render/renderer.h"
#include "core/tests/gfx/gl_test_window.h"
#include "core/tests/support/png_picture.h"
#include "effects/effects_factory.h"
#include "effects/tests/bank_engine_support.h"
#include "effects/tests/binding/battlefield_scene_support.h"
#include "ingame/pipeline/pipeline_room.h"
#include "ingame/view/battlefield_overlays.h"
#include "ingame/view/event_playback.h"
#include "ingame/view/view_hooks.h"
#include "ingame/view/view_scene.h"
#include "model/countries/country_list.h"
#include "model/grid/hex_grid.h"
#include "model/links/view_event.h"
#include "model/maps/map_file.h"
#include "model/units/unit_desc.h"
#include "scene/binding/scene_api_functions.h"
#include "scene/camera/camera.h"
#include "scene/commands/scene_command.h"
#include "scene/commands/scene_script_link.h"
#include "scene/effects/particles/particle_links.h"
#include "scene/models/model_links.h"
#include "scene/terrain/terrain_links.h"
#include "script/host/instances/script_frame_delta.h"
#include "script/host/lua_vm.h"
#include "script/host/packages/added_packages.h"
#include "script/tests/script_test_support.h"

namespace {

// The window, the video mode, the renderer, the camera's viewport and the read-back all share this
// size, so a projected pixel indexes straight into a frame: (x, y) is element y * 1024 + x.
constexpr int32_t kOverlayGlWidth = 1024;
constexpr int32_t kOverlayGlHeight = 768;
// A fixed step stands in for measured time, so the frames do not depend on how fast the machine
// runs.
constexpr float kOverlayGlStep = 0.05f;

// The model loaders are plain functions that receive only a name, so they find the manager through
// this borrowed pointer. It is set before the loaders are installed and nulled after they are
// removed, ahead of the manager's destruction.
enResourceManager* gOverlayGlResources = nullptr;

float OverlayGlStep() {
    return kOverlayGlStep;
}
enRigidSkinnedMesh* OverlayGlMesh(const std::string& name) {
    enRigidSkinnedMesh* mesh = nullptr;
    gOverlayGlResources->getResourceAs(name, &mesh, 0, true);
    return mesh;
}
enTexture* OverlayGlTexture(const std::string& name) {
    enTexture* texture = nullptr;
    gOverlayGlResources->getResourceAs(name, &texture, 0, true);
    return texture;
}

// Copies the back buffer to an image surface and that into a vector, one 32-bit value per pixel.
// If getting, creating or copying a surface fails, the result is empty, which the size checks at
// the end of the test catch.
std::vector<uint32_t> ReadFrame(enDevice& device) {
    std::vector<uint32_t> pixels(static_cast<size_t>(kOverlayGlWidth) * kOverlayGlHeight);
    std::shared_ptr<plat::gfx::Surface> back, copy;
    if (device.getBackBuffer(&back) != 0) return {};
    if (device.d3dDevice()->createImageSurface(kOverlayGlWidth, kOverlayGlHeight, plat::gfx::kFmtA8R8G8B8,
                                               &copy) != 0)
        return {};
    if (device.d3dDevice()->copyRects(*back, {}, *copy, {}) != 0) return {};
    plat::gfx::LockedRect locked;
    copy->lockRect(&locked, nullptr, 0);
    // Rows go one at a time because the surface's pitch may exceed the 1024 * 4 = 4096 bytes of a
    // packed row.
    for (int32_t y = 0; y < kOverlayGlHeight; ++y)
        std::memcpy(&pixels[static_cast<size_t>(y) * kOverlayGlWidth], locked.bits + y * locked.pitch,
                    kOverlayGlWidth * 4);
    copy->unlockRect();
    return pixels;
}

// Draws the same scene twice, without and with the movement highlight, and compares the two frames
// around one highlighted hex. The nested scopes set the order of destruction: first the script
// side, then the view and renderer, last the resources and device.
TEST(OverlaysGlTest, BordersMarkersSurfAndHighlightOnTheSamplePlanet) {
    plat::MainWindow* window = devtest::KeptOffscreenGlWindow(kOverlayGlWidth, kOverlayGlHeight);
    ASSERT_NE(window, nullptr);
    const std::string game = effectstest::BuiltGameFolder();
    std::unique_ptr<enFileSystemManager> files = CreateGameFileSystem(game + "/data");
    auto resources = std::make_unique<enResourceManager>(*files);
    std::string error;
    std::unique_ptr<plat::gfx::System> gl = plat::gfx::CreateGlSystem(window->nativeHandle(), &error);
    ASSERT_NE(gl, nullptr) << error;
    devtest::WindowHost host;
    host.window = window;
    auto device = std::make_unique<enDevice>(std::move(gl), &host, resources.get());
    // These outlive the scopes below so that the comparison runs after the teardown; a failed
    // ASSERT there returns from the test without skipping any of it.
    std::vector<uint32_t> plain, lit;
    plat::gfx::Vec3 highlightPixel;
    {
        RegisterDeviceResources(*resources, *device);
        RegisterMeshResources(*resources);
        RegisterFontResources(*resources);
        device->init(true, kOverlayGlWidth, kOverlayGlHeight);
        enVideoMode mode;
        mode.width = kOverlayGlWidth;
        mode.height = kOverlayGlHeight;
        mode.bitsPerPixel = 32;
        ASSERT_EQ(device->changeVideoMode(&mode), 0);
        gOverlayGlResources = resources.get();
        SetTerrainResourceManager(resources.get());
        SetParticleResourceManager(resources.get());
        SetModelLoaders(OverlayGlMesh, OverlayGlTexture);
        SetWaterShadingLevel(1);
        // Both map loads below pass a bare file name, so the folder must be set before them.
        SetMapsFolder(game + "/maps/");
        initCommandScripts();
        gFrameTime = kOverlayGlStep;
        gTimeScale = 1.0f;
        SetWorldFrameSources(OverlayGlStep, nullptr);
        SetScriptFrameStepSource(OverlayGlStep);
        // The set-up events below use types 2 and 15. These writes go to shared descriptors, hence
        // the ResetUnitDescs during the teardown.
        SetScriptSceneLink(&SceneScriptLink());
        logic_getUnitDescP(2)->unit_res_id = 84;
        logic_getUnitDescP(15)->unit_res_id = 138;
        {
            enRenderer renderer(*device);
            renderer.screenWidth = kOverlayGlWidth;
            renderer.screenHeight = kOverlayGlHeight;
            renderer.restoreDeviceObjects();
            renderer.setShadowQuality(false, 0);
            renderer.waterShading = true;
            enEffectsFactory factory;
            SetSceneEffectsFactory(&factory);
            enBattlefieldView view;
            ASSERT_TRUE(view.loadMapFile("sample_planet.map"));
            XCountryList countries;
            ASSERT_TRUE(countries.LoadFromMap("sample_planet.map"));
            bindingtest::BattlefieldSceneView sceneView(view);
            SetSceneView(&sceneView);
            SetScriptEngineLink(&sceneView);
            // The renderer borrows the view's camera slot. The view is declared later and so is
            // destroyed first, which is why this pointer is nulled before the scope ends.
            renderer.camera = &view.cameraSlot();
            SetRendererView(&view);
            device->setClearColorArgb(view.backgroundColor());
            // The camera takes the renderer's own field of view and planes, and the full frame as
            // viewport, so that pixelOf speaks of the same pixels the renderer draws.
            view.cameraSlot().setViewport({0, 0, kOverlayGlWidth, kOverlayGlHeight, 0, 1},
                                          enRenderer::kFieldOfView, enRenderer::kNearPlane,
                                          enRenderer::kFarPlane);
            view.aimAtHex(20, 14, 700.0f, 0.9f, 0.35f);
            {
                ScriptFiles scripts{game};
                AddScriptPackage(OpenScenePackage);
                enLuaVM lua(true);
                ASSERT_EQ(lua.start(), 1);
                enSceneCommand last;
                // The scene is a bundle of borrowed pointers; what they point to is declared
                // before it and outlives it.
                XViewScene scene;
                scene.map = &view.map;
                scene.world = &view.world;
                scene.grid = view.hexGrid();
                scene.countries = &countries;
                scene.camera = &view.camera();
                scene.lastCommand = &last;
                XGlobalViewHooks hooks;
                XEventPlayback playback(&hooks);
                XBattlefieldOverlays overlays(&hooks);
                overlays.BuildShoreSurf(scene);
                overlays.RebuildCountryOverlays(scene);
                // The countries under the units in the sides' colours, their markers shown.
                const int32_t first = scene.grid->GetCountryId(18, 16);
                const int32_t second = scene.grid->GetCountryId(22, 12);
                overlays.SetBorderSides(scene, first, 1, 1);
                overlays.SetBorderSides(scene, second, 2, 2);
                overlays.SetTerritoryMarkerSides(scene, first, 1, 1);
                overlays.SetTerritoryMarkerSides(scene, second, 2, 2);
                overlays.ShowTerritoryMarker(scene, first, true);
                overlays.ShowTerritoryMarker(scene, second, true);
                // The hexes 18,16 and 22,12 are the ones whose countries were looked up above, so
                // each unit stands in a country with side colours.
                playback.PlayEvent(scene, XViewEvent(3, 1, 0, 18, 16, 2, 20, 16, 1.0f));
                playback.PlayEvent(scene, XViewEvent(3, 2, 0, 22, 12, 15, 20, 12, 1.0f));
                // Twenty steps of 0.05 take the world 1.0 forward before the first frame is read.
                for (int i = 0; i < 20; ++i) view.world.updateAndDraw(true);
                renderer.drawFrame();
                plain = ReadFrame(*device);

                // Hex 20,14, the one measured later, is among these marks and is also where the
                // camera was aimed.
                std::vector<XHighlightMark> marks;
                for (const XPOS hex :
                     {XPOS{18, 14}, XPOS{20, 14}, XPOS{20, 16}, XPOS{19, 15}, XPOS{17, 15}}) {
                    XHighlightMark mark;
                    mark.colour[0] = 0.2f;
                    mark.colour[1] = 0.9f;
                    mark.colour[2] = 1.0f;
                    mark.colour[3] = 1.0f;
                    mark.point = view.hexCentre(hex.x, hex.y);
                    marks.push_back(mark);
                }
                overlays.ShowMovementHighlight(scene, marks);
                highlightPixel = view.pixelOf(view.hexCentre(20, 14));
                // One more step passes before the second frame, so moving things may differ as
                // well as the highlight. The comparison therefore looks only near the marked hex.
                view.world.updateAndDraw(true);
                renderer.drawFrame();
                lit = ReadFrame(*device);
                lua.close();
                view.world.clear();
                factory.update();
            }
            // These links point at objects on this scope's stack. Clearing them here keeps later
            // tests in the same process from reaching destroyed ones.
            SetRendererView(nullptr);
            renderer.camera = nullptr;
            SetScriptEngineLink(nullptr);
            SetSceneView(nullptr);
            SetSceneEffectsFactory(nullptr);
        }
        ResetUnitDescs();
        SetScriptSceneLink(nullptr);
        SetScriptFrameStepSource(nullptr);
        SetWorldFrameSources(nullptr, nullptr);
        SetModelLoaders(nullptr, nullptr);
        SetParticleResourceManager(nullptr);
        SetTerrainResourceManager(nullptr);
        SetWaterShadingLevel(-1);
        SetMapsFolder("./maps/");
        gOverlayGlResources = nullptr;
    }
    // Left alone, the locals would go in reverse order, the device first. The explicit resets
    // release the manager while the device registered with it still exists.
    resources.reset();
    device.reset();
    ASSERT_EQ(lit.size(), static_cast<size_t>(kOverlayGlWidth) * kOverlayGlHeight);
    ASSERT_EQ(plain.size(), lit.size());
    if (const char* folder = std::getenv("QRV_TEST_PICTURES")) {
        EXPECT_TRUE(qrvtest::WritePng(std::string(folder) + "/overlays.png", lit.data(), kOverlayGlWidth,
                                      kOverlayGlHeight));
    }
    // The highlight's mark is a frame round the hex centre: look at the square around it.
    ASSERT_GE(highlightPixel.x, 16.0f);
    ASSERT_GE(highlightPixel.y, 16.0f);
    ASSERT_LT(highlightPixel.x, kOverlayGlWidth - 16.0f);
    ASSERT_LT(highlightPixel.y, kOverlayGlHeight - 16.0f);
    // The margin of 16 checked above exceeds the reach of 14, so columns run from 2 to 1021 and no
    // index leaves the frame.
    int changed = 0;
    for (int dy = -14; dy <= 14; ++dy)
        for (int dx = -14; dx <= 14; ++dx) {
            // The row is cut to a whole number before it is multiplied: 370.7 gives row 370,
            // whereas multiplying first would turn the fraction into a sideways shift.
            const size_t at = static_cast<size_t>(highlightPixel.y + dy) * kOverlayGlWidth +
                              static_cast<size_t>(highlightPixel.x + dx);
            // The mask drops the top byte, so only a difference in red, green or blue counts.
            changed += (plain[at] & 0xFFFFFFu) != (lit[at] & 0xFFFFFFu) ? 1 : 0;
        }
    // The square holds 29 * 29 = 841 pixels, so about three in a hundred must change.
    EXPECT_GT(changed, 25) << "the highlighted hex looks different";
}

}  // namespace
