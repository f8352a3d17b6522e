// The sample hot-seat game's minimap and statistics dialog as the player sees them: the game's own
// panels, texts, buttons and pictures over the built game folder, drawn through OpenGL under SDL's
// offscreen driver at 1024 x 768. The minimap's layers hold still from frame to frame (the
// renderer's fills, outlines and dots once came out black or as shifting noise on this driver);
// the statistics dialog, opened through the screen, shows every column of both unit tables with
// its type's small icon and no losses at the start. The frames are written to
// hot_seat_minimap.png and hot_seat_statistics.png in the test's folder (and to
// $QRV_TEST_PICTURES when set) to be looked at.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/render/complex_sprite.h"
#include "ingame/game_start.h"
#include "ingame/hud/minimap/small_map.h"
#include "ingame/hud/stats/tolv_stats_dialog.h"
#include "ingame/hud/stats/tolv_unit_stats_ctrl.h"
#include "ingame/hud/tolv_hud_panels.h"
#include "ingame/tests/view/hot_seat_gl_fixture.h"
#include "model/game_data.h"
#include "model/game_phases.h"
#include "ui/controls/pictures/icon.h"
#include "ui/controls/pictures/icon.h"
#include "ui/controls/text/text_ctrl.h"
#include "ui/controls/text/text_ctrl_ex.h"
#include "ui/controls/text/text_ctrl.h"
#include "ui/controls/text/text_ctrl_ex.h"
#include "ui/modal_stack.h"

namespace hot_seat_hud_gl {

using hotseatgl::kHeight;
using hotseatgl::kWidth;

// The frame colour every unit icon has round its edge.
constexpr uint32_t kIconEdge = 0x67A3D4u;

std::wstring Shown(const XTextCtrlEx* label) {
    std::wstring text;
    if (!label) return text;
    for (const XTextCtrlEx::XLine& line : label->Lines()) text += line.label ? line.label->GetText() : L"";
    return text;
}

int CountColour(const std::vector<uint32_t>& pixels, const XRect& box, uint32_t rgb) {
    int n = 0;
    for (int32_t y = std::max(box.top, 0); y < std::min(box.bottom, kHeight); ++y)
        for (int32_t x = std::max(box.left, 0); x < std::min(box.right, kWidth); ++x)
            n += (pixels[static_cast<size_t>(y) * kWidth + x] & 0xFFFFFFu) == rgb ? 1 : 0;
    return n;
}

class HotSeatHudGlTest : public hotseatgl::HotSeatGlFixture {
protected:
    void SetUp() override {
        HotSeatGlFixture::SetUp();
        if (HasFatalFailure()) return;
        PlayThroughTheWindowTree();
        XLocalGameOptions options;
        options.modeFlags = kModeHotSeat;
        options.localFaction = 1;
        screen = OpenLocalGame(root, "hotseat.scl", options);
        ASSERT_NE(screen, nullptr);
        ASSERT_TRUE(viewport_->IsMapLoaded());
        panels = dynamic_cast<XTolvHudPanels*>(&screen->Hud());
        ASSERT_NE(panels, nullptr);
        AimCameraAt(10, 8);
    }

    // Frames of the main loop until side 1's combat phase waits for the player.
    bool ReachCombat() {
        XGameData& game = *screen->GetGame();
        for (int frame = 0; frame < 200; ++frame) {
            if (game.GetPhase() == kPhaseCombat && !game.GetMainHistory().GetCurrent() &&
                !viewport_->IsCameraFlying())
                return true;
            renderer_->drawFrame();
            MouseFrame();
        }
        return false;
    }

