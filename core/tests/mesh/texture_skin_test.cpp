// Unit skins: side textures by slot from ".txs" files and mesh descriptions, the fixed damage
// textures, loading on first request and sharing through the cache.
#include <gtest/gtest.h>

#include "core/files/ini_resource.h"
#include "core/tests/mesh/mesh_test_support.h"
#include "core/gfx/textures/texture.h"
#include "core/mesh/texture_skin.h"

namespace {

using namespace meshtest;
using devtest::SolidDds;

// The mixed case of Tank_Blue.DDS checks that names are lowered. The "destroyed" line must have no
// effect, since damage textures have fixed names. The \r\n line ends matter: with \n alone the
// parser finds no skin at all.
const char* const kBothSides =
    "[skin]\r\n"
    "[[Nation0]]\r\n"
    "NotDamaged = Tank_Blue.DDS\r\n"
    "[[Nation1]]\r\n"
    "NotDamaged = tank_red.dds\r\n"
    "[[Neutral]]\r\n"
    "NotDamaged = tank_grey.dds\r\n"
    "destroyed = other.dds\r\n";

class SkinTest : public MeshTest {
protected:
    // Supplies each side texture that kBothSides names and one texture per damage level, so a
    // failing getTexture in these tests comes from the slot, the level or a name missing on
    // purpose.
    void WriteTextures() {
        WriteData("tank_blue.dds", SolidDds(4, 4, 0xFF0000FFu));
        WriteData("tank_red.dds", SolidDds(4, 4, 0xFFFF0000u));
        WriteData("tank_grey.dds", SolidDds(4, 4, 0xFF808080u));
        for (int level = 0; level < kSkinDamageLevels; ++level)
            WriteData(SkinDamageTextureName(level), SolidDds(4, 4, 0xFF000000u + level));
    }
};

TEST_F(SkinTest, BothSidesAndNeutralResolveByTheirSlots) {
    WriteTextures();
    WriteText("tank.txs", kBothSides);
    Start();
    enTextureSkin2* skin = Load<enTextureSkin2>("tank.txs");
    ASSERT_NE(skin, nullptr);
    EXPECT_EQ(skin->sideName(1), "tank_blue.dds");
    EXPECT_EQ(skin->sideName(2), "tank_red.dds");
    EXPECT_EQ(skin->sideName(0), "tank_grey.dds");
    // Asking for the name of an unfilled slot is no error and gives an empty string; only
    // getTexture turns it into a failure.
    EXPECT_EQ(skin->sideName(3), "");
    // Ordered by slot, not by the order in the file: Neutral is 0, Nation0 is 1 and Nation1 is 2.
    const char* expected[3] = {"tank_grey.dds", "tank_blue.dds", "tank_red.dds"};
    for (int32_t slot = 0; slot < 3; ++slot) {
        SCOPED_TRACE(slot);
        enTexture *side = nullptr, *damage = nullptr;
        // The damage level is one more than the slot, so the pairs are 0 and 1, 1 and 2, 2 and 3.
        // Swapping the two arguments inside getTexture would therefore return the wrong textures.
        ASSERT_EQ(skin->getTexture(&side, &damage, slot, slot + 1), 0);
        EXPECT_EQ(side, resources->findCached(enResourceManager::kSharedCache, expected[slot]));
        EXPECT_EQ(damage,
                  resources->findCached(enResourceManager::kSharedCache, SkinDamageTextureName(slot + 1)));
        EXPECT_NE(side->texture, nullptr);
    }
    // Slot 3 is never filled; slots and levels outside the tables are refused.
    enTexture* side = nullptr;
    // Two kinds of refusal: slot 3 exists but is empty and gives E_FAIL, while slots 4 and -1 do
    // not exist and give E_INVALIDARG.
    EXPECT_EQ(skin->getTexture(&side, nullptr, 3, 0), E_FAIL);
    EXPECT_EQ(skin->getTexture(&side, nullptr, 4, 0), E_INVALIDARG);
    EXPECT_EQ(skin->getTexture(&side, nullptr, -1, 0), E_INVALIDARG);
    // Slot 0 is valid here and only level 5 is out of range. side must still be null afterwards,
    // so the level has to be checked before any texture is handed out.
    EXPECT_EQ(skin->getTexture(&side, &side, 0, 5), E_INVALIDARG);
    EXPECT_EQ(side, nullptr);
    skin->Release();
}

TEST_F(SkinTest, OnlyANeutralSideLeavesTheNationSlotsFailing) {
    WriteTextures();
    WriteText("tree.txs", "[skin]\r\n[[Neutral]]\r\nNotDamaged tank_grey.dds\r\n");
    Start();
    enTextureSkin2* skin = Load<enTextureSkin2>("tree.txs");
    ASSERT_NE(skin, nullptr);
    enTexture* side = nullptr;
    // A nation slot without an entry does not fall back to the neutral texture. Passing null for
    // the damage texture is allowed and asks for the side texture only.
    EXPECT_EQ(skin->getTexture(&side, nullptr, 1, 0), E_FAIL);
    EXPECT_EQ(skin->getTexture(&side, nullptr, 2, 0), E_FAIL);
    EXPECT_EQ(side, nullptr);
    ASSERT_EQ(skin->getTexture(&side, nullptr, 0, 0), 0);
    EXPECT_EQ(side, resources->findCached(enResourceManager::kSharedCache, "tank_grey.dds"));
    skin->Release();
}

TEST_F(SkinTest, DamageTexturesHaveFixedNamesAndLoadOnFirstRequest) {
    WriteTextures();
    WriteText("tank.txs", kBothSides);
    Start();
    enTextureSkin2* skin = Load<enTextureSkin2>("tank.txs");
    ASSERT_NE(skin, nullptr);
    // Stays destroyed.dds although tank.txs names other.dds under that key: the description cannot
    // replace damage textures.
    EXPECT_EQ(skin->damageName(4), "destroyed.dds");
    EXPECT_EQ(skin->damageName(0), "not_damaged.dds");
    // Nothing is loaded until asked for.
    EXPECT_EQ(resources->findCached(enResourceManager::kSharedCache, "destroyed.dds"), nullptr);
    // Reading the skin has stored the name only. The cache stays without the texture until
    // getTexture asks for it, so an absent file goes unnoticed until then.
    EXPECT_EQ(resources->findCached(enResourceManager::kSharedCache, "tank_red.dds"), nullptr);
    enTexture *side = nullptr, *damage = nullptr;
    ASSERT_EQ(skin->getTexture(&side, &damage, 2, 4), 0);
    EXPECT_EQ(damage, resources->findCached(enResourceManager::kSharedCache, "destroyed.dds"));
    // A second request reuses the loaded texture.
    enTexture* again = nullptr;
    ASSERT_EQ(skin->getTexture(&again, nullptr, 2, 0), 0);
    EXPECT_EQ(again, side);
    skin->Release();
}

TEST_F(SkinTest, TwoSkinsShareOneCachedTexture) {
    WriteTextures();
    WriteText("a.txs", kBothSides);
    // Written in capitals on purpose: after lowering, both skins ask for the same cache key.
    WriteText("b.txs", "[skin]\r\n[[Nation1]]\r\nNotDamaged = TANK_RED.dds\r\n");
    Start();
    enTextureSkin2* a = Load<enTextureSkin2>("a.txs");
    enTextureSkin2* b = Load<enTextureSkin2>("b.txs");
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    enTexture *fromA = nullptr, *fromB = nullptr;
    ASSERT_EQ(a->getTexture(&fromA, nullptr, 2, 0), 0);
    ASSERT_EQ(b->getTexture(&fromB, nullptr, 2, 0), 0);
    EXPECT_EQ(fromA, fromB);
    // Exactly one texture exists after two requests. No damage texture adds to the count because
    // both calls pass null for it.
    EXPECT_EQ(resources->countByType(kTypeCodeTexture), 1);
    a->Release();
    b->Release();
}

TEST_F(SkinTest, AMissingTextureReturnsTheLoadersErrorAndTheFirstSkinSectionWins) {
    WriteTextures();
    WriteText("gone.txs",
              "[skin]\r\n[[Nation0]]\r\nNotDamaged = nowhere.dds\r\n"
              "[skin]\r\n[[Nation0]]\r\nNotDamaged = tank_blue.dds\r\n");
    Start();
    enTextureSkin2* skin = Load<enTextureSkin2>("gone.txs");
    ASSERT_NE(skin, nullptr);
    // The name comes from the first [skin] section even though its file does not exist. Were the
    // second section to win or serve as a fallback, tank_blue.dds would load and the request below
    // would succeed.
    EXPECT_EQ(skin->sideName(1), "nowhere.dds");
    enTexture* side = nullptr;
    EXPECT_LT(skin->getTexture(&side, nullptr, 1, 0), 0);
    EXPECT_EQ(side, nullptr);
    EXPECT_EQ(log.Count("Resource not found [nowhere.dds]"), 1);
    skin->Release();
}

// A description without line ends that the parser reads, or without a skin, names nothing.
TEST_F(SkinTest, DescriptionsWithoutASkinNameNothing) {
    Start();
    // The three texts are one with \n line ends only, an empty one and one whose section is not
    // [skin]. Each counts as read, with result 0, and leaves the slots without names.
    for (const std::string& text : {std::string("[skin]\n[[Nation0]]\nNotDamaged = a.dds\n"), std::string(""),
                                   std::string("[other]\r\n[[Nation0]]\r\nNotDamaged = a.dds\r\n")}) {
        auto* skin = new enTextureSkin2(*resources);
        EXPECT_EQ(skin->read(reinterpret_cast<const uint8_t*>(text.data()), text.size()), 0);
        for (int slot = 0; slot < kSkinSideSlots; ++slot) EXPECT_EQ(skin->sideName(slot), "");
        skin->Release();
    }
}

}  // namespace
