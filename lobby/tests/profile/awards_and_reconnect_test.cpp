// What the own profile page shows that stands alone: the current award and the gallery's shades
// by victory count, and the reconnect selector's entries and what they store.
#include <gtest/gtest.h>

#include <cstring>
#include <cwchar>
#include <string>
#include <vector>

#include "core/base/texts/text_table.h"
#include "lobby/profile/awards_gallery.h"
#include "lobby/profile/reconnect_choice.h"
#include "ui/controls/pictures/icon.h"
#include "ui/controls/pictures/tiled_sprite.h"
#include "ui/tests/controls/controls_test_support.h"

namespace {

// Checks the award and reconnect logic of the profile page against fixed tables of cases. Both
// fixtures save the global text table, put in short templates and restore it afterwards, so the
// expected strings depend on these templates and not on the shipped texts. The award tests go from
// a victory count to a texture, a tooltip and the gallery's shades. The reconnect tests go from a
// stored limit to a list entry, then from an entry's text back to the limit it stores.
class AwardsTest : public uitest::ControlsFixture {
protected:
    void SetUp() override {
        ControlsFixture::SetUp();
        saved = gTextTable;
        gTextTable["no_victories_tooltip"] = L"%d to go";
        gTextTable["victories_next_award"] = L"more";
        // Each award text is its own key, so a tooltip shows which award was picked. Only the
        // awards that the cases below reach are given a text.
        for (const char* key : {"award_tooltip_01", "award_tooltip_03", "award_tooltip_04", "award_tooltip_06"})
            gTextTable[key] = std::wstring(key, key + std::strlen(key));
    }
    void TearDown() override {
        // Putting the whole copy back also removes keys that were not there before SetUp.
        gTextTable = saved;
        ControlsFixture::TearDown();
    }
    XTextTable saved;
};

TEST_F(AwardsTest, TheCurrentAwardByVictories) {
    // The rows sit on both sides of the thresholds: 24 lacks 1 to the first award at 25, and 199
    // lacks 1 to the one at 200. That one uses the 250 texture, and its 300 more point to 500.
    // From 1000 on no further award is named, and -3 counts on as 25 + 3 = 28.
    const struct {
        int32_t victories;
        const char* texture;  // null: no award
        const wchar_t* tooltip;
    } cases[] = {
        {0, nullptr, L"25 to go"},
        {24, nullptr, L"1 to go"},
        {25, "victory_25.dds", L"award_tooltip_01[br] [br]25 more"},
        {199, "victory_100.dds", L"award_tooltip_03[br] [br]1 more"},
        {200, "victory_250.dds", L"award_tooltip_04[br] [br]300 more"},
        {1000, "victory_1000.dds", L"award_tooltip_06"},
        {5000, "victory_1000.dds", L"award_tooltip_06"},
        {-3, nullptr, L"28 to go"},
    };
    for (const auto& c : cases) {
        const XCurrentAward award = GetCurrentAward(c.victories);
        // EXPECT_STREQ takes two null pointers as equal, which the rows without an award rely on.
        EXPECT_STREQ(award.texture, c.texture) << c.victories;
        EXPECT_EQ(award.tooltip, c.tooltip) << c.victories;
    }
}

TEST_F(AwardsTest, TheGalleryShadesWhatIsNotWon) {
    sprites.sizes["victory_25.dds"] = {64, 64};
    auto* gallery = new XAwardsGallery(0);
    root->AddChild(gallery, false);
    // Must stop the test on a mismatch, since the loops below index five entries.
    ASSERT_EQ(gallery->Entries().size(), 5u) << "the 1000-victory award is not in the gallery";
    EXPECT_EQ(gallery->GetHeight(), XAwardsGallery::kHeight);
    // One gallery goes through all rows in order, so the last one, from 1000 back to 0, shows that
    // shades also return.
    const struct {
        int32_t victories;
        std::vector<bool> shaded;
    } cases[] = {
        {24, {true, true, true, true, true}},    {25, {false, true, true, true, true}},
        {199, {false, false, false, true, true}}, {1000, {false, false, false, false, false}},
        {0, {true, true, true, true, true}},
    };
    for (const auto& c : cases) {
        gallery->SetVictories(c.victories);
        for (size_t i = 0; i < c.shaded.size(); ++i)
            EXPECT_EQ(gallery->IsShaded(i), c.shaded[i]) << c.victories << " entry " << i;
    }
    // A shade lies over its icon and its frame, and answers with the award's text.
    const XAwardsGallery::Entry& first = gallery->Entries()[0];
    EXPECT_EQ(first.shades[0]->rect.left, first.icon->rect.left - 3);
    EXPECT_EQ(first.shades[1]->GetWidth(), first.icon->GetWidth() + 3);
    EXPECT_STREQ(first.shades[1]->GetHelpText(), L"award_tooltip_01");
}

class ReconnectChoiceTest : public ::testing::Test {
protected:
    void SetUp() override {
        saved = gTextTable;
        gTextTable["reconnect_period"] = L"%d %s";
        gTextTable["sec_str"] = L"seconds";
        gTextTable["min_str"] = L"minutes";
        gTextTable["no_reconnect"] = L"never";
        gTextTable["always_reconnect"] = L"always";
    }
    void TearDown() override { gTextTable = saved; }
    XTextTable saved;
};

TEST_F(ReconnectChoiceTest, StoredLimitsAndTheirEntries) {
    const std::vector<XReconnectChoice> choices = ReconnectChoices();
    // Fewer entries are checked by name below than the list holds.
    ASSERT_EQ(choices.size(), 8u);
    // Anything under 30 seconds, negative values included, selects never: 29999 ms is not rounded
    // up to the 30 second entry.
    const struct {
        int32_t limitMs;
        const wchar_t* shown;
    } cases[] = {
        {0, L"never"},          {29999, L"never"},        {30000, L"30 seconds"},   {60000, L"1 minutes"},
        {180000, L"3 minutes"}, {1800000, L"30 minutes"}, {10000000, L"always"},    {-5, L"never"},
    };
    for (const auto& c : cases) {
        const int32_t index = ReconnectIndexOf(choices, ReconnectSecondsOf(c.limitMs));
        // The index can be -1, which the cast to size_t would turn into a huge subscript.
        ASSERT_GE(index, 0) << c.limitMs;
        EXPECT_EQ(choices[static_cast<size_t>(index)].text, c.shown) << c.limitMs;
    }
    // A limit no entry stands for selects none.
    EXPECT_EQ(ReconnectIndexOf(choices, ReconnectSecondsOf(45000)), -1);
}

TEST_F(ReconnectChoiceTest, WhatEachEntryStores) {
    const std::vector<XReconnectChoice> choices = ReconnectChoices();
    // An id alone does not identify an entry: never and always share 0, and 30 seconds and 30
    // minutes share 30. The seconds tell them apart: 30 minutes gives 30 * 60 = 1800, stored as
    // 1800000 ms, while always is stored as 10000 seconds.
    const struct {
        const wchar_t* text;
        int32_t id;
        int32_t seconds;
        int32_t storedMs;
    } cases[] = {
        {L"never", 0, 0, 0},
        {L"30 seconds", 30, 30, 30000},
        {L"1 minutes", 1, 60, 60000},
        {L"30 minutes", 30, 1800, 1800000},
        {L"always", 0, 10000, 10000000},
    };
    for (const auto& c : cases) {
        const int32_t index = ReconnectIndexOfText(choices, c.text);
        ASSERT_GE(index, 0) << std::string(c.text, c.text + wcslen(c.text));
        const XReconnectChoice& choice = choices[static_cast<size_t>(index)];
        EXPECT_EQ(choice.id, c.id);
        EXPECT_EQ(ReconnectChoiceSeconds(choice), c.seconds);
        EXPECT_EQ(ReconnectChoiceLimitMs(choice), c.storedMs);
    }
}

}  // namespace
