// Textures, surfaces and frame-animated textures on the null drawing device: usage types and
// format choice, the size divisor, atlases, frame lists, resets and refused files.
#include <gtest/gtest.h>

#include <cstring>

#include "core/gfx/textures/frame_animated_texture.h"
#include "core/gfx/textures/surface.h"
#include "core/gfx/textures/texture.h"
#include "core/gfx/textures/texture_usage.h"
#include "core/tests/gfx/device_test_support.h"

namespace {

using namespace devtest;

// Checks how textures and surfaces are made from picture files or by size, and what becomes of
// them over a device reset. Tests that load files write them first, make the device, and then
// fetch them by name through the resource manager, as a game load would. The size divisor and the
// colour depth are globals shared by all tests, so the fixture puts both back to 1 afterwards.
// Each resource a test obtains is released by that test.
class TextureTest : public DeviceTest {
protected:
    // A test that changes a global does not restore it itself. Without this, a divisor of 2 would
    // halve the textures of whichever test runs next.
    void TearDown() override {
        gTextureSizeDivisor = 1;
        g32BitTextures = 1;
    }
    // Gives null both when the load fails and when the resource is not a plain texture. The flags
    // carry the usage type, which a description in resources.ini overrides. The caller must
    // release the result.
    enTexture* Load(const std::string& name, int32_t flags) {
        enResource* r = nullptr;
        if (resources->getResource(name, &r, flags, true) < 0) return nullptr;
        return dynamic_cast<enTexture*>(r);
    }
};

// Usage type 0 is really shrunk: 512 x 256 becomes 256 x 128. Usage type 6 keeps all its pixels,
// and only getWidth and getHeight give the divided size, so desc and the getters differ on
// purpose.
TEST_F(TextureTest, TheDivisorShrinksScaledUsageTypesAndOthersReportTheDividedSize) {
    WriteData("ground.dds", SolidDds(512, 256, 0xFF808080u));
    WriteData("panel.dds", SolidDds(512, 256, 0xFF808080u));
    MakeDevice(DefaultConfig(), true);
    gTextureSizeDivisor = 2;
    enTexture* scaled = Load("ground.dds", 0);
    ASSERT_NE(scaled, nullptr);
    EXPECT_EQ(scaled->desc.width, 256u);
    EXPECT_EQ(scaled->desc.height, 128u);
    EXPECT_EQ(scaled->getWidth(), 256u);
    EXPECT_EQ(scaled->getHeight(), 128u);
    // The levels are 256, 128, 64, 32, 16, 8, 4, 2 and 1 wide, which makes 9.
    EXPECT_EQ(scaled->levelCount, 9u);  // a full chain from 256 x 128
    enTexture* full = Load("panel.dds", 6);
    ASSERT_NE(full, nullptr);
    EXPECT_EQ(full->desc.width, 512u);
    EXPECT_EQ(full->desc.height, 256u);
    EXPECT_EQ(full->getWidth(), 256u);
    EXPECT_EQ(full->getHeight(), 128u);
    scaled->Release();
    full->Release();
}

TEST_F(TextureTest, FormatChoiceFollowsTheColourDepthAndTheAdapter) {
    gfx::NullSystemConfig config = DefaultConfig();
    MakeDevice(config);
    // The colour depth is read when a format is asked for, so switching it needs no new device.
    // The adapter's abilities are different: they take effect when the device is made.
    g32BitTextures = 0;
    EXPECT_EQ(ChosenTextureFormat(1), gfx::kFmtDxt5);
    EXPECT_EQ(ChosenTextureFormat(0), gfx::kFmtDxt1);
    g32BitTextures = 1;
    EXPECT_EQ(ChosenTextureFormat(2), gfx::kFmtA8R8G8B8);
    EXPECT_EQ(ChosenTextureFormat(3), gfx::kFmtX8R8G8B8);

    // An adapter without compressed formats nor 24-bit pixels.
    config.adapters[0].textureFormats = {gfx::kFmtA8R8G8B8, gfx::kFmtX8R8G8B8, gfx::kFmtA4R4G4B4,
                                         gfx::kFmtR5G6B5};
    config.adapters[0].renderTargetFormats = {gfx::kFmtA8R8G8B8, gfx::kFmtR5G6B5};
    // Making the device again fills the usage table anew for the reduced adapter, and the choices
    // below fall back to formats from its two lists.
    MakeDevice(config);
    g32BitTextures = 0;
    EXPECT_EQ(ChosenTextureFormat(1), gfx::kFmtA4R4G4B4);
    EXPECT_EQ(ChosenTextureFormat(0), gfx::kFmtR5G6B5);
    EXPECT_EQ(gTextureUsages[8].clearColor16, 0x808080u);  // R5G6B5 target
    g32BitTextures = 1;
    EXPECT_EQ(ChosenTextureFormat(0), gfx::kFmtX8R8G8B8);
    // X8R8G8B8 is not among this adapter's render target formats, although it is among its texture
    // formats, so the target of usage type 8 takes A8R8G8B8.
    EXPECT_EQ(gTextureUsages[8].format32, gfx::kFmtA8R8G8B8);
    EXPECT_EQ(gTextureUsages[8].clearColor32, 0x808080u);
    EXPECT_EQ(gTextureUsages[3].clearColor32, 0u);
    // Nothing usable for depth textures of 15/1 bits: unknown, the file's own format.
    EXPECT_EQ(gTextureUsages[5].format16, gfx::kFmtUnknown);
}

TEST_F(TextureTest, AtlasFrameFollowsTimeAndDescription) {
    // Description lines end with a carriage return and the character after it.
    WriteText("resources.ini",
              "[smoke.dds]\r\nFrameRate 10\r\nFramesCount 8\r\nHorizontalFramesCount 4\r\n"
              "VerticalFramesCount 2\r\nUsageType 1\r\n");
    WriteData("smoke.dds", SolidDds(64, 32, 0x80FFFFFFu));
    WriteData("plain.dds", SolidDds(16, 16, 0xFFFFFFFFu));
    MakeDevice(DefaultConfig(), true);
    enTexture* atlas = Load("smoke.dds", 0);
    ASSERT_NE(atlas, nullptr);
    // The description's usage type wins over the 0 passed to Load.
    EXPECT_EQ(atlas->usageType, 1);
    float rect[8];
    // At 10 frames a second, 1.25 s is frame 12, and 12 modulo 8 frames is 4. With 4 frames in a
    // row that is column 0 of row 1, so u runs from 0 to 0.25 and v from 0.5 to 1. The corners go
    // round from the top left: top right, bottom right, bottom left.
    atlas->getFrameRect(rect, 1.25f);
    const float expected[8] = {0.0f, 0.5f, 0.25f, 0.5f, 0.25f, 1.0f, 0.0f, 1.0f};
    for (int i = 0; i < 8; ++i) EXPECT_FLOAT_EQ(rect[i], expected[i]) << i;
    enSceneMaterial material;
    atlas->bindToMaterial(material, 1, 1.25f);
    EXPECT_EQ(material.textures[1], atlas);
    // The same frame as an offset and a scale: row 1 of 2 starts at 0.5, and one frame covers 1/4
    // of the width and 1/2 of the height.
    EXPECT_FLOAT_EQ(material.offset[1][1], 0.5f);
    EXPECT_FLOAT_EQ(material.scale[1][0], 0.25f);
    EXPECT_FLOAT_EQ(material.scale[1][1], 0.5f);

    // Without a section: the usage type of the load flags, no animation.
    enTexture* plain = Load("plain.dds", 2);
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->usageType, 2);
    plain->getFrameRect(rect, 3.0f);
    const float whole[8] = {0, 0, 1, 0, 1, 1, 0, 1};
    for (int i = 0; i < 8; ++i) EXPECT_FLOAT_EQ(rect[i], whole[i]) << i;
    atlas->Release();
    plain->Release();
}

