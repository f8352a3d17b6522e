// A patch's baked ground: the colour texture times the doubled detail, texel by texel, with the
// detail laid where the patch lies in the map and mirrored as its stage addresses it; every
// smaller level made; unreadable pictures refused with the reason.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/tests/gfx/device_test_support.h"
#include "platform/gfx/images/dds_writer.h"
#include "platform/gfx/images/image.h"
#include "platform/gfx/images/pixel_format.h"
#include "scene/terrain/ground_bake.h"

namespace {

namespace gfx = plat::gfx;

// A one-level picture of greys, row by row.
std::vector<uint8_t> GreyDds(uint32_t width, uint32_t height, const std::vector<uint8_t>& greys) {
    gfx::Image image;
    image.format = gfx::kFmtA8R8G8B8;
    image.width = width;
    image.height = height;
    image.fileFormat = gfx::ImageFileFormat::kDds;
    for (uint8_t g : greys) image.data.insert(image.data.end(), {g, g, g, 255});
    std::vector<uint8_t> bytes;
    gfx::EncodeDds(image, &bytes);
    return bytes;
}

struct Baked {
    gfx::Image image;
    std::vector<uint8_t> bgra;  // the largest level
};

Baked Bake(const std::vector<uint8_t>& patch, const std::vector<uint8_t>& detail, int32_t column, int32_t row,
           float width, float depth) {
    enGroundBakeInput in;
    in.patchFile = patch.data();
    in.patchSize = patch.size();
    in.detailFile = detail.data();
    in.detailSize = detail.size();
    in.column = column;
    in.row = row;
    in.patchWidth = width;
    in.patchDepth = depth;
    std::vector<uint8_t> dds;
    std::string error;
    Baked out;
    EXPECT_TRUE(BakeGround(in, &dds, &error)) << error;
    EXPECT_TRUE(gfx::DecodeDds(dds.data(), dds.size(), &out.image, &error)) << error;
    out.bgra.resize(static_cast<size_t>(out.image.width) * out.image.height * 4);
    gfx::ConvertToBgra(out.image.format, out.image.levelData(0, 0), out.image.levelPitch(0), out.image.width,
                       out.image.height, out.bgra.data());
    return out;
}

TEST(GroundBakeTest, EachTexelIsTheColourTimesTheDoubledDetailAtMostWhite) {
    const struct {
        uint32_t colour;  // 0xAARRGGBB
        uint8_t detail;
        uint8_t blue, green, red;
    } cases[] = {
        {0xFF604020u, 128, 0x20, 0x40, 0x60},  // mid-grey detail leaves the colour (2 x 128 / 255 = 1.004)
        {0xFF604020u, 64, 0x10, 0x20, 0x30},   // a darker detail halves it
        {0xFFF0C080u, 192, 0xC1, 0xFF, 0xFF},  // doubled beyond white: white
        {0x00102030u, 255, 0x60, 0x40, 0x20},  // the colour's alpha is not the ground's
    };
    for (const auto& c : cases) {
        const Baked b = Bake(devtest::SolidDds(4, 4, c.colour), GreyDds(2, 2, {c.detail, c.detail, c.detail, c.detail}),
                             0, 0, 100.0f, 100.0f);
        ASSERT_EQ(b.bgra.size(), 4u * 4u * 4u);
        EXPECT_EQ(b.bgra[0], c.blue) << std::hex << c.colour;
        EXPECT_EQ(b.bgra[1], c.green) << std::hex << c.colour;
        EXPECT_EQ(b.bgra[2], c.red) << std::hex << c.colour;
        EXPECT_EQ(b.bgra[3], 255) << std::hex << c.colour;
    }
}

TEST(GroundBakeTest, TheBakeHasThePatchTexturesSizeAndEverySmallerLevel) {
    const Baked b = Bake(devtest::SolidDds(16, 4, 0xFF808080u, gfx::kFmtDxt1, true), GreyDds(1, 1, {128}), 2, 1,
                         744.0f, 280.0f);
    EXPECT_EQ(b.image.width, 16u);
    EXPECT_EQ(b.image.height, 4u);
    EXPECT_EQ(b.image.format, gfx::kFmtA8R8G8B8);
    EXPECT_EQ(b.image.levels, 5u);
    // The smallest level averages the largest, which is one grey here.
    const uint8_t* last = b.image.levelData(0, 4);
    EXPECT_EQ(last[0], b.bgra[0]);
    EXPECT_EQ(last[2], b.bgra[2]);
}

TEST(GroundBakeTest, TheDetailLiesWhereThePatchLiesAndRepeatsMirrored) {
    // A patch of 100 world units takes one repeat of the detail: its two texel columns meet the
    // detail's two at their centres (a grey patch doubles the detail by 256 / 255). The next patch along takes the mirrored repeat, the next
    // row down the same columns.
    const std::vector<uint8_t> patch = devtest::SolidDds(2, 1, 0xFF808080u);
    const std::vector<uint8_t> detail = GreyDds(2, 1, {0x40, 0xC0});
    const struct {
        int32_t column, row;
        uint8_t left, right;
    } cases[] = {{0, 0, 0x40, 0xC1}, {1, 0, 0xC1, 0x40}, {2, 0, 0x40, 0xC1}, {0, 3, 0x40, 0xC1}};
    for (const auto& c : cases) {
        const Baked b = Bake(patch, detail, c.column, c.row, 100.0f, 100.0f);
        ASSERT_EQ(b.bgra.size(), 8u);
        EXPECT_EQ(b.bgra[0], c.left) << c.column << ", " << c.row;
        EXPECT_EQ(b.bgra[4], c.right) << c.column << ", " << c.row;
    }
    // Half a repeat across the patch: the texel centres fall a quarter and three quarters of
    // the way between the detail's.
    const Baked half = Bake(patch, detail, 0, 0, 50.0f, 100.0f);
    EXPECT_EQ(half.bgra[0], 0x40);  // mirrored beyond the first texel centre: its own value
    EXPECT_EQ(half.bgra[4], 0x60);  // a quarter of the way from 0x40 to 0xC0
}

TEST(GroundBakeTest, UnreadablePicturesAreRefusedWithTheReason) {
    const std::vector<uint8_t> good = devtest::SolidDds(2, 2, 0xFF808080u);
    const std::vector<uint8_t> bad = {'D', 'D', 'S', ' ', 1, 2, 3};
    const struct {
        const std::vector<uint8_t>* patch;
        const std::vector<uint8_t>* detail;
        const char* reason;
    } cases[] = {{&bad, &good, "patch texture unreadable"}, {&good, &bad, "detail texture unreadable"}};
    for (const auto& c : cases) {
        enGroundBakeInput in;
        in.patchFile = c.patch->data();
        in.patchSize = c.patch->size();
        in.detailFile = c.detail->data();
        in.detailSize = c.detail->size();
        in.patchWidth = in.patchDepth = 100.0f;
        std::vector<uint8_t> dds;
        std::string error;
        EXPECT_FALSE(BakeGround(in, &dds, &error));
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
    enGroundBakeInput none;
    std::vector<uint8_t> dds;
    std::string error;
    EXPECT_FALSE(BakeGround(none, &dds, &error));
}

}  // namespace
