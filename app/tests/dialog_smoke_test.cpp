// A dialog in the running game (under a virtual display, in the game folder with its sample
// content): first the loading screen shows for a frame; then a title, wrapped text with a forced
// break and pictures on the dialog skin open over the desktop with a tooltip beside them, a frame
// of it is saved as a screenshot, and Escape closes it; then the program closes as the desktop
// asks it to. Both frames are kept beside the test as PNG files to be looked at.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/tests/game_run.h"
#include "core/base/texts/text_table.h"
#include "core/base/user_data/user_folders.h"
#include "core/engine/engine.h"
#include "core/engine/start_up.h"
#include "platform/input/scan_codes.h"
#include "ui/controls/dialogs/dialog.h"
#include "ui/controls/pictures/icon.h"
#include "ui/controls/text/text_ctrl.h"
#include "ui/controls/text/text_ctrl_ex.h"
#include "ui/looks/progress_bar.h"
#include "ui/looks/tiled_win.h"
#include "ui/looks/tooltip.h"
#include "ui/looks/ui_fonts.h"
#include "ui/modal_stack.h"
#include "ui/win.h"
#include "ui/window_registry.h"
#include "ui/window_tree.h"
#include "ui/window_tree_host.h"

namespace {

struct Record {
    int dialogFrames = 0;
    int32_t result = -1;
    int32_t dialogId = -1;
    bool fontsLoaded = false;
    bool progressShown = false;
    bool dialogWasModal = false;
    bool dialogGone = false;
    bool forcedClose = false;
};

// The dialog of the test: the dialog skin, a title, a wrapped text and two pictures; Escape
// cancels it. Its tick scripts what a player would do.
class DemoDialog : public XDialog {
public:
    explicit DemoDialog(Record& record) : record_(record) {
        const XScreenSize screen = GetScreenSize();
        SetSize(480, 300);
        MoveTo((screen.width - 480) / 2, (screen.height - 300) / 2);
        cancelKey = kEscapeKey;
        AddChildAt(0, 0, new XTiledWin(480, 300, 1), false);
        AddChildAt(40, 24, new XTextCtrl(L"Reinforcements", 0xFFFFFFFF, gUIFonts[kMenuFont], -1), false);
        AddChildAt(
            148, 80,
            new XTextCtrlEx(L"Three transports have reached the coast of Osterlin. Their escort waits for "
                            L"orders beyond the reef.[br][br]Press Escape to close this message.",
                            0xFFD4E8F8, 290, 160, gUIFonts[kSystemFont13], 0),
            false);
        AddChildAt(30, 70, new XIcon("Loadgame_badge.dds", L"The landing"), false);
        AddChildAt(330, 160, new XIcon("qrv2_ingame_logo.dds", nullptr), false);
    }
    void Tick() override {
        XDialog::Tick();
        if (!inModalLoop) return;
        ++record_.dialogFrames;
        record_.dialogWasModal = record_.dialogWasModal || FrontModal() == this;
        if (record_.dialogFrames == 4) {
            // A tooltip as the badge would show it, with a forced break.
            tip_ = new XToolTipEx(L"The landing fleet of the aliens[br]Three transports, one escort");
            AddOverlay(tip_, true);
            tip_->MoveTo(rect.left + 60, rect.top + 176);
        }
        if (record_.dialogFrames == 5 && gEngine) gEngine->captureCount = 1;  // taken after the frame
        if (record_.dialogFrames == 6 && tip_) {
            tip_->RemoveFromParent();
            tip_ = nullptr;
        }
        if (record_.dialogFrames == 8 && gEngine) {
            // The Escape key as the window gives it: the key goes down and its character comes.
            gEngine->inputSystem().keyEvent(plat::kScanEscape, true);
            gEngine->windowProc({plat::WindowMessageType::kChar, 27});
        }
        if (record_.dialogFrames == 300) Close(1);  // never closed by the key: end the test
    }

private:
    Record& record_;
    XToolTipEx* tip_ = nullptr;
};

// The top-layer window's place: it lets typed characters and keys go on to the focused window,
// as the quick tools menu does.
class PassThrough : public XWin {
public:
    int OnChar(uint32_t) override { return 1; }
    int OnKeyDown() override { return 1; }
};

class Root : public apptest::ScriptedRoot {
public:
    explicit Root(Record& record) : ScriptedRoot(record.forcedClose), record_(record) {}

protected:
    void Act(enEngine& engine) override {
        record_.fontsLoaded = gUIFonts[kSystemFont13] && gUIFonts[kMenuFont];
        // The loading screen, one frame of it kept.
        ShowProgressBar(kProgressGameLoading, nullptr);
        SetProgress(30);
        engine.captureCount = 1;
        SetProgress(60);
        record_.progressShown = CurrentProgressBar() && CurrentProgressBar()->GetPercent() == 60;
        HideProgressBar();
        auto* dialog = new DemoDialog(record_);
        record_.dialogId = dialog->id;
        record_.result = dialog->DoModal(true);
        record_.dialogGone = FindWindowById(record_.dialogId) == nullptr;
        engine.inputSystem().keyEvent(plat::kScanEscape, false);
    }

private:
    Record& record_;
};

TEST(DialogSmokeTest, ADialogWithWrappedTextAndPicturesOpensAndClosesWithEscape) {
    const char* shots = std::getenv("QRV_SCREENSHOT_DIR");
    const std::filesystem::path home = apptest::MakeGameHome("dialog");
    ASSERT_TRUE(std::filesystem::exists("local/buttons.txt")) << "run in the game folder";
    // The program reads its texts before it starts (its static initialisation).
    LoadTexts();

    Record record;
    XStartUpHooks hooks = apptest::GameHooks();
    PassThrough* top = nullptr;
    hooks.createRootWindow = [&](bool, const std::string&) {
        apptest::PlaceRoot(new Root(record));
        top = new PassThrough();
        gInstantMenu = top;
    };
    auto closeGame = hooks.closeCurrentGame;
    hooks.closeCurrentGame = [&] {
        if (closeGame) closeGame();
        gInstantMenu = nullptr;
        if (top) top->Destroy();
        top = nullptr;
    };

    EXPECT_EQ(WinMain("", hooks), 0);
    EXPECT_TRUE(record.fontsLoaded) << "the start-up loads the interface fonts";
    EXPECT_TRUE(record.dialogWasModal);
    EXPECT_GE(record.dialogFrames, 8);
    EXPECT_LT(record.dialogFrames, 300) << "Escape did not close the dialog";
    EXPECT_EQ(record.result, kDialogCancelled);
    EXPECT_TRUE(record.dialogGone) << "DoModal(true) destroyed it";
    EXPECT_FALSE(record.forcedClose) << "the quit request did not end the loop";

    // The loading screen, then the open dialog, on the 1024 x 768 screen.
    EXPECT_TRUE(record.progressShown);
    uint32_t width = 0, height = 0;
    apptest::Screenshot(home / "Quorvath/screen0000.jpg", shots, "loading_in_game.png", &width, &height);
    EXPECT_EQ(width, 1024u);
    const std::vector<uint32_t> pixels =
        apptest::Screenshot(home / "Quorvath/screen0001.jpg", shots, "dialog_in_game.png", &width, &height);
    ASSERT_EQ(width, 1024u);
    ASSERT_EQ(height, 768u);
    auto channel = [&](int x, int y, int shift) {
        return static_cast<int>((pixels[static_cast<size_t>(y) * 1024 + x] >> shift) & 0xFF);
    };
    EXPECT_LT(channel(10, 10, 16) + channel(10, 10, 8) + channel(10, 10, 0), 30)
        << "the desktop outside is black";
    EXPECT_GT(channel(273, 384, 0), 150) << "the skin's light blue border at the dialog's left";
    EXPECT_GT(channel(560, 470, 0), channel(560, 470, 16)) << "the dialog's dark blue inside";

    apptest::ExpectCleanLog(home);
    apptest::EndGameRun(home);
}

}  // namespace
