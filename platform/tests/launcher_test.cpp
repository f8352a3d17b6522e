/*
 * Checks which addresses may be handed to the system's opener, and that a launcher of the caller's
 * own can take the system's place.
 */
#include "platform/sys/launcher.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The scheme must stand at the very start, in either case, with something after it. A blank, a
// line break or a byte outside ASCII refuses the whole address, so an address cannot carry a
// further argument.
TEST(LauncherTest, HandsOverOnlyWebAndMailAddresses) {
    const struct {
        std::string address;
        bool launchable;
    } cases[] = {
        {"http://example.org/", true},
        {"HTTPS://example.org/a?b=c&d", true},
        {"mailto:someone@example.org", true},
        {"http://", false},
        {"file:///etc/passwd", false},
        {"/usr/bin/xterm", false},
        {"example.org", false},
        {"http://example.org/a b", false},
        {"https://example.org/\n--help", false},
        {"-e http://example.org", false},
        {"http://example.org/\xC3\xA9", false},
        {"", false},
    };
    for (const auto& c : cases) EXPECT_EQ(plat::IsLaunchableAddress(c.address), c.launchable) << c.address;
}

// Keeps the addresses instead of opening them, so the test starts no browser.
class RecordingLauncher : public plat::Launcher {
public:
    bool openAddress(const std::string& address) override {
        opened.push_back(address);
        return true;
    }
    std::vector<std::string> opened;
};

TEST(LauncherTest, AnInstalledLauncherReplacesTheSystemsUntilRemoved) {
    RecordingLauncher recording;
    plat::SetLauncher(&recording);
    EXPECT_TRUE(plat::GetLauncher().openAddress("https://example.org"));
    EXPECT_EQ(recording.opened, std::vector<std::string>{"https://example.org"});
    // The launcher was installed by pointer to a local object, so it has to be taken out before
    // that object ends; null brings the system's back.
    plat::SetLauncher(nullptr);
    EXPECT_NE(&plat::GetLauncher(), &recording);
    EXPECT_FALSE(plat::GetLauncher().openAddress("file:///etc/passwd"))
        << "the system's refuses before starting";
}

}  // namespace
