// One run of the real program in a test: a private user folder with a windowed 1024 x 768
// settings file, the start-up hooks of the window tree, the device and the renderer, and, after
// the run, the frames it saved and its log.
#pragma once

#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/engine/engine.h"
#include "core/engine/start_up.h"
#include "core/gfx/device_install.h"
#include "core/render/renderer_install.h"
#include "core/tests/support/png_picture.h"
#include "platform/gfx/images/image.h"
#include "ui/modal_stack.h"
#include "ui/win.h"
#include "ui/window_tree.h"
#include "ui/window_tree_host.h"

// The address sanitizer as either compiler says it is on.
#if defined(__SANITIZE_ADDRESS__)
#define QRV_GAME_RUN_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QRV_GAME_RUN_ASAN 1
#endif
#endif

#if defined(QRV_GAME_RUN_ASAN)
#include <sanitizer/lsan_interface.h>
#endif

namespace apptest {

// The leak check runs once every test of the program is done, while the window system's and the
// GL driver's modules are all still loaded: the check the sanitizer makes at exit comes after
// the display libraries are unloaded and its thread scan then crashes now and again.
class LeakCheckBeforeExit : public ::testing::Environment {
public:
    void TearDown() override {
#if defined(QRV_GAME_RUN_ASAN)
        __lsan_do_leak_check();
#endif
    }
};
inline ::testing::Environment* const kLeakCheckBeforeExit =
    ::testing::AddGlobalTestEnvironment(new LeakCheckBeforeExit);

// A fresh user folder for this process, made the program's through XDG_DATA_HOME.
inline std::filesystem::path MakeGameHome(const std::string& tag) {
    const std::filesystem::path home =
        std::filesystem::temp_directory_path() / ("qrv_" + tag + "_" + std::to_string(::getpid()));
    std::filesystem::remove_all(home);
    std::filesystem::create_directories(home / "Quorvath");
    std::ofstream(home / "Quorvath/settings.ini")
        << "[Graphix]\nAutoDetectSettings=0\nFullScreen=0\nWidth=1024\nHeight=768\n";
    ::setenv("XDG_DATA_HOME", home.c_str(), 1);
    return home;
}

// The start-up of the game with its window tree, device and renderer; a message box the program
// would show is a test failure.
inline XStartUpHooks GameHooks() {
    InstallWindowTree();
    XStartUpHooks hooks;
    InstallWindowTreeStartUp(hooks);
    InstallGraphicsDevice();
    InstallRenderer();
    hooks.messageBox = [](const std::string& text, const std::string& caption) {
        ADD_FAILURE() << caption << ": " << text;
        return 1;
    };
    return hooks;
}

// The root window that plays one scene in the running game: at its third tick of the main loop
// (not inside a modal loop) it calls Act with input active, at its sixth it asks the program to
// quit as a logout would (SIGTERM), and at its 600th, if the quit was not honoured, it closes the
// window itself and says so in forcedClose (which outlives the window, as the tree deletes it).
class ScriptedRoot : public XWin {
public:
    explicit ScriptedRoot(bool& forcedClose) : XWin(XRect{0, 0, 10, 10}), forcedClose_(forcedClose) {}

    void Tick() override {
        if (inModalLoop || (gEngine && gEngine->loopDepth() != 1)) return;
        ++ticks_;
        enEngine* engine = gEngine;
        if (!engine) return;
        if (ticks_ == 3) {
            engine->inputSystem().setForeground(true);
            engine->setInputActive(true);
            Act(*engine);
        }
        if (ticks_ == 6) ::kill(::getpid(), SIGTERM);
        if (ticks_ == 600) {
            forcedClose_ = true;
            engine->windowProc({plat::WindowMessageType::kClose, 0});
        }
    }

protected:
    virtual void Act(enEngine& engine) = 0;

private:
    int ticks_ = 0;
    bool& forcedClose_;
};

// The root window the program makes at start-up, standing in for its own: a child of the desktop
// and the program's root.
inline void PlaceRoot(XWin* root) {
    gDesktop->AddChild(root, false);
    gAppRootWindow = root;
}

// The game's start-up hooks with a scripted root of type Root, made from the test's record.
template <class Root, class Record>
XStartUpHooks HooksWithRoot(Record& record) {
    XStartUpHooks hooks = GameHooks();
    hooks.createRootWindow = [&record](bool, const std::string&) { PlaceRoot(new Root(record)); };
    return hooks;
}

// A screenshot of the run as pixels (A8R8G8B8), and as a PNG in the folder when one is given.
inline std::vector<uint32_t> Screenshot(const std::filesystem::path& jpegPath, const char* pngFolder,
                                        const char* pngName, uint32_t* width, uint32_t* height) {
    std::ifstream jpeg(jpegPath, std::ios::binary);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(jpeg)), {});
    plat::gfx::Image image;
    std::string error;
    if (!plat::gfx::DecodeJpeg(bytes.data(), bytes.size(), &image, &error)) {
        ADD_FAILURE() << jpegPath << ": " << error;
        return {};
    }
    std::vector<uint32_t> pixels(static_cast<size_t>(image.width) * image.height);
    for (size_t i = 0; i < pixels.size(); ++i) {
        const uint8_t* p = image.data.data() + i * 4;
        pixels[i] =
            0xFF000000u | (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[1]) << 8) | p[0];
    }
    if (pngFolder)
        qrvtest::WritePng(std::string(pngFolder) + "/" + pngName, pixels, image.width, image.height);
    *width = image.width;
    *height = image.height;
    return pixels;
}

// The run's log has no missing text key and no resource that failed to load.
inline void ExpectCleanLog(const std::filesystem::path& home) {
    std::ifstream log(home / "Quorvath/qrv2.log");
    const std::string text((std::istreambuf_iterator<char>(log)), {});
    EXPECT_EQ(text.find("key not found"), std::string::npos) << text;
    EXPECT_EQ(text.find("not loaded"), std::string::npos) << text;
}

inline void EndGameRun(const std::filesystem::path& home) {
    ReleaseWindowTree();
    ReleaseInstanceLock();
    std::filesystem::remove_all(home);
}

}  // namespace apptest
