// Bitmap fonts: the text form with its texture, line height and glyph lines, the binary form,
// codes outside the table, and the width of a text.
#include <gtest/gtest.h>

#include <cstring>

#include "core/render/bitmap_font.h"
#include "core/render/renderer.h"
#include "core/render/screen_text.h"
#include "core/tests/gfx/device_test_support.h"
#include "core/gfx/textures/texture.h"

namespace {

using namespace devtest;

// The vector holds just the characters, with no closing zero, so the parser has to stop by the
// size it is given.
std::vector<uint8_t> FontBytes(const std::string& text) {
    return std::vector<uint8_t>(text.begin(), text.end());
}

// Text after "uni0" and after the numbers of a line is ignored, and the blank line at the end
// makes no cell. A glyph line holds code, width, height, x and y, so 65 gets width 10, height 16
// and x 20.
TEST(FontFile, TextFormReadsNameHeightAndGlyphLines) {
    const std::vector<uint8_t> file = FontBytes(
        "uni0 any comment\r\nfont.dds\r\n14 rest ignored\r\n65 10 16 20 0 extra\r\n66 8 16 30 0\r\n\r\n");
    enFontFile parsed;
    ASSERT_TRUE(ParseFontFile(file.data(), file.size(), &parsed));
    EXPECT_TRUE(parsed.text);
    EXPECT_EQ(parsed.textureName, "font.dds");
    EXPECT_EQ(parsed.lineHeight, 14);
    ASSERT_EQ(parsed.cells.size(), 2u);
    EXPECT_EQ(parsed.cells[0].code, 65);
    EXPECT_EQ(parsed.cells[0].x, 20);
}

// 65536 is one past the last code, -1 lies below the first, and 99999999999 does not fit in 32
// bits. The line for 67 has three of the five numbers. Only 68 remains, which also shows that a
// bad line does not end the reading.
TEST(FontFile, CodesOutsideTheTableAndShortLinesAreSkipped) {
    const std::vector<uint8_t> file =
        FontBytes("uni0\nf.dds\n12\n65536 4 4 0 0\n-1 4 4 0 0\n99999999999 4 4 0 0\n67 4 4\n68 4 4 0 0\n");
    enFontFile parsed;
    ASSERT_TRUE(ParseFontFile(file.data(), file.size(), &parsed));
    ASSERT_EQ(parsed.cells.size(), 1u);
    EXPECT_EQ(parsed.cells[0].code, 68);
}

// The texts are a file that ends after its first line, one whose name line is empty, and one
// shorter than the four characters of "uni0". Each refusal logs one line, hence the count of 3.
TEST(FontFile, RefusesFilesWithoutATextureName) {
    qrvtest::TempDir dir;
    qrvtest::LogCapture log(dir.str());
    enFontFile parsed;
    for (const std::string& text : {std::string("uni0"), std::string("uni0\n\r\n12\n"), std::string("un")}) {
        const std::vector<uint8_t> file = FontBytes(text);
        EXPECT_FALSE(ParseFontFile(file.data(), file.size(), &parsed)) << text;
    }
    EXPECT_EQ(log.Count("Font: "), 3);
}

TEST(FontFile, BinaryRecordsAreCopiedAndOutOfRangeCodesSkipped) {
    // Layout: a four-byte selector, then records of fixed size. The 7 bytes at the end are too few
    // for a record and must be dropped without failing the file.
    std::vector<uint8_t> file(4 + 3 * kBinaryFontRecordSize + 7, 0);  // a partial record at the end
    const int32_t selector = 3;
    std::memcpy(file.data(), &selector, 4);
    const int32_t codes[3] = {96, 70000, 65};
    for (int i = 0; i < 3; ++i) {
        uint8_t* record = file.data() + 4 + i * kBinaryFontRecordSize;
        std::memcpy(record, &codes[i], 4);
        float values[10];
        // Each value names its place: record i, field v holds i * 10 + v + 0.5, which a float
        // stores exactly. Code 65 is record 2, so its first field is 20.5.
        for (int v = 0; v < 10; ++v) values[v] = static_cast<float>(i * 10 + v) + 0.5f;
        std::memcpy(record + 4, values, 40);
    }
    enFontFile parsed;
    ASSERT_TRUE(ParseFontFile(file.data(), file.size(), &parsed));
    EXPECT_FALSE(parsed.text);
    EXPECT_EQ(parsed.selector, 3);
    ASSERT_EQ(parsed.records.size(), 2u);

    auto* font = new enFont();
    font->fill(parsed, 0, 0);
    EXPECT_EQ(font->glyph(65).v[0], 20.5f);
    // Code 96 is record 0 and its width is field 8, which holds 8.5; as an integer line height
    // that becomes 8.
    EXPECT_EQ(font->lineHeight, 8);  // the width of code 96, truncated
    font->Release();
}

class FontResourceTest : public DeviceTest {
protected:
    void SetUp() override {
        WriteData("glyphs.dds", SolidDds(256, 128, 0xFFFFFFFFu));
        // The data folder is listed when the file system is made.
        WriteText("test.fnt",
                  "uni0\r\nglyphs.dds\r\n14\r\n65 10 16 20 0\r\n66 6 16 40 16\r\n66 7 16 40 16\r\n");
        WriteText("broken.fnt", "uni0\nnothere.dds\n12\n65 1 1 0 0\n");
        MakeDevice(DefaultConfig(), true);
        // Registration needs the resource manager, so it comes after MakeDevice and before the
        // first request for a font.
        RegisterFontResources(*resources);
    }
};

TEST_F(FontResourceTest, TheGlyphExampleAndTextWidth) {
    enFont* font = nullptr;
    ASSERT_GE(resources->getResourceAs<enFont>("test.fnt", &font, 0, true), 0);
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->lineHeight, 14);
    // Coordinates are pixels divided by the 256 x 128 texture: left 20 / 256 = 0.078125, right (20
    // + 10) / 256 = 0.1171875, bottom 16 / 128 = 0.125. Left is held in v[0] and v[5], right in
    // v[3] and v[6], top in v[1] and v[2], bottom in v[4] and v[7].
    const enGlyph& a = font->glyph(65);
    EXPECT_FLOAT_EQ(a.v[0], 0.078125f);
    EXPECT_FLOAT_EQ(a.v[3], 0.1171875f);
    EXPECT_FLOAT_EQ(a.v[1], 0.0f);
    EXPECT_FLOAT_EQ(a.v[4], 0.125f);
    EXPECT_FLOAT_EQ(a.v[5], a.v[0]);
    EXPECT_FLOAT_EQ(a.v[6], a.v[3]);
    EXPECT_FLOAT_EQ(a.v[2], a.v[1]);
    EXPECT_FLOAT_EQ(a.v[7], a.v[4]);
    EXPECT_EQ(a.width(), 10.0f);
    EXPECT_EQ(a.height(), 16.0f);
    EXPECT_EQ(font->glyph(66).width(), 7.0f);  // the later line wins
    EXPECT_EQ(font->glyph(67).width(), 0.0f);  // not listed: absent
    // Codes outside the table may be asked for and give a glyph of zero width, so callers need no
    // range check of their own.
    EXPECT_EQ(font->glyph(-5).width(), 0.0f);
    EXPECT_EQ(font->glyph(70000).width(), 0.0f);
    // 10 + 7 + 10 + 0 = 27: C has no glyph and adds nothing.
    EXPECT_EQ(font->textWidth(std::wstring(L"ABAC")), 27.0f);
    EXPECT_EQ(font->textWidth(std::string("AB")), 17.0f);
    font->Release();
}

