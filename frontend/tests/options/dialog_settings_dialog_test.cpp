// The message switches: both pages' boxes and places, what they show for each stored value and
// what OK writes; Cancel and Esc leave the settings file as it was.
#include "frontend/options/dialog_settings_dialog.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/base/texts/text_table.h"
#include "core/base/user_data/settings.h"
#include "platform/tests/source_tree.h"
#include "ui/controls/buttons/buttons_block.h"
#include "ui/controls/buttons/check_box.h"
#include "ui/controls/buttons/tiled_local_ctrl_item.h"
#include "ui/tests/controls/modal_script.h"
#include "ui/window_tree.h"

namespace {

// Opens the dialog for page 1 or 2, reads or flips its boxes through the bindings, and compares
// the result with the settings file. Tests about layout destroy the dialog themselves; the others
// queue a key or a click first and then run it with DoModal. WriteSettings prepares the file
// before a dialog is built, and results are read back from the file, either by key or as raw
// bytes.
class DialogSettingsDialogTest : public uitest::ModalScriptFixture {
protected:
    // Reads the file directly rather than through the settings cache, in binary so that line
    // endings count as well. A file that can't be opened gives an empty string.
    std::string SettingsBytes() const {
        std::ifstream in(GetSettingsPath(), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // The temporary stream closes at the end of its statement, so the text is on disk before the
    // cache is dropped. Without the drop, a later read could still return values of the previous
    // case.
    void WriteSettings(const std::string& text) {
        std::ofstream(GetSettingsPath(), std::ios::binary | std::ios::trunc) << text;
        ClearSettingsCache();
    }
};

TEST_F(DialogSettingsDialogTest, PagesAndTheirPlaces) {
    // Box and button places are measured from the dialog's own corner. Page 1 is 530 high, so its
    // top is (600 - 530) / 2 = 35 and its first box lies at 35 + 29 = 64 on the screen.
    const struct {
        int32_t page;
        size_t boxes;
        int32_t height, firstY, lastY, buttonsY;
        const char* firstKey;
        const char* lastKey;
    } pages[] = {{1, 14, 530, 29, 406, 482, "PurchasePlane", "InformImplicitUndo"},
                 {2, 17, 600, 24, 488, 555, "ShowPhaseDisclose", "ShowEnemyGotIndemnity"}};
    for (const auto& p : pages) {
        auto* dialog = new XDialogSettingsDialog(p.page);
        const auto& bindings = dialog->GetBindings();
        // Stops the test on a wrong count, since front() and back() below need a list that isn't
        // empty.
        ASSERT_EQ(bindings.size(), p.boxes) << p.page;
        EXPECT_EQ(dialog->GetWidth(), 500);
        EXPECT_EQ(dialog->GetHeight(), p.height);
        EXPECT_EQ(dialog->rect.left, (800 - 500) / 2);
        EXPECT_EQ(dialog->rect.top, (600 - p.height) / 2);
        EXPECT_EQ(bindings.front().box->rect.top - dialog->rect.top, p.firstY) << p.page;
        EXPECT_EQ(bindings.back().box->rect.top - dialog->rect.top, p.lastY) << p.page;
        EXPECT_EQ(bindings.front().box->rect.left - dialog->rect.left, 43);
        EXPECT_EQ(bindings.front().key, p.firstKey);
        EXPECT_EQ(bindings.back().key, p.lastKey);
        EXPECT_EQ(bindings.front().section, "dialogs");
        EXPECT_EQ(dialog->GetButtons()->rect.top - dialog->rect.top, p.buttonsY);
        EXPECT_EQ(dialog->GetButtons()->rect.left - dialog->rect.left, (500 - dialog->GetButtons()->GetWidth()) / 2);
        dialog->Destroy();
    }
}

TEST_F(DialogSettingsDialogTest, StoredShownWritten) {
    // Stored -> shown -> written by OK untouched; a missing key shows what the game does: on.
    const struct {
        const char* stored;  // the line of "SureInvade", or null for none
        bool shown;
        const char* written;
    } table[] = {{"SureInvade=0", false, "0"}, {"SureInvade=1", true, "1"}, {"SureInvade=7", true, "1"},
                 {"SureInvade=no", false, "0"}, {nullptr, true, "1"}};
    for (const auto& c : table) {
        // The null row leaves out the whole section, not just the key.
        WriteSettings(c.stored ? std::string("[dialogs]\n") + c.stored + "\n" : std::string("[misc]\nx=1\n"));
        auto* dialog = new XDialogSettingsDialog(1);
        const auto& bindings = dialog->GetBindings();
        const auto invade = std::find_if(bindings.begin(), bindings.end(), [](const auto& b) { return b.key == "SureInvade"; });
        ASSERT_NE(invade, bindings.end());
        EXPECT_EQ(invade->box->checked != 0, c.shown) << (c.stored ? c.stored : "missing");
        // Queued before DoModal, which then finds the Enter waiting. The box isn't touched, so a
        // stored 7 comes back as 1 and "no" as 0.
        Type('\r');
        dialog->DoModal(true);
        EXPECT_EQ(GetSettingString("dialogs", "SureInvade", "?"), c.written);
        // Makes the loop below read what reached the file, not what is still cached.
        ClearSettingsCache();
        // The file held at most "SureInvade" beforehand, so a key that OK skipped would give the
        // fallback "?".
        for (const XDialogSwitch& entry : XDialogSettingsDialog::Switches(1))
            EXPECT_NE(GetSettingString("dialogs", entry.key, "?"), "?") << "OK writes every key: " << entry.key;
    }
    EXPECT_EQ(unanswered, 0);
}

TEST_F(DialogSettingsDialogTest, TickedBoxesAreWrittenOnOk) {
    // Both stored values are the opposite of the ticks set below; a dialog that wrote back what it
    // had read would fail.
    WriteSettings("[dialogs]\nShowPhaseCombat=0\nShowEnemyInvade=1\n");
    auto* dialog = new XDialogSettingsDialog(2);
    const auto& bindings = dialog->GetBindings();
    // The index is a place in page 2's list of switches, so a change in their order has to be
    // followed here.
    bindings[1].box->checked = 1;   // ShowPhaseCombat
    bindings[12].box->checked = 0;  // ShowEnemyInvade
    Click(dialog->GetButtons()->GetButton(0)->button);
    dialog->DoModal(true);
    ClearSettingsCache();
    EXPECT_EQ(GetSettingInt("dialogs", "ShowPhaseCombat", -1), 1);
    EXPECT_EQ(GetSettingInt("dialogs", "ShowEnemyInvade", -1), 0);
    // This key was neither stored nor ticked by the test: its 1 is the default for a missing key,
    // written along with the rest.
    EXPECT_EQ(GetSettingInt("dialogs", "ShowPhaseDisclose", -1), 1);
    EXPECT_EQ(unanswered, 0);
}

TEST_F(DialogSettingsDialogTest, CancelAndEscWriteNothing) {
    const std::string before = "[dialogs]\nSureUndoFire=0\n[misc]\nside=1\n";
    // The first round leaves page 1 by Cancel, the second leaves page 2 by Esc.
    for (int way = 0; way < 2; ++way) {
        WriteSettings(before);
        auto* dialog = new XDialogSettingsDialog(way + 1);
        // With every box turned over, writing even one of them would change the bytes.
        for (const auto& binding : dialog->GetBindings()) binding.box->checked = binding.box->checked ? 0 : 1;
        if (way == 0)
            Click(dialog->GetButtons()->GetButton(1)->button);
        else
            Type(27);
        dialog->DoModal(true);
        EXPECT_EQ(SettingsBytes(), before) << (way == 0 ? "Cancel" : "Esc");
    }
    EXPECT_EQ(unanswered, 0);
}

TEST_F(DialogSettingsDialogTest, DefaultSettingsAndTextsHoldEverySwitch) {
    // Overwriting has to be allowed, because copy_file otherwise fails when the target already
    // exists.
    std::filesystem::copy_file(qrvtest::SourcePath("content/settings.ini"), GetSettingsPath(),
                               std::filesystem::copy_options::overwrite_existing);
    ClearSettingsCache();
    XTextTable texts;
    std::ifstream in(qrvtest::SourcePath("content/local/misc.txt"), std::ios::binary);
    const std::vector<uint8_t> bytes(std::istreambuf_iterator<char>(in), {});
    ParseTextFile(texts, bytes, "misc.txt");
    for (int32_t page : {1, 2})
        for (const XDialogSwitch& entry : XDialogSettingsDialog::Switches(page)) {
            // The fallback -1 makes a missing key fail here, although the dialog itself would show
            // it as on.
            EXPECT_EQ(GetSettingInt("dialogs", entry.key, -1), 1) << entry.key;
            const std::wstring* caption = FindTextRecord(texts, entry.captionKey);
            ASSERT_NE(caption, nullptr) << entry.captionKey;
            EXPECT_FALSE(caption->empty());
        }
    // The display aids and the hint texts are shipped on, as the game acts without them.
    EXPECT_EQ(GetSettingInt("Graphix", "DrawFireArrows", -1), 1);
    EXPECT_EQ(GetSettingInt("Graphix", "DrawHitpoints", -1), 1);
    EXPECT_EQ(GetSettingInt("dialogs", "ShowTextTips", -1), 1);
}

}  // namespace
