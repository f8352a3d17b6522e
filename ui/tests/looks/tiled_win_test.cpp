/*
 * Checks a window frame put together from nine sprites: which pieces it loads, which it draws at a
 * given size, and where they land. Pieces are numbered row by row, so 0, 2, 6 and 8 are the
 * corners, 4 is the centre and the rest are edges. The fixture gives the fake sprites their sizes
 * from the skin table, then each test builds a frame, draws it and compares the recorded calls as
 * text. Those recordings pile up until cleared, so a test that draws several frames must clear
 * them in between.
 */
#include "ui/looks/tiled_win.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/tests/toolkit_test_support.h"
#include "ui/tests/ui_test_support.h"

namespace {

using uitest::UiFixture;

class TiledWinTest : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        // Every piece at the size its skin gives it.
        for (int32_t style = 0; style < kTiledSkinCount; ++style)
            for (int32_t piece = 0; piece < 9; ++piece)
                sprites.sizes[TiledPieceName(style, piece)] = {kTiledSkins[style].w[piece],
                                                               kTiledSkins[style].h[piece]};
    }
    // Takes the texture number, not the place in the frame: style 2 starts at 20, so its centre is
    // 24.
    static std::string Piece(int32_t number) { return "Tiled_window_" + std::to_string(number) + ".dds"; }

    // Must stay above the target, which is built with a reference to it: members are constructed
    // in declaration order and destroyed in reverse.
    uitest::FakeSprites sprites;
    uitest::RecordingDrawTarget target{sprites};
};

TEST_F(TiledWinTest, EveryStyleLoadsItsNinePiecesButNeverASeeThroughCentre) {
    for (int32_t style = 0; style < kTiledSkinCount; ++style) {
        // The list collects loads from all frames, so without this the second style would be
        // compared with the first one's pieces as well.
        sprites.loaded.clear();
        auto* frame = new XTiledWin(300, 300, style);
        std::vector<std::string> expected;
        for (int32_t piece = 0; piece < 9; ++piece)
            if (piece != 4 || (style != 0 && style != 8))
                expected.push_back(Piece(kTiledSkins[style].firstTexture + piece));
        // Comparing whole vectors checks the loading order too, not only the set of names.
        EXPECT_EQ(sprites.loaded, expected) << "style " << style;
        EXPECT_EQ(frame->Piece(4) == nullptr, style == 0 || style == 8) << "style " << style;
        frame->Destroy();
    }
    EXPECT_EQ(TiledPieceName(1, 0), "Tiled_window_1.dds");
    EXPECT_EQ(TiledPieceName(1, 8), "Tiled_window_9.dds");
}

TEST_F(TiledWinTest, MiddlePiecesOnlyWhenTheFrameIsLargerThanItsCorners) {
    for (int32_t style = 0; style < kTiledSkinCount; ++style) {
        const XTiledSkin& s = kTiledSkins[style];
        // The top row gives the corner width and the left column the corner height. At exactly
        // that size the corners meet and nothing is stretched; one pixel more brings in the
        // middles.
        const int32_t cornersW = s.w[0] + s.w[2], cornersH = s.h[0] + s.h[6];
        const bool centre = style != 0 && style != 8;
        // Extra width alone adds the top and bottom strips, extra height alone the left and right
        // ones. Either also brings the centre if the style has one, hence 3 for one direction and
        // 4 + 1 = 5 for both.
        const struct {
            int32_t w, h;
            size_t stretched;  // edges and centre
        } cases[] = {
            {cornersW, cornersH, 0},
            {cornersW + 1, cornersH, centre ? 3u : 2u},
            {cornersW, cornersH + 1, centre ? 3u : 2u},
            {cornersW + 1, cornersH + 1, centre ? 5u : 4u},
        };
        for (const auto& c : cases) {
            auto* frame = new XTiledWin(c.w, c.h, style);
            target.draws.clear();
            frame->Draw();
            EXPECT_EQ(target.Starting("sprite ").size(), 4u) << "corners, style " << style;
            EXPECT_EQ(target.Starting("stretch ").size(), c.stretched)
                << "style " << style << " " << c.w << "x" << c.h;
            frame->Destroy();
        }
    }
}

