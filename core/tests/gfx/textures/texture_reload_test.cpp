// A texture's image replaced in place from picture data in memory: the object stays, the image
// and its size follow the new picture, and a picture that cannot be read leaves the old one.
#include <gtest/gtest.h>

#include "core/gfx/device_resources.h"
#include "core/gfx/textures/texture.h"
#include "core/tests/gfx/device_test_support.h"

namespace {

using namespace devtest;

class TextureReloadTest : public DeviceTest {};

TEST_F(TextureReloadTest, TheImageIsReplacedInPlaceAndABadPictureKeepsTheOldOne) {
    MakeDevice(DefaultConfig(), true);
    const std::vector<uint8_t> small = SolidDds(16, 16, 0xFF102030u);
    const std::vector<uint8_t> large = SolidDds(64, 32, 0xFF405060u);
    enTexture* texture = nullptr;
    ASSERT_GE(CreateTextureFromDataResource(*resources, &texture, 1, small.data(), small.size()), 0);
    ASSERT_TRUE(texture && texture->texture);
    EXPECT_EQ(texture->usageType, 1);

    const auto before = texture->texture;
    EXPECT_GE(texture->reloadFromMemory(large.data(), large.size(), 0), 0);
    EXPECT_NE(texture->texture, before);
    EXPECT_EQ(texture->desc.width, 64u);
    EXPECT_EQ(texture->usageType, 1);  // the usage it was made with stays

    const auto kept = texture->texture;
    const std::vector<uint8_t> junk = {'n', 'o', 't', ' ', 'a', ' ', 'p', 'i', 'c'};
    EXPECT_LT(texture->reloadFromMemory(junk.data(), junk.size(), 0), 0);
    EXPECT_EQ(texture->texture, kept);
    EXPECT_EQ(texture->desc.width, 64u);
    texture->Release();
}

}  // namespace