TEST_F(TextureTest, ColourKeyTurnsMagentaTransparent) {
    // A 4 x 4 picture: magenta on the left half, white on the right.
    std::vector<uint8_t> tga(18 + 64, 0);
    // An uncompressed true-colour TGA: an 18-byte header, then 4 x 4 pixels of 4 bytes. In the
    // last header byte, 8 is the number of alpha bits and 0x20 puts the first row at the top.
    tga[2] = 2;
    tga[12] = 4;
    tga[14] = 4;
    tga[16] = 32;
    tga[17] = 8 | 0x20;
    for (int i = 0; i < 16; ++i) {
        uint8_t* p = tga.data() + 18 + i * 4;
        const bool left = (i % 4) < 2;
        // The bytes are blue, green, red, alpha, so green 0 makes magenta and 255 makes white.
        // Both are opaque in the file, so any transparency comes from the load.
        p[0] = 255, p[1] = left ? 0 : 255, p[2] = 255, p[3] = 255;
    }
    WriteData("icon.tga", tga);
    MakeDevice(DefaultConfig(), true);
    enTexture* icon = Load("icon.tga", 2);
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->desc.format, gfx::kFmtA8R8G8B8);
    gfx::LockedRect locked;
    ASSERT_EQ(icon->texture->lockRect(0, 0, &locked, nullptr, 0), 0);
    uint32_t left, right;
    std::memcpy(&left, locked.bits, 4);
    // Byte 12 is the fourth texel of the first row, in the white half. The keyed texel on the left
    // loses its colour as well as its alpha.
    std::memcpy(&right, locked.bits + 12, 4);
    icon->texture->unlockRect(0, 0);
    EXPECT_EQ(left, 0u);
    EXPECT_EQ(right, 0xFFFFFFFFu);
    icon->Release();
}

