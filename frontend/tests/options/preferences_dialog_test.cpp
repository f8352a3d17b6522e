// The gameplay preferences: stored -> shown -> written for every row, the hostile and missing
// values, the three ways OK applies, the intro in clan-war mode, and Cancel and Esc writing
// nothing.
#include "frontend/options/preferences_dialog.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/base/user_data/settings.h"
#include "core/engine/engine.h"
#include "frontend/options/preferences_link.h"
#include "ui/controls/buttons/buttons_block.h"
#include "ui/controls/buttons/check_box.h"
#include "ui/controls/buttons/tiled_local_ctrl_item.h"
#include "ui/tests/controls/modal_script.h"

namespace {

// Runs the preferences dialog against a settings file on disk and a link whose answers are plain
// flags. A test writes the file, builds the dialog, which sets its boxes from it, may change boxes
// by hand, and queues the closing key or click before the modal loop starts. Afterwards it
// compares the file read afresh, the engine's settings and the calls the link noted, in their
// order. The link has to be registered before a dialog is built, and the settings cache dropped
// between a write to the file and the next read.
class RecordingPreferencesLink : public XPreferencesLink {
public:
    bool InGameScreenExists() override { return screen; }
    bool GameInPlay() override { return inPlay; }
    void SetTextTips(bool on) override { calls.push_back(on ? "tips on" : "tips off"); }
    bool LobbyExists() override { return lobby; }
    void ShowMenuBackground() override { calls.push_back("background"); }
    bool IsClanWarLaunch() override { return clanWar; }