    XGameMain* screen = nullptr;
    XTolvHudPanels* panels = nullptr;
};

TEST_F(HotSeatHudGlTest, TheMinimapShowsTheSidesOverThePlanetAndHoldsStill) {
    ASSERT_TRUE(ReachCombat());
    XSmallMap* minimap = panels->Minimap();
    ASSERT_NE(minimap, nullptr);
    ASSERT_EQ(minimap->parent, screen) << "the minimap is shown in the combat phase";
    ASSERT_EQ(minimap->GetZoom(), 1) << "no setting yet: the large picture";
    const std::vector<uint32_t> first = DrawFrame();
    const std::vector<uint32_t> second = DrawFrame();
    ASSERT_EQ(first.size(), static_cast<size_t>(kWidth) * kHeight);
    WritePicture("hot_seat_minimap.png", second);

    const XRect picture{minimap->rect.left + 16, minimap->rect.top + 8, minimap->rect.left + 16 + 256,
                        minimap->rect.top + 8 + 256};
    // The picture's pixels are the same in both frames, apart from a blinking unit's dot.
    int changed = 0;
    for (int32_t y = picture.top; y < picture.bottom; ++y)
        for (int32_t x = std::max(picture.left, 0); x < std::min(picture.right, kWidth); ++x)
            changed +=
                first[static_cast<size_t>(y) * kWidth + x] != second[static_cast<size_t>(y) * kWidth + x];
    EXPECT_LT(changed, 40) << "the minimap's layers hold still";

    // Vardun (side 1) and Osterlin (side 2) in their sides' fills, their outlines in their sides'
    // border colours, the units as dots of their sides' colours.
    EXPECT_GT(CountColour(second, picture, 0xC00000u), 400) << "side 1's fill";
    EXPECT_GT(CountColour(second, picture, 0x00C000u), 400) << "side 2's fill";
    EXPECT_GT(CountColour(second, picture, 0xFF0000u), 20) << "side 1's outline and dots";
    EXPECT_GT(CountColour(second, picture, 0x00FF00u), 20) << "side 2's outline and dots";
    EXPECT_GT(CountColour(second, picture, 0x000000u), 100) << "the untouched countries' black borders";
}

TEST_F(HotSeatHudGlTest, TheStatisticsDialogShowsEveryTypeWithItsIcon) {
    ASSERT_TRUE(ReachCombat());
    std::vector<uint32_t> pixels;
    XTolvStatsDialog* seen = nullptr;
    XRect firstIcon{};
    script = [&](int) {
        auto* dialog = dynamic_cast<XTolvStatsDialog*>(FrontModal());
        if (!dialog) {
            AnswerFrontTip();
            return;
        }
        if (!seen) {
            seen = dialog;
            pixels = DrawFrame();
            for (XTolvUnitStatsCtrl* table : {dialog->LocalUnits(), dialog->OpponentUnits()}) {
                ASSERT_NE(table, nullptr);
                ASSERT_GT(table->ColumnCount(), 0);
                for (const XTolvUnitStatsCtrl::XColumn& column : table->Columns()) {
                    SCOPED_TRACE(column.type);
                    ASSERT_NE(column.icon, nullptr);
                    ASSERT_NE(column.icon->Picture(), nullptr);
                    EXPECT_NE(column.icon->Picture()->texture(), nullptr) << "the type's small icon";
                    EXPECT_EQ(column.icon->GetWidth(), 28);
                    EXPECT_EQ(Shown(column.lost), L"") << "nothing lost at the start";
                }
                EXPECT_EQ(Shown(table->LossTotal()), L"$0");
                EXPECT_NE(Shown(table->ArmyTotal()), L"$0");
            }
            firstIcon = dialog->LocalUnits()->Columns()[0].icon->rect;
        }
        dialog->Close(1);
    };
    EXPECT_EQ(screen->ShowStatistics(), 1);
    script = [](int) { AnswerFrontTip(); };
    ASSERT_NE(seen, nullptr) << "the dialog was shown";
    ASSERT_EQ(pixels.size(), static_cast<size_t>(kWidth) * kHeight);
    WritePicture("hot_seat_statistics.png", pixels);
    EXPECT_EQ(firstIcon.left, (kWidth - XTolvStatsDialog::kWidth) / 2 + 5 + 106);
    EXPECT_GT(CountColour(pixels, firstIcon, kIconEdge), 20) << "the first column's icon is drawn";
    EXPECT_EQ(FrontModal(), nullptr) << "closed";
}

}  // namespace hot_seat_hud_gl
