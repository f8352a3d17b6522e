/*
 * Lets the minimap run without a real terrain, camera or renderer by putting recorders behind its
 * two global hooks. SetUp installs the scene and painter, Make puts a window on the desktop, and a
 * test then calls the window and reads what the recorders collected. Inputs such as the terrain's
 * size are plain public fields that a test may change between calls. The recorded lists keep
 * growing until the test clears them. Both recorders are fixture members, so TearDown must unhook
 * them before they are destroyed.
 */
#pragma once
// The minimap's tests: a recording scene (terrain, camera, forwarded input), a recording painter
// of the renderer's mini-map layers, and a window-tree fixture with a settings file, fake sprites
// whose pictures may be missing, the zoom buttons' records and a small game.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "core/base/user_data/settings.h"
#include "core/gfx/textures/texture.h"
#include "core/render/complex_sprite.h"
#include "core/tests/support/log_capture.h"
#include "ingame/hud/minimap/small_map.h"
#include "ingame/hud/minimap/small_map_painter.h"
#include "ingame/hud/minimap/small_map_scene.h"
#include "model/tests/game_test_support.h"
#include "ui/looks/load_sprite.h"
#include "ui/tests/controls/controls_test_support.h"
#include "ui/window_tree.h"

namespace smallmaptest {

class RecordingScene : public XSmallMapScene {
public:
    int32_t TerrainColumns() override { return columns; }
    int32_t TerrainRows() override { return rows; }
    float WorldWidth() override { return width; }
    float WorldDepth() override { return depth; }
    // Gives one height everywhere and records the point asked for.
    float TerrainHeight(float x, float z) override {
        heightsAsked.push_back({x, z});
        return height;
    }
    // Fills the corners even when it returns false, so a caller that ignores the result shows up
    // in the markers.
    bool ViewCornersInHexes(float out[8]) override {
        for (int i = 0; i < 8; ++i) out[i] = corners[i];
        return haveCorners;
    }
    // Shifts the point by amounts that are easy to recognise, so a flight to the unadjusted point
    // fails the test: (640, 7, -160) becomes (641, 500, -158).
    void CenterPointAtHeight(const float p[3], float out[3]) override {
        centred.push_back({p[0], p[1], p[2]});
        out[0] = p[0] + 1.0f;
        out[1] = 500.0f;
        out[2] = p[2] + 2.0f;
    }
    // The kind is stored as a float in front of the target, so a whole flight compares with one
    // four-number vector.
    void StartCameraFlight(int32_t kind, const float target[3]) override {
        flights.push_back({static_cast<float>(kind), target[0], target[1], target[2]});
    }
    int ForwardMouseMove(XPoint p, XPoint) override {
        input.push_back("move " + std::to_string(p.x) + "," + std::to_string(p.y));
        return 1;
    }
    int ForwardMouseWheel(XPoint p) override {
        input.push_back("wheel " + std::to_string(p.x) + "," + std::to_string(p.y));
        return 1;
    }

    int32_t columns = 30, rows = 20;
    // On the large picture of 256 pixels these sizes make 5 world units a pixel across and 2.5
    // down.
    float width = 1280.0f, depth = 640.0f, height = 7.0f;
    float corners[8] = {1, 1, 9, 1, 9, 6, 1, 6};
    bool haveCorners = true;
    std::vector<std::vector<float>> heightsAsked, centred, flights;
    std::vector<std::string> input;
};

class RecordingPainter : public XSmallMapPainter {
public:
    // Creates a texture for all seven slots; the painter holds these references until its
    // destructor releases them.
    RecordingPainter() {
        for (auto*& t : targets) t = new enTexture();
    }
    ~RecordingPainter() override {
        for (auto* t : targets) t->Release();
    }
    // A copy would hold the same raw pointers and release each texture a second time.
    RecordingPainter(const RecordingPainter&) = delete;
    RecordingPainter& operator=(const RecordingPainter&) = delete;

    // Target 3 has a texture in the array but is reported as null, like an index out of range.
    enTexture* TargetTexture(int32_t target) override {
        return target >= 0 && target < 7 && target != 3 ? targets[target] : nullptr;
    }
    void CopyToTarget(int32_t target, enTexture* texture) override {
        calls.push_back("copy " + std::to_string(target) + " " + NameOf(texture));
    }
    // The number after the target is the count of countries: "countries 5 0" means target 5 and an
    // empty list.
    void FillCountries(int32_t target, const std::vector<enMiniMapCountry>& countries, const XSmallMapPlacement& p,
                       int32_t columns, int32_t rows) override {
        calls.push_back("countries " + std::to_string(target) + " " + std::to_string(countries.size()) + Place(p) +
                        " grid " + std::to_string(columns) + "x" + std::to_string(rows));
        // Copied because the argument is only a reference. It stays from the last fill, so a Draw
        // that skips the static layer leaves it unchanged.
        lastCountries = countries;
    }
    void DrawBorders(int32_t target, const std::vector<enMiniMapOutline>& outlines, const XSmallMapPlacement& p,
                     int32_t columns, int32_t rows) override {
        calls.push_back("borders " + std::to_string(target) + Place(p) + " grid " + std::to_string(columns) + "x" +
                        std::to_string(rows));
        lastOutlines = outlines;
    }
    void DrawMarkers(int32_t target, const enMiniMapMarkers& markers, const XSmallMapPlacement& p, int32_t columns,
                     int32_t rows) override {
        calls.push_back("markers " + std::to_string(target) + Place(p) + " terrain " + std::to_string(columns) + "x" +
                        std::to_string(rows));
        lastMarkers = markers;
    }

