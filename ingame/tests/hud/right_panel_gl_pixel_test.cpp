// The right panel at 1024 x 768 with the sample content (the game folder's pictures and fonts, the
// text table and the buttons file of the source tree), drawn by the renderer on OpenGL (SDL's
// offscreen driver, Mesa llvmpipe): the whole panel showing a disclosed ally with its treasury
// blinking, and the unit panel beside it for a unit type on sale. The frame is written to
// right_panel_gl_pixel_test.png in the test's folder.
#include <filesystem>
#include <fstream>
#include <iterator>

#include "core/base/texts/text_table.h"
#include "ingame/hud/country_ctrl.h"
#include "ingame/hud/right_panel/right_panel_ctrl.h"
#include "ingame/hud/right_panel/right_panel_host.h"
#include "ingame/hud/tolv_info_ctrl.h"
#include "model/game_data.h"
#include "model/units/unit_desc.h"
#include "platform/tests/source_tree.h"
#include "ui/controls/buttons/buttons_file.h"
#include "ui/tests/support/ui_gl_fixture.h"

namespace right_panel_gl_pixel_test {

// The probe coordinates in the test are absolute pixels of a frame this size, so another width or
// height means working them all out again.
constexpr int32_t kWidth = 1024;
constexpr int32_t kHeight = 768;
// Colours are written alpha, red, green, blue. The last probe expects this same value at (500,
// 300), where nothing may be drawn.
constexpr uint32_t kClear = 0xFF303030u;

// Only the game matters to the drawing test. The button actions are inert and those with a result
// return 0, so the host itself changes nothing in the game.
class GlHost : public XRightPanelHost {
public:
    XGameData* PanelGame() override { return game; }
    int ShowStatistics() override { return 0; }
    int OpenQuickMenu() override { return 0; }
    void OnRewindButton() override {}
    void OnUndoButton() override {}
    int EndGuerillaPhase() override { return 0; }
    int OnEndCombat() override { return 0; }
    int EndDisclosePhase() override { return 0; }
    int EndDeploymentPhase() override { return 0; }
    int EndTurnAgain() override { return 0; }
    void OnSkipMovement() override {}
    // Not owned: the test points it at a local game before it builds the panel.
    XGameData* game = nullptr;
};

class RightPanelGlPixelTest : public uitest::UiGlPixelTest {
protected:
    void SetUp() override {
        // Both global tables are copied before the first assertion. GoogleTest runs TearDown even
        // after a fatal failure in SetUp, so the copies must already hold the old contents by
        // then.
        savedTexts_ = gTextTable;
        savedButtons_ = gButtonTable;
        const std::string misc = qrvtest::SourcePath("content/local/misc.txt").string();
        ASSERT_TRUE(LoadTextFile(gTextTable, misc.c_str()));
        const std::string buttons = qrvtest::SourcePath("content/local/buttons.txt").string();
        ASSERT_TRUE(LoadButtonTable(buttons.c_str()));

        // The pictures and fonts the panel shows, from the game folder the build fills.
        const std::filesystem::path data =
            (std::filesystem::current_path() / ".." / "game" / "data").lexically_normal();
        // The folder above is relative to the working directory, so the test depends on where it
        // is started. A picture the panel newly needs has to be added to these names to be copied.
        std::vector<std::string> names = {"Ingame_interface_background.dds", "country_info_bg.dds",
                                          "buttons_bg.dds", "Indemnity_shield.dds", "Leaked_resource.dds",
                                          "Big_unit_window.dds", "Unit_parameters.dds", "Unit_parameters_2.dds",
                                          "Capacity_icon.dds", "Second_weapon_damage_icon.dds",
                                          "unit_battleship_a_big.dds"};
        // Adds eleven names, 8350.dds to 835A.dds.
        for (const char c : std::string("0123456789A")) names.push_back(std::string("835") + c + ".dds");
        // Five buttons with five looks give 25 names, from hud_stats_normal.dds to
        // hud_end_phase_focused.dds.
        for (const char* button : {"hud_stats", "hud_menu", "hud_rewind", "hud_undo", "hud_end_phase"})
            for (const char* look : {"normal", "hover", "pressed", "disabled", "focused"})
                names.push_back(std::string(button) + "_" + look + ".dds");
        for (int i = 0; i < kUIFontCount; ++i) {
            // Each font brings a picture of the same base name. Cutting four characters relies on
            // an extension of a dot and three letters.
            const std::string font = UIFontFileName(i);
            names.push_back(font);
            names.push_back(font.substr(0, font.size() - 4) + ".dds");
        }
        // The first file that cannot be opened ends SetUp with its name in the message, so StartGl
        // is not reached and the test body does not run.
        for (const std::string& name : names) {
            std::ifstream in(data / name, std::ios::binary);
            ASSERT_TRUE(in) << "the game folder lacks " << name;
            WriteData(name, std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {}));
        }