TEST_F(TextureTest, BadPictureFilesAreRefusedWithALogLine) {
    std::vector<uint8_t> truncated = SolidDds(64, 64, 0xFFFFFFFFu, gfx::kFmtA8R8G8B8, true);
    truncated.resize(truncated.size() - 10);
    // A 4 x 4 picture can have at most 3 levels: 4, 2 and 1.
    std::vector<uint8_t> tooManyLevels = SolidDds(4, 4, 0xFFFFFFFFu);
    tooManyLevels[4 + 4 + 2] |= 0x02;  // flags: mip map count present
    tooManyLevels[4 + 24] = 9;         // 9 levels for a 4 x 4 picture
    std::vector<uint8_t> hugeTga(18, 0);
    // The header claims 65535 x 65535 pixels of 4 bytes, about 17 GB, in a file of 18 bytes.
    hugeTga[2] = 2, hugeTga[12] = 0xFF, hugeTga[13] = 0xFF, hugeTga[14] = 0xFF, hugeTga[15] = 0xFF,
    hugeTga[16] = 32;
    WriteData("cut.dds", truncated);
    WriteData("levels.dds", tooManyLevels);
    WriteData("huge.tga", hugeTga);
    WriteData("empty.bmp", {'B', 'M'});
    MakeDevice(DefaultConfig(), true);
    for (const char* name : {"cut.dds", "levels.dds", "huge.tga", "empty.bmp"}) {
        // The log is counted anew for each file, so every refusal must add exactly one line.
        const int before = log.Count("refused");
        EXPECT_EQ(Load(name, 0), nullptr) << name;
        EXPECT_EQ(log.Count("refused"), before + 1) << name;
    }
}

// A picture file whose bytes are no format the engine reads (here a PNG under a TGA name).
TEST_F(TextureTest, APictureInAnUnknownFormatIsRefusedByName) {
    WriteData("banner.tga", {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13, 'I', 'H',
                             'D',  'R', 0,   0,   0,    1,    0,    0,    0, 1, 8, 2,  0,   0});
    MakeDevice(DefaultConfig(), true);
    EXPECT_EQ(Load("banner.tga", 0), nullptr);
    int named = 0;
    // The reason and the file name have to stand in the same line, and in one line only.
    for (const std::string& line : log.Lines()) {
        named += line.find("unknown picture format") != std::string::npos &&
                 line.find("banner.tga") != std::string::npos;
    }
    EXPECT_EQ(named, 1);
    // The bytes decide the format, not the name. Read as a TGA, the third byte, the letter N,
    // would be taken for the image type.
    EXPECT_EQ(log.Count("TGA image type"), 0);
}

TEST_F(TextureTest, RenderTargetsComeBackAfterAResetManagedTexturesStay) {
    WriteData("rock.dds", SolidDds(32, 32, 0xFF102030u, gfx::kFmtDxt1, true));
    MakeDevice(DefaultConfig(), true);
    enTexture* target = nullptr;
    ASSERT_EQ(CreateTextureResource(*resources, &target, 8, 256, 128), 0);
    EXPECT_EQ(target->desc.format, gfx::kFmtX8R8G8B8);
    EXPECT_EQ(target->getClearColour(), 0x808080u);
    enTexture* rock = Load("rock.dds", 0);
    ASSERT_NE(rock, nullptr);
    EXPECT_EQ(rock->desc.format, gfx::kFmtDxt1);  // copied without conversion
    // Only the address is kept, without a share in the ownership, to show later that the very same
    // texture is still there.
    const gfx::Texture* managed = rock->texture.get();
    ASSERT_EQ(resources->invalidateDeviceObjects(), 0);
    // The render target gives up its texture for the reset, while its enTexture object stays valid
    // and keeps what is needed to make it again.
    EXPECT_EQ(target->texture, nullptr);
    EXPECT_EQ(rock->texture.get(), managed);
    null().clearCalls();
    ASSERT_EQ(resources->restoreDeviceObjects(), 0);
    ASSERT_NE(target->texture, nullptr);
    EXPECT_EQ(null().count(gfx::NullCall::kCreateTexture), 1u);  // made again; the managed one kept
    EXPECT_EQ(target->desc.width, 256u);
    EXPECT_EQ(target->desc.height, 128u);
    EXPECT_EQ(target->desc.format, gfx::kFmtX8R8G8B8);
    EXPECT_EQ(target->desc.usage, static_cast<uint32_t>(gfx::kUsageRenderTarget));
    EXPECT_EQ(rock->texture.get(), managed);
    target->Release();
    rock->Release();
}

