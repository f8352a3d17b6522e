// OpenAL Soft and the ALSA library under it complain on the terminal when no sound card opens;
// the sound layer keeps them quiet, as a player takes those lines for the game's own errors.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/audio/openal_audio_device.h"

namespace {

// OpenAL Soft reads its settings once, when a process first opens a device, and other suites of
// this executable may share the process: each case runs its body in a fresh process of its own
// (the test executable run again for this case alone), where nothing of OpenAL was opened before.
void InFreshProcess(void (*body)()) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            body();
            std::exit(::testing::Test::HasFailure() ? 1 : 0);
        },
        ::testing::ExitedWithCode(0), "");
}

void NoSoundCardLeavesTheTerminalQuiet() {
    // ALSA alone, asked for a card that does not exist: both libraries have something to say.
    ::setenv("ALSOFT_DRIVERS", "alsa", 1);
    ::setenv("ALSA_CARD", "qrv_no_such_card", 1);
    ::unsetenv("ALSOFT_LOGLEVEL");
    testing::internal::CaptureStderr();
    std::string why;
    std::unique_ptr<plat::AudioDevice> device = plat::OpenOpenAlDevice(22050, &why);
    const std::string terminal = testing::internal::GetCapturedStderr();
    EXPECT_EQ(device, nullptr);
    EXPECT_FALSE(why.empty());
    EXPECT_EQ(terminal, "");
    EXPECT_STREQ(std::getenv("ALSOFT_LOGLEVEL"), "0");
}

void ALevelTheUserSetIsKept() {
    ::setenv("ALSOFT_DRIVERS", "null", 1);
    ::setenv("ALSOFT_LOGLEVEL", "3", 1);
    std::unique_ptr<plat::AudioDevice> device = plat::OpenOpenAlDevice(22050);
    EXPECT_NE(device, nullptr);
    EXPECT_STREQ(std::getenv("ALSOFT_LOGLEVEL"), "3");
}

TEST(OpenAlQuiet, NoSoundCardLeavesTheTerminalQuiet) { InFreshProcess(NoSoundCardLeavesTheTerminalQuiet); }

TEST(OpenAlUserLogLevel, ALevelTheUserSetIsKept) { InFreshProcess(ALevelTheUserSetIsKept); }

}  // namespace
