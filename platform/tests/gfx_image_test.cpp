// The picture decoders (DDS, TGA, BMP, JPEG), the DDS writer, pixel format conversion and the
// texture loader on the null device: round trips, orientation, and bad files refused.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/gfx/images/dds_writer.h"
#include "platform/gfx/images/image.h"
#include "platform/gfx/images/pixel_format.h"
#include "platform/gfx/images/texture_loader.h"
#include "platform/gfx/null_gfx_device.h"

namespace {

using namespace plat::gfx;

// Stored low byte first, the order these picture files use for their header fields. The vector
// must already reach at + 2, because indexing does not grow it.
void Put16(std::vector<uint8_t>& b, size_t at, uint32_t v) {
    b[at] = static_cast<uint8_t>(v);
    b[at + 1] = static_cast<uint8_t>(v >> 8);
}
// Four bytes, low byte first: 0x200000 is stored as 00 00 20 00. As with Put16, the bytes must
// already exist, so callers size the header before patching it.
void Put32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

// A picture of distinct texels in a format, its levels filled from B, G, R, A patterns.
Image Pattern(Format format, uint32_t w, uint32_t h, uint32_t levels, uint32_t faces) {
    Image image;
    image.format = format;
    image.width = w;
    image.height = h;
    image.levels = levels;
    image.faces = faces;
    // The offset of the face just past the last one is the total size, so the buffer holds the
    // levels of all faces with nothing left over.
    image.data.resize(image.levelOffset(faces, 0));
    // 37 is odd, so the byte sequence 11, 48, 85, 122... repeats only after 256 bytes.
    // Neighbouring texels, rows and small levels therefore differ, and a swapped or shifted one
    // shows up in a comparison.
    for (size_t i = 0; i < image.data.size(); ++i) image.data[i] = static_cast<uint8_t>(i * 37 + 11);
    return image;
}

// EXPECT is used instead of ASSERT because a fatal assertion needs a function that returns void. A
// failed encode is recorded and the test goes on with whatever bytes there are.
std::vector<uint8_t> Dds(const Image& image) {
    std::vector<uint8_t> bytes;
    EXPECT_TRUE(EncodeDds(image, &bytes));
    return bytes;
}

// Encodes a pattern, decodes it and expects the same header values and the same bytes. The sizes
// include odd ones (3 x 5, 7 x 7, and 5 x 9 in DXT3, which is not a whole number of blocks), a 16
// x 1 strip whose height stays at 1 down the chain, and cubes with six faces.
TEST(GfxDds, WrittenPicturesReadBackLevelForLevel) {
    struct Case {
        Format format;
        uint32_t w, h, levels, faces;
    } cases[] = {
        {kFmtA8R8G8B8, 8, 4, 4, 1}, {kFmtX8R8G8B8, 3, 5, 3, 1}, {kFmtR8G8B8, 5, 3, 1, 1},
        {kFmtR5G6B5, 4, 4, 3, 1},   {kFmtA1R5G5B5, 2, 2, 2, 1}, {kFmtA4R4G4B4, 16, 1, 5, 1},
        {kFmtL8, 7, 7, 3, 1},       {kFmtA8L8, 4, 2, 1, 1},     {kFmtA8, 4, 4, 1, 1},
        {kFmtV8U8, 4, 4, 1, 1},     {kFmtDxt1, 16, 16, 5, 1},   {kFmtDxt3, 5, 9, 4, 1},
        {kFmtDxt5, 8, 8, 4, 6},     {kFmtA8R8G8B8, 4, 4, 3, 6},
    };
    for (const Case& c : cases) {
        const Image image = Pattern(c.format, c.w, c.h, c.levels, c.faces);
        const std::vector<uint8_t> bytes = Dds(image);
        Image back;
        std::string error;
        // Fatal, since the comparisons below would mean nothing on a picture that was never
        // decoded.
        ASSERT_TRUE(DecodeDds(bytes.data(), bytes.size(), &back, &error)) << c.format << " " << error;
        EXPECT_EQ(back.format, c.format);
        EXPECT_EQ(back.width, c.w);
        EXPECT_EQ(back.height, c.h);
        EXPECT_EQ(back.levels, c.levels);
        EXPECT_EQ(back.faces, c.faces);
        // One comparison covers texels, level order and face order, because all levels lie in a
        // single buffer.
        EXPECT_EQ(back.data, image.data) << c.format;
        EXPECT_EQ(back.fileFormat, ImageFileFormat::kDds);
    }
}

TEST(GfxDds, ReversedChannelMasksComeBackInTheEngineOrder) {
    std::vector<uint8_t> bytes = Dds(Pattern(kFmtA8R8G8B8, 1, 1, 1, 1));
    // Red and blue masks swapped: A8B8G8R8.
    Put32(bytes, 4 + 72 + 16, 0xFF);
    // The pixel format block starts at 4 + 72: 4 bytes of signature, then 72 into the header.
    // Within it the red mask sits at 16, green at 20, blue at 24 and alpha at 28, so green and
    // alpha keep the values the writer gave them.
    Put32(bytes, 4 + 72 + 24, 0xFF0000);
    const uint8_t texel[4] = {1, 2, 3, 4};
    // Texels start at 128, after the 4-byte signature and the 124-byte header.
    std::memcpy(bytes.data() + 128, texel, 4);
    Image image;
    ASSERT_TRUE(DecodeDds(bytes.data(), bytes.size(), &image, nullptr));
    // With red in the low byte the texel means red 1, green 2, blue 3, alpha 4. Stored as B, G, R,
    // A that becomes 3, 2, 1, 4.
    EXPECT_EQ(image.data, (std::vector<uint8_t>{3, 2, 1, 4}));
}

// Starts from one valid DXT1 file and spoils one thing per case, so a refusal can be put down to
// that change. The file has 8 x 8 texels and the full chain of 4 levels, which is why a count of 5
// is too many, and its data ends exactly with the last level, which is why dropping one byte is
// enough.
TEST(GfxDds, BadFilesAreRefused) {
    const std::vector<uint8_t> good = Dds(Pattern(kFmtDxt1, 8, 8, 4, 1));
    // Copies the good file before changing it, so the cases do not affect one another. Offsets
    // written as 4 + n are n bytes into the header: 12 is the width, 24 the level count, 108 the
    // flags for cubes and volumes.
    auto with = [&](auto change) {
        std::vector<uint8_t> b = good;
        change(b);
        return b;
    };
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"shorter than the header", std::vector<uint8_t>(good.begin(), good.begin() + 100)},
        {"no magic", with([](auto& b) { b[0] = 'X'; })},
        {"header size", with([](auto& b) { Put32(b, 4, 120); })},
        {"zero width", with([](auto& b) { Put32(b, 16, 0); })},
        {"huge", with([](auto& b) { Put32(b, 16, 100000); })},
        {"too many levels", with([](auto& b) { Put32(b, 4 + 24, 5); })},
        {"levels beyond the data", std::vector<uint8_t>(good.begin(), good.end() - 1)},
        {"unknown four-character code", with([](auto& b) { b[4 + 72 + 8 + 3] = '9'; })},
        {"volume", with([](auto& b) { Put32(b, 4 + 108, 0x200000); })},
        {"cube without all faces", with([](auto& b) { Put32(b, 4 + 108, 0x200 | 0x400); })},
    };
    for (const Case& c : cases) {
        Image image;
        std::string error;
        EXPECT_FALSE(DecodeDds(c.bytes.data(), c.bytes.size(), &image, &error)) << c.what;
        // A refusal must also give a reason, not just return false.
        EXPECT_FALSE(error.empty()) << c.what;
    }
    const std::vector<uint8_t> cube = Dds(Pattern(kFmtA8R8G8B8, 4, 4, 1, 6));
    std::vector<uint8_t> notSquare = cube;
    // The file now holds more data than 2 x 4 faces need, so the refusal has to come from the
    // shape and not from missing bytes. Null for both outputs also requires the decoder to manage
    // without a picture or an error string.
    Put32(notSquare, 4 + 12, 2);  // width 2, height 4
    EXPECT_FALSE(DecodeDds(notSquare.data(), notSquare.size(), nullptr, nullptr));
}

