// A named confirmation in the running game (under a virtual display, in the game folder with its
// sample content): the player moves the pointer onto the box's "dont_show_msg" check box and
// clicks it, then presses the second button through the real window. The box answers 1 and, on
// closing, switches off its whole group in the settings ("SureDisclose" takes "SureInvade" with
// it). A frame of the open box with the ticked check box is kept beside the test as
// message_box_in_game.png to be looked at.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/tests/game_run.h"
#include "core/base/texts/text_table.h"
#include "core/base/user_data/settings.h"
#include "core/engine/engine.h"
#include "core/engine/start_up.h"
#include "ui/controls/buttons/buttons_block.h"
#include "ui/controls/buttons/check_box.h"
#include "ui/controls/buttons/tiled_local_ctrl_item.h"
#include "ui/controls/dialogs/message_box.h"
#include "ui/controls/dialogs/named_dialogs.h"
#include "ui/window_registry.h"
#include "ui/window_tree.h"
#include "ui/window_tree_host.h"

namespace {

struct BoxRecord {
    int frames = 0;
    int32_t result = -1;
    bool shownBefore = false;
    bool checkedAtAnswer = false;
    bool pointerOnCheckBox = false;
    bool pointerOnButton = false;
    bool warpsReported = true;
    bool forcedClose = false;
    int32_t boxId = -1;
    bool boxGone = false;
    XPoint button;
};

XPoint MiddleOf(const XWin* win) {
    return XPoint{(win->rect.left + win->rect.right) / 2, (win->rect.top + win->rect.bottom) / 2};
}

// The box as the player meets it; its tick plays the player.
class PlayedBox : public XMessageBox {
public:
    PlayedBox(BoxRecord& record)
        : XMessageBox(GetText("dialog_sure_disclose"), kStdYes | kStdNo, "SureDisclose", 0),
          record_(record) {}

    void Tick() override {
        XMessageBox::Tick();
        if (!inModalLoop || !gEngine) return;
        enEngine& engine = *gEngine;
        const int frame = ++record_.frames;
        const enMouse& mouse = engine.input->mouse;
        const XPoint check = MiddleOf(CheckBox());
        record_.button = MiddleOf(Block()->GetButton(1)->button);
        if (frame == 3) engine.window->setCursorPosition(check.x, check.y);
        if (frame > 3 && frame < 30 && mouse.posX == check.x && mouse.posY == check.y)
            record_.pointerOnCheckBox = true;
        if (frame == 30 && !record_.pointerOnCheckBox) {
            // The display never reported the move: placed as the window's motion event would.
            record_.warpsReported = false;
            engine.inputSystem().cursorMoved(check.x, check.y);
        }
        if (frame == 32) engine.inputSystem().mouseButtonEvent(kMouseLeft, true);
        if (frame == 34) engine.inputSystem().mouseButtonEvent(kMouseLeft, false);
        if (frame == 36) engine.window->setCursorPosition(record_.button.x, record_.button.y);
        if (frame > 36 && frame < 60 && mouse.posX == record_.button.x && mouse.posY == record_.button.y)
            record_.pointerOnButton = true;
        if (frame == 60 && !record_.pointerOnButton) {
            record_.warpsReported = false;
            engine.inputSystem().cursorMoved(record_.button.x, record_.button.y);
        }
        if (frame == 63) engine.captureCount = 1;
        if (frame == 65) {
            record_.checkedAtAnswer = CheckBox()->checked != 0;
            engine.inputSystem().mouseButtonEvent(kMouseLeft, true);
        }
        if (frame == 300) Close(1);  // never answered: end the test
    }

private:
    BoxRecord& record_;
};

class Root : public apptest::ScriptedRoot {
public:
    explicit Root(BoxRecord& record) : ScriptedRoot(record.forcedClose), record_(record) {}

protected:
    void Act(enEngine& engine) override {
        record_.shownBefore = IsDialogEnabled("SureDisclose") != 0;
        auto* box = new PlayedBox(record_);
        record_.boxId = box->id;
        record_.result = box->DoModal(true);
        record_.boxGone = FindWindowById(record_.boxId) == nullptr;
        engine.inputSystem().mouseButtonEvent(kMouseLeft, false);
    }

private:
    BoxRecord& record_;
};

TEST(MessageBoxSmokeTest, ANamedConfirmationAsksAndIsSwitchedOffByItsCheckBox) {
    const char* shots = std::getenv("QRV_SCREENSHOT_DIR");
    const std::filesystem::path home = apptest::MakeGameHome("message_box");
    ASSERT_TRUE(std::filesystem::exists("local/buttons.txt")) << "run in the game folder";
    LoadTexts();
    ASSERT_FALSE(GetText("dialog_sure_disclose").empty()) << "the sample texts hold the question";

    BoxRecord record;
    XStartUpHooks hooks = apptest::HooksWithRoot<Root>(record);

    EXPECT_EQ(WinMain("", hooks), 0);
    EXPECT_TRUE(record.shownBefore) << "a confirmation is shown until switched off";
    EXPECT_TRUE(record.warpsReported) << "the window did not report a pointer move to the input";
    EXPECT_TRUE(record.checkedAtAnswer) << "the click ticked the check box";
    EXPECT_EQ(record.result, 1) << "the second button answers 1";
    EXPECT_TRUE(record.boxGone);
    EXPECT_FALSE(record.forcedClose);

    std::ifstream settings(home / "Quorvath/settings.ini");
    const std::string text((std::istreambuf_iterator<char>(settings)), {});
    EXPECT_NE(text.find("SureDisclose=0"), std::string::npos) << text;
    EXPECT_NE(text.find("SureInvade=0"), std::string::npos) << "the whole group: " << text;
    EXPECT_EQ(text.find("PhaseCombat=0"), std::string::npos) << "another group: " << text;

    uint32_t width = 0, height = 0;
    const std::vector<uint32_t> pixels = apptest::Screenshot(home / "Quorvath/screen0000.jpg", shots,
                                                             "message_box_in_game.png", &width, &height);
    ASSERT_EQ(width, 1024u);
    ASSERT_EQ(height, 768u);

    apptest::ExpectCleanLog(home);
    apptest::EndGameRun(home);
}

}  // namespace
