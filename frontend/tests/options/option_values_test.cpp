// The graphics and audio options' conversions between the engine's record and the controls, with
// the values a hand-edited settings file may hold: not numbers, out of range, matching no option.
#include "frontend/options/option_values.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// NaN compares false with everything, itself included, so a clamp made of less-than and
// greater-than tests alone lets it through; the tables below give it a row of its own in each
// slider.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

TEST(OptionValuesTest, GammaSlider) {
    const struct {
        // The slider runs against the gamma: 1.5 sits at 0 and 0.5 at 100, so the value is (1.5 -
        // gamma) * 100. Gamma 1.25 gives 25, and 3.0 would give -150 and is held at 0. NaN lands
        // on 50, the place of gamma 1.0.
        float gamma;
        int32_t value;
    } table[] = {{1.0f, 50}, {1.5f, 0}, {0.5f, 100}, {1.25f, 25}, {3.0f, 0},  {-2.0f, 100},
                 {kNaN, 50}, {kInf, 0}, {-kInf, 100}, {1e30f, 0}, {-1e30f, 100}};
    for (const auto& c : table) EXPECT_EQ(GammaSliderValue(c.gamma), c.value) << c.gamma;
    EXPECT_FLOAT_EQ(GammaOfSliderValue(0), 1.5f);
    EXPECT_FLOAT_EQ(GammaOfSliderValue(50), 1.0f);
    EXPECT_FLOAT_EQ(GammaOfSliderValue(100), 0.5f);
    // The way back is limited too: 400 counts as 100 and gives 0.5, not a negative gamma.
    EXPECT_FLOAT_EQ(GammaOfSliderValue(400), 0.5f);
}

TEST(OptionValuesTest, VolumeSlider) {
    // The volume times 100, rounded and not cut off: 0.999 gives 100, and 0.29, which a float
    // holds slightly too small, still gives 29. NaN becomes 0 here, silence, where the gamma
    // slider takes its middle.
    const struct {
        float volume;
        int32_t value;
    } table[] = {{0.4f, 40}, {0.29f, 29}, {0.0f, 0},   {1.0f, 100}, {0.999f, 100}, {0.005f, 0},
                 {2.0f, 100}, {-1.0f, 0}, {kNaN, 0},   {kInf, 100}, {-kInf, 0}};
    for (const auto& c : table) EXPECT_EQ(VolumeSliderValue(c.volume), c.value) << c.volume;
    EXPECT_FLOAT_EQ(VolumeOfSliderValue(0), 0.0f);
    EXPECT_FLOAT_EQ(VolumeOfSliderValue(40), 0.4f);
    EXPECT_FLOAT_EQ(VolumeOfSliderValue(-3), 0.0f);
}

TEST(OptionValuesTest, OptionIndices) {
    EXPECT_EQ(ParticleCapIndex(1.0f), 0);
    EXPECT_EQ(ParticleCapIndex(0.75f), 1);
    EXPECT_EQ(ParticleCapIndex(0.5f), 2);
    EXPECT_EQ(ParticleCapIndex(0.1f), 3);
    // A cap between two options is not moved to the nearest one: 0.3 goes to index 0, the full
    // cap, as NaN and minus infinity do.
    EXPECT_EQ(ParticleCapIndex(0.3f), 0);
    EXPECT_EQ(ParticleCapIndex(kNaN), 0);
    EXPECT_EQ(ParticleCapIndex(-kInf), 0);
    EXPECT_EQ(TexturesResolutionIndex(1), 0);
    EXPECT_EQ(TexturesResolutionIndex(2), 1);
    EXPECT_EQ(TexturesResolutionIndex(4), 2);
    EXPECT_EQ(TexturesResolutionIndex(3), 0);
    EXPECT_EQ(TexturesResolutionIndex(-4), 0);
    EXPECT_EQ(ShadowsLevelIndex(2), 2);
    // Shadows fall back to the last level, 4, and not to index 0 as the other groups do; a known
    // level is its own index.
    EXPECT_EQ(ShadowsLevelIndex(7), 4);
    EXPECT_EQ(ShadowsLevelIndex(-1), 4);
    EXPECT_EQ(SoundQualityIndex(22050), 0);
    EXPECT_EQ(SoundQualityIndex(11025), 1);
    EXPECT_EQ(SoundQualityIndex(44100), 0);
}

TEST(OptionValuesTest, OfferedModes) {
    // Sizes narrower than 1024 or lower than 720 drop out (1000x800, 1024x719, the negative
    // width), and a size listed again at another rate is offered once. Three of the nine stay, in
    // the order they came.
    const std::vector<plat::DisplayMode> modes = {{800, 600, 60},   {1024, 768, 60},  {1024, 768, 75},
                                                  {1280, 720, 60},  {1000, 800, 60},  {1024, 719, 60},
                                                  {1920, 1080, 60}, {-1024, 768, 60}, {1280, 720, 50}};
    const std::vector<plat::DisplayMode> offered = OfferedDisplayModes(modes, false);
    ASSERT_EQ(offered.size(), 3u);
    EXPECT_EQ(offered[0].width, 1024);
    EXPECT_EQ(offered[1].height, 720);
    EXPECT_EQ(offered[2].width, 1920);
    const std::vector<plat::DisplayMode> clanWar = OfferedDisplayModes(modes, true);
    // A clan war offers one size fewer from the same list, and 1920x1080 is still the last.
    ASSERT_EQ(clanWar.size(), 2u);
    EXPECT_EQ(clanWar[1].width, 1920);
    // With nothing suitable the list is empty; no size is made up to fill it.
    EXPECT_TRUE(OfferedDisplayModes({{800, 600, 60}}, false).empty());

    EXPECT_EQ(CurrentDisplayModeIndex(offered, {1280, 720, 60}), 1);
    EXPECT_EQ(CurrentDisplayModeIndex(offered, {1024, 768, 85}), 0) << "the size alone";
    EXPECT_EQ(CurrentDisplayModeIndex(offered, {640, 480, 60}), -1);
}

TEST(OptionValuesTest, ModeTexts) {
    EXPECT_EQ(DisplayModeText(1024, 768), L"1024x768");
    // The text must be digits, a small x and digits, with nothing before or after: a capital X, a
    // trailing space, a sign, a zero width and a number beyond 32 bits are refused.
    const struct {
        const wchar_t* text;
        bool ok;
        int32_t width;
        int32_t height;
    } table[] = {
        {L"1024x768", true, 1024, 768}, {L"1920x1080", true, 1920, 1080}, {L"", false, 0, 0},
        {L"1024", false, 0, 0},         {L"1024x", false, 0, 0},          {L"x768", false, 0, 0},
        {L"1024X768", false, 0, 0},     {L"1024x768 ", false, 0, 0},      {L"-1024x768", false, 0, 0},
        {L"0x768", false, 0, 0},        {L"99999999999x768", false, 0, 0}, {L"1024x768x32", false, 0, 0},
    };
    for (const auto& c : table) {
        // No accepted row has a size of -1, so a parser that writes a half-read width before
        // refusing the text is caught.
        int32_t width = -1;
        int32_t height = -1;
        EXPECT_EQ(ParseDisplayModeText(c.text, &width, &height), c.ok) << std::wstring(c.text).size();
        if (c.ok) {
            EXPECT_EQ(width, c.width);
            EXPECT_EQ(height, c.height);
        } else {
            EXPECT_EQ(width, -1) << "a refused text leaves the size alone";
        }
    }
}

}  // namespace