TEST_F(FontResourceTest, AMissingTextureFailsTheFont) {
    enFont* font = nullptr;
    // The font's own lines are well formed, so the failure comes from the texture alone, and the
    // caller gets no font without one.
    EXPECT_LT(resources->getResourceAs<enFont>("broken.fnt", &font, 0, true), 0);
    EXPECT_EQ(font, nullptr);
    EXPECT_EQ(log.Count("Font: texture nothere.dds not loaded"), 1);
}

TEST_F(FontResourceTest, ScreenTextBuildsOneQuadPerGlyphAndRebuildsOnChange) {
    enFont* font = nullptr;
    ASSERT_GE(resources->getResourceAs<enFont>("test.fnt", &font, 0, true), 0);
    // The text is never handed the renderer, yet its draw adds to the renderer's list 14, so the
    // renderer has to exist before the first draw.
    enRenderer renderer(*device);
    auto* text = new enScreenText();
    text->setFont(font);
    text->setText(std::string("AxB"));  // x has no glyph
    text->setPosition(5, 6, 10);
    text->draw();
    // Two of the three characters have glyphs. Each takes two triangles with six vertices of their
    // own, which gives 4 triangles and 12 vertices.
    EXPECT_EQ(text->item.primitiveCount, 4u);
    EXPECT_EQ(text->item.vertexCount, 12u);
    EXPECT_EQ(text->width(), 17.0f);
    EXPECT_EQ(renderer.list(14).size(), 1u);
    text->draw();
    EXPECT_EQ(text->rebuilds, 1u);
    text->setColor(0, 1, 0, 1);
    text->draw();
    // A new colour alone forces a rebuild, while the unchanged second draw above did not.
    EXPECT_EQ(text->rebuilds, 2u);
    text->Release();
    font->Release();
}

}  // namespace