    std::string NameOf(const enTexture* t) const {
        for (int i = 0; i < 7; ++i)
            if (t == targets[i]) return "target" + std::to_string(i);
        // Tested before the two pictures, because small and large are null until SetUp fills them
        // and a null texture would otherwise be named "small".
        if (!t) return "none";
        return t == small ? "small" : t == large ? "large" : "?";
    }
    static std::string Place(const XSmallMapPlacement& p) {
        char text[96];
        // %g keeps six significant digits, so 33.60358 is recorded as 33.6036 and expected texts
        // must be rounded the same way.
        std::snprintf(text, sizeof text, " at %g,%g size %g,%g", p.x0, p.y0, p.width, p.height);
        return text;
    }

    enTexture* targets[7] = {};
    // Borrowed from the fixture and used just to recognise a picture by its address.
    const enTexture* small = nullptr;
    const enTexture* large = nullptr;
    std::vector<std::string> calls;
    std::vector<enMiniMapCountry> lastCountries;
    std::vector<enMiniMapOutline> lastOutlines;
    enMiniMapMarkers lastMarkers;
};

class SmallMapFixture : public uitest::ControlsFixture {
protected:
    void SetUp() override {
        ControlsFixture::SetUp();
        // Remembered before the path is redirected, so that TearDown can put it back.
        savedSettings_ = GetSettingsPath();
        SetSettingsPath(dir.str() + "/settings.ini");
        // Drops values cached from the previous file, which could otherwise hide what the
        // temporary one holds.
        ClearSettingsCache();
        SetSmallMapScene(&scene);
        SetSmallMapPainter(&painter);
        smallTexture = new enTexture();
        largeTexture = new enTexture();
        painter.small = smallTexture;
        painter.large = largeTexture;
        // Captures the fixture, so TearDown has to remove the loader before the fixture goes.
        SetSpriteLoader([this](const std::string& name) -> enComplexSprite* {
            loaded.push_back(name);
            auto* sprite = new enComplexSprite();
            sprite->width = 49;
            sprite->height = 14;
            // A missing picture is a sprite with its size but no texture, not a null sprite.
            if (missing.count(name)) return sprite;
            if (name.find(".small_map_big.dds") != std::string::npos) sprite->setTexture(largeTexture);
            else if (name.find(".small_map.dds") != std::string::npos) sprite->setTexture(smallTexture);
            return sprite;
        });
        gametest::InstallUnitTypes();
        // The board's 30 by 20 matches the scene's columns and rows; change them together.
        gametest::SetUpBoard(game, 30, 20, 3);
    }
    void TearDown() override {
        SetSpriteLoader({});
        SetSmallMapScene(nullptr);
        SetSmallMapPainter(nullptr);
        smallTexture->Release();
        largeTexture->Release();
        ClearSettingsCache();
        SetSettingsPath(savedSettings_);
        ControlsFixture::TearDown();
    }

    // A minimap on the desktop of a screen of the height (1024 wide), with the game and its map.
    XSmallMap* Make(int32_t screenHeight, const std::string& map = "Sample Planet.map") {
        // Set before the window is created, so that it starts out on a screen of this height.
        SetScreenSize(1024, screenHeight);
        auto* minimap = new XSmallMap();
        // Tests end by calling Destroy on the window, while the scene, painter and game are still
        // there.
        gDesktop->AddChild(minimap, false);
        minimap->SetGame(&game);
        minimap->SetMap(map);
        return minimap;
    }
    // As written to the file (the cache keeps texts and numbers apart).
    std::string Stored(const char* key = "SAMPLE_PLANET_SmallMapSize") {
        // Without this the answer could come from memory and would not show that the value reached
        // the file.
        ClearSettingsCache();
        return GetSettingString("maps", key, "absent");
    }

    qrvtest::TempDir dir;
    // Declared after dir because it is built from dir's path, and members are constructed in order
    // of declaration.
    qrvtest::LogCapture log{dir.str()};
    RecordingScene scene;
    RecordingPainter painter;
    enTexture* smallTexture = nullptr;
    enTexture* largeTexture = nullptr;
    // Matched against the full sprite name, extension included.
    std::set<std::string> missing;
    std::vector<std::string> loaded;
    XGameData game;
    uitest::ButtonRecords records{{
        L"smallmap_zoomin_button 0 0 13 12 zi.dds zi.dds zi.dds zi.dds zi.dds",
        L"smallmap_zoomout_button 0 0 13 12 zo.dds zo.dds zo.dds zo.dds zo.dds",
    }};

private:
    std::string savedSettings_;
};

}  // namespace smallmaptest
