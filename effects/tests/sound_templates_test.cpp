// The sound templates: files and the three flag words.
#include <gtest/gtest.h>

#include "effects/tests/effects_test_support.h"

namespace {

using namespace effectstest;

// Samples single rows of the bank. Kinds 660 and 797 name the same file but differ in
// stopOnDestroy, so the flags belong to the kind and not to the file.
TEST(SoundTemplates, FilesAndFlags) {
    struct Case {
        int32_t kind;
        const char* file;
        int32_t stop, loop, loadFlags;
    };
    const Case cases[] = {
        {591, "setup.wav", 0, 0, 0},
        {592, "disclose_aog.wav", 0, 0, 1},
        {660, "help_changed_mind.ogg", 0, 0, 1},
        {670, "help_i'm_not_sure.ogg", 0, 0, 1},
        {774, "help_recruit_phase1.ogg", 0, 0, 1},
        {776, "story_01.wav", 1, 0, 1},
        {795, "story_20.wav", 1, 0, 1},
        {796, "gui_button_click.wav", 0, 0, 1},
        {797, "help_changed_mind.ogg", 1, 0, 1},
        {798, "intro.ogg", 1, 1, 2},
    };
    for (const Case& c : cases) {
        const enEffectsCreationParameters& t = Bank(c.kind);
        EXPECT_EQ(t.EffectClassType, 8) << c.kind;
        EXPECT_EQ(t.FileName, c.file) << c.kind;
        EXPECT_EQ(t.stopOnDestroy, c.stop) << c.kind;
        EXPECT_EQ(t.loop, c.loop) << c.kind;
        EXPECT_EQ(t.loadFlags, c.loadFlags) << c.kind;
    }
}

// Walks every kind of class type 8 and checks totals, so a new sound template can change the
// expected numbers even when its own row is right.
TEST(SoundTemplates, OneLoopTheGapsStayDefault) {
    int loops = 0, streamed = 0, stopping = 0;
    for (int32_t kind : KindsOfClassType(8)) {
        const enEffectsCreationParameters& t = Bank(kind);
        // Flags are summed as integers, so a total equals a count only while each flag is 0 or 1;
        // a single loop value of 2 would already miss the expected 1.
        loops += t.loop;
        streamed += t.loadFlags == 2 ? 1 : 0;
        stopping += t.stopOnDestroy;
        // Comparing two truth values checks both directions: 591 must have loadFlags 0, and no
        // other sound kind may.
        EXPECT_EQ(t.loadFlags == 0, kind == 591) << kind;
        const bool wave = t.FileName.ends_with(".wav"), ogg = t.FileName.ends_with(".ogg");
        EXPECT_TRUE(wave || ogg) << kind;
    }
    EXPECT_EQ(loops, 1);
    EXPECT_EQ(streamed, 1);
    EXPECT_EQ(stopping, 22);
    const enEffectsCreationParameters& d = FilledBank().defaultTemplate();
    // These numbers must still equal the default template, so giving one of them a sound means
    // taking it out of this list.
    for (int32_t kind : {632, 639, 641, 646, 679, 685, 775}) {
        std::string why;
        EXPECT_TRUE(SameTemplate(Bank(kind), d, &why)) << kind << ": " << why;
    }
}

}  // namespace
