// The real program on a real window (under a virtual display), in its game folder: the window is
// closed while the first intro picture shows, and the intro ends within that frame, the picture's
// remaining seconds and the second picture never shown, the main loop never entered.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "app/tests/game_run.h"
#include "core/base/texts/text_table.h"
#include "core/engine/engine.h"
#include "core/engine/start_up.h"
#include "ui/intro/intro.h"
#include "ui/win.h"
#include "ui/window_tree.h"
#include "ui/window_tree_host.h"

namespace {

// The engine's own intro host, which closes the window at its third frame as the close button
// does (the window's close message), and counts the frames drawn from then on.
class ClosingHost : public XEngineIntroHost {
public:
    int frames = 0;
    int framesAfterClose = 0;
    bool closed = false;
    void renderFrame() override {
        XEngineIntroHost::renderFrame();
        ++frames;
        if (closed) ++framesAfterClose;
        if (frames == 3 && gEngine) {
            gEngine->windowProc({plat::WindowMessageType::kClose, 0});
            closed = true;
        }
    }
};

TEST(IntroCloseTest, ClosingTheWindowDuringTheIntroEndsTheProgramAtOnce) {
    const std::filesystem::path home = apptest::MakeGameHome("intro_close");
    ASSERT_TRUE(std::filesystem::exists("local/buttons.txt")) << "run in the game folder";
    LoadTexts();

    ClosingHost host;
    int introsPlayed = 0;
    bool rootCreated = false;
    XStartUpHooks hooks = apptest::GameHooks();
    hooks.playIntro = [&](const std::vector<std::string>& names) {
        ++introsPlayed;
        PlayIntro(names, &host);
    };
    hooks.createRootWindow = [&](bool, const std::string&) { rootCreated = true; };

    EXPECT_EQ(WinMain("", hooks), 0);
    EXPECT_EQ(introsPlayed, 1);
    EXPECT_TRUE(host.closed) << "the intro showed no picture";
    EXPECT_EQ(host.framesAfterClose, 0) << "the intro went on after the window closed";
    EXPECT_FALSE(rootCreated);

    apptest::EndGameRun(home);
}

}  // namespace