// Builds the 18-byte TGA header. Fields not set here stay zero, among them the id length in byte
// 0, so a colour map or the pixels can be appended directly after it.
std::vector<uint8_t> TgaHeader(uint8_t type, uint16_t w, uint16_t h, uint8_t bits, uint8_t descriptor,
                               uint8_t mapType = 0, uint16_t mapLength = 0, uint8_t mapBits = 0) {
    std::vector<uint8_t> b(18, 0);
    b[1] = mapType;
    b[2] = type;
    Put16(b, 5, mapLength);
    b[7] = mapBits;
    Put16(b, 12, w);
    Put16(b, 14, h);
    b[16] = bits;
    b[17] = descriptor;
    return b;
}

// Reads a texel of the first face's top level, and fits only formats with 4 bytes a texel. On a
// little-endian machine the bytes B, G, R, A come out as 0xAARRGGBB. Nothing checks x and y, so
// they must lie inside the picture.
uint32_t TexelAt(const Image& image, uint32_t x, uint32_t y) {
    uint32_t v;
    std::memcpy(&v, image.data.data() + (static_cast<size_t>(y) * image.width + x) * 4, 4);
    return v;
}

TEST(GfxTga, OrientationRunsMapsAndGrey) {
    // 2 x 2, 24 bits, bottom-up: the file's first row is the picture's bottom row.
    std::vector<uint8_t> b = TgaHeader(2, 2, 2, 24, 0);
    // Bytes are blue, green, red: the first row is red then green, the second blue then white.
    const uint8_t pixels[] = {0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255};
    b.insert(b.end(), pixels, pixels + sizeof(pixels));
    Image image;
    ASSERT_TRUE(DecodeTga(b.data(), b.size(), &image, nullptr));
    EXPECT_EQ(image.format, kFmtX8R8G8B8);
    // The first texel in the file is red and lands at the bottom left. The file has no alpha, so
    // the top byte is filled with 0xFF.
    EXPECT_EQ(TexelAt(image, 0, 1), 0xFFFF0000u);
    EXPECT_EQ(TexelAt(image, 1, 1), 0xFF00FF00u);
    EXPECT_EQ(TexelAt(image, 0, 0), 0xFF0000FFu);
    EXPECT_EQ(TexelAt(image, 1, 0), 0xFFFFFFFFu);
    // Top-down (descriptor bit 5) keeps the order.
    b[17] = 0x20;
    // The same pixels are decoded again into the same Image, so this also relies on the decoder
    // replacing what an earlier call left there.
    ASSERT_TRUE(DecodeTga(b.data(), b.size(), &image, nullptr));
    EXPECT_EQ(TexelAt(image, 0, 0), 0xFFFF0000u);

    // Run-length: a run of 3 and a raw packet of 1, 32 bits with alpha.
    b = TgaHeader(10, 4, 1, 32, 0x28);
    // A packet's first byte has the high bit set for a run, and the low seven bits hold the count
    // less one: 0x82 is a run of 3, 0x00 a raw packet of 1. The descriptor 0x28 combines top-down
    // (0x20) with 8 bits of alpha.
    const uint8_t rle[] = {0x82, 1, 2, 3, 4, 0x00, 5, 6, 7, 8};
    b.insert(b.end(), rle, rle + sizeof(rle));
    ASSERT_TRUE(DecodeTga(b.data(), b.size(), &image, nullptr));
    EXPECT_EQ(image.format, kFmtA8R8G8B8);
    // The last texel of the run, with bytes 1, 2, 3, 4 read low byte first. The next check proves
    // that reading resumes at the raw packet.
    EXPECT_EQ(TexelAt(image, 2, 0), 0x04030201u);
    EXPECT_EQ(TexelAt(image, 3, 0), 0x08070605u);

    // Colour-mapped: entries 24 bits.
    b = TgaHeader(1, 2, 1, 8, 0x20, 1, 2, 24);
    // Two map entries, red (0, 0, 255) and blue (255, 0, 0), followed by the indices 1 and 0. The
    // picture therefore reads blue then red, the reverse of the map's order, which shows that the
    // indices are really looked up.
    const uint8_t mapped[] = {0, 0, 255, 255, 0, 0, 1, 0};
    b.insert(b.end(), mapped, mapped + sizeof(mapped));
    ASSERT_TRUE(DecodeTga(b.data(), b.size(), &image, nullptr));
    EXPECT_EQ(TexelAt(image, 0, 0), 0xFF0000FFu);
    EXPECT_EQ(TexelAt(image, 1, 0), 0xFFFF0000u);

    // Grey with alpha.
    b = TgaHeader(3, 1, 1, 16, 0x28);
    b.push_back(100);
    b.push_back(50);
    ASSERT_TRUE(DecodeTga(b.data(), b.size(), &image, nullptr));
    // Grey 100 is 0x64 and goes to all three colour channels; the second byte, 50, is 0x32 and
    // becomes alpha.
    EXPECT_EQ(TexelAt(image, 0, 0), 0x32646464u);
}

