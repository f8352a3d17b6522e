// Sound variants: never the same one twice in a row, the groups that fall silent in playback,
// unknown and empty groups.
#include <gtest/gtest.h>

#include <set>

#include "core/base/random.h"
#include "ingame/pipeline/sound_variants.h"
#include "ingame/tests/ingame_test_support.h"

namespace {

using ingametest::ScreenFixture;

// Draws 2000 times per group from a fixed seed, so a failure can be repeated. Each draw is
// compared with the one before it, and the distinct ids are collected to check the group's range.
TEST(SoundVariantsTest, AGroupNeverPlaysTheSameVariantTwiceInARowAndReachesThemAll) {
    XSrand(7);
    for (int32_t group : {758, 768, 594, 745}) {
        std::set<int32_t> seen;
        // Lies below every group id, so the first draw can't be taken for a repetition.
        int32_t previous = -1;
        for (int i = 0; i < 2000; ++i) {
            const int32_t kind = DrawSoundVariant(group);
            ASSERT_GE(kind, group);
            ASSERT_NE(kind, previous) << group;
            previous = kind;
            seen.insert(kind);
        }
        // A group's variants are numbered upwards from its own id without gaps. If the highest
        // drawn from 758 were 760, then 760 - 758 + 1 = 3 different ids must have been seen.
        EXPECT_EQ(*seen.rbegin() - group + 1, static_cast<int32_t>(seen.size())) << group;
        EXPECT_GE(seen.size(), 2u) << group;
    }
    EXPECT_EQ(DrawSoundVariant(774), 774) << "one variant: always the same";
    EXPECT_EQ(DrawSoundVariant(774), 774);
    EXPECT_EQ(DrawSoundVariant(775), kNoSoundVariant) << "no variants";
    EXPECT_EQ(DrawSoundVariant(1), kNoSoundVariant) << "not in the table";
    EXPECT_EQ(DrawSoundVariant(-5), kNoSoundVariant);
}

class PickSoundTest : public ScreenFixture {};

// Silence has two separate causes, the movement display phase and the replay mode, so each gets a
// case of its own beside an ordinary combat phase. A silent group returns no variant and queues
// nothing; otherwise the id returned is the one queued.
TEST_F(PickSoundTest, TheEightQuietGroupsGiveNothingInReplaysAndTheMovementDisplay) {
    const int32_t quiet[] = {754, 758, 761, 764, 767, 768, 770, 774};
    const struct {
        const char* name;
        int32_t flags;
        int32_t phase;
        bool silent;
    } cases[] = {
        {"own phase", kModeHotSeat, kPhaseCombat, false},
        {"movement display", kModeHotSeat, kPhaseShowMovement, true},
        {"replay", kModeReplay, kPhaseCombat, true},
    };
    for (const auto& c : cases) {
        auto* screen = NewScreen();
        screen->SetGame(BareGame(c.flags, c.phase));
        for (int32_t group : quiet) {
            // Emptied before each pick, so the size checked below counts this group's sound alone.
            sounds.queued.clear();
            const int32_t kind = screen->PickSoundVariant(group);
            if (c.silent) {
                EXPECT_EQ(kind, kNoSoundVariant) << c.name << " " << group;
                EXPECT_TRUE(sounds.queued.empty()) << c.name << " " << group;
            } else {
                ASSERT_EQ(sounds.queued.size(), 1u) << c.name << " " << group;
                EXPECT_EQ(sounds.queued[0], kind) << c.name;
            }
        }
        sounds.queued.clear();
        // 594 is not among the quiet groups, so it has to sound in all three cases, the silent
        // ones included.
        EXPECT_NE(screen->PickSoundVariant(594), kNoSoundVariant) << c.name << ": other groups always play";
        EXPECT_EQ(sounds.queued.size(), 1u) << c.name;
        XGameMain::CloseCurrent();
    }
    auto* screen = NewScreen();
    screen->SetGame(BareGame(kModeHotSeat, kPhaseCombat));
    // The log may already hold this line from the picks above, so only the increase of one is
    // checked.
    const int logged = log.Count("Trying to load the sound 774");
    EXPECT_EQ(screen->PickSoundVariant(774), 774);
    EXPECT_EQ(log.Count("Trying to load the sound 774"), logged + 1);
    // Choosing and queueing are separate steps: without a controller the variant is still
    // returned, but nothing reaches the queue. Group 774 has a single variant, so the exact result
    // is known.
    sounds.controller = false;
    sounds.queued.clear();
    EXPECT_EQ(screen->PickSoundVariant(774), 774) << "chosen even without a sound controller";
    EXPECT_TRUE(sounds.queued.empty());
}

}  // namespace
