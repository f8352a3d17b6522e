// Avatar icons: a cached JPEG of 64 x 64 is shown, any other size is not (the placeholder in its
// place when asked), and the tooltip names the player.
#include <gtest/gtest.h>

#include "core/base/texts/text_table.h"
#include "core/render/complex_sprite.h"
#include "lobby/window/avatar_icon.h"
#include "net/tests/net_test_support.h"
#include "net/tests/store/store_test_support.h"
#include "platform/gfx/images/image.h"
#include "ui/controls/pictures/icon.h"
#include "ui/tests/toolkit_test_support.h"
#include "ui/tests/ui_test_support.h"

namespace {

// Writes picture files to disk, asks for icons and checks which sprite, colour and tooltip come
// back. Jpeg encodes a flat grey square, the fixture stores it where AvatarPicturePath points, and
// the sprite maker set in SetUp decodes the bytes, so the icon code sees a real width and height
// without a device. The text table and the maker are global: SetUp replaces them, and TearDown
// restores the table and clears the maker.
std::vector<uint8_t> Jpeg(uint32_t size) {
    std::vector<uint8_t> pixels(size * size * 4, 0x80);
    std::vector<uint8_t> out;
    std::string error;
    EXPECT_TRUE(plat::gfx::EncodeJpeg(pixels.data(), size, size, size * 4, 80, &out, &error)) << error;
    return out;
}

class AvatarIconTest : public uitest::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        // The whole table is copied, so entries that existed under these keys get their old texts
        // back in TearDown.
        saved_ = gTextTable;
        gTextTable["opp_avatar_tt"] = L"%s, see %s profile";
        gTextTable["game_mentor_icon_txt"] = L"%s plays for you";
        gTextTable["her_txt"] = L"her";
        gTextTable["his_txt"] = L"his";
        sprites.sizes["no_avatar.dds"] = {64, 64};
        // The texture the device would make: the picture decoded for its size.
        SetPictureSpriteMaker([this](std::span<const uint8_t> bytes) -> enComplexSprite* {
            plat::gfx::Image image;
            // Bytes that do not decode give no sprite and leave the counter alone, so pictures
            // counts decoded files and not calls of the maker.
            if (!plat::gfx::DecodeImage(bytes.data(), bytes.size(), &image, nullptr)) return nullptr;
            auto* sprite = new enComplexSprite();
            sprite->width = static_cast<float>(image.width);
            sprite->height = static_cast<float>(image.height);
            ++pictures;
            return sprite;
        });
        MakeDirectory(FillUserPath(gUserPaths.avatarDir));
    }
    void TearDown() override {
        // The maker captured this fixture's address, so it has to go first; a later call would
        // count into a destroyed object.
        SetPictureSpriteMaker({});
        gTextTable = saved_;
        UiFixture::TearDown();
    }
    void Picture(const std::string& alias, const std::vector<uint8_t>& bytes) {
        ASSERT_TRUE(nettest::WriteRaw(AvatarPicturePath(alias), bytes));
    }

    nettest::NetScratch scratch;
    uitest::FakeSprites sprites;
    int pictures = 0;
    XTextTable saved_;
};

}  // namespace

TEST_F(AvatarIconTest, PictureOfSixtyFourPixelsIsShown) {
    Picture("Bob", Jpeg(64));
    XIcon* icon = GetAvatarIcon("Bob", true, false);
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(pictures, 1);
    // No record of Bob is stored, so the second %s becomes "his".
    EXPECT_EQ(std::wstring(icon->GetHelpText()), L"Bob, see his profile");
    ASSERT_NE(icon->Picture(), nullptr);
    EXPECT_EQ(icon->Picture()->material, kTintedSpriteMaterial);
    EXPECT_FLOAT_EQ(icon->Picture()->color[3], 0.7f);  // dimmed
    icon->Destroy();
}

TEST_F(AvatarIconTest, OtherSizesGiveThePlaceholderOrNothing) {
    Picture("Bob", Jpeg(128));
    // The 128-pixel file decodes but has the wrong size. The last argument decides what follows:
    // false gives null, true gives the placeholder.
    EXPECT_EQ(GetAvatarIcon("Bob", false, false), nullptr);
    XIcon* placeholder = GetAvatarIcon("Bob", false, true);
    ASSERT_NE(placeholder, nullptr);
    EXPECT_EQ(sprites.LoadCount("no_avatar.dds"), 1);
    placeholder->Destroy();
    // A broken or empty file, or none at all, is no picture either.
    Picture("Carl", {0xFF, 0xD8, 0xFF, 0x00});
    EXPECT_EQ(GetAvatarIcon("Carl", false, false), nullptr);
    Picture("Dora", {});
    EXPECT_EQ(GetAvatarIcon("Dora", false, false), nullptr);
    EXPECT_EQ(GetAvatarIcon("Nobody", false, false), nullptr);
    // A placeholder larger than an icon is not shown.
    sprites.sizes["no_avatar.dds"] = {65, 64};
    // Bob's file still has 128 pixels, so the placeholder is tried; its width of 65 is one pixel
    // too many, although its height of 64 fits.
    EXPECT_EQ(MakeAvatarIcon("Bob"), nullptr);
}

TEST_F(AvatarIconTest, TooltipsOfTheOwnTheComputersAndOtherPlayers) {
    GetNetDataStore()->StorePlayer([] {
        XNetPlayerRecord p = nettest::Player("Eve");
        p.gender = kGenderFemale;
        return p;
    }());
    EXPECT_EQ(AvatarTooltip("Tester"), L"");
    EXPECT_EQ(AvatarTooltip("Eve"), L"Eve, see her profile");
    EXPECT_EQ(AvatarTooltip("Stranger"), L"Stranger, see his profile");
    EXPECT_EQ(AvatarTooltip("Oren_AI"), L"Oren_AI plays for you");
    // The computer's picture is among the program's data, never in the avatar folder.
    EXPECT_EQ(AvatarPicturePath("Oren_AI"), "./data/avatar/Oren_AI.tga");
    EXPECT_EQ(AvatarPicturePath(""), "");
    // The alias becomes part of a file name, so a parent step in it must not survive into the
    // path.
    EXPECT_EQ(AvatarPicturePath("../x").find("/../"), std::string::npos);
}

TEST_F(AvatarIconTest, AskingForAnAvatarMakesTheStore) {
    // The store is released first so that the null below shows that peeking does not create one;
    // the icon request then does.
    ReleaseNetDataStore();
    EXPECT_EQ(PeekNetDataStore(), nullptr);
    XIcon* icon = MakeAvatarIcon("Bob");
    ASSERT_NE(icon, nullptr);
    EXPECT_NE(PeekNetDataStore(), nullptr);
    icon->Destroy();
}
