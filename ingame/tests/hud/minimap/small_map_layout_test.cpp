// The minimap's layout: its size by the map's stored setting and the screen's height, the setting
// written by every allowed change, the zoom buttons below the picture, the place at the screen's
// right edge, and a map without pictures.
#include <gtest/gtest.h>

#include "ingame/hud/minimap/map_setting_key.h"
#include "ingame/hud/minimap/resize_small_map.h"
#include "ingame/tests/hud/minimap/small_map_test_support.h"
#include "ui/controls/buttons/local_button.h"
#include "ui/looks/tiled_win.h"

namespace {

using smallmaptest::SmallMapFixture;

class SmallMapLayoutTest : public SmallMapFixture {};

// The key is the name up to its first dot, in capitals and with spaces turned into underscores,
// followed by the suffix of the kind: "v6 demo.old.dat" gives V6_DEMO. A name with nothing before
// the dot still gets a key, while an empty name or a kind outside 0 to 5 gives an empty one.
TEST(MapSettingKeyTest, Table) {
    const struct {
        const char* name;
        int32_t kind;
        const char* key;
    } cases[] = {
        {"sample_planet.map", 4, "SAMPLE_PLANET_SmallMapSize"},
        {"Lions Eye.dat", 4, "LIONS_EYE_SmallMapSize"},
        {"v6 demo.old.dat", 4, "V6_DEMO_SmallMapSize"},
        {"noext", 4, "NOEXT_SmallMapSize"},
        {".dat", 4, "_SmallMapSize"},
        {"", 4, ""},
        {"My Map.scl", 1, "MY_MAP_IngameTurnLimit"},
        {"islands4", 3, "ISLANDS4_SADensity"},
        {"islands4", 0, "ISLANDS4_TurnLimit"},
        {"islands4", 2, "ISLANDS4_RevenueRounds"},
        {"islands4", 5, "ISLANDS4_GameLimit"},
        {"sample.map", 6, ""},
        {"sample.map", -1, ""},
    };
    for (const auto& tc : cases) EXPECT_EQ(MapSettingKey(tc.name, tc.kind), tc.key) << tc.name << " " << tc.kind;
}

// The large size needs a screen at least 720 high. There an absent setting counts as large and is
// stored as "1", and "5" is brought down to "1", while "-3" gives the small size and stays as
// written. At 719 the minimap is small and the setting is left untouched.
TEST_F(SmallMapLayoutTest, SizeBySettingAndScreenHeight) {
    const struct {
        int32_t screenHeight;
        const char* setting;  // null: absent
        int32_t zoom;
        const char* stored;
        bool buttons;
    } cases[] = {
        {720, nullptr, 1, "1", true}, {719, nullptr, 0, "absent", false}, {720, "0", 0, "0", true},
        {720, "-3", 0, "-3", true},    {720, "1", 1, "1", true},           {719, "1", 0, "1", false},
        {768, "5", 1, "1", true},
    };
    for (const auto& tc : cases) {
        SCOPED_TRACE(std::to_string(tc.screenHeight) + " " + (tc.setting ? tc.setting : "absent"));
        // The setting has to be in place before Make, which reads it while building the minimap.
        if (tc.setting) SetSettingString("maps", "SAMPLE_PLANET_SmallMapSize", tc.setting);
        XSmallMap* minimap = Make(tc.screenHeight);
        EXPECT_EQ(minimap->GetZoom(), tc.zoom);
        // 128 or 256 pixels. The frame adds 32 to the width and 24 to the height, so the large
        // minimap is 288 by 280.
        const int32_t picture = 128 << tc.zoom;
        EXPECT_EQ(minimap->GetPictureSize(), picture);
        EXPECT_EQ(minimap->GetWidth(), picture + 32);
        EXPECT_EQ(minimap->GetHeight(), picture + 24);
        EXPECT_EQ(minimap->Frame()->GetWidth(), picture + 32);
        EXPECT_EQ(minimap->Frame()->GetHeight(), picture + 24);
        EXPECT_EQ(Stored(), tc.stored);
        EXPECT_EQ(minimap->ZoomButtons()->parent != nullptr, tc.buttons);
        EXPECT_EQ(minimap->IsLargeAllowed(), tc.buttons);
        minimap->Destroy();
        // Each row must start without a stored size, so both the file and the cached settings go;
        // otherwise the rows with an absent setting would find the previous row's value.
        ClearSettingsCache();
        std::filesystem::remove(dir.path() / "settings.ini");
        ClearSettingsCache();
    }
}

TEST_F(SmallMapLayoutTest, TogglesWriteTheSettingAndStandFivePixelsOut) {
    XSmallMap* minimap = Make(768);
    ASSERT_EQ(minimap->GetZoom(), 1);
    // A change of size leaves the minimap 5 pixels beyond the right edge.
    EXPECT_EQ(minimap->rect.left, 1024 - 288 + 5);
    EXPECT_EQ(minimap->rect.top, 0);

    minimap->ToggleZoom();
    EXPECT_EQ(minimap->GetZoom(), 0);
    EXPECT_EQ(Stored(), "0");
    // The small minimap is 128 + 32 = 160 wide, so its left edge is at 869 here and at 864 after
    // the re-layout.
    EXPECT_EQ(minimap->rect.left, 1024 - 160 + 5);
    // A plain re-layout puts it flush with the edge.
    minimap->OnScreenResize();
    EXPECT_EQ(minimap->rect.left, 1024 - 160);
    EXPECT_EQ(Stored(), "0");

    minimap->ToggleZoom();
    EXPECT_EQ(minimap->GetZoom(), 1);
    EXPECT_EQ(Stored(), "1");
    EXPECT_EQ(minimap->rect.left, 1024 - 288 + 5);

    // The buttons' handlers.
    minimap->ZoomOut();
    EXPECT_EQ(minimap->GetZoom(), 0);
    EXPECT_EQ(Stored(), "0");
    minimap->ZoomIn();
    EXPECT_EQ(minimap->GetZoom(), 1);
    EXPECT_EQ(Stored(), "1");
    minimap->Destroy();
}

TEST_F(SmallMapLayoutTest, ZoomButtonsStandBelowThePicture) {
    XSmallMap* minimap = Make(768);
    XResizeSmallMap* buttons = minimap->ZoomButtons();
    // The large size comes first because the minimap already has it; the second round then checks
    // that the buttons move and swap when the size changes.
    for (int32_t zoom : {1, 0}) {
        SCOPED_TRACE(zoom);
        minimap->SetZoom(zoom);
        const int32_t picture = 128 << zoom;
        ASSERT_EQ(buttons->parent, minimap->Frame());
        // Centred under the whole frame with the half pixel dropped: (288 - 49) / 2 = 119 for the
        // large size and (160 - 49) / 2 = 55 for the small one.
        EXPECT_EQ(buttons->rect.left - minimap->rect.left, (picture + 32 - 49) / 2);
        EXPECT_EQ(buttons->rect.top - minimap->rect.top, picture + 8);
        EXPECT_EQ(buttons->GetWidth(), 49);
        EXPECT_EQ(buttons->GetHeight(), 14);
        EXPECT_EQ(buttons->GetMode(), zoom);
        // Just the button that leads to the other size is attached; the other one has no parent.
        XLocalButton* shown = zoom == 0 ? buttons->ZoomInButton() : buttons->ZoomOutButton();
        XLocalButton* hidden = zoom == 0 ? buttons->ZoomOutButton() : buttons->ZoomInButton();
        EXPECT_EQ(shown->parent, buttons);
        EXPECT_EQ(hidden->parent, nullptr);
        EXPECT_EQ(shown->rect.left - buttons->rect.left, 18);
        EXPECT_EQ(shown->rect.top - buttons->rect.top, 1);
    }
    // A mode that is neither size detaches both buttons.
    buttons->SetMode(7);
    EXPECT_EQ(buttons->ZoomInButton()->parent, nullptr);
    EXPECT_EQ(buttons->ZoomOutButton()->parent, nullptr);
    minimap->Destroy();
}

// On a screen one pixel too low, both ways of asking for the large size are refused, and the
// refusal must not be written as if the player had chosen the small size.
TEST_F(SmallMapLayoutTest, RefusedLargeSizeStoresNothing) {
    XSmallMap* minimap = Make(719);
    ASSERT_EQ(minimap->GetZoom(), 0);
    minimap->SetZoom(1);
    EXPECT_EQ(minimap->GetZoom(), 0);
    EXPECT_EQ(Stored(), "absent");
    minimap->ToggleZoom();
    EXPECT_EQ(minimap->GetZoom(), 0);
    EXPECT_EQ(Stored(), "absent");
    EXPECT_EQ(minimap->ZoomButtons()->parent, nullptr);
    // The screen grows: the stored wish is read again only with the map, the buttons come back.
    SetScreenSize(1024, 720);
    minimap->OnScreenResize();
    EXPECT_NE(minimap->ZoomButtons()->parent, nullptr);
    EXPECT_EQ(minimap->GetZoom(), 0);
    minimap->Destroy();
}

// The pictures are used as a pair: if either one is missing, neither texture is kept, and the
// stored "1" cannot make the minimap large.
TEST_F(SmallMapLayoutTest, AMapMissingAPictureShowsTheFrameAloneAndStaysSmall) {
    for (const char* gone : {"Sample Planet.map.small_map.dds", "Sample Planet.map.small_map_big.dds"}) {
        SCOPED_TRACE(gone);
        missing = {gone};
        SetSettingString("maps", "SAMPLE_PLANET_SmallMapSize", "1");
        XSmallMap* minimap = Make(768);
        EXPECT_EQ(minimap->GetZoom(), 0);
        EXPECT_EQ(minimap->SmallTexture(), nullptr);
        EXPECT_EQ(minimap->LargeTexture(), nullptr);
        EXPECT_FALSE(minimap->IsLargeAllowed());
        minimap->ToggleZoom();
        EXPECT_EQ(minimap->GetZoom(), 0);
        EXPECT_EQ(Stored(), "1") << "the player's choice for the map is kept";
        // Drops what was recorded while the minimap was built, so the check covers this Draw
        // alone.
        painter.calls.clear();
        minimap->Draw();
        EXPECT_TRUE(painter.calls.empty());
        minimap->Destroy();
    }
}

// The first map has no stored size and comes up large, so the change to small can come only from
// the second map's own setting.
TEST_F(SmallMapLayoutTest, AnotherMapReadsItsOwnSettingAndCalibration) {
    SetSettingString("maps", "RIDAVEZU_SmallMapSize", "0");
    XSmallMap* minimap = Make(768);
    EXPECT_EQ(minimap->GetZoom(), 1);
    EXPECT_STREQ(minimap->GetCalibration().mapName, "");
    minimap->SetMap("RIDAVEZU.DAT");
    EXPECT_EQ(minimap->GetZoom(), 0);
    // The calibration is found without regard to case, while GetMapName keeps the spelling it was
    // given.
    EXPECT_STREQ(minimap->GetCalibration().mapName, "ridavezu.dat");
    EXPECT_EQ(minimap->GetMapName(), "RIDAVEZU.DAT");
    // An empty name changes nothing.
    minimap->SetMap("");
    EXPECT_EQ(minimap->GetMapName(), "RIDAVEZU.DAT");
    minimap->Destroy();
}

// The suffix is added to the whole file name, with its extension and capitals kept. An empty name
// or a size other than 0 and 1 gives no picture name.
TEST(SmallMapPictureNameTest, MapFilesNameTheirOwnPictures) {
    EXPECT_EQ(SmallMapPictureName("sample_planet.map", 0), "sample_planet.map.small_map.dds");
    EXPECT_EQ(SmallMapPictureName("sample_planet.map", 1), "sample_planet.map.small_map_big.dds");
    EXPECT_EQ(SmallMapPictureName("Twin Islands.DAT", 1), "Twin Islands.DAT.small_map_big.dds");
    EXPECT_EQ(SmallMapPictureName("", 0), "");
    EXPECT_EQ(SmallMapPictureName("sample_planet.map", 2), "");
}

}  // namespace
