// Pictures converted ahead on their own thread: a load takes the levels made of its own bytes with
// its own options, and makes the texture the usual load makes; nothing else is taken.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/gfx/textures/texture.h"
#include "core/gfx/textures/texture_ahead.h"
#include "core/gfx/textures/texture_usage.h"
#include "core/tests/gfx/device_test_support.h"
#include "platform/gfx/images/dds_writer.h"
#include "platform/gfx/images/image.h"

namespace {

using namespace devtest;

// A DDS picture of distinct texels (so that converting it means something), seeded apart.
std::vector<uint8_t> PatternDds(uint32_t size, uint8_t seed) {
    gfx::Image image;
    image.format = gfx::kFmtA8R8G8B8;
    image.width = image.height = size;
    image.data.resize(image.levelOffset(1, 0));
    for (size_t i = 0; i < image.data.size(); ++i) image.data[i] = static_cast<uint8_t>(i * 37 + seed);
    std::vector<uint8_t> bytes;
    gfx::EncodeDds(image, &bytes);
    return bytes;
}

class TextureAheadTest : public DeviceTest {
protected:
    void TearDown() override { DropTexturesAhead(); }

    std::vector<uint8_t> Level(enTexture& t, uint32_t level) {
        gfx::LockedRect locked;
        EXPECT_EQ(t.texture->lockRect(0, level, &locked, nullptr, 0), gfx::kOk);
        gfx::SurfaceDesc d;
        t.texture->levelDesc(level, &d);
        std::vector<uint8_t> bytes(locked.bits, locked.bits + gfx::LevelBytes(d.format, d.width, d.height));
        t.texture->unlockRect(0, level);
        return bytes;
    }
    enTexture* Load(const std::string& name, int32_t usage) {
        enResource* r = nullptr;
        if (resources->getResource(name, &r, usage, true) < 0) return nullptr;
        return dynamic_cast<enTexture*>(r);
    }
};

TEST_F(TextureAheadTest, ALoadTakesItsLevelsMadeAheadAndMakesTheTextureTheUsualLoadMakes) {
    const std::vector<uint8_t> picture = PatternDds(64, 5);
    WriteData("ahead.dds", picture);
    WriteData("usual.dds", picture);
    QueueTexturesAhead({{picture, 1}});
    // Queued before the device: converted once it has chosen its formats (DXT for usage type 1).
    MakeDevice(DefaultConfig(), true);
    const gfx::TextureLoadOptions options = TextureLoadOptionsFor(1);
    ASSERT_EQ(options.format, gfx::kFmtDxt5);

    enTexture* ahead = Load("ahead.dds", 1);
    ASSERT_NE(ahead, nullptr);
    // The load took them: nothing is left of these bytes.
    gfx::PreparedTexture left;
    EXPECT_FALSE(TakeTextureAhead(picture.data(), picture.size(), options, &left));
    enTexture* usual = Load("usual.dds", 1);
    ASSERT_NE(usual, nullptr);
    EXPECT_EQ(ahead->desc.format, gfx::kFmtDxt5);
    EXPECT_EQ(ahead->desc.width, usual->desc.width);
    ASSERT_EQ(ahead->levelCount, 7u);
    ASSERT_EQ(ahead->levelCount, usual->levelCount);
    for (uint32_t level = 0; level < usual->levelCount; ++level)
        EXPECT_EQ(Level(*ahead, level), Level(*usual, level)) << level;
    ahead->Release();
    usual->Release();
}

// A picture whose description gives it a usage type of its own (the interface's font sheets) is
// loaded with that type, so it is converted ahead with it: queued with the loader's default type
// instead, it was converted twice, once ahead for nothing and once more by its load.
TEST_F(TextureAheadTest, APictureIsConvertedAheadWithTheUsageTypeOfItsDescription) {
    const std::vector<uint8_t> sheet = PatternDds(32, 7), plain = PatternDds(32, 8);
    WriteData("sheet.dds", sheet);
    WriteData("plain.dds", plain);
    WriteText("resources.ini", "[sheet.dds]\r\nUsageType 6\r\n");
    MakeDevice(DefaultConfig(), true);
    ASSERT_FALSE(TextureLoadOptionsFor(6) == TextureLoadOptionsFor(1)) << "the case would show nothing";
    ASSERT_NE(TextureLoadOptionsFor(6).format, gfx::kFmtUnknown);
    EXPECT_EQ(TextureUsageTypeFor(*resources, "sheet.dds", 1), 6);
    EXPECT_EQ(TextureUsageTypeFor(*resources, "plain.dds", 1), 1);
    EXPECT_EQ(TextureUsageTypeFor(*resources, "missing.dds", 3), 3);
    QueueTexturesAhead({{sheet, TextureUsageTypeFor(*resources, "sheet.dds", 1)},
                        {plain, TextureUsageTypeFor(*resources, "plain.dds", 1)}});
    StartTexturesAhead();
    enTexture* loadedSheet = Load("sheet.dds", 1);
    enTexture* loadedPlain = Load("plain.dds", 1);
    ASSERT_NE(loadedSheet, nullptr);
    ASSERT_NE(loadedPlain, nullptr);
    EXPECT_EQ(loadedSheet->usageType, 6);
    EXPECT_EQ(ForgetTexturesAhead(), 0u) << "each load took the picture converted ahead for it";
    loadedSheet->Release();
    loadedPlain->Release();
}

TEST_F(TextureAheadTest, OnlyTheSameBytesWithTheSameOptionsAreTakenAndOnlyOnce) {
    const std::vector<uint8_t> picture = PatternDds(16, 1), other = PatternDds(16, 2);
    MakeDevice();
    QueueTexturesAhead({{picture, 1}});
    const gfx::TextureLoadOptions options = TextureLoadOptionsFor(1);
    gfx::PreparedTexture got;
    // Not converted before it is started.
    EXPECT_FALSE(TakeTextureAhead(picture.data(), picture.size(), options, &got));
    StartTexturesAhead();
    EXPECT_FALSE(TakeTextureAhead(other.data(), other.size(), options, &got));
    EXPECT_FALSE(TakeTextureAhead(picture.data(), picture.size(), TextureLoadOptionsFor(2), &got));
    std::vector<uint8_t> shorter(picture.begin(), picture.end() - 1);
    EXPECT_FALSE(TakeTextureAhead(shorter.data(), shorter.size(), options, &got));
    ASSERT_TRUE(TakeTextureAhead(picture.data(), picture.size(), options, &got));
    // What a conversion of the same picture with the same options gives.
    gfx::Image image;
    ASSERT_TRUE(gfx::DecodeImage(picture.data(), picture.size(), &image, nullptr));
    gfx::PreparedTexture direct;
    ASSERT_TRUE(gfx::PrepareTexture(image, options, &direct, nullptr));
    ASSERT_EQ(got.levels.size(), direct.levels.size());
    for (size_t i = 0; i < direct.levels.size(); ++i) EXPECT_EQ(got.levels[i].bytes, direct.levels[i].bytes) << i;
    EXPECT_FALSE(TakeTextureAhead(picture.data(), picture.size(), options, &got));
}

TEST_F(TextureAheadTest, BadFilesAndDroppedPicturesGiveNothing) {
    const std::vector<uint8_t> junk = {'D', 'D', 'S', ' ', 1, 2, 3}, picture = PatternDds(8, 3);
    MakeDevice();
    QueueTexturesAhead({{junk, 1}, {picture, 1}});
    StartTexturesAhead();
    const gfx::TextureLoadOptions options = TextureLoadOptionsFor(1);
    gfx::PreparedTexture got;
    EXPECT_FALSE(TakeTextureAhead(junk.data(), junk.size(), options, &got));
    DropTexturesAhead();
    EXPECT_FALSE(TakeTextureAhead(picture.data(), picture.size(), options, &got));
}

// Once the intro is over the pictures not loaded are let go without waiting for the worker: none
// of them can be taken any more, and a later round converts as before.
TEST_F(TextureAheadTest, ForgottenPicturesAreNeverTakenAndALaterRoundStillConverts) {
    const std::vector<uint8_t> first = PatternDds(256, 1), second = PatternDds(256, 2), third = PatternDds(256, 3),
                               later = PatternDds(16, 4);
    MakeDevice();
    EXPECT_EQ(ForgetTexturesAhead(), 0u);
    QueueTexturesAhead({{first, 1}, {second, 1}, {third, 1}});
    StartTexturesAhead();
    const gfx::TextureLoadOptions options = TextureLoadOptionsFor(1);
    gfx::PreparedTexture got;
    ASSERT_TRUE(TakeTextureAhead(first.data(), first.size(), options, &got));
    // The second may be under way on the worker now, the third not begun.
    EXPECT_EQ(ForgetTexturesAhead(), 2u);
    EXPECT_EQ(ForgetTexturesAhead(), 0u);
    EXPECT_FALSE(TakeTextureAhead(second.data(), second.size(), options, &got));
    EXPECT_FALSE(TakeTextureAhead(third.data(), third.size(), options, &got));
    QueueTexturesAhead({{later, 1}});
    StartTexturesAhead();
    EXPECT_TRUE(TakeTextureAhead(later.data(), later.size(), options, &got));
    EXPECT_FALSE(got.levels.empty());
}

}  // namespace