    bool screen = false;
    bool inPlay = false;
    bool lobby = false;
    bool clanWar = false;
    std::vector<std::string> calls;
};

class PreferencesDialogTest : public uitest::ModalScriptFixture {
protected:
    void SetUp() override {
        ModalScriptFixture::SetUp();
        SetPreferencesLink(&link);
    }
    void TearDown() override {
        // Unregistered before the base fixture is torn down and before the member itself dies, so
        // no pointer to a dead link stays behind for a later test.
        SetPreferencesLink(nullptr);
        ModalScriptFixture::TearDown();
    }
    void WriteSettings(const std::string& text) {
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement. Only then is the cache dropped, and the next read finds the new text.
        std::ofstream(GetSettingsPath(), std::ios::binary | std::ios::trunc) << text;
        ClearSettingsCache();
    }
    std::string SettingsBytes() const {
        // Read in binary, as it is written, so that line ends are not translated and a comparison
        // is byte for byte.
        std::ifstream in(GetSettingsPath(), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // Presses Enter as OK. The key is queued first because DoModal does not return until the loop
    // ends. The tests leave the dialog alone after DoModal(true), so whatever they need from it
    // must be read before this call. The cache is dropped so that the checks that follow see the
    // file and not remembered values.
    void Ok(XPreferencesDialog* dialog) {
        Type('\r');
        dialog->DoModal(true);
        ClearSettingsCache();
    }
    RecordingPreferencesLink link;
};

TEST_F(PreferencesDialogTest, Layout) {
    auto* dialog = new XPreferencesDialog();
    EXPECT_EQ(dialog->GetWidth(), 500);
    EXPECT_EQ(dialog->GetHeight(), 555);
    EXPECT_EQ(dialog->rect.left, (800 - 500) / 2);
    for (int32_t row = 0; row < XPreferencesDialog::kRows; ++row) {
        // Box positions are taken relative to the dialog, so the check holds wherever the dialog
        // is centred. Row 0 lies at 42, row 3 at 42 + 30 * 3 = 132.
        EXPECT_EQ(dialog->GetBox(row)->rect.left - dialog->rect.left, 43);
        EXPECT_EQ(dialog->GetBox(row)->rect.top - dialog->rect.top, 42 + 30 * row);
    }
    EXPECT_EQ(dialog->GetButtons()->rect.top - dialog->rect.top, 505);
    EXPECT_EQ(dialog->GetButtons()->rect.left - dialog->rect.left, (500 - dialog->GetButtons()->GetWidth()) / 2);
    EXPECT_STREQ(XPreferencesDialog::CaptionKey(XPreferencesDialog::kTransparentTrees), "g_TransparentTrees");
    dialog->Destroy();
}

TEST_F(PreferencesDialogTest, StoredShownWritten) {
    // One row for each stored value tried: what the file holds, whether the box is then checked,
    // and what OK leaves in the file. Two captions say the opposite of their keys: solidTrees=1
    // leaves "transparent trees" unchecked and is written back as 1. Odd values come back as 0 or
    // 1: ImplicitUndo=9 shows checked and is written as 1, while ShowTextTips=2 shows unchecked
    // and is written as 0.
    const struct {
        int32_t row;
        const char* section;
        const char* key;
        const char* stored;  // null: missing
        bool shown;
        // Null when OK must not touch the key. The check then expects the stored text again, or
        // "none" if the key was missing.
        const char* written;
    } table[] = {
        {XPreferencesDialog::kTextTips, "dialogs", "ShowTextTips", "2", false, "0"},
        {XPreferencesDialog::kTextTips, "dialogs", "ShowTextTips", nullptr, true, "1"},
        {XPreferencesDialog::kTransparentTrees, "Graphix", "solidTrees", "1", false, "1"},
        {XPreferencesDialog::kTransparentTrees, "Graphix", "solidTrees", nullptr, true, "0"},
        {XPreferencesDialog::kShowUnitInfo, "Misc", "ShowUnitInfo", "0", false, "0"},
        {XPreferencesDialog::kShowUnitInfo, "Misc", "ShowUnitInfo", nullptr, true, "1"},
        {XPreferencesDialog::kImplicitUndo, "Misc", "ImplicitUndo", "9", true, "1"},
        {XPreferencesDialog::kReplayFreeCamera, "Replay", "ReplayFreeCamera", "1", true, "1"},
        {XPreferencesDialog::kIngameFreeCamera, "Replay", "IngameFreeCamera", nullptr, false, "0"},
        {XPreferencesDialog::kReplayFancyCamera, "Replay", "ReplayFancyCamera", "1", true, "1"},
        {XPreferencesDialog::kIngameFancyCamera, "Replay", "IngameFancyCamera", "0", false, "0"},
        {XPreferencesDialog::kAIStopsAtTheEnd, "Misc", "AIPlayUntilTheEnd", "1", false, "1"},
        {XPreferencesDialog::kAIStopsAtTheEnd, "Misc", "AIPlayUntilTheEnd", nullptr, true, "0"},
        {XPreferencesDialog::kPlayAllAITurn, "misc", "PlayAllAITurn", "1", true, "1"},
        {XPreferencesDialog::kAIPlayExtendedSet, "misc", "AIPlayExtendedSet", nullptr, false, "0"},
        // The engine shows fire arrows and hit points unless told otherwise: a missing key is on.
        {XPreferencesDialog::kFireArrows, "Graphix", "DrawFireArrows", nullptr, true, nullptr},
        {XPreferencesDialog::kHitpoints, "Graphix", "DrawHitpoints", "0", false, nullptr},
    };
    for (const auto& c : table) {
        // A missing key is tried with a file that holds just an unrelated section, so the file
        // exists but the lookup fails. A stored one gives, for example,
        // "[dialogs]\nShowTextTips=2\n".
        WriteSettings(c.stored ? std::string("[") + c.section + "]\n" + c.key + "=" + c.stored + "\n" : "[x]\n");
        auto* dialog = new XPreferencesDialog();
        EXPECT_EQ(dialog->GetBox(c.row)->checked != 0, c.shown) << c.key << " " << (c.stored ? c.stored : "missing");
        Ok(dialog);
        // Without the in-game screen the display aids are not stored.
        EXPECT_EQ(GetSettingString(c.section, c.key, "none"), c.written ? c.written : (c.stored ? c.stored : "none"))
            << c.key;
    }
    EXPECT_EQ(unanswered, 0);
}

TEST_F(PreferencesDialogTest, ApplyOutsideAndInsideAGame) {
    ASSERT_NE(gEngine, nullptr);
    // Outside a game: the flags are stored, the engine keeps its own; a changed intro rebuilds
    // the menu background unless the lobby is open.
    link.screen = true;
    // Both start at 1, so a dialog that wrongly pushed the unchecked fire arrows into the engine
    // outside a game would show up as a 0 below.
    gEngine->settings.drawFireArrows = 1;
    gEngine->settings.drawHitpoints = 1;
    WriteSettings("[Misc]\nShowIntro=1\n");
    auto* dialog = new XPreferencesDialog();
    dialog->GetBox(XPreferencesDialog::kFireArrows)->checked = 0;
    dialog->GetBox(XPreferencesDialog::kShowIntro)->checked = 0;
    Ok(dialog);
    EXPECT_EQ(GetSettingInt("Graphix", "DrawFireArrows", -1), 0);
    // The key was not in the file: its box was shown checked by default, and OK stores that
    // default as 1. The fallback of -1 tells a missing key from a stored 0.
    EXPECT_EQ(GetSettingInt("Graphix", "DrawHitpoints", -1), 1);
    EXPECT_EQ(gEngine->settings.drawFireArrows, 1);
    EXPECT_EQ(GetSettingInt("Misc", "ShowIntro", -1), 0);
    EXPECT_EQ(link.calls, (std::vector<std::string>{"background"}));

    link.calls.clear();
    link.lobby = true;
    dialog = new XPreferencesDialog();
    // The first OK stored 0, so this is again a change of the intro; the open lobby is what holds
    // the background call back.
    dialog->GetBox(XPreferencesDialog::kShowIntro)->checked = 1;
    Ok(dialog);
    EXPECT_TRUE(link.calls.empty()) << "the lobby keeps its own background";

    // In a game: the flags act at once and the hint texts follow row 3.
    link.inPlay = true;
    dialog = new XPreferencesDialog();
    // The fire arrows box is not touched here. It opens unchecked from the 0 stored by the first
    // OK, which is why the engine's flag also drops to 0 below.
    dialog->GetBox(XPreferencesDialog::kHitpoints)->checked = 0;
    dialog->GetBox(XPreferencesDialog::kTextTips)->checked = 0;
    Ok(dialog);
    EXPECT_EQ(gEngine->settings.drawHitpoints, 0);
    EXPECT_EQ(gEngine->settings.drawFireArrows, 0);
    EXPECT_EQ(GetSettingInt("Graphix", "DrawHitpoints", -1), 0);
    // The intro was left as it was, so no "background" precedes the tips call.
    EXPECT_EQ(link.calls, (std::vector<std::string>{"tips off"}));
    EXPECT_EQ(unanswered, 0);
}

TEST_F(PreferencesDialogTest, ClanWarClearsTheIntro) {
    link.clanWar = true;
    WriteSettings("[Misc]\nShowIntro=1\n");
    auto* dialog = new XPreferencesDialog();
    XCheckBox* intro = dialog->GetBox(XPreferencesDialog::kShowIntro);
    // The file says 1, yet the box is cleared and locked before OK. The OK that follows stores the
    // cleared state, so the 1 is lost from the file.
    EXPECT_FALSE(intro->checked);
    EXPECT_FALSE(intro->enabled);
    Ok(dialog);
    EXPECT_EQ(GetSettingInt("Misc", "ShowIntro", -1), 0);
    EXPECT_EQ(unanswered, 0);
}

TEST_F(PreferencesDialogTest, CancelAndEscWriteNothing) {
    // The 2 is deliberate data: OK would store 0 or 1 for this key, so even a write of an
    // unchanged row would alter the bytes.
    const std::string before = "[Misc]\nShowIntro=1\n[dialogs]\nShowTextTips=2\n";
    // With both flags on, OK would also store the display aids and call SetTextTips, so an empty
    // call list means something at the end.
    link.screen = true;
    link.inPlay = true;
    for (int way = 0; way < 2; ++way) {
        WriteSettings(before);
        auto* dialog = new XPreferencesDialog();
        // Every box is flipped, so each row has a change that must be thrown away.
        for (int32_t row = 0; row < XPreferencesDialog::kRows; ++row)
            dialog->GetBox(row)->checked = dialog->GetBox(row)->checked ? 0 : 1;
        // Button 1 is Cancel; the other pass leaves by Esc. Both inputs are queued before the loop
        // starts.
        if (way == 0)
            Click(dialog->GetButtons()->GetButton(1)->button);
        else
            Type(27);
        dialog->DoModal(true);
        EXPECT_EQ(SettingsBytes(), before) << way;
    }
    EXPECT_TRUE(link.calls.empty());
    EXPECT_EQ(unanswered, 0);
}

}  // namespace