TEST_F(TextureTest, DefaultPoolCreationRetriesOnceAfterEviction) {
    MakeDevice(DefaultConfig(), true);
    // The null device fails this many creations. With 1, the first attempt fails and is logged,
    // managed memory is discarded, and the second attempt succeeds.
    null().failTextureCreations = 1;
    enTexture* target = nullptr;
    ASSERT_EQ(CreateTextureResource(*resources, &target, 3, 64, 64), 0);
    EXPECT_EQ(log.Count("Creation of default pool texture failed!!!"), 1);
    EXPECT_EQ(null().count(gfx::NullCall::kDiscardBytes), 1u);
    target->Release();
    // With 2, the retry fails too. There is no third attempt, and the caller gets an error and no
    // texture.
    null().failTextureCreations = 2;
    enTexture* none = nullptr;
    EXPECT_LT(CreateTextureResource(*resources, &none, 3, 64, 64), 0);
    EXPECT_EQ(none, nullptr);
}

TEST_F(TextureTest, FrameListsPlayAtTwentyFramesASecondAndStopAtAMissingFrame) {
    WriteData("wave0.dds", SolidDds(8, 8, 0xFF000000u));
    WriteData("wave1.dds", SolidDds(8, 8, 0xFF010101u));
    WriteData("wave2.dds", SolidDds(8, 8, 0xFF020202u));
    // The list mixes both line endings, has a blank line and ends without a line break, yet gives
    // exactly three frames.
    WriteText("water.fat", "wave0.dds\r\nwave1.dds\n\nwave2.dds");
    WriteText("broken.fat", "wave0.dds\nmissing.dds\nwave2.dds\n");
    MakeDevice(DefaultConfig(), true);
    enResource* r = nullptr;
    ASSERT_EQ(resources->getResource("water.fat", &r, 0, true), 0);
    auto* water = dynamic_cast<enFrameAnimatedTexture*>(r);
    ASSERT_NE(water, nullptr);
    EXPECT_EQ(water->typeCode, 20);
    ASSERT_EQ(water->frames.size(), 3u);
    EXPECT_EQ(water->frameAt(0.0f), 0u);
    // A frame lasts 0.05 s: 0.06 s gives 1.2 and so frame 1, 0.149 s gives 2.98 and so frame 2,
    // and 0.16 s gives 3.2, which wraps round to frame 0.
    EXPECT_EQ(water->frameAt(0.06f), 1u);
    EXPECT_EQ(water->frameAt(0.149f), 2u);
    EXPECT_EQ(water->frameAt(0.16f), 0u);
    enSceneMaterial material;
    water->bindToMaterial(material, 0, 0.06f);
    EXPECT_EQ(material.textures[0], water->frames[1]);

    ASSERT_EQ(resources->getResource("broken.fat", &r, 0, true), 0);
    auto* broken = dynamic_cast<enFrameAnimatedTexture*>(r);
    ASSERT_NE(broken, nullptr);
    // Reading stops at the missing file, so wave2.dds is left out although it exists. The load
    // itself still succeeds with the one frame before the gap.
    EXPECT_EQ(broken->frames.size(), 1u);
    water->Release();
    broken->Release();
}

TEST_F(TextureTest, SurfacesAreRebuiltEmptyAfterAReset) {
    MakeDevice(DefaultConfig(), true);
    enSurface* depth = nullptr;
    ASSERT_EQ(CreateSurfaceResource(*resources, &depth, 2, 512, 512), 0);
    EXPECT_EQ(depth->desc.format, gfx::kFmtD24S8);
    enSurface* image = nullptr;
    ASSERT_EQ(CreateSurfaceResource(*resources, &image, 0, 64, 32), 0);
    EXPECT_EQ(image->desc.format, gfx::kFmtA8R8G8B8);
    ASSERT_EQ(resources->invalidateDeviceObjects(), 0);
    // Only the inner surface is let go. The enSurface objects stay, so the pointers held here
    // remain valid, and each surface is made again with its former size.
    EXPECT_EQ(depth->surface, nullptr);
    ASSERT_EQ(resources->restoreDeviceObjects(), 0);
    ASSERT_NE(depth->surface, nullptr);
    EXPECT_EQ(depth->surface->desc().width, 512u);
    ASSERT_NE(image->surface, nullptr);
    depth->Release();
    image->Release();
}

}  // namespace
