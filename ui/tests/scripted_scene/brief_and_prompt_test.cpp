// The brief panel (objectives in call order, in their colour, closed by its keys) and the prompt
// balloon of the in-game screen (one at a time, at the lower left).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/controls/buttons/tiled_local_ctrl_item.h"
#include "ui/controls/lists/transparent_multi_line_ctrl.h"
#include "ui/scripted_scene/ballon_box.h"
#include "ui/scripted_scene/prompt_host.h"
#include "ui/scripted_scene/scenario_brief_description.h"
#include "ui/tests/controls/controls_test_support.h"

namespace {

// Feeds a brief panel with texts and keys, and a prompt host with messages, then compares what the
// window tree holds. Panel text is read back through LinesOf, which turns the text area's pieces
// into lines. Prompts are followed through the global gPrompt, which points at the balloon on show
// and is null once the host is gone.
class BriefPanelTest : public uitest::ControlsFixture {};

// The panel's lines as text, one entry per line, with the colour of each line's first piece.
std::vector<std::string> LinesOf(XTransparentMultiLineCtrl& area, std::vector<uint32_t>* colours = nullptr) {
    // A piece holding just a newline starts the next line; other pieces are joined to the current
    // one. Trailing empty lines are dropped, so a final newline gives no extra entry and a cleared
    // area gives an empty list. Characters are narrowed one by one, which suits plain ASCII.
    std::vector<XTextPiece> pieces;
    area.CollectText(pieces);
    std::vector<std::string> lines(1);
    for (const XTextPiece& piece : pieces) {
        if (piece.text == L"\n") {
            lines.emplace_back();
            continue;
        }
        // Taken while the line is still empty, so later pieces on it add no colour.
        if (colours && lines.back().empty()) colours->push_back(piece.colour);
        lines.back() += std::string(piece.text.begin(), piece.text.end());
    }
    while (!lines.empty() && lines.back().empty()) lines.pop_back();
    return lines;
}

TEST_F(BriefPanelTest, ObjectivesAppearInCallOrderInTheirColour) {
    auto* panel = new XScenarioBriefDescription(500, 200);
    gDesktop->AddChild(panel, true);
    panel->AddText("Take the capital");
    panel->AddText("Keep your tanks");
    // Null adds no line: four calls, three expected entries.
    panel->AddText(nullptr);
    panel->AddText("Win in ten turns");
    std::vector<uint32_t> colours;
    EXPECT_EQ(LinesOf(*panel->GetTextArea(), &colours),
              (std::vector<std::string>{"Take the capital ", "Keep your tanks ", "Win in ten turns "}));
    for (uint32_t colour : colours) EXPECT_EQ(colour & 0xFFFFFF, 0xFF6901u);
    panel->ClearText();
    EXPECT_TRUE(LinesOf(*panel->GetTextArea()).empty());

    // The text area below the caption, the OK button 5 pixels from the bottom right corner.
    EXPECT_EQ(panel->GetTextArea()->rect.left, panel->rect.left + 5);
    EXPECT_EQ(panel->GetTextArea()->rect.top, panel->rect.top + 35);
    EXPECT_EQ(panel->GetOkButton()->rect.right, panel->rect.right - 5);
    EXPECT_EQ(panel->GetOkButton()->rect.bottom, panel->rect.bottom - 5);
    panel->RemoveFromParent();
    panel->Destroy();
}

TEST_F(BriefPanelTest, TabEnterAndSpaceCloseOtherKeysDoNot) {
    auto* panel = new XScenarioBriefDescription(500, 200);
    for (uint32_t key : {9u, 13u, 32u}) {
        // The same panel is added again for the next key, so closing must detach it without
        // deleting it.
        gDesktop->AddChild(panel, true);
        panel->OnChar(key);
        EXPECT_EQ(panel->parent, nullptr) << key;
    }
    gDesktop->AddChild(panel, true);
    panel->OnChar('a');
    EXPECT_NE(panel->parent, nullptr);
    panel->RemoveFromParent();
    panel->Destroy();
}

TEST_F(BriefPanelTest, PromptIsOneBalloonAtTheLowerLeft) {
    {
        XPromptHost prompts(root);
        EXPECT_FALSE(prompts.Has());
        prompts.Show(L"first");
        XBallonBox* first = gPrompt;
        ASSERT_NE(first, nullptr);
        prompts.Show(L"second");
        ASSERT_NE(gPrompt, nullptr);
        EXPECT_EQ(gPrompt->GetText(), L"second");
        int prompts_on_root = 0;
        // Replacing a prompt must take the old balloon off the root, not just point gPrompt at the
        // new one.
        for (XWin* child : root->children) prompts_on_root += dynamic_cast<XBallonBox*>(child) ? 1 : 0;
        EXPECT_EQ(prompts_on_root, 1);
        EXPECT_EQ(gPrompt->rect.left, -15);
        EXPECT_EQ(gPrompt->rect.bottom, 600 - 10);
        EXPECT_FALSE(gPrompt->HasPicture());
        prompts.Hide();
        EXPECT_FALSE(prompts.Has());
        // The second Hide finds no prompt and must be accepted.
        prompts.Hide();
        prompts.Show(L"kept until the host goes");
    }
    EXPECT_EQ(gPrompt, nullptr);
}

}  // namespace
