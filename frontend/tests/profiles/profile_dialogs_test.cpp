// The profile dialogs driven by keys and clicks through their modal loops: the name asked before
// the first game (what it keeps, what keeps it open), the password asked again, the list of the
// profiles behind "more", and the country list.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/base/texts/country_names.h"
#include "core/base/user_data/settings.h"
#include "frontend/menus/menus_install.h"
#include "frontend/profiles/confirm_password_dlg.h"
#include "frontend/profiles/country_select_ctrl.h"
#include "frontend/profiles/more_players_dialog.h"
#include "frontend/root/front_screens.h"
#include "frontend/profiles/name_input.h"
#include "frontend/scenarios/scenario_item.h"
#include "frontend/tests/scenarios/panel_test_support.h"
#include "ui/controls/buttons/buttons_block.h"
#include "ui/controls/buttons/tiled_local_ctrl_item.h"
#include "ui/controls/lists/list_item_data.h"
#include "ui/controls/lists/simple_list_ctrl.h"
#include "ui/controls/text/text_ctrl.h"
#include "ui/controls/text/text_ctrl_ex.h"
#include "ui/controls/text/text_input_ctrl.h"
#include "ui/window_tree.h"

namespace {

// Plays whole sessions with the profile dialogs: characters, clicks and small steps are queued
// first, then the modal loop consumes them and its result is checked. A dialog that does not close
// on its input returns uitest::kNotAnswered, which is how the tests prove that an answer was
// refused. Names are followed into the settings file, while the password and the chosen profile
// are read from the dialog or through an output argument. Where a Run function builds the dialog
// itself, a queued step reaches it through the front window. Layout tests rely on the tile sizes
// set up here.
class ProfileDialogsTest : public fetest::PanelFixture {
protected:
    void SetUp() override {
        PanelFixture::SetUp();
        Text("enter_your_name", L"Your name:");
        Text("reg_confirmpwd", L"Again:");
        Text("menu_select_profile", L"Profiles");
        // The list takes its measures from these tiles: rows are 32 high, the list starts 55 down,
        // below the upper tile, and its width is 249 - 6 = 243.
        sprites.sizes[XMorePlayersDialog::kUpperTileName] = {249, 55};
        sprites.sizes[XMorePlayersDialog::kMiddleTileName] = {249, 32};
        sprites.sizes[XMorePlayersDialog::kLowerTileName] = {249, 59};
    }
    void TypeText(const std::wstring& text) {
        // Queues one character at a time; nothing reaches a dialog until its loop runs.
        for (wchar_t c : text) Type(static_cast<uint32_t>(c));
    }
    static std::string StoredName() { return GetSettingString("misc", "local_alias", "<none>"); }
    // Clicks the block's button of that index in the loop to come.
    void ClickButton(XButtonsBlock* block, int32_t index) { Click(block->GetButton(index)->button); }
};

TEST_F(ProfileDialogsTest, NameInputPlacesItsParts) {
    auto* dialog = new XNameInput();
    const XScreenSize screen = GetScreenSize();
    EXPECT_EQ(dialog->GetWidth(), 300);
    EXPECT_EQ(dialog->GetHeight(), 100);
    EXPECT_EQ(dialog->rect.left, (screen.width - 300) / 2);
    EXPECT_EQ(dialog->rect.top, (screen.height - 100) / 2);
    EXPECT_EQ(dialog->Input()->rect.left - dialog->rect.left, 80);
    EXPECT_EQ(dialog->Input()->rect.top - dialog->rect.top, 70);
    EXPECT_EQ(dialog->Input()->GetMaximumLength(), 20);
    const XTextCtrl* label = dialog->Label();
    EXPECT_EQ(label->rect.top - dialog->rect.top, 40);
    EXPECT_EQ(label->rect.left - dialog->rect.left, (300 - label->GetWidth()) / 2);
    XButtonsBlock* buttons = dialog->Buttons();
    EXPECT_EQ(buttons->GetButtonCount(), 1);
    // The buttons lie below the dialog's own rectangle, which is just 100 high.
    EXPECT_EQ(buttons->rect.top - dialog->rect.top, 120);
    EXPECT_EQ(buttons->rect.left - dialog->rect.left, (300 - buttons->GetWidth()) / 2);
    EXPECT_EQ(dialog->cancelKey, 0) << "Esc does not leave it";
    dialog->Destroy();
}

TEST_F(ProfileDialogsTest, NameInputKeepsWhatTheSettingsFileReadsBackAsTyped) {
    // Typed text, whether Enter closes the dialog, and the name then stored. A refused name leaves
    // the stored one empty. Outer spaces are cut and inner ones kept, so "  Bo Ek  " becomes "Bo
    // Ek"; of 22 letters the first 20 stay. Some literals are split in two because a hex escape
    // takes in every hex digit after it, and would swallow the B or D that follows.
    struct Case {
        const wchar_t* typed;
        bool closes;
        const char* stored;
    } cases[] = {
        {L"", false, ""},
        {L"    ", false, ""},
        {L"\x1b", false, ""},  // Esc does not leave it either
        {L"Alma", true, "Alma"},
        {L"abcdefghijklmnopqrst", true, "abcdefghijklmnopqrst"},   // 20 characters, whole
        {L"abcdefghijklmnopqrstuv", true, "abcdefghijklmnopqrst"}, // no room for more
        {L"  Bo Ek  ", true, "Bo Ek"},
        {L"Zo\xEB", true, "Zo\xEB"},
        {L"A\x416\x20AC" L"B", true, "AB"},  // beyond one byte: not taken
        {L"C\x7F\x85" L"D", true, "CD"},     // control characters: not taken
    };
    for (const Case& c : cases) {
        // Cleared for every case, so a name kept by the case before cannot pass for this one's
        // result.
        SetSettingString("misc", "local_alias", "");
        TypeText(c.typed);
        Type(13);
        // If the name is accepted, Enter ends the loop with 0. Otherwise the queued input runs out
        // with the dialog still open and the result is kNotAnswered.
        const int32_t result = (new XNameInput())->DoModal(true);
        EXPECT_EQ(result, c.closes ? 0 : uitest::kNotAnswered) << std::string(c.stored);
        EXPECT_EQ(StoredName(), c.stored);
    }
}

TEST_F(ProfileDialogsTest, NameInputOkButton) {
    auto* dialog = new XNameInput();
    // The first click finds an empty field and must not end the loop; the letters and the second
    // click are then taken by the same dialog.
    ClickButton(dialog->Buttons(), 0);  // empty: stays
    TypeText(L"Kit");
    ClickButton(dialog->Buttons(), 0);
    EXPECT_EQ(dialog->DoModal(true), 0);
    EXPECT_EQ(StoredName(), "Kit");
    // The main menu's registered entry runs the same dialog.
    TypeText(L"Lou");
    Type(13);
    RunNameInput(XNameInput::kFirstPlayer);
    // "Lou" alone, not "KitLou": the name stored before does not end up in front of the typed one.
    EXPECT_EQ(StoredName(), "Lou");
}

TEST_F(ProfileDialogsTest, TheSecondHotSeatPlayersNameIsAskedAndKeptApart) {
    Text("enter_second_name", L"Second player:");
    auto* dialog = new XNameInput(XNameInput::kSecondPlayer);
    EXPECT_EQ(dialog->Label()->GetText(), L"Second player:");
    dialog->Destroy();
    // The first player's name is set beforehand, so a write to the wrong key would replace "Lou"
    // by "Max".
    SetSettingString("misc", "local_alias", "Lou");
    TypeText(L"Max");
    Type(13);
    RunNameInput(XNameInput::kSecondPlayer);
    EXPECT_EQ(GetSettingString("misc", "second_alias", "<none>"), "Max");
    EXPECT_EQ(StoredName(), "Lou") << "the first name stays";
}

// The button order here is Cancel at 0 and OK at 1, the reverse of the profile list. The input
// takes 15 characters, against 20 for a name.
TEST_F(ProfileDialogsTest, ConfirmPasswordLayout) {
    auto* dialog = new XConfirmPasswordDlg();
    const XScreenSize screen = GetScreenSize();
    EXPECT_EQ(dialog->GetWidth(), 280);
    EXPECT_EQ(dialog->GetHeight(), 250);
    EXPECT_EQ(dialog->rect.left, (screen.width - 280) / 2);
    EXPECT_EQ(dialog->rect.top, (screen.height - 250) / 2);
    EXPECT_EQ(dialog->Input()->rect.left - dialog->rect.left, 57);
    EXPECT_EQ(dialog->Input()->rect.top - dialog->rect.top, 81);
    EXPECT_EQ(dialog->Input()->GetMaximumLength(), 15);
    EXPECT_EQ(dialog->Caption()->rect.top - dialog->rect.top, 46);
    EXPECT_EQ(dialog->Buttons()->rect.top - dialog->rect.top, 200);
    EXPECT_EQ(dialog->Buttons()->GetButtonCount(), 2);
    dialog->Destroy();
}

TEST_F(ProfileDialogsTest, ConfirmPasswordAnswers) {
    // The result is 1 for a cancelled dialog and 0 for an accepted one. A cancelled dialog gives
    // back an empty text even if "secret" was typed. Upper case is kept, and of the 18 characters
    // in the last case the first 15 remain.
    struct Case {
        const wchar_t* typed;
        uint32_t last;     // the closing character, 0: a button
        int32_t button;    // 0 cancel, 1 OK
        int32_t cancelled;
        const char* text;
    } cases[] = {
        {L"", 27, 0, 1, ""},
        {L"secret", 27, 0, 1, ""},
        {L"secret", 13, 0, 0, "secret"},
        {L"Secret", 0, 1, 0, "Secret"},
        {L"secret", 0, 0, 1, ""},
        {L"0123456789abcdefgh", 13, 0, 0, "0123456789abcde"},
    };
    for (const Case& c : cases) {
        auto* dialog = new XConfirmPasswordDlg();
        TypeText(c.typed);
        // Either a closing character or a button is queued, after the text, so the typing reaches
        // the input before the dialog closes.
        if (c.last) Type(c.last);
        else ClickButton(dialog->Buttons(), c.button);
        // False keeps the dialog alive after the loop, so its answer can still be read. The test
        // then has to destroy it.
        EXPECT_EQ(dialog->DoModal(false), c.cancelled) << c.text;
        EXPECT_EQ(dialog->IsCancelled(), c.cancelled != 0);
        EXPECT_EQ(dialog->GetText(), c.text);
        EXPECT_EQ(dialog->backdrop, nullptr) << "no backdrop";
        dialog->Destroy();
    }
}

TEST_F(ProfileDialogsTest, MorePlayersRowsAndScrollBar) {
    // Up to 13 rows the list grows with its content; from 14 on it stays at 13 rows, 13 * 32 = 416
    // high, and overflows. The cases at 13 and 14 sit on either side of that limit.
    struct Case {
        int rows;
        int32_t visible;
        bool scrollBar;
    } cases[] = {{1, 1, false}, {2, 2, false}, {13, 13, false}, {14, 13, true}, {20, 13, true}};
    for (const Case& c : cases) {
        auto* dialog = new XMorePlayersDialog();
        for (int i = 0; i < c.rows; ++i) dialog->AddRow("player" + std::to_string(i));
        root->AddChild(dialog, false);
        XSimpleListCtrl* list = dialog->List();
        EXPECT_EQ(dialog->GetVisibleRows(), c.visible) << c.rows;
        EXPECT_EQ(list->GetItemCount(), c.rows);
        EXPECT_EQ(list->GetWidth(), 249 - 6);
        EXPECT_EQ(list->GetHeight(), c.visible * 32);
        EXPECT_EQ(list->rect.top - dialog->rect.top, 55);
        EXPECT_EQ(list->IsOverflowing(), c.scrollBar) << c.rows;
        EXPECT_EQ(dialog->GetWidth(), list->GetWidth());
        // The 114 is the upper and the lower tile together, 55 + 59.
        EXPECT_EQ(dialog->GetHeight(), list->GetHeight() + dialog->Buttons()->GetHeight() + 114);
        EXPECT_EQ(dialog->Buttons()->rect.bottom, dialog->rect.bottom);
        // Asserted, because front() on an empty selection would be undefined.
        ASSERT_FALSE(list->GetSelection().empty());
        EXPECT_EQ(list->GetSelection().front(), list->GetItem(0)) << "the first row is selected";
        EXPECT_EQ(dialog->GetChosenAlias(), "player0");
        dialog->RemoveFromParent();
    }
}

TEST_F(ProfileDialogsTest, MorePlayersAnswers) {
    const std::vector<std::string> names{"charlie", "delta"};
    // OK on the first row, OK on the second, Cancel, Esc.
    std::string chosen;
    // Enter leaves this dialog open, unlike the name and password dialogs, so the script runs out.
    TypeText(L"\r");
    EXPECT_EQ(RunMorePlayers(names, &chosen), uitest::kNotAnswered) << "Enter is not OK";

    auto* dialog = new XMorePlayersDialog();
    for (const std::string& name : names) dialog->AddRow(name);
    // In this dialog button 0 is OK and button 1 is Cancel. No row is picked by the test, so the
    // answer is the first one, selected by default.
    ClickButton(dialog->Buttons(), 0);
    EXPECT_EQ(dialog->DoModal(false), 0);
    EXPECT_EQ(dialog->GetChosenAlias(), "charlie");
    dialog->Destroy();

    dialog = new XMorePlayersDialog();
    for (const std::string& name : names) dialog->AddRow(name);
    // The row is changed from inside the loop, when the dialog is already shown and its default
    // selection made.
    Then([dialog] { dialog->List()->SelectIndex(1); });
    ClickButton(dialog->Buttons(), 0);
    EXPECT_EQ(dialog->DoModal(false), 0);
    EXPECT_EQ(dialog->GetChosenAlias(), "delta");
    dialog->Destroy();

    // RunMorePlayers builds the dialog itself, so there is no pointer to click on beforehand.
    // After one empty step, the next step finds the dialog in front and queues the click from
    // within the loop.
    Then([] {});
    Then([this] {
        auto* front = dynamic_cast<XMorePlayersDialog*>(FrontModal());
        ASSERT_NE(front, nullptr);
        ClickButton(front->Buttons(), 1);
    });
    // The Cancel button and Esc are checked against separate result constants, and both leave no
    // chosen name.
    EXPECT_EQ(RunMorePlayers(names, &chosen), XMorePlayersDialog::kResultCancel);
    EXPECT_EQ(chosen, "");
    Type(27);
    EXPECT_EQ(RunMorePlayers(names, &chosen), kDialogCancelled);
    EXPECT_EQ(chosen, "");
    Then([] {});
    Then([this] {
        auto* front = dynamic_cast<XMorePlayersDialog*>(FrontModal());
        ASSERT_NE(front, nullptr);
        ClickButton(front->Buttons(), 0);
    });
    EXPECT_EQ(RunMorePlayers(names, &chosen), 0);
    EXPECT_EQ(chosen, "charlie");
}

TEST_F(ProfileDialogsTest, CountryList) {
    // The table of countries is global: a copy is kept here and put back at the end, since the
    // test clears it and adds its own names.
    const XCountryNames saved = gCountryNames;
    // Reads the entries as pairs of text and key2. The texts are copied, so the result stays valid
    // after the control is destroyed.
    auto texts = [](XCountrySelectCtrl* select) {
        std::vector<const XListItemData*> entries;
        select->GetEntries(entries);
        std::vector<std::pair<std::wstring, int32_t>> out;
        for (const XListItemData* e : entries) out.emplace_back(e->text, e->key2);
        return out;
    };
    gCountryNames.Clear();
    auto* empty = new XCountrySelectCtrl(8, 180);
    // With no names registered the control offers a single "World Wide" entry, with 0 in key2.
    EXPECT_EQ(texts(empty), (std::vector<std::pair<std::wstring, int32_t>>{{L"World Wide", 0}}));
    EXPECT_EQ(empty->GetWidth(), 180);
    empty->Destroy();

    RegisterCountryName(L"Zeta", L"ZZ");
    RegisterCountryName(L"beta", L"BB");
    RegisterCountryName(L"\xC4rland", L"AR");
    RegisterCountryName(L"Alpha", L"AA");
    auto* filled = new XCountrySelectCtrl(8, 180);
    // Sorted by character code and not by alphabet: Z (0x5A) comes before b (0x62), and 0xC4 after
    // both. The names were registered in another order. Once there are names, "World Wide" is gone
    // and key2 is 1 for the entries.
    EXPECT_EQ(texts(filled), (std::vector<std::pair<std::wstring, int32_t>>{
                                 {L"Alpha", 1}, {L"Zeta", 1}, {L"beta", 1}, {L"\xC4rland", 1}}));
    filled->Destroy();
    // Two controls were built and destroyed above, so each of the three log lines must be there
    // twice. The count has to come after the second Destroy.
    EXPECT_EQ(folders.log.Count("Begin XCountrySelectCtrl()"), 2);
    EXPECT_EQ(folders.log.Count("End XCountrySelectCtrl()"), 2);
    EXPECT_EQ(folders.log.Count("~XCountrySelectCtrl()"), 2);
    gCountryNames = saved;
}

}  // namespace

// Each showing of the profile list tells the online side first, before a row is selected.
TEST_F(ProfileDialogsTest, EveryShowingOfTheProfileListIsToldFirst) {
    int told = 0;
    XMorePlayersDialog* dialog = nullptr;
    // Set while dialog is still null, so the callback must not run before the constructor has
    // returned: it reads the dialog through the captured variable.
    gFrontScreens.profileSelectionShown = [&] {
        ++told;
        EXPECT_TRUE(dialog->List()->GetSelection().empty()) << "told before anything else";
    };
    dialog = new XMorePlayersDialog();
    dialog->AddRow("charlie");
    dialog->OnShow();
    // The first showing leaves a row selected. Without clearing it, the second callback would find
    // a selection that says nothing about the order within that showing.
    dialog->List()->DeselectAll();
    dialog->OnShow();
    EXPECT_EQ(told, 2);
    // The callback refers to local variables of this test, so it must not stay registered once the
    // test returns.
    gFrontScreens.profileSelectionShown = nullptr;
    dialog->Destroy();
}
