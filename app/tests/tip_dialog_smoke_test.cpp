// An input box and a tip in the running game (under a virtual display, in the game folder with
// its sample content). A player window, ticking beside the dialogs, plays both through the real
// window's pointer: in the input box, whose text it puts in as typing would, it presses OK; in
// tip 21 it presses "More", which unfolds the tip's explanation with its picture, then the first
// stock button, which answers that button's id (13). Frames of both are kept beside the test as
// input_box_in_game.png and tip_in_game.png to be looked at.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/tests/game_run.h"
#include "core/base/texts/text_table.h"
#include "core/engine/engine.h"
#include "core/engine/start_up.h"
#include "ui/controls/buttons/buttons_block.h"
#include "ui/controls/buttons/tiled_local_ctrl_item.h"
#include "ui/controls/dialogs/input_box.h"
#include "ui/controls/dialogs/std_dialog.h"
#include "ui/controls/text/multi_text_input_ctrl.h"
#include "ui/modal_stack.h"
#include "ui/window_tree.h"
#include "ui/window_tree_host.h"

namespace {

struct TipRecord {
    int32_t inputAnswer = -1;
    std::wstring typed;
    int32_t tipAnswer = -1;
    bool unfolded = false;
    bool forcedClose = false;
    int captures = 0;
    int stuck = 0;
};

// Plays whichever dialog is in front: one pointer press on a button per step, a frame captured
// before the last press.
class Player : public XWin {
public:
    explicit Player(TipRecord& record) : record_(record) {}

    void Tick() override {
        XDialog* front = dynamic_cast<XDialog*>(FrontModal());
        if (!front || !gEngine) return;
        // By id: the next dialog may be made where the last one was.
        if (front->id != dialogId_) {
            dialogId_ = front->id;
            frame_ = 0;
            step_ = 0;
        }
        enEngine& engine = *gEngine;
        ++frame_;
        if (auto* box = dynamic_cast<XInputBox*>(front)) {
            if (frame_ == 2) box->Input()->InsertText(L"Landing at dawn");
            if (step_ == 0) Press(engine, box->Block(), 0, true);
        } else if (auto* tip = dynamic_cast<XStdDialog*>(front)) {
            if (step_ == 0) Press(engine, tip->Block(), tip->Block()->GetButtonCount() - 1, false);
            if (step_ == 1) {
                record_.unfolded = tip->MoreView() != nullptr;
                Press(engine, tip->Block(), 0, true);
            }
        }
        if (frame_ == 400) {
            ++record_.stuck;
            front->Close(1);
        }
    }

private:
    // Over a few frames: the button let go, the pointer warped onto the button (placed by the input when the
    // display does not report the move), a capture when asked, the press, the release.
    void Press(enEngine& engine, XButtonsBlock* block, int32_t index, bool capture) {
        XButtonsBlockEntry* entry = block->GetButton(index);
        if (!entry) return;
        const XRect& r = entry->button->rect;
        const XPoint at{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
        const int t = frame_ - 20 * step_;
        // A press that closed the last dialog was never let go.
        if (t == 3) engine.inputSystem().mouseButtonEvent(kMouseLeft, false);
        if (t == 5) engine.window->setCursorPosition(at.x, at.y);
        if (t == 12) engine.inputSystem().cursorMoved(at.x, at.y);
        if (t == 14 && capture) {
            engine.captureCount = 1;
            ++record_.captures;
        }
        if (t == 16) engine.inputSystem().mouseButtonEvent(kMouseLeft, true);
        if (t == 18) {
            engine.inputSystem().mouseButtonEvent(kMouseLeft, false);
            ++step_;
        }
    }

    TipRecord& record_;
    int32_t dialogId_ = -1;
    int frame_ = 0;
    int step_ = 0;
};

class Root : public apptest::ScriptedRoot {
public:
    explicit Root(TipRecord& record) : ScriptedRoot(record.forcedClose), record_(record) {}

protected:
    void Act(enEngine& engine) override {
        auto* player = new Player(record_);
        gDesktop->AddChild(player, false);
        auto* box = new XInputBox(GetText("dialog_name_game"), kStdOk | kStdCancel);
        record_.inputAnswer = box->DoModal(false);
        record_.typed = box->Input()->GetText();
        box->Destroy();
        record_.tipAnswer = ShowTipDialog(21, nullptr, nullptr);
        player->RemoveFromParent();
        engine.inputSystem().mouseButtonEvent(kMouseLeft, false);
    }

private:
    TipRecord& record_;
};

TEST(TipDialogSmokeTest, AnInputBoxAndATipAnswerInTheRealWindow) {
    const char* shots = std::getenv("QRV_SCREENSHOT_DIR");
    const std::filesystem::path home = apptest::MakeGameHome("tip");
    ASSERT_TRUE(std::filesystem::exists("local/buttons.txt")) << "run in the game folder";
    LoadTexts();

    TipRecord record;
    XStartUpHooks hooks = apptest::HooksWithRoot<Root>(record);

    EXPECT_EQ(WinMain("", hooks), 0);
    EXPECT_EQ(record.stuck, 0);
    EXPECT_EQ(record.inputAnswer, 0) << "OK";
    EXPECT_EQ(record.typed, L"Landing at dawn");
    EXPECT_TRUE(record.unfolded) << "More unfolded the explanation";
    EXPECT_EQ(record.tipAnswer, 13) << "the first stock button of tip 21";
    EXPECT_FALSE(record.forcedClose);
    ASSERT_EQ(record.captures, 2);

    uint32_t width = 0, height = 0;
    apptest::Screenshot(home / "Quorvath/screen0000.jpg", shots, "input_box_in_game.png", &width, &height);
    EXPECT_EQ(width, 1024u);
    apptest::Screenshot(home / "Quorvath/screen0001.jpg", shots, "tip_in_game.png", &width, &height);
    EXPECT_EQ(height, 768u);

    apptest::ExpectCleanLog(home);
    apptest::EndGameRun(home);
}

}  // namespace