// The run cases break different limits. 0x83 asks for 4 texels in a picture of 2; 0x01 promises 2
// raw texels, 6 bytes, but 2 follow; and a 4096 x 4096 picture comes with a single packet, which
// covers 128 of its 16,777,216 texels.
TEST(GfxTga, BadFilesAreRefused) {
    auto file = [](std::vector<uint8_t> header, std::vector<uint8_t> body) {
        header.insert(header.end(), body.begin(), body.end());
        return header;
    };
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"short header", {0, 0, 2, 0}},
        {"unknown type", file(TgaHeader(5, 1, 1, 24, 0), {1, 2, 3})},
        {"zero size", file(TgaHeader(2, 0, 1, 24, 0), {})},
        {"pixels beyond the file", file(TgaHeader(2, 2, 2, 24, 0), {1, 2, 3})},
        {"index outside the map", file(TgaHeader(1, 1, 1, 8, 0, 1, 1, 24), {1, 2, 3, 5})},
        {"run longer than the picture", file(TgaHeader(10, 2, 1, 24, 0), {0x83, 1, 2, 3})},
        {"run data ends", file(TgaHeader(10, 2, 1, 24, 0), {0x01, 1, 2})},
        {"run data far too short", file(TgaHeader(10, 4096, 4096, 24, 0), {0xFF, 1, 2, 3})},
        {"bad depth", file(TgaHeader(2, 1, 1, 12, 0), {1, 2})},
        {"id beyond the file",
         [] {
             auto h = TgaHeader(2, 1, 1, 24, 0);
             // The header claims a 200-byte id after it, while the file ends at the header.
             h[0] = 200;
             return h;
         }()},
    };
    for (const Case& c : cases) {
        Image image;
        std::string error;
        EXPECT_FALSE(DecodeTga(c.bytes.data(), c.bytes.size(), &image, &error)) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
    }
}

// Assembles a BMP in file order: 14 bytes of file header, 40 of info header, then masks, palette
// and pixels. The caller supplies rows already padded to 4 bytes. Sizes are not checked against
// the pixels, which lets the tests describe files that contradict themselves.
std::vector<uint8_t> Bmp(int32_t w, int32_t h, uint16_t bits, std::vector<uint8_t> pixels,
                         std::vector<uint8_t> palette = {}, uint32_t compression = 0,
                         std::vector<uint8_t> masks = {}) {
    std::vector<uint8_t> b(54, 0);
    b[0] = 'B', b[1] = 'M';
    // The pixels begin after the 54 header bytes and whatever masks and palette precede them.
    const uint32_t offset = static_cast<uint32_t>(54 + masks.size() + palette.size());
    Put32(b, 10, offset);
    Put32(b, 14, 40);
    Put32(b, 18, static_cast<uint32_t>(w));
    // A negative height, which marks a top-down picture, keeps its two's complement bits through
    // the cast.
    Put32(b, 22, static_cast<uint32_t>(h));
    Put16(b, 26, 1);
    Put16(b, 28, bits);
    Put32(b, 30, compression);
    // The count of colours used, at 4 bytes an entry: a 12-byte palette is declared as 3 colours,
    // one more than a 1-bit picture can have.
    Put32(b, 46, static_cast<uint32_t>(palette.size() / 4));
    b.insert(b.end(), masks.begin(), masks.end());
    b.insert(b.end(), palette.begin(), palette.end());
    b.insert(b.end(), pixels.begin(), pixels.end());
    // The file size is written last, once all parts have been appended.
    Put32(b, 2, static_cast<uint32_t>(b.size()));
    return b;
}

