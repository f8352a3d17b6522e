// The interface fonts as the build baked them, drawn by the renderer on the OpenGL drawing layer
// (SDL's offscreen driver, Mesa llvmpipe) and checked by their pixels: what reaches below the
// baseline ("_", "g", "p", "y", ",") is drawn there, under the letters beside it, and nothing of
// it is cut off. A folder name such as "user_sp" must read with its underscore.
//
//   baked_font_gl_test GAME_FOLDER    the fonts are read from GAME_FOLDER/data
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/render/bitmap_font.h"
#include "core/render/renderer.h"
#include "core/render/screen_text.h"
#include "core/tests/gfx/gl_test_window.h"
#include "core/tests/support/png_picture.h"

namespace {

using namespace devtest;

std::string gGameFolder;

std::vector<uint8_t> ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class BakedFontGlTest : public GlDeviceTest {
protected:
    static constexpr const char* kFonts[] = {"systemfont10.fnt", "systemfont13.fnt", "menufont.fnt",
                                              "systemfont22.fnt", "systemfont24.fnt"};

    // The fonts and their sheets copied from the built game folder, then the device that reads them.
    void SetUp() override {
        ASSERT_FALSE(gGameFolder.empty()) << "usage: baked_font_gl_test GAME_FOLDER";
        for (const std::string name : kFonts) {
            const std::string base = name.substr(0, name.size() - 4);
            for (const std::string& file : {name, base + ".dds"}) {
                const std::vector<uint8_t> bytes = ReadBytes(gGameFolder + "/data/" + file);
                ASSERT_FALSE(bytes.empty()) << file << " is not in " << gGameFolder << "/data";
                WriteData(file, bytes);
            }
        }
        MakeGlDevice([](enResourceManager& r) { RegisterFontResources(r); });
        renderer = std::make_unique<enRenderer>(*device);
    }
    enFont* Load(const std::string& name) {
        enFont* font = nullptr;
        EXPECT_GE(resources->getResourceAs<enFont>(name, &font, 0, true), 0) << name;
        return font;
    }
    void TearDown() override {
        renderer.reset();
        GlDeviceTest::TearDown();
    }

    // The text in white on black at (4, 4); the lit pixels (any channel over 96) by row and column.
    std::vector<std::vector<bool>> Draw(enFont* font, const std::string& text) {
        auto* line = new enScreenText();
        line->setFont(font);
        line->setText(text);
        line->setPosition(4, 4, 0);
        line->setColor(1.0f, 1.0f, 1.0f, 1.0f);
        device->setClearColorArgb(0xFF000000u);
        EXPECT_EQ(device->checkDevice(), 0);
        device->beginScene();
        device->clear();
        line->draw();
        renderer->flushDrawLists(false);
        device->endScene();
        line->Release();
        const std::vector<uint32_t> pixels = ReadBack();
        std::vector<std::vector<bool>> lit(kGlHeight, std::vector<bool>(kGlWidth, false));
        for (int32_t y = 0; y < kGlHeight; ++y)
            for (int32_t x = 0; x < kGlWidth; ++x)
                lit[y][x] = (pixels[static_cast<size_t>(y) * kGlWidth + x] & 0xFF) > 96;
        return lit;
    }

    // The lowest lit row within columns [from, to), -1 when none.
    static int LowestRow(const std::vector<std::vector<bool>>& lit, int from, int to) {
        for (int y = kGlHeight - 1; y >= 0; --y)
            for (int x = std::max(from, 0); x < std::min(to, static_cast<int>(kGlWidth)); ++x)
                if (lit[y][x]) return y;
        return -1;
    }

    std::unique_ptr<enRenderer> renderer;
};

TEST_F(BakedFontGlTest, DescendersAndUnderscoresAreDrawnBelowTheLetters) {
    for (const char* name : kFonts) {
        SCOPED_TRACE(name);
        enFont* font = Load(name);
        ASSERT_NE(font, nullptr);
        const float x = font->glyph('x').width() + static_cast<float>(font->spacing);
        for (char below : {'_', 'g', 'p', 'y', ','}) {
            // "x?x": the middle glyph's columns against the x's on either side.
            const std::string text = std::string("x") + below + "x";
            const std::vector<std::vector<bool>> lit = Draw(font, text);
            const int left = 4, middle = 4 + static_cast<int>(x);
            const int right = middle + static_cast<int>(font->glyph(below).width() + font->spacing);
            const int letters = std::max(LowestRow(lit, left, middle), LowestRow(lit, right, right + middle - left));
            const int glyph = LowestRow(lit, middle, right);
            ASSERT_GE(letters, 0) << "no x drawn in " << text;
            EXPECT_GT(glyph, letters) << "'" << below << "' does not reach below the x beside it";
        }
        // The underscore is a whole line under the text, not a few dots.
        const std::vector<std::vector<bool>> lit = Draw(font, "x_x");
        const int middle = 4 + static_cast<int>(x), right = middle + static_cast<int>(font->glyph('_').width());
        const int row = LowestRow(lit, middle, right);
        ASSERT_GE(row, 0);
        int across = 0;
        for (int col = middle; col < right; ++col) across += lit[row][col] || (row > 0 && lit[row - 1][col]);
        EXPECT_GE(across, static_cast<int>(font->glyph('_').width()) - 2) << "the underscore is broken";
        font->Release();
    }
}

// A frame to look at: a setting's and a folder's names as a box shows them, in the dialogs' font,
// kept as baked_font_gl_test.png in the working folder.
TEST_F(BakedFontGlTest, AFrameOfNamesWithUnderscoresIsKept) {
    enFont* font = Load("systemfont13.fnt");
    ASSERT_NE(font, nullptr);
    const std::vector<std::string> lines = {"user_sp", "ai_account", "_password", "gpy, jq_"};
    device->setClearColorArgb(0xFF101D2Au);
    ASSERT_EQ(device->checkDevice(), 0);
    device->beginScene();
    device->clear();
    std::vector<enScreenText*> texts;
    for (size_t i = 0; i < lines.size(); ++i) {
        auto* line = new enScreenText();
        line->setFont(font);
        line->setText(lines[i]);
        line->setPosition(6, 6.0f + 20.0f * static_cast<float>(i), 0);
        line->setColor(1.0f, 1.0f, 1.0f, 1.0f);
        line->draw();
        texts.push_back(line);
    }
    renderer->flushDrawLists(false);
    device->endScene();
    for (enScreenText* line : texts) line->Release();
    font->Release();
    EXPECT_TRUE(qrvtest::WritePng("baked_font_gl_test.png", ReadBack(), kGlWidth, kGlHeight));
}

}  // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    if (argc > 1) gGameFolder = argv[1];
    return RUN_ALL_TESTS();
}
