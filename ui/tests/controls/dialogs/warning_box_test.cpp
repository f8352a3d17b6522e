// The engine's warnings that no system box could show, said by the toolkit's box in the game's
// window: kept until the window stands, then pushed in front, oldest first, each with its caption
// as the first line, closed by Enter; one queued by another thread comes up on the next frame;
// with the toolkit's display taken back they wait.
#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "core/engine/window_warnings.h"
#include "ui/controls/dialogs/message_box.h"
#include "ui/controls/dialogs/warning_box.h"
#include "ui/controls/text/text_ctrl.h"
#include "ui/controls/text/text_ctrl_ex.h"
#include "ui/modal_stack.h"
#include "ui/tests/controls/modal_script.h"

namespace {

class WarningBoxTest : public uitest::ModalScriptFixture {
public:
    void SetUp() override {
        ModalScriptFixture::SetUp();
        Text("stddb_ok", L"OK");
        InstallWarningBoxes();
    }
    void TearDown() override {
        UninstallWarningBoxes();
        CloseAllModals();
        ModalScriptFixture::TearDown();
    }
    // The front box's lines, joined by '|'.
    static std::wstring FrontText() {
        auto* box = dynamic_cast<XMessageBox*>(FrontModal());
        if (!box) return L"(no message box in front)";
        std::wstring out;
        for (const auto& line : static_cast<XTextCtrlEx*>(box->contentWindow)->Lines())
            out += line.label->GetText() + L"|";
        return out;
    }
};

TEST_F(WarningBoxTest, WarningsWaitForTheWindowThenShowInOrder) {
    QueueWindowWarning("The log cannot be written.", "Warning");
    QueueWindowWarning("Second.", "Notice");
    // The start-up has not put the window up (the intro may run): nothing shows.
    EXPECT_EQ(ShowQueuedWarnings(), 0u);
    EXPECT_EQ(FrontModal(), nullptr);
    EXPECT_EQ(QueuedWarningCount(), 2u);

    MarkWindowStands();
    EXPECT_EQ(ShowQueuedWarnings(), 2u);
    EXPECT_EQ(QueuedWarningCount(), 0u);
    // The newest box stands in front (the caption, a blank line, the text); Enter closes it, and
    // the older one is there behind it.
    EXPECT_EQ(FrontText(), L"Notice|Second.|");
    FrontModal()->OnChar(13);
    EXPECT_EQ(FrontText(), L"Warning|The log cannot be written.|");
    FrontModal()->OnChar(13);
    EXPECT_EQ(FrontModal(), nullptr);

    // Another thread's warning comes up on the next frame's call.
    std::thread other([] { QueueWindowWarning("From a worker.", "Warning"); });
    other.join();
    EXPECT_EQ(ShowQueuedWarnings(), 1u);
    EXPECT_EQ(FrontText(), L"Warning|From a worker.|");

    // Without the toolkit's display (the shutdown took it back) a warning waits.
    UninstallWarningBoxes();
    QueueWindowWarning("Late.", "Warning");
    EXPECT_EQ(ShowQueuedWarnings(), 0u);
    EXPECT_EQ(QueuedWarningCount(), 1u);
    InstallWarningBoxes();
    EXPECT_EQ(ShowQueuedWarnings(), 1u);
}

}  // namespace