TEST(GfxBmp, DepthsPaddingOrientationAndMasks) {
    Image image;
    // 24 bits, 1 x 2 bottom-up, rows padded to 4 bytes.
    std::vector<uint8_t> b = Bmp(1, 2, 24, {255, 0, 0, 0, 0, 0, 255, 0});
    ASSERT_TRUE(DecodeBmp(b.data(), b.size(), &image, nullptr));
    // Each row is 3 bytes of colour and 1 of padding. The first row in the file is blue and
    // belongs at the bottom; if the padding were not skipped, the red row would be read one byte
    // off.
    EXPECT_EQ(TexelAt(image, 0, 1), 0xFF0000FFu);
    EXPECT_EQ(TexelAt(image, 0, 0), 0xFFFF0000u);
    // 8 bits with a palette, top-down (negative height).
    b = Bmp(2, -1, 8, {1, 0, 0, 0}, {0, 0, 0, 0, 0, 255, 0, 0});
    ASSERT_TRUE(DecodeBmp(b.data(), b.size(), &image, nullptr));
    // Index 1 picks the green entry. The palette's fourth byte is 0 here, yet the texel must come
    // out opaque, so that byte is not taken as alpha.
    EXPECT_EQ(TexelAt(image, 0, 0), 0xFF00FF00u);
    EXPECT_EQ(TexelAt(image, 1, 0), 0xFF000000u);
    // 1 bit.
    b = Bmp(8, 1, 1, {0x81, 0, 0, 0}, {0, 0, 0, 0, 255, 255, 255, 0});
    ASSERT_TRUE(DecodeBmp(b.data(), b.size(), &image, nullptr));
    // 0x81 is 10000001 in binary and the highest bit is the leftmost texel, so texels 0 and 7 are
    // white and those between are black.
    EXPECT_EQ(TexelAt(image, 0, 0), 0xFFFFFFFFu);
    EXPECT_EQ(TexelAt(image, 1, 0), 0xFF000000u);
    EXPECT_EQ(TexelAt(image, 7, 0), 0xFFFFFFFFu);
    // 16 bits, 5-5-5 by default.
    b = Bmp(1, 1, 16, {0x1F, 0x7C, 0, 0});
    ASSERT_TRUE(DecodeBmp(b.data(), b.size(), &image, nullptr));
    // The bytes form 0x7C1F: red 31, green 0, blue 31. Full 5-bit values must widen to 255, not to
    // 248, and the clear top bit does not make the texel transparent.
    EXPECT_EQ(TexelAt(image, 0, 0), 0xFFFF00FFu);
    // 32 bits with bit fields and alpha (a 56-byte header carries the masks).
    b = Bmp(1, 1, 32, {0x11, 0x22, 0x33, 0x44}, {}, 3);
    // Sixteen more bytes make room for four masks, growing the info header from 40 to 56 bytes.
    // The pixels move from 54 to 70, so both the header size and the pixel offset have to be
    // rewritten.
    b.insert(b.begin() + 54, 16, 0);
    Put32(b, 14, 56);
    Put32(b, 10, 54 + 16);
    Put32(b, 54, 0x0000FF00);  // red in the second byte
    Put32(b, 58, 0x00FF0000);
    Put32(b, 62, 0xFF000000u);
    Put32(b, 66, 0x000000FF);  // alpha in the first byte
    ASSERT_TRUE(DecodeBmp(b.data(), b.size(), &image, nullptr));
    EXPECT_EQ(image.format, kFmtA8R8G8B8);
    // The masks take alpha from 0x11, red from 0x22, green from 0x33 and blue from 0x44, an order
    // that matches none of the usual layouts and so proves the masks are applied.
    EXPECT_EQ(TexelAt(image, 0, 0), 0x11223344u);
}

// In the mask case red is 0x05, binary 101: the gap between its bits means it cannot be read as
// one shifted number. The 4 x 4 case needs 48 bytes of pixels and has 3.
TEST(GfxBmp, BadFilesAreRefused) {
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"too short", {'B', 'M', 0, 0}},
        {"pixels beyond the file", Bmp(4, 4, 24, {1, 2, 3})},
        {"palette larger than the bits", Bmp(1, 1, 1, {0, 0, 0, 0}, std::vector<uint8_t>(12, 0))},
        {"run-length compression", Bmp(1, 1, 8, {0, 0, 0, 0}, {0, 0, 0, 0}, 1)},
        {"bit count", Bmp(1, 1, 7, {0, 0, 0, 0})},
        {"zero width", Bmp(0, 1, 24, {0, 0, 0, 0})},
        {"huge", Bmp(1 << 20, 1, 24, {0, 0, 0, 0})},
        {"mask not contiguous",
         Bmp(1, 1, 16, {0, 0, 0, 0}, {}, 3, {0x05, 0, 0, 0, 0xE0, 0x03, 0, 0, 0x1F, 0, 0, 0})},
    };
    for (const Case& c : cases) {
        Image image;
        std::string error;
        EXPECT_FALSE(DecodeBmp(c.bytes.data(), c.bytes.size(), &image, &error)) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
    }
}

TEST(GfxJpeg, EncodedPicturesDecodeCloseAndCorruptFilesAreRefused) {
    const uint32_t w = 32, h = 16;
    std::vector<uint8_t> bgra(w * h * 4);
    for (uint32_t y = 0; y < h; ++y) {
        for (uint32_t x = 0; x < w; ++x) {
            uint8_t* p = &bgra[(y * w + x) * 4];
            // Green steps from 200 to 60 at x = 16, a multiple of the 8-texel JPEG block, so the
            // edge falls between blocks and hardly disturbs the flat areas. Alpha is set to 0 on
            // purpose, to show below that it is not carried over.
            p[0] = 40, p[1] = static_cast<uint8_t>(x < 16 ? 200 : 60), p[2] = 220, p[3] = 0;
        }
    }
    std::vector<uint8_t> jpeg;
    std::string error;
    ASSERT_TRUE(EncodeJpeg(bgra.data(), w, h, w * 4, 90, &jpeg, &error)) << error;
    Image image;
    // Goes through DecodeImage so that recognising the JPEG signature is tested along with the
    // decoding.
    ASSERT_TRUE(DecodeImage(jpeg.data(), jpeg.size(), &image, &error)) << error;
    EXPECT_EQ(image.fileFormat, ImageFileFormat::kJpg);
    ASSERT_EQ(image.width, w);
    ASSERT_EQ(image.height, h);
    // Both samples lie well away from the step. JPEG is lossy, hence the tolerance of 6 in the
    // colour checks.
    const uint32_t left = TexelAt(image, 4, 8), right = TexelAt(image, 28, 8);
    EXPECT_NEAR(static_cast<int>((left >> 8) & 0xFF), 200, 6);
    EXPECT_NEAR(static_cast<int>((right >> 8) & 0xFF), 60, 6);
    EXPECT_NEAR(static_cast<int>((left >> 16) & 0xFF), 220, 6);
    // JPEG holds no alpha, so the texel comes back opaque although the source had 0.
    EXPECT_EQ(left >> 24, 0xFFu);

    // A cut file and garbage after the start marker end in a refusal, not in the process's exit.
    std::vector<uint8_t> cut(jpeg.begin(), jpeg.begin() + static_cast<std::ptrdiff_t>(jpeg.size() / 3));
    std::vector<uint8_t> garbage = {0xFF, 0xD8, 0xFF, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06};
    for (const auto& bad : {cut, garbage}) {
        Image out;
        std::string message;
        const bool ok = DecodeJpeg(bad.data(), bad.size(), &out, &message);
        // Either result is accepted in this loop; what matters is that the call returns, and that
        // a refusal brings a message. The refusal of the garbage bytes is required separately
        // below.
        if (!ok) {
            EXPECT_FALSE(message.empty());
        }
    }
    Image out;
    EXPECT_FALSE(DecodeJpeg(garbage.data(), garbage.size(), &out, &error));
}