TEST_F(TiledWinTest, StylePiecesGoToTheirPlaces) {
    // Style 2 (corners 32 x 32, middles 8) of 65 x 64: the top and bottom strips and the centre.
    auto* frame = new XTiledWin(65, 64, 2);
    frame->MoveTo(10, 20);
    frame->Draw();
    // The order is part of the check: left corners, top and bottom strips, right corners, then
    // sides and centre. The strip is 65 - 64 = 1 pixel wide, from 10 + 32 = 42 to 43. The centre
    // is still drawn although its height is 0, from 52 to 52.
    EXPECT_EQ(target.draws, (std::vector<std::string>{
                                "sprite Tiled_window_20.dds at 10,20",
                                "sprite Tiled_window_26.dds at 10,52",
                                "stretch Tiled_window_21.dds 42,20-43,52",
                                "stretch Tiled_window_27.dds 42,52-43,84",
                                "sprite Tiled_window_22.dds at 43,20",
                                "sprite Tiled_window_28.dds at 43,52",
                                "stretch Tiled_window_24.dds 42,52-43,52",
                            }));
    frame->Destroy();

    // Style 7 has rows of different heights; 100 x 60 shows every piece.
    frame = new XTiledWin(100, 60, 7);
    target.draws.clear();
    frame->Draw();
    // The top row is 8 high and the bottom row 16, so the middle runs from 8 to 60 - 16 = 44.
    // Across, it runs from 16 to 100 - 16 = 84.
    EXPECT_EQ(target.draws, (std::vector<std::string>{
                                "sprite Tiled_window_70.dds at 0,0",
                                "sprite Tiled_window_76.dds at 0,44",
                                "stretch Tiled_window_71.dds 16,0-84,8",
                                "stretch Tiled_window_77.dds 16,44-84,60",
                                "sprite Tiled_window_72.dds at 84,0",
                                "sprite Tiled_window_78.dds at 84,44",
                                "stretch Tiled_window_73.dds 0,8-16,44",
                                "stretch Tiled_window_75.dds 84,8-100,44",
                                "stretch Tiled_window_74.dds 16,8-84,44",
                            }));
    frame->Destroy();
}

TEST_F(TiledWinTest, SeeThroughStylesAndTheNoBackgroundShift) {
    auto* frame = new XTiledWin(400, 300, 0);
    frame->SetName(XTiledWin::kNoBackgroundName);
    frame->Draw();
    EXPECT_EQ(target.draws.size(), 8u) << "style 0 has no centre";
    EXPECT_EQ(target.draws.front(), "sprite Tiled_window_10.dds at 4,0")
        << "NO_BG draws 4 pixels to the right";
    // Index 4 is the top right corner, since the two left corners and the two strips are drawn
    // before it.
    EXPECT_EQ(target.draws[4], "sprite Tiled_window_12.dds at 291,0");
    frame->Destroy();
}

TEST_F(TiledWinTest, SetSizeKeepsTheRectangle) {
    // Two corners of 32 fill 64 exactly, so there is no middle at first.
    auto* frame = new XTiledWin(64, 64, 2);
    EXPECT_FALSE(frame->HasAcross());
    frame->SetSize(200, 100);
    EXPECT_EQ(frame->GetWidth(), 200);
    EXPECT_EQ(frame->GetHeight(), 100);
    EXPECT_TRUE(frame->HasAcross());
    EXPECT_TRUE(frame->HasDown());
    EXPECT_EQ(frame->rect.right - frame->rect.left, 64) << "callers set the rectangle themselves";
    // The type of the pointer decides the answer: through XWin the width is still that of the
    // rectangle, through XTiledWin it is the new size.
    EXPECT_EQ(static_cast<XWin*>(frame)->GetWidth(), 64);
    frame->Destroy();
}

}  // namespace
