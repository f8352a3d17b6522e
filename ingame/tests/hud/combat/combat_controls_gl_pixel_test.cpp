// The combat controls at 1024 x 768 with the sample content (the game folder's pictures and fonts,
// the text table and the buttons file of the source tree), drawn by the renderer on OpenGL (SDL's
// offscreen driver, Mesa llvmpipe): the weapon choice of a battleship that has fired its first
// gun, the passengers panel of an alien carrier with a fired and a spent bomber, and the playback
// bar paused at speed 2. The frame is written to combat_controls_gl_pixel_test.png in the test's
// folder.
#include <filesystem>
#include <fstream>
#include <iterator>

#include "core/base/texts/text_table.h"
#include "core/base/user_data/settings.h"
#include "ingame/hud/combat/choose_fire_ctrl.h"
#include "ingame/hud/combat/combat_speed_ctrl.h"
#include "ingame/hud/combat/passangers_info_ctrl.h"
#include "ingame/tests/hud/combat/combat_controls_test_support.h"
#include "platform/tests/source_tree.h"
#include "ui/controls/buttons/buttons_file.h"
#include "ui/tests/support/ui_gl_fixture.h"

namespace combat_controls_gl_pixel_test {

constexpr int32_t kWidth = 1024;
constexpr int32_t kHeight = 768;
constexpr uint32_t kClear = 0xFF303030u;

class CombatControlsGlPixelTest : public uitest::UiGlPixelTest {
protected:
    void SetUp() override {
        savedTexts_ = gTextTable;
        savedButtons_ = gButtonTable;
        savedSettings_ = GetSettingsPath();
        SetSettingsPath(dir.str() + "/settings.ini");
        ClearSettingsCache();
        const std::string misc = qrvtest::SourcePath("content/local/misc.txt").string();
        ASSERT_TRUE(LoadTextFile(gTextTable, misc.c_str()));
        const std::string buttons = qrvtest::SourcePath("content/local/buttons.txt").string();
        ASSERT_TRUE(LoadButtonTable(buttons.c_str()));

        // The pictures and fonts the controls show, from the game folder the build fills.
        const std::filesystem::path data =
            (std::filesystem::current_path() / ".." / "game" / "data").lexically_normal();
        std::vector<std::string> names = {"Transport_window_left.dds", "Transport_tile.dds",
                                          "Transport_window_right.dds", "Heavy_weapon_1.dds", "Heavy_weapon_2.dds",
                                          "8126.dds", "8127.dds", "8128.dds", "unit_bomber_a_icon.dds",
                                          "unit_bomber_a_active.dds", "unit_carrier_a_icon.dds",
                                          "unit_carrier_a_active.dds", "Start-back_background_left_tile.dds",
                                          "Start-back_background_middle_tile.dds",
                                          "Start-back_background_right_tile.dds", "Tube_connectors.dds",
                                          "Tube_connectors_inverted.dds"};
        for (const char* piece : {"lleft", "lmid", "lright", "rleft", "rright"})
            for (const char* look : {"normal", "hover", "pressed", "disabled", "focused"})
                names.push_back(std::string("skin_round_") + piece + "_" + look + ".dds");
        for (int i = 0; i < kUIFontCount; ++i) {
            const std::string font = UIFontFileName(i);
            names.push_back(font);
            names.push_back(font.substr(0, font.size() - 4) + ".dds");
        }
        for (const std::string& name : names) {
            std::ifstream in(data / name, std::ios::binary);
            ASSERT_TRUE(in) << "the game folder lacks " << name;
            WriteData(name, std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {}));
        }

        gametest::InstallUnitTypes();
        UNIT* battleship = logic_getUnitDescP(22);
        battleship->HP = 24;
        battleship->MP = 40;
        UNIT* bomber = logic_getUnitDescP(24);
        bomber->unit_icon_id = "unit_bomber_a_icon.dds";
        bomber->active_id = "unit_bomber_a_active.dds";
        UNIT* carrier = logic_getUnitDescP(25);
        carrier->unit_icon_id = "unit_carrier_a_icon.dds";
        carrier->active_id = "unit_carrier_a_active.dds";
        carrier->transport = 4;
        carrier->MP = 40;
        StartGl(kWidth, kHeight);
    }