// DDS, BMP and JPEG carry a signature; TGA has none, so whatever is neither of those nor a TGA
// header of a picture type is refused as a format of its own, not as a kind of TGA.
TEST(GfxImage, UnknownFormatsAreNamedSo) {
    // The PNG and GIF samples and the text are all longer than the 18 bytes of a TGA header, so
    // they have to be turned down for their content and not for their length.
    const std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13, 'I', 'H',
                                      'D',  'R', 0,   0,   0,    1,    0,    0,    0, 1, 8, 2,  0,   0};
    const std::vector<uint8_t> gif = {'G', 'I',  'F', '8', '9', 'a', 1, 0,    1,
                                      0,   0x80, 0,   0,   0,   0,   0, 0xFF, 0xFF};
    const std::string text = "<html>this is not a picture at all</html>";
    const std::vector<uint8_t> cases[] = {
        png,
        gif,
        std::vector<uint8_t>(text.begin(), text.end()),
        std::vector<uint8_t>(18, 0),         // a TGA header without a picture (type 0)
        TgaHeader(5, 1, 1, 24, 0),           // no TGA picture type
        TgaHeader(2, 1, 1, 24, 0, 7, 0, 0),  // no TGA colour map type
        {},
        {'B'},
    };
    for (const auto& bytes : cases) {
        Image image;
        std::string error;
        // The cases have no names, so the byte count identifies the failing one.
        EXPECT_FALSE(DecodeImage(bytes.data(), bytes.size(), &image, &error)) << bytes.size();
        EXPECT_EQ(error, "unknown picture format") << bytes.size();
    }
    // A TGA header of a picture type is read as a TGA, and its faults are named as such.
    const std::vector<uint8_t> emptyTga = TgaHeader(2, 0, 1, 24, 0);
    Image image;
    std::string error;
    EXPECT_FALSE(DecodeImage(emptyTga.data(), emptyTga.size(), &image, &error));
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(error.rfind("TGA", 0), 0u) << error;
    std::vector<uint8_t> tga = TgaHeader(10, 1, 1, 24, 0);
    // 0x80 is a run of one texel, which makes this the smallest run-length file that decodes.
    tga.insert(tga.end(), {0x80, 1, 2, 3});
    EXPECT_TRUE(DecodeImage(tga.data(), tga.size(), &image, &error)) << error;
}

TEST(GfxPixelFormat, SizesOfLevels) {
    struct Case {
        Format format;
        uint32_t w, h;
        uint32_t pitch;
        uint64_t bytes;
    } cases[] = {
        {kFmtA8R8G8B8, 3, 2, 12, 24}, {kFmtR8G8B8, 3, 2, 9, 18}, {kFmtR5G6B5, 5, 1, 10, 10},
        {kFmtL8, 7, 3, 7, 21},        {kFmtDxt1, 1, 1, 8, 8},    {kFmtDxt1, 5, 5, 16, 32},
        {kFmtDxt5, 5, 5, 32, 64},     {kFmtDxt3, 8, 4, 32, 32},
    };
    // Block formats count whole 4 x 4 blocks: 5 x 5 in DXT1 is 2 x 2 blocks of 8 bytes, giving a
    // pitch of 16 and 32 bytes in all, and even 1 x 1 takes a full block. Rows of the other
    // formats are not padded, so 3 texels of 24 bits have a pitch of 9.
    for (const Case& c : cases) {
        EXPECT_EQ(RowPitch(c.format, c.w), c.pitch) << c.format;
        EXPECT_EQ(LevelBytes(c.format, c.w, c.h), c.bytes) << c.format;
    }
    EXPECT_EQ(FullMipCount(1, 1), 1u);
    EXPECT_EQ(FullMipCount(512, 256), 10u);
    // The larger side decides: 5, 2, 1 makes three levels.
    EXPECT_EQ(FullMipCount(5, 3), 3u);
    EXPECT_EQ(MipSize(5, 2), 1u);
    // Levels past the end of the chain stay at 1. A level of 40 is also more than the bits in a
    // 32-bit size, where a plain shift would be undefined.
    EXPECT_EQ(MipSize(5, 40), 1u);
}

