// A message dialog with a two-button block in the running game (under a virtual display, in the
// game folder with its sample content): the pointer is moved onto the second button through the
// real window, the left button goes down there, and the dialog answers the button pressed (the
// block acts at the press, before the release). A frame of the open dialog with the pointer over
// the button is kept beside the test as message_dialog_in_game.png to be looked at.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/tests/game_run.h"
#include "core/base/texts/text_table.h"
#include "core/engine/engine.h"
#include "core/engine/start_up.h"
#include "ui/controls/buttons/buttons_block.h"
#include "ui/controls/buttons/check_box.h"
#include "ui/controls/dialogs/dialog.h"
#include "ui/controls/buttons/radio_group.h"
#include "ui/controls/buttons/tiled_local_ctrl_item.h"
#include "ui/controls/text/text_ctrl_ex.h"
#include "ui/modal_stack.h"
#include "ui/looks/tiled_win.h"
#include "ui/looks/ui_fonts.h"
#include "ui/win.h"
#include "ui/window_registry.h"
#include "ui/window_tree.h"
#include "ui/window_tree_host.h"

namespace {

struct Record {
    int dialogFrames = 0;
    int32_t result = -1;
    int32_t clickedIndex = -2;
    int answeredFrame = -1;
    int pressFrame = -1;
    int releaseFrame = -1;
    bool pointerArrived = false;
    bool pointerWarped = false;
    int32_t dialogId = -1;
    bool dialogGone = false;
    bool forcedClose = false;
    XPoint target;
};

// A question with a Yes and a No button on the dialog skin; the answer is the result: 0 for the
// first button, 1 for the second. Its tick plays the player.
class QuestionDialog : public XDialog {
public:
    static constexpr int32_t kWidth = 440;
    static constexpr int32_t kHeight = 230;

    explicit QuestionDialog(Record& record) : record_(record) {
        const XScreenSize screen = GetScreenSize();
        SetSize(kWidth, kHeight);
        MoveTo((screen.width - kWidth) / 2, (screen.height - kHeight) / 2);
        AddChildAt(0, 0, new XTiledWin(kWidth, kHeight, 1), false);
        AddChildAt(40, 40,
                   new XTextCtrlEx(L"The enemy fleet is in range. Open fire before it reaches the coast?",
                                   0xFFD4E8F8, kWidth - 80, 80, gUIFonts[kSystemFont13], 0),
                   false);
        // The choices a question may carry: a radio group and a check box in the sample looks.
        auto* targets = new XRadioGroupCtrl2(XCallback<int32_t>(), 160, 0xFF67A3D4, 0xFFFFFFFF, false);
        AddChildAt(40, 90, targets, false);
        targets->AddOption(L"Fire at the ships", nullptr, false);
        targets->AddOption(L"Fire at the coast", nullptr, false);
        targets->AddOption(L"Fire at will", nullptr, true);
        targets->Select(0);
        auto* remember = new XCheckBox(L"Do not ask again", true, XCallback<>(), gUIFonts[kSystemFont13], false);
        AddChildAt(240, 92, remember, false);
        block_ = new XButtonsBlock(2);
        block_->AddButton(GetText("stddb_yes"), XCallback<>(&QuestionDialog::OnYes, this));
        block_->AddButton(GetText("stddb_no"), XCallback<>(&QuestionDialog::OnNo, this));
        AddChildAt((kWidth - block_->GetWidth()) / 2, kHeight - XButtonsBlock::kHeight - 12, block_, false);
    }

    XButtonsBlock* Block() const { return block_; }