        ResetUnitDescs();
        // Type 22 is the one the test later passes to ShowUnitTypeInfo, and its big picture is
        // among the files copied above.
        UNIT* type = logic_getUnitDescP(22);
        type->scn_name = "unit_battleship_a";
        type->big_icon_id = "unit_battleship_a_big.dds";
        type->HP = 24;
        type->MP = 40;
        type->WR = 3;
        type->WD = 8;
        type->WD2 = 3;
        type->value = 14;
        type->race = 1;
        // Comes last, once the files, the text and button tables and the unit type are in place.
        StartGl(kWidth, kHeight);
    }

    void TearDown() override {
        ResetUnitDescs();
        gTextTable = savedTexts_;
        gButtonTable = savedButtons_;
        UiGlPixelTest::TearDown();
    }

private:
    XTextTable savedTexts_;
    XButtonTable savedButtons_;
};

TEST_F(RightPanelGlPixelTest, CountryUnitPanelAndButtons) {
    XGameData game;
    ASSERT_TRUE(game.SetPhase(5));
    // The id 4 has to match the one given to ShowCountry below.
    XCountry* country = game.GetCountries().Create(4);
    country->SetName("Marrow Coast");
    // Side 1 here and as the capital's owner, together with the disclosed mark, is what the two
    // red flag probes rely on.
    country->allianceSide = 1;
    country->disclosed = 1;
    country->capitalOwnerSide = 1;
    country->bank = 23;
    country->disclosureMoney = 0;
    country->contribution = 6;
    country->guerillaMoney = 4;
    country->totalRevenue = 20;
    country->revenueDose = 5;
    GlHost host;
    host.game = &game;

    auto* panel = new XRightPanelCtrl(&host);
    panel->UpdatePhaseTitle();
    panel->CountryPanel()->ShowCountry(4, &game);
    panel->CountryPanel()->HighlightMoney(5);
    panel->ShowUnitTypeInfo(22);
    panel->DisableUndoButton();
    // Pins the panel's corner at 1024 - 185 = 839 and 768 - 340 = 428. If it moved, the fixed
    // probes would hit other parts of the picture, so the test stops here instead.
    ASSERT_EQ(panel->rect.left, kWidth - 185);
    ASSERT_EQ(panel->rect.top, kHeight - 340);

    const std::vector<uint32_t> pixels = DrawFrame(*panel, kClear, "right_panel_gl_pixel_test.png");

    // Panel at (839, 428); unit panel at (839 - 211 - 1, 768 - 167 - 20) = (627, 581).
    const uitest::PixelProbe probes[] = {
        {840, 600, 0xFF67A3D4, "the panel's left border"},
        {897, 470, 0xFFD03030, "control picture: territory held by side 1 (red flag)"},
        {970, 470, 0xFFD03030, "status picture: disclosed ally of side 1 (red flag)"},
        {882, 480, 0xFFD0D8E0, "the flag's pole"},
        {753, 582, 0xFF67A3D4, "the unit panel's frame, drawn 56 right of the panel"},
        {707, 625, 0xFF1D3823, "the alien battleship's picture at (75, 39)"},
        {930, 717, 0xFFFF6901, "the end-phase button's edge"},
        {500, 300, 0xFF303030, "nothing elsewhere"},
    };
    // Subtracting a panel's corner shows what a probe hits: (707, 625) less (627, 581) is (80,
    // 44), five pixels right of and below the battleship picture's corner at (75, 39).
    ExpectPixels(pixels, probes, 6);
    // The panel was given pointers to the local host and game, so it is destroyed while both still
    // exist.
    panel->Destroy();
}

}  // namespace right_panel_gl_pixel_test