TEST(GfxPixelFormat, ConversionsRoundTripWithinTheirPrecision) {
    const uint32_t colors[] = {0xFF000000u, 0xFFFFFFFFu, 0x80FF8040u, 0x00123456u, 0xC0A0B0C0u, 0xFF7F7F7Fu};
    // Alpha tolerance -1: a format without alpha reads back opaque.
    struct Case {
        Format format;
        // Roughly half a step of the channel with the fewest bits: 4 bits give steps of 17 and a
        // tolerance of 9, and the 2-bit blue of A8R3G3B2 gives steps of 85 and 43.
        int tolerance;
        int alphaTolerance;
    } cases[] = {
        {kFmtA8R8G8B8, 0, 0},  {kFmtX8R8G8B8, 0, -1}, {kFmtR8G8B8, 0, -1},      {kFmtR5G6B5, 4, -1},
        {kFmtX1R5G5B5, 4, -1}, {kFmtA4R4G4B4, 9, 9},  {kFmtA2B10G10R10, 1, 43}, {kFmtA8R3G3B2, 43, 0},
    };
    for (const Case& c : cases) {
        // All three buffers allow 4 bytes a texel, the widest format in the list, so narrower ones
        // leave the end of packed unused.
        std::vector<uint8_t> src(sizeof(colors)), packed(sizeof(colors)), back(sizeof(colors));
        std::memcpy(src.data(), colors, sizeof(colors));
        const uint32_t n = static_cast<uint32_t>(std::size(colors));
        // The colours are treated as a picture of one row, n texels wide.
        ASSERT_TRUE(ConvertFromBgra(c.format, src.data(), n, 1, packed.data(), RowPitch(c.format, n)));
        ASSERT_TRUE(ConvertToBgra(c.format, packed.data(), RowPitch(c.format, n), n, 1, back.data()));
        for (size_t i = 0; i < src.size(); ++i) {
            if (i % 4 == 3) {
                if (c.alphaTolerance < 0) {
                    EXPECT_EQ(back[i], 255) << c.format;
                } else {
                    EXPECT_NEAR(back[i], src[i], c.alphaTolerance) << c.format << " alpha " << i;
                }
                continue;
            }
            EXPECT_NEAR(back[i], src[i], c.tolerance) << c.format << " byte " << i;
        }
    }
    // Luminance keeps grey and fills the colour channels from it.
    uint8_t grey[4] = {90, 90, 90, 255}, l8 = 0, out[4];
    ConvertFromBgra(kFmtL8, grey, 1, 1, &l8, 1);
    ConvertToBgra(kFmtL8, &l8, 1, 1, 1, out);
    EXPECT_EQ(l8, 90);
    EXPECT_EQ(out[2], 90);
    // A depth and stencil format has no colour to convert. The refusal must come before any texel
    // is read, because l8 holds one byte while the call gives a pitch of 4.
    EXPECT_FALSE(ConvertToBgra(kFmtD24S8, &l8, 4, 1, 1, out));
}

TEST(GfxPixelFormat, DxtBlocksKeepFlatColoursAndOneBitAlpha) {
    // The block buffer has the 16 bytes DXT3 and DXT5 need; DXT1 fills 8 of them.
    uint8_t texels[64], block[16], back[64];
    for (int i = 0; i < 16; ++i) {
        texels[i * 4] = 0, texels[i * 4 + 1] = 0x80, texels[i * 4 + 2] = 0xFF,
                   texels[i * 4 + 3] = i < 4 ? 0 : 255;
    }
    EncodeDxtBlock(kFmtDxt1, texels, block);
    DecodeDxtBlock(kFmtDxt1, block, back);
    EXPECT_EQ(back[3], 0);  // transparent row
    // Texel 4 is the first of the second row. Transparent and opaque texels share this block, so
    // the encoder has to choose the DXT1 mode that has a transparent entry.
    EXPECT_EQ(back[4 * 4 + 3], 255);
    EXPECT_NEAR(back[4 * 4 + 1], 0x80, 3);
    EXPECT_NEAR(back[4 * 4 + 2], 0xFF, 3);
    // An alpha ramp over the whole range: 0, 17, 34 and so on up to 255.
    for (int i = 0; i < 16; ++i) texels[i * 4 + 3] = static_cast<uint8_t>(i * 17);
    EncodeDxtBlock(kFmtDxt5, texels, block);
    DecodeDxtBlock(kFmtDxt5, block, back);
    // DXT5 offers 8 alpha values between two end points. Over 0 to 255 they lie about 36 apart, so
    // the nearest is up to about 18 away, just inside the 20 allowed.
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(back[i * 4 + 3], i * 17, 20) << i;
    EncodeDxtBlock(kFmtDxt3, texels, block);
    DecodeDxtBlock(kFmtDxt3, block, back);
    // DXT3 stores 4 bits of alpha for each texel, and multiples of 17 are exactly the values 4
    // bits can express, so 9 leaves room to spare.
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(back[i * 4 + 3], i * 17, 9) << i;
}

TEST(GfxPixelFormat, DxtBlocksKeepAGradientInsideTheBlock) {
    // Four shades from dark to light green, one a row: each texel takes its own palette entry,
    // so the block keeps its darkest and lightest rows apart (a flat block loses the gradient).
    for (Format format : {kFmtDxt1, kFmtDxt3, kFmtDxt5}) {
        uint8_t texels[64], block[16], back[64];
        for (int i = 0; i < 16; ++i) {
            // Green takes 80, 120, 160 and 200 down the rows. With the end points at 80 and 200,
            // the two entries a third and two thirds of the way are 120 and 160, so the
            // four-colour palette can hit all rows.
            const int shade = (i / 4) * 40;
            texels[i * 4] = static_cast<uint8_t>(40 + shade / 2), texels[i * 4 + 1] = static_cast<uint8_t>(80 + shade),
                       texels[i * 4 + 2] = static_cast<uint8_t>(30 + shade / 2), texels[i * 4 + 3] = 255;
        }
        EncodeDxtBlock(format, texels, block);
        DecodeDxtBlock(format, block, back);
        for (int i = 0; i < 16; ++i) EXPECT_NEAR(back[i * 4 + 1], texels[i * 4 + 1], 8) << i << " of " << format;
        // The source difference between the last and the first texel is 120. An encoder that
        // averaged the block to one colour would give 0 here.
        EXPECT_GT(back[15 * 4 + 1] - back[1], 100) << format;
    }
}

