// The real program on a real SDL window (run under a virtual display): it starts, opens its
// window, runs frames, switches to full screen and back on Alt+Enter, and closes when the
// desktop asks it to end (the signal reaches it as a quit request), going down in order.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "core/engine/engine.h"
#include "core/engine/start_up.h"
#include "platform/input/scan_codes.h"
#include "ui/win.h"
#include "ui/window_tree.h"
#include "ui/window_tree_host.h"

namespace {

struct Record {
    int ticks = 0;
    bool hadNativeWindow = false;
    bool fullScreenAfterFirstToggle = false;
    bool windowedAfterSecondToggle = false;
    bool signalled = false;
    bool forcedClose = false;
};

// Drives the run from inside the frames.
class Driver : public XWin {
public:
    explicit Driver(Record& record) : XWin(XRect{0, 0, 10, 10}), record_(record) {}
    void Tick() override {
        ++record_.ticks;
        enEngine* engine = gEngine;
        if (!engine) return;
        if (engine->window && engine->window->nativeHandle()) record_.hadNativeWindow = true;
        // Alt+Enter as the keyboard gives it, one key event per frame: Alt, then Enter (full
        // screen), then Enter again with Alt still held (windowed).
        plat::InputSystem& keys = engine->inputSystem();
        switch (record_.ticks) {
            case 3:
                // A window manager would give the new window the focus; the virtual display has none.
                keys.setForeground(true);
                engine->setInputActive(true);
                keys.keyEvent(plat::kScanLeftAlt, true);
                break;
            case 4:
                keys.keyEvent(plat::kScanReturn, true);
                break;
            case 7:
                record_.fullScreenAfterFirstToggle = engine->isFullScreen();
                keys.keyEvent(plat::kScanReturn, false);
                break;
            case 8:
                keys.keyEvent(plat::kScanReturn, true);
                break;
            case 11:
                record_.windowedAfterSecondToggle = engine->isWindowed();
                keys.keyEvent(plat::kScanReturn, false);
                keys.keyEvent(plat::kScanLeftAlt, false);
                record_.signalled = true;
                ::kill(::getpid(), SIGTERM);
                break;
            default:
                // The quit request never came: end the run rather than hang.
                if (record_.ticks == 600) {
                    record_.forcedClose = true;
                    engine->windowProc({plat::WindowMessageType::kClose, 0});
                }
        }
    }

private:
    Record& record_;
};

TEST(WindowSmokeTest, OpensRunsSwitchesModesAndCloses) {
    const std::filesystem::path home =
        std::filesystem::temp_directory_path() / ("qrv_smoke_" + std::to_string(::getpid()));
    std::filesystem::remove_all(home);
    std::filesystem::create_directories(home / "Quorvath");
    std::ofstream(home / "Quorvath/settings.ini") << "[Graphix]\nFullScreen=0\nWidth=1024\nHeight=768\n";
    ::setenv("XDG_DATA_HOME", home.c_str(), 1);

    Record record;
    InstallWindowTree();
    XStartUpHooks hooks;
    InstallWindowTreeStartUp(hooks);
    // The test runs in its build folder, not in the game folder.
    hooks.gameFolderProblem = [] { return std::string(); };
    hooks.messageBox = [](const std::string& text, const std::string& caption) {
        ADD_FAILURE() << caption << ": " << text;
        return 1;
    };
    hooks.createRootWindow = [&record](bool, const std::string&) {
        auto* driver = new Driver(record);
        gDesktop->AddChild(driver, false);  // the tree owns it now
    };

    EXPECT_EQ(WinMain("", hooks), 0);
    EXPECT_TRUE(record.hadNativeWindow);
    EXPECT_TRUE(record.fullScreenAfterFirstToggle);
    EXPECT_TRUE(record.windowedAfterSecondToggle);
    EXPECT_TRUE(record.signalled);
    EXPECT_FALSE(record.forcedClose) << "the signal did not end the loop";
    EXPECT_GE(record.ticks, 11);
    EXPECT_EQ(gEngine, nullptr);
    EXPECT_EQ(gDesktop, nullptr);

    std::ifstream log(home / "Quorvath/qrv2.log");
    std::string text((std::istreambuf_iterator<char>(log)), {});
    EXPECT_NE(text.find("Timer initialized"), std::string::npos);
    EXPECT_EQ(text.find("Main window"), std::string::npos) << text;

    ReleaseWindowTree();
    ReleaseInstanceLock();
    std::filesystem::remove_all(home);
}

}  // namespace