    void TearDown() override {
        ResetUnitDescs();
        gTextTable = savedTexts_;
        gButtonTable = savedButtons_;
        SetSettingsPath(savedSettings_);
        ClearSettingsCache();
        UiGlPixelTest::TearDown();
    }

    qrvtest::TempDir dir;

private:
    XTextTable savedTexts_;
    XButtonTable savedButtons_;
    std::string savedSettings_;
};

TEST_F(CombatControlsGlPixelTest, WeaponChoicePassengersAndPlaybackBar) {
    XGameData game;
    gametest::SetUpBoard(game, 12, 12, 1);
    XUnit* ship = gametest::AddUnit(game, 22, 9, XPOS(2, 2));
    ship->side = 1;
    XUnit* carrier = gametest::AddUnit(game, 25, 30, XPOS(4, 4));
    carrier->side = 1;
    XUnit* fired = gametest::AddCarried(game, 24, 31, *carrier);
    fired->movesLeft = 60;
    XUnit* spent = gametest::AddCarried(game, 24, 32, *carrier);
    spent->movesLeft = 0;
    // The battleship's first gun has fired, its second not; one bomber has fired.
    gametest::RecordFire(game.GetMainHistory(), 9, 4100, 0);
    gametest::RecordFire(game.GetMainHistory(), 31, 4100);
    combattest::FakeCombatHost host;
    host.game = &game;
    SetSettingFloat("misc", "combat_speed", 2.0f);

    auto* screen = new XWin(XRect{0, 0, kWidth, kHeight});
    auto* choice = new XChooseFireCtrl(XCallback<int32_t>());
    screen->AddChild(choice, true);
    choice->Open(ship);
    choice->MoveTo(100, 100);
    auto* passengers = new XPassangersInfoCtrl(&host, XCallback<int32_t>());
    screen->AddChild(passengers, true);
    passengers->ShowTransport(carrier);
    passengers->MoveTo(100, 300);
    auto* bar = new XCombatSpeedCtrl(&host);
    screen->AddChild(bar, true);
    bar->OnScreenResize();
    bar->Pause();
    ASSERT_EQ(bar->rect.left, 8);
    ASSERT_EQ(bar->rect.bottom, kHeight);

    const std::vector<uint32_t> pixels = DrawFrame(*screen, kClear, "combat_controls_gl_pixel_test.png");

    // Weapon choice at (100, 100): buttons at (117, 111) and (187, 111); the used mark of the first
    // at (158, 151), its grey cross through (165, 158).
    // Passengers panel at (100, 300): five slots (the carrier and four places), buttons at
    // (117 + 70 i, 311); marks 10 left of and 12 above each picture's corner: (149, 341) + 70 i.
    const uitest::PixelProbe probes[] = {
        {101, 150, 0xFF67A3D4, "the weapon choice's left border"},
        {266, 150, 0xFF67A3D4, "the weapon choice's right border at 154 + 12"},
        {137, 147, 0xFF6A7888, "the first gun's turret"},
        {165, 158, 0xFFB0B8C0, "the used mark on the first gun"},
        {235, 158, 0xFF0D1424, "no mark on the second gun"},
        {100 + 14 + 2, 340, 0xFF2E5479, "the first slot's tile, left of the carrier's picture"},
        {100 + 14 + 70 * 3 + 2, 340, 0xFF2E5479, "the fourth slot's tile: every slot has one"},
        {100 + 14 + 70 * 4 + 30, 340, 0xFF0E1A26, "the empty fifth slot shows its tile alone"},
        {101, 350, 0xFF67A3D4, "the passengers panel's left border"},
        {100 + 14 + 70 * 5 + 12, 350, 0xFF67A3D4, "its right border after five tiles"},
        {149 + 70 + 7, 341 + 7, 0xFFFF6901, "the fired bomber's mark"},
        {149 + 140 + 7, 341 + 7, 0xFFE04040, "the spent bomber's mark"},
        {500, 300, 0xFF303030, "nothing elsewhere"},
    };
    ExpectPixels(pixels, probes, 8);
    for (XWin* control : {static_cast<XWin*>(choice), static_cast<XWin*>(passengers), static_cast<XWin*>(bar)}) {
        control->RemoveFromParent();
        control->Destroy();
    }
    screen->Destroy();
}

}  // namespace combat_controls_gl_pixel_test