TEST(GfxPixelFormat, HalvingAndResizingAverageTheCoveredTexels) {
    // 3 x 1: halves to 1 x 1 from the first two texels.
    const uint8_t row[12] = {0, 0, 0, 0, 100, 100, 100, 100, 200, 200, 200, 200};
    std::vector<uint8_t> half = HalveBgra(row, 3, 1);
    ASSERT_EQ(half.size(), 4u);
    // The average of 0 and 100; the odd third texel does not count.
    EXPECT_EQ(half[0], 50);
    std::vector<uint8_t> grown = ResizeBgra(row, 3, 1, 6, 2);
    ASSERT_EQ(grown.size(), 6u * 2 * 4);
    // Texel 5 of the first row is the rightmost, and at double width it lies wholly inside the
    // source texel of value 200.
    EXPECT_EQ(grown[4 * 5], 200);
    std::vector<uint8_t> shrunk = ResizeBgra(row, 3, 1, 1, 1);
    // Unlike halving, resizing to one texel takes in all three: (0 + 100 + 200) / 3 = 100.
    EXPECT_EQ(shrunk[0], 100);
}

// Gives each loader test a fresh null system and a device made from it, so textures can be created
// and read back without graphics hardware.
class GfxLoaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        NullSystemConfig config;
        config.adapters.push_back(DefaultNullAdapter());
        system = std::make_unique<NullSystem>(config);
        PresentParameters pp;
        // A fatal failure in SetUp keeps the test body from running, so the tests may use device
        // without checking it.
        ASSERT_EQ(system->createDevice(0, kDevTypeHal, nullptr, 0, pp, &device), kOk);
    }
    void TearDown() override {
        // The device is let go before the system that created it.
        device.reset();
        system.reset();
    }
    // Copies a level out under a lock and unlocks it before returning, so the same level can be
    // read again. The bytes are taken as one run of LevelBytes, which counts on locked rows having
    // no padding between them.
    std::vector<uint8_t> Level(Texture& t, uint32_t face, uint32_t level) {
        LockedRect locked;
        EXPECT_EQ(t.lockRect(face, level, &locked, nullptr, 0), kOk);
        SurfaceDesc d;
        t.levelDesc(level, &d);
        std::vector<uint8_t> bytes(locked.bits, locked.bits + LevelBytes(d.format, d.width, d.height));
        t.unlockRect(face, level);
        return bytes;
    }
    // Declared before device, so that even without TearDown it would be destroyed after it.
    std::unique_ptr<NullSystem> system;
    std::unique_ptr<Device> device;
};

TEST_F(GfxLoaderTest, FilesInTheWantedFormatAreCopiedAndMissingLevelsMade) {
    // The file has 3 levels of the 5 a 16 x 16 picture can have, leaving two for the loader to
    // make.
    const Image dxt = Pattern(kFmtDxt1, 16, 16, 3, 1);
    const std::vector<uint8_t> bytes = Dds(dxt);
    TextureLoadOptions options;
    options.format = kFmtDxt1;
    std::shared_ptr<Texture> t;
    ImageInfo info;
    std::string error;
    ASSERT_EQ(CreateTextureFromFileInMemory(*device, bytes.data(), bytes.size(), options, &info, &t, &error),
              kOk)
        << error;
    // The info describes the file, so it reports 3 levels while the texture below has 5.
    EXPECT_EQ(info.mipLevels, 3u);
    EXPECT_EQ(info.format, kFmtDxt1);
    ASSERT_EQ(t->levelCount(), 5u);
    // Compressed blocks must arrive byte for byte; decoding and encoding them again could change
    // them.
    EXPECT_EQ(Level(*t, 0, 0),
              std::vector<uint8_t>(dxt.levelData(0, 0), dxt.levelData(0, 0) + dxt.levelSize(0)));
    EXPECT_EQ(Level(*t, 0, 2),
              std::vector<uint8_t>(dxt.levelData(0, 2), dxt.levelData(0, 2) + dxt.levelSize(2)));
    // The 1 x 1 level was not in the file. Its content depends on the loader's filter, so just its
    // size, one DXT1 block, is checked.
    EXPECT_EQ(Level(*t, 0, 4).size(), 8u);
}

TEST_F(GfxLoaderTest, ColourKeyResizeBoxMipsAndCubesFromPictures) {
    // 4 x 2: magenta on the left, grey levels on the right.
    Image image;
    image.format = kFmtA8R8G8B8;
    image.width = 4;
    image.height = 2;
    // 4 x 2 texels of 4 bytes; this picture is built by hand because its exact colours matter.
    image.data.resize(32);
    for (uint32_t y = 0; y < 2; ++y)
        for (uint32_t x = 0; x < 4; ++x) {
            const uint32_t v = x < 2 ? 0xFFFF00FFu : (x == 2 ? 0xFF404040u : 0xFF808080u);
            std::memcpy(&image.data[(y * 4 + x) * 4], &v, 4);
        }
    TextureLoadOptions options;
    options.format = kFmtA8R8G8B8;
    options.colorKey = 0xFFFF00FFu;
    std::shared_ptr<Texture> t;
    ASSERT_EQ(CreateTextureFromImage(*device, image, options, &t, nullptr), kOk);
    std::vector<uint8_t> top = Level(*t, 0, 0);
    uint32_t keyed, grey;
    std::memcpy(&keyed, &top[0], 4);
    std::memcpy(&grey, &top[8], 4);
    // A texel equal to the key loses its colour as well as its alpha, becoming 0 and not merely
    // transparent magenta.
    EXPECT_EQ(keyed, 0u);
    EXPECT_EQ(grey, 0xFF404040u);
    // Level 1 (2 x 1): the box average of each 2 x 2.
    std::vector<uint8_t> l1 = Level(*t, 0, 1);
    uint32_t right;
    std::memcpy(&right, &l1[4], 4);
    // The right box covers two texels of 0x40 and two of 0x80, whose average is 0x60.
    EXPECT_EQ(right, 0xFF606060u);

    options.colorKey = 0;
    options.width = 2;
    options.height = 1;
    options.mipLevels = 1;
    ASSERT_EQ(CreateTextureFromImage(*device, image, options, &t, nullptr), kOk);
    SurfaceDesc d;
    t->levelDesc(0, &d);
    EXPECT_EQ(d.width, 2u);
    EXPECT_EQ(t->levelCount(), 1u);

    // The options carry over from the step above, so the cube still has one level. A width and
    // height of 0 leave the size to the loader, which starts here from a picture that is not
    // square.
    options.cube = true;
    options.width = 0;
    options.height = 0;
    ASSERT_EQ(CreateTextureFromImage(*device, image, options, &t, nullptr), kOk);
    EXPECT_EQ(t->type(), kRtypeCubeTexture);
    // Compares the last face with the first, as the one picture has to be put on all six.
    EXPECT_EQ(Level(*t, 5, 0), Level(*t, 0, 0));
}