    void Tick() override {
        XDialog::Tick();
        if (!inModalLoop || !gEngine) return;
        enEngine* engine = gEngine;
        ++record_.dialogFrames;
        const int frame = record_.dialogFrames;
        XTiledLocalCtrlItem* no = block_->GetButton(1)->button;
        if (frame == 3) {
            // The pointer goes onto the second button as the player's mouse would: warped in the
            // real window, whose motion event brings it to the input.
            record_.target = XPoint{(no->rect.left + no->rect.right) / 2, (no->rect.top + no->rect.bottom) / 2};
            engine->window->setCursorPosition(record_.target.x, record_.target.y);
            record_.pointerWarped = true;
        }
        const enMouse& mouse = engine->input->mouse;
        if (frame > 3 && !record_.pointerArrived && mouse.posX == record_.target.x && mouse.posY == record_.target.y)
            record_.pointerArrived = true;
        if (frame == 30 && !record_.pointerArrived) {
            // The display never reported the move: the pointer is placed as the window's motion
            // event would place it, and the test says so below.
            engine->inputSystem().cursorMoved(record_.target.x, record_.target.y);
        }
        if (frame == 33) engine->captureCount = 1;  // the hovered button, taken after the frame
        if (frame == 35) {
            record_.pressFrame = frame;
            engine->inputSystem().mouseButtonEvent(kMouseLeft, true);
        }
        if (frame == 300) Close(1);  // never answered: end the test
    }

    void Draw() override {
        XDialog::Draw();
        block_->PlaceConnector();
    }

private:
    int Answer(int32_t answer) {
        record_.answeredFrame = record_.dialogFrames;
        record_.clickedIndex = block_->GetClickedIndex();
        result = answer;
        Close(1);
        return 0;
    }
    int OnYes() { return Answer(0); }
    int OnNo() { return Answer(1); }

    Record& record_;
    XButtonsBlock* block_ = nullptr;
};

class Root : public apptest::ScriptedRoot {
public:
    explicit Root(Record& record) : ScriptedRoot(record.forcedClose), record_(record) {}

protected:
    void Act(enEngine& engine) override {
        auto* dialog = new QuestionDialog(record_);
        record_.dialogId = dialog->id;
        record_.result = dialog->DoModal(true);
        record_.dialogGone = FindWindowById(record_.dialogId) == nullptr;
        // The release comes after the dialog has answered.
        engine.inputSystem().mouseButtonEvent(kMouseLeft, false);
        record_.releaseFrame = record_.dialogFrames + 1;
    }

private:
    Record& record_;
};

TEST(MessageDialogSmokeTest, TheDialogAnswersTheButtonPressedInTheRealWindow) {
    const char* shots = std::getenv("QRV_SCREENSHOT_DIR");
    const std::filesystem::path home = apptest::MakeGameHome("message");
    ASSERT_TRUE(std::filesystem::exists("local/buttons.txt")) << "run in the game folder";
    // The program reads its texts before it starts (its static initialisation); the start-up
    // reads the buttons file.
    LoadTexts();

    Record record;
    XStartUpHooks hooks = apptest::HooksWithRoot<Root>(record);

    EXPECT_EQ(WinMain("", hooks), 0);
    EXPECT_TRUE(record.pointerWarped);
    EXPECT_TRUE(record.pointerArrived) << "the window did not report the pointer's move to the input";
    EXPECT_EQ(record.result, 1) << "the second button answers 1";
    EXPECT_EQ(record.clickedIndex, 1);
    // The press queued in a frame's tick is dispatched at the start of the next frame, before
    // that frame's tick counts it: the answer comes with the count of the press frame.
    EXPECT_EQ(record.answeredFrame, record.pressFrame) << "answered at the press, before any release";
    EXPECT_TRUE(record.dialogGone) << "DoModal(true) destroyed it";
    EXPECT_FALSE(record.forcedClose) << "the quit request did not end the loop";

    uint32_t width = 0, height = 0;
    const std::vector<uint32_t> pixels = apptest::Screenshot(home / "Quorvath/screen0000.jpg", shots,
                                                             "message_dialog_in_game.png", &width, &height);
    ASSERT_EQ(width, 1024u);
    ASSERT_EQ(height, 768u);
    auto blue = [&](int x, int y) { return static_cast<int>(pixels[static_cast<size_t>(y) * 1024 + x] & 0xFF); };
    EXPECT_GT(blue(record.target.x, record.target.y - 14), 60) << "the hovered button's blue face";

    apptest::ExpectCleanLog(home);
    apptest::EndGameRun(home);
}

}  // namespace