// Levels converted ahead, without a device, make the texture the direct load makes: every level of
// every face byte for byte, for pictures copied as they are, converted, keyed, resized and cubed.
TEST_F(GfxLoaderTest, TexturesMadeOfPreparedLevelsEqualTheDirectLoads) {
    Image rgba = Pattern(kFmtA8R8G8B8, 12, 6, 1, 1);
    // Eight bytes are two texels, both turned into opaque white to match the 0xFFFFFFFF key used
    // below.
    std::memset(rgba.data.data(), 0xFF, 8);  // a keyed texel when the key is white
    struct Case {
        const char* what;
        Image image;
        TextureLoadOptions options;
    };
    std::vector<Case> cases;
    // Builds the options from the format, lets the callback adjust them, and stores a copy of the
    // picture with the case, so later cases cannot alter it.
    auto add = [&](const char* what, const Image& image, Format format, auto&& change) {
        TextureLoadOptions options;
        options.format = format;
        change(options);
        cases.push_back({what, image, options});
    };
    auto same = [](TextureLoadOptions&) {};
    add("own levels copied, the rest made", Pattern(kFmtDxt1, 16, 16, 3, 1), kFmtDxt1, same);
    add("converted to DXT5 with a chain", rgba, kFmtDxt5, same);
    add("colour key", rgba, kFmtA8R8G8B8, [](TextureLoadOptions& o) { o.colorKey = 0xFFFFFFFFu; });
    add("resized, one level", rgba, kFmtA4R4G4B4, [](TextureLoadOptions& o) {
        o.width = 5;
        o.height = 3;
        o.mipLevels = 1;
    });
    add("a picture on every face of a cube", rgba, kFmtA8R8G8B8, [](TextureLoadOptions& o) { o.cube = true; });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::shared_ptr<Texture> direct, made;
        ASSERT_EQ(CreateTextureFromImage(*device, c.image, c.options, &direct, nullptr), kOk);
        PreparedTexture prepared;
        std::string error;
        // This step gets no device. The device first appears in the next call, which creates the
        // texture from the finished levels.
        ASSERT_TRUE(PrepareTexture(c.image, c.options, &prepared, &error)) << error;
        ASSERT_EQ(CreateTextureFromPrepared(*device, prepared, &made, &error), kOk) << error;
        ASSERT_EQ(made->type(), direct->type());
        // Type and level count are fatal checks because the loops below walk both textures by the
        // direct one's levels and would otherwise ask for a level the other lacks.
        ASSERT_EQ(made->levelCount(), direct->levelCount());
        SurfaceDesc a, b;
        made->levelDesc(0, &a);
        direct->levelDesc(0, &b);
        EXPECT_EQ(a.format, b.format);
        EXPECT_EQ(a.width, b.width);
        EXPECT_EQ(a.height, b.height);
        const uint32_t faces = c.options.cube ? 6 : 1;
        // The prepared levels form one flat list with an entry for each level of each face, for
        // instance 6 times the chain length for the cube.
        EXPECT_EQ(prepared.levels.size(), faces * direct->levelCount());
        for (uint32_t face = 0; face < faces; ++face)
            for (uint32_t level = 0; level < direct->levelCount(); ++level)
                EXPECT_EQ(Level(*made, face, level), Level(*direct, face, level)) << face << "/" << level;
    }
}

TEST_F(GfxLoaderTest, LevelsArePreparedOnlyForAFormatThatCanBeFilled) {
    const Image rgba = Pattern(kFmtA8R8G8B8, 4, 4, 1, 1);
    PreparedTexture prepared;
    std::string error;
    // Without a device nothing can say whether the file's own format would do.
    EXPECT_FALSE(PrepareTexture(rgba, TextureLoadOptions{}, &prepared, &error));
    EXPECT_FALSE(error.empty());
    TextureLoadOptions options;
    options.format = kFmtUyvy;
    // Cleared so that the message checked next cannot be one left from the first refusal.
    error.clear();
    EXPECT_FALSE(PrepareTexture(rgba, options, &prepared, &error));
    EXPECT_FALSE(error.empty());
}

TEST_F(GfxLoaderTest, UndecodableFilesAreRefusedWithAReason) {
    // Starts with the DDS signature but is 7 bytes long, far short of the 128 that precede the
    // texels.
    const uint8_t junk[] = {'D', 'D', 'S', ' ', 1, 2, 3};
    std::shared_ptr<Texture> t;
    std::string error;
    EXPECT_EQ(CreateTextureFromFileInMemory(*device, junk, sizeof(junk), {}, nullptr, &t, &error),
              kErrInvalidData);
    // A failed load leaves the caller's pointer null, so no half-made texture gets out.
    EXPECT_EQ(t, nullptr);
    EXPECT_FALSE(error.empty());
}

}  // namespace
