// The registration and restore screens against the test game server over loopback sockets: the
// refusals before anything is sent (a blank alias before the alias check, a forbidden alias, one
// that would share another alias's folder, no gender, a password confirmed in another letter
// case), the server's own refusal, the first profile leading to the mentor meeting and a later one
// to the lobby; the restore's focus steps, a refused log-in and an accepted one.
#include <gtest/gtest.h>

#include <map>

#include <optional>

#include "core/base/texts/country_names.h"
#include "core/base/user_data/settings.h"
#include "core/base/texts/text_table.h"
#include "frontend/profiles/account_store.h"
#include "frontend/profiles/country_select_ctrl.h"
#include "frontend/profiles/profiles.h"
#include "lobby/profile/create_new_player_dialog.h"
#include "lobby/profile/meet_mentor_ctrl.h"
#include "lobby/profile/profile_screen_dialogs.h"
#include "lobby/profile/restore_profile.h"
#include "lobby/window/conn_info.h"
#include "lobby/window/connection_dialog.h"
#include "lobby/window/internet_game_win.h"
#include "net/actions/action_queue.h"
#include "net/connection/game_server.h"
#include "net/protocol/server_protocol.h"
#include "net/tests/net_test_support.h"
#include "net/tests/protocol/server_fixture.h"
#include "ui/controls/buttons/check_box.h"
#include "ui/controls/menus/select_ctrl.h"
#include "ui/controls/text/text_ctrl.h"
#include "ui/controls/text/text_ctrl_ex.h"
#include "ui/controls/text/text_input_ctrl.h"
#include "ui/focus.h"
#include "ui/tests/controls/controls_test_support.h"
#include "ui/tests/controls/list_controls_support.h"

namespace {

// The dialog's modal wait, pumped here; a failed log-in is cancelled once its lines stand.
void PumpDialog(XWin* win) {
    // The runner is installed on XConnectionDialog alone, so the window is one; the cast itself
    // checks nothing.
    auto* dialog = static_cast<XConnectionDialog*>(win);
    // Each pass ticks the dialog once, which lets the log-in proceed, and then asks whether it
    // still waits. The result is false when the wait ran out first.
    const bool ended = nettest::WaitFor([&] {
        dialog->Tick();
        // Three lines without a log-in count as a failure, and character 27 (Escape) closes the
        // dialog. Without it a refused log-in would keep the loop going until the wait runs out.
        if (!dialog->Lines().empty() && dialog->Lines().size() >= 3 && !dialog->IsLoggedIn()) dialog->OnChar(27);
        return !dialog->IsWaiting();
    });
    EXPECT_TRUE(ended);
    // After a timeout each line of the dialog becomes a failure message, so the test output shows
    // how far the log-in got.
    if (!ended)
        for (const std::wstring& line : dialog->Lines()) ADD_FAILURE() << std::string(line.begin(), line.end());
}

// Starts each test with a running server that knows two accounts, and with no local profile. The
// hooks write what the screens tell the player into tips and serverMessages, and tests compare
// these with the server's log and the windows under root.
class RegistrationScreensTest : public uitest::ControlsFixture {
protected:
    void SetUp() override {
        ControlsFixture::SetUp();
        scratch = std::make_unique<nettest::NetScratch>("default");
        fixture = std::make_unique<nettest::ServerFixture>();
        ASSERT_TRUE(fixture->started);
        // The registration logs in as this administrator with the password from the setting below,
        // so the two have to agree.
        fixture->server.World().AddAccount("admin", "root pw");
        // Serves two purposes: an alias already taken for the registration, and an existing
        // account for the restore.
        fixture->server.World().AddAccount("Bert", "pw");
        SetSettingString("network", "admin_password", "root pw");
        gRefreshProfileVideo = [] {};
        // Profiles of earlier tests are not this scratch folder's.
        gLastProfileAlias.clear();
        // The first profile leads to another screen than a later one, and tests count profiles
        // from zero, so a leftover entry would change their outcome.
        gProfileList.clear();
        XConnectionDialog::SetModalRunner(PumpDialog);
        XProfileScreenDialogs dialogs;
        dialogs.tip = [this](const std::wstring& text) { tips.push_back(text); };
        dialogs.confirmPassword = [this] { return confirmation; };
        // Keeps the text itself, so that tests can compare it after the message is gone.
        dialogs.serverMessage = [this](const XNetMessageInfo& m) { serverMessages.push_back(m.Text()); };
        // A fixed text in place of the real machine's data, so the server's stored copy can be
        // compared exactly.
        dialogs.systemInfo = [] { return std::string("{OS: test}"); };
        SetProfileScreenDialogs(dialogs);
        for (const char* key : kKeys) gTextTable[key] = std::wstring(key, key + std::strlen(key));
    }
    void TearDown() override {
        // Open only after a registration or restore that went through to the lobby. It is closed
        // before the connection and the queue are released.
        if (gLobbyWin) CloseLobbyWindow(XInternetGameWin::kWindowName, false);
        if (gConnInfo) {
            gConnInfo->RemoveFromParent();
            gConnInfo->Destroy();
        }
        ReleaseGameServer();
        ReleaseActionQueue();
        for (const char* key : kKeys) gTextTable.erase(key);
        SetProfileScreenDialogs({});
        XConnectionDialog::SetModalRunner(nullptr);
        gRefreshProfileVideo = nullptr;
        gOwnPassword.clear();
        gLastProfileAlias.clear();
        gProfileList.clear();
        fixture.reset();
        scratch.reset();
        ControlsFixture::TearDown();
    }

    XCreateNewPlayeDialog* OpenRegistration() {
        auto* screen = new XCreateNewPlayeDialog();
        root->AddChild(screen, false);
        return screen;
    }
    // A form the server accepts for the alias.
    static void Fill(XCreateNewPlayeDialog* s, const std::wstring& alias) {
        s->AliasInput()->SetText(alias);
        // The same as the default of confirmation, so a filled form passes the password question
        // unless a test changes one of the two.
        s->PasswordInput()->SetText(L"Secret1");
        s->NameInput()->SetText(L"Anna Berg");
        s->EmailInput()->SetText(L"anna@example.org");
        s->GenderSelector()->SelectById(1);
        s->CountrySelector()->SelectByText(L"World Wide");
    }
    // The server is new for each test, so this is the number since the test began.
    size_t RequestsOf(int32_t id) {
        size_t n = 0;
        for (const XServerLogEntry& e : fixture->server.Log()) n += e.requestId == id ? 1 : 0;
        return n;
    }
    // Looks at the direct children of root only, which is where the screens are added; a window
    // nested deeper is not found.
    bool OnTree(const char* name) {
        for (XWin* child : root->children)
            if (child->GetName() == name) return true;
        return false;
    }

    static constexpr const char* kKeys[] = {"warning_040",        "warning_082",
                                            "warning_no_country", "warning_no_gender", "warning_081",
                                            "warning_073",        "male",              "female"};
    listtest::ListButtonRecords records;
    std::unique_ptr<nettest::NetScratch> scratch;
    std::unique_ptr<nettest::ServerFixture> fixture;
    std::vector<std::wstring> tips;
    std::vector<std::string> serverMessages;
    std::optional<std::string> confirmation = std::string("Secret1");
};

// Each row spoils one thing in an otherwise acceptable form and names the tip and the input that
// gets the focus. The counts after the loop show that none of the refusals reached the server.
TEST_F(RegistrationScreensTest, RefusalsBeforeAnythingIsSent) {
    const struct {
        const wchar_t* alias;
        const wchar_t* password;
        bool gender;
        std::optional<std::string> confirmation;
        const wchar_t* tip;  // null: stops silently
        const char* focus;
    } cases[] = {
        {L"   ", L"Secret1", true, "Secret1", L"warning_040", "alias"},       // blanks: before the alias check
        {L"Anna", L"  ", true, "Secret1", L"warning_040", "password"},
        {L"An*na", L"Secret1", true, "Secret1", L"warning_082", "alias"},
        {L"a.b", L"Secret1", true, "Secret1", L"warning_082", "alias"},       // would share "a_b"'s folder
        {L"Anna", L"Secret1", false, "Secret1", L"warning_no_gender", "gender"},
        {L"Anna", L"Secret1", true, std::nullopt, nullptr, nullptr},          // confirmation cancelled
        {L"Anna", L"Secret1", true, "secret1", L"warning_081", "password"},   // letter case counts
        {L"Anna", L"Secret1", true, "Secret12", L"warning_081", "password"},
    };
    for (const auto& c : cases) {
        XCreateNewPlayeDialog* s = OpenRegistration();
        Fill(s, c.alias);
        s->PasswordInput()->SetText(c.password);
        // Fill has already selected a gender, so this case starts again on a fresh screen and
        // leaves the selector alone. Name and e-mail stay empty here too, and the expected tip
        // shows that they do not stop the form before the gender does.
        if (!c.gender) {
            s->RemoveFromParent();
            s = OpenRegistration();
            s->AliasInput()->SetText(c.alias);
            s->PasswordInput()->SetText(c.password);
            s->CountrySelector()->SelectByText(L"World Wide");
        }
        // The password hook reads this member during OnRegister, so it has to be set before the
        // call.
        confirmation = c.confirmation;
        tips.clear();
        s->OnRegister();
        if (c.tip) {
            EXPECT_EQ(tips, std::vector<std::wstring>{c.tip}) << c.tip;
            // A focus other than "alias" or "password" means the gender selector. The one row with
            // a null focus also has a null tip and does not get here, which matters because a
            // std::string cannot be made from null.
            XWin* want = std::string(c.focus) == "alias"      ? static_cast<XWin*>(s->AliasInput())
                         : std::string(c.focus) == "password" ? static_cast<XWin*>(s->PasswordInput())
                                                              : static_cast<XWin*>(s->GenderSelector());
            EXPECT_TRUE(want->HasFocus()) << c.tip;
        } else {
            EXPECT_TRUE(tips.empty());
        }
        EXPECT_EQ(s->parent, root) << "the screen stays";
        s->RemoveFromParent();
    }
    EXPECT_EQ(RequestsOf(kRequestNewAccount), 0u);
    // Stronger than the request count: not even a log-in was tried in any of the cases.
    EXPECT_EQ(fixture->server.Connections(), 0);
}

TEST_F(RegistrationScreensTest, TheFirstProfileGoesToTheMentorMeeting) {
    XCreateNewPlayeDialog* s = OpenRegistration();
    Fill(s, L"Anna");
    // The notification box follows the address in Tick. This tick checks it for the valid address,
    // and that is why the server is expected to hold emailNotice 1 below.
    s->Tick();
    EXPECT_TRUE(s->NotifyBox()->checked);
    s->OnRegister();
    EXPECT_TRUE(tips.empty()) << "no tip for the first profile";

    // The administrator's session sent the nine items; the server keeps what they said.
    const std::vector<XServerLogEntry> log = fixture->server.Log();
    // The log-in of the administrator comes first and the registration second. ASSERT, because the
    // entries are indexed next and a shorter log would be read past its end.
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0].user, "admin");
    EXPECT_EQ(log[1].requestId, kRequestNewAccount);
    EXPECT_EQ(log[1].itemCount, 9);
    XGameWorld::Account account;
    ASSERT_TRUE(fixture->server.World().GetAccount("Anna", &account));
    EXPECT_EQ(account.password, "Secret1");
    EXPECT_STREQ(account.record.name, "Anna Berg");
    EXPECT_STREQ(account.record.email, "anna@example.org");
    EXPECT_STREQ(account.record.country, "World Wide");
    EXPECT_EQ(account.record.gender, 1);
    EXPECT_EQ(account.record.emailNotice, 1);
    EXPECT_EQ(account.systemInfo, "{OS: test}");

    // The local profile: current, with its alias and password.
    EXPECT_EQ(gOwnAlias, "Anna");
    EXPECT_EQ(gOwnPassword, "Secret1");
    EXPECT_EQ(CountProfiles(), 1);
    EXPECT_EQ(GetSettingInt("network", "GetPlayersList", 0), 1);
    EXPECT_TRUE(OnTree("XMeetMentorCtrl"));
    EXPECT_FALSE(OnTree("XCreateNewPlayeDialog"));
    // The mentor meeting takes the place of the lobby here; a later profile gets the lobby at
    // once.
    EXPECT_EQ(gLobbyWin, nullptr);
}

TEST_F(RegistrationScreensTest, ALaterProfileTellsAndOpensTheLobby) {
    // A local profile for Bert is what makes Anna's a later one. The form is filled as for the
    // first profile, yet it now leads to the tip and the lobby.
    XAccountRecord first;
    SetAccountFieldText(first.alias, "Bert");
    SetAccountPassword(first, "pw");
    ASSERT_TRUE(CreateLocalProfile(first));
    XCreateNewPlayeDialog* s = OpenRegistration();
    Fill(s, L"Anna");
    // Without the system information the server is told nothing of the machine.
    s->SystemInfoBox()->checked = 0;
    s->OnRegister();
    EXPECT_EQ(tips, std::vector<std::wstring>{L"warning_073"});
    EXPECT_NE(gLobbyWin, nullptr);
    EXPECT_FALSE(OnTree("XMeetMentorCtrl"));
    XGameWorld::Account account;
    ASSERT_TRUE(fixture->server.World().GetAccount("Anna", &account));
    // The hook would still return "{OS: test}", so the empty text comes from the unchecked box.
    EXPECT_EQ(account.systemInfo, "");
}

// Bert passes the local checks, since no local profile has that alias, but the account exists on
// the server. The refusal therefore comes from there and arrives through the serverMessage hook.
TEST_F(RegistrationScreensTest, TheServersRefusalKeepsTheScreen) {
    XCreateNewPlayeDialog* s = OpenRegistration();
    Fill(s, L"Bert");
    s->OnRegister();
    EXPECT_EQ(serverMessages, std::vector<std::string>{"The alias Bert is taken."});
    EXPECT_TRUE(OnTree("XCreateNewPlayeDialog"));
    EXPECT_EQ(s->AliasInput()->GetText(), L"Bert") << "the values are kept for corrections";
    // The local profile is made only after the server accepts, so a refusal leaves none behind.
    EXPECT_EQ(CountProfiles(), 0);
}

// The steps share one screen and each starts from the state the previous one left, so their order
// matters. Going from an invalid to a valid address checks the box, while going from one valid
// address to another keeps the player's choice.
TEST_F(RegistrationScreensTest, TheNotificationBoxFollowsTheAddress) {
    XCreateNewPlayeDialog* s = OpenRegistration();
    const struct {
        const wchar_t* email;
        bool click;  // the player clicks the box before the tick
        bool checked;
        bool enabled;
    } steps[] = {
        {L"nonsense", false, false, false},           // an invalid address unchecks and disables
        {L"anna@example.org", false, true, true},     // a valid one checks it
        {L"anna@example.org", true, false, true},     // unchecked by the player
        {L"anna@example.net", false, false, true},    // edited afterwards: stays unchecked
        {L"anna@", false, false, false},
    };
    for (const auto& step : steps) {
        s->EmailInput()->SetText(step.email);
        if (step.click) {
            // No mouse moves in the test, so the hover state is set by hand. Press and release
            // both fall two pixels inside the box and make one complete click.
            s->NotifyBox()->hovered = 1;
            s->NotifyBox()->OnLButtonDown(XPoint{s->NotifyBox()->rect.left + 2, s->NotifyBox()->rect.top + 2});
            s->NotifyBox()->OnLButtonUp(XPoint{s->NotifyBox()->rect.left + 2, s->NotifyBox()->rect.top + 2});
        }
        // The tick comes after the click, so it shows whether the box keeps the player's choice
        // while the address is unchanged.
        s->Tick();
        EXPECT_EQ(s->NotifyBox()->checked != 0, step.checked) << step.email;
        EXPECT_EQ(s->NotifyBox()->enabled != 0, step.enabled) << step.email;
    }
}

TEST_F(RegistrationScreensTest, CountriesInRussianLettersAreSentUnderTheirLatinNames) {
    // Either order of the table's lines: the Latin name is the one of the same code.
    for (bool latinFirst : {true, false}) {
        // The table is global; emptied here, it holds just the two lines of this pass in the order
        // under test.
        gCountryNames.Clear();
        if (latinFirst) RegisterCountryName(L"Germany", L"de");
        // Each wide character carries the value of one Windows-1251 byte: the first is 0xC3, not
        // the Unicode code U+0413 of the same letter. The shared code "de" links this name to the
        // Latin one.
        RegisterCountryName(L"\xC3\xE5\xF0\xEC\xE0\xED\xE8\xFF", L"de");  // Germany, Windows-1251 letters
        if (!latinFirst) RegisterCountryName(L"Germany", L"de");
        EXPECT_EQ(RegistrationCountry(L"\xC3\xE5\xF0\xEC\xE0\xED\xE8\xFF"), "Germany") << latinFirst;
    }
    EXPECT_EQ(RegistrationCountry(L"Germany"), "Germany");
    // Without an entry in the table the name comes back as single bytes of the same values, 0xC0
    // staying 0xC0.
    EXPECT_EQ(RegistrationCountry(L"\xC0\xE1\xE2"), "\xC0\xE1\xE2") << "no Latin name known: kept";
    gCountryNames.Clear();
}

TEST_F(RegistrationScreensTest, TheMentorMeetingTellsItsThreeTextsAndThenLetsGo) {
    // Set before the panel is made, because its times count from its opening and not from zero.
    clock.now = 100.0f;
    auto* panel = new XMeetMentorCtrl();
    root->AddChild(panel, false);
    const struct {
        float at;  // seconds after the panel opened
        int32_t step;
        bool enabled;
    } steps[] = {
        {1.9f, 0, false}, {2.0f, 1, false}, {6.9f, 1, false}, {7.0f, 2, false},
        {17.9f, 2, false}, {18.0f, 3, true}, {60.0f, 3, true},
    };
    // The texts change at 2, 7 and 18 seconds, and the table tests each limit just before and
    // exactly on it. Whole seconds are exact in a float: 107 - 100 is 7, so a limit belongs to the
    // next step. The button is enabled with step 3 only.
    for (const auto& step : steps) {
        clock.now = 100.0f + step.at;
        panel->Tick();
        EXPECT_EQ(panel->Step(), step.step) << step.at;
        EXPECT_EQ(panel->IsButtonEnabled(), step.enabled) << step.at;
    }
    // At most one step a frame: a late first frame shows the first text only.
    auto* late = new XMeetMentorCtrl();
    root->AddChild(late, false);
    // The loop left the clock at 160, which is when this panel opens. At 190 all three limits have
    // passed, yet the single tick moves it from step 0 to 1.
    clock.now += 30.0f;
    late->Tick();
    EXPECT_EQ(late->Step(), 1);
    late->RemoveFromParent();
    panel->RemoveFromParent();
}

TEST_F(RegistrationScreensTest, TheMentorMeetingNamesBothSidesOverTheirPortraits) {
    // These two keys are not in kKeys, so TearDown does not remove them and the test erases them
    // itself at its end.
    gTextTable["ni_020d"] = L"Federation";
    gTextTable["PL"] = L"League";
    auto* panel = new XMeetMentorCtrl();
    root->AddChild(panel, false);
    // Keyed by the distance from the panel's top left corner, so the result does not depend on
    // where the panel stands on the screen.
    std::map<std::pair<int32_t, int32_t>, std::wstring> names;
    for (XWin* child : panel->children) {
        auto* label = dynamic_cast<XTextCtrlEx*>(child);
        // Children of other kinds give null from the cast. Labels without lines are skipped too,
        // because front() on an empty list is undefined.
        if (label && !label->Lines().empty())
            names[{label->rect.left - panel->rect.left, label->rect.top - panel->rect.top}] =
                label->Lines().front().label->GetText();
    }
    // A missing label makes operator[] insert an empty name, so the comparison fails without a
    // crash. std::make_pair is needed because the macro would split a braced pair at its comma.
    EXPECT_EQ(names[std::make_pair(20, 18)], L"Federation");
    EXPECT_EQ(names[std::make_pair(565, 18)], L"League");
    panel->RemoveFromParent();
    gTextTable.erase("ni_020d");
    gTextTable.erase("PL");
}

// Takes over the server, its accounts and the hooks; only the screen opened differs.
class RestoreProfileTest : public RegistrationScreensTest {
protected:
    XRestoreProfile* OpenRestore() {
        auto* screen = new XRestoreProfile();
        root->AddChild(screen, false);
        return screen;
    }
};

// Alias and password are checked in that order: with both empty the alias gets the focus, and once
// it is filled the same call moves on to the password.
TEST_F(RestoreProfileTest, EmptyInputsOnlyMoveTheFocus) {
    XRestoreProfile* s = OpenRestore();
    s->OnOK();
    EXPECT_TRUE(s->AliasInput()->HasFocus());
    s->AliasInput()->SetText(L"Bert");
    s->OnOK();
    EXPECT_TRUE(s->PasswordInput()->HasFocus());
    EXPECT_EQ(fixture->server.Connections(), 0);
    EXPECT_EQ(s->PasswordInput()->GetMaximumLength(), 14) << "the log-in carries 14 characters";
}

TEST_F(RestoreProfileTest, AForbiddenAliasIsRefusedBeforeTheServer) {
    XRestoreProfile* s = OpenRestore();
    // The slash is the only thing wrong: with the password of the real account filled in, nothing
    // but the alias check can stop this form.
    s->AliasInput()->SetText(L"Be/rt");
    s->PasswordInput()->SetText(L"pw");
    s->OnOK();
    EXPECT_EQ(tips, std::vector<std::wstring>{L"warning_082"});
    EXPECT_EQ(fixture->server.Connections(), 0);
}

// The server knows Bert with another password, so the log-in itself fails and PumpDialog cancels
// the dialog. The account request, which would follow a log-in, is therefore not in the log.
TEST_F(RestoreProfileTest, ARefusedLogInKeepsTheScreenAndItsValues) {
    XRestoreProfile* s = OpenRestore();
    s->AliasInput()->SetText(L"Bert");
    s->PasswordInput()->SetText(L"wrong");
    s->OnOK();
    EXPECT_TRUE(OnTree("XRestoreProfile"));
    EXPECT_EQ(s->PasswordInput()->GetText(), L"wrong");
    EXPECT_EQ(CountProfiles(), 0);
    EXPECT_EQ(RequestsOf(kRequestExistingAccount), 0u);
}

TEST_F(RestoreProfileTest, AnAcceptedRestoreMakesTheProfileAndOpensTheLobby) {
    XRestoreProfile* s = OpenRestore();
    s->AliasInput()->SetText(L"Bert");
    s->PasswordInput()->SetText(L"pw");
    s->OnOK();
    EXPECT_EQ(RequestsOf(kRequestExistingAccount), 1u);
    EXPECT_FALSE(OnTree("XRestoreProfile"));
    EXPECT_NE(gLobbyWin, nullptr);
    EXPECT_EQ(gOwnAlias, "Bert");
    EXPECT_EQ(gOwnPassword, "pw");
    XAccountRecord stored;
    // Read back through the account store, so this checks what was saved and not just the globals
    // above.
    ASSERT_TRUE(GetAccountStore()->ReadPlayerInfoFileOf(&stored, "Bert"));
    EXPECT_EQ(AccountFieldText(stored.alias), "Bert");
    EXPECT_EQ(AccountPassword(stored), "pw");
    EXPECT_EQ(AccountFieldText(stored.name), "") << "only alias and password until the services refresh it";
}

TEST_F(RestoreProfileTest, AnErrorReplyIsNoAcceptance) {
    // Set before OnOK, since the request goes out during that call. Alias and password are right,
    // so the log-in succeeds and only the reply to the account request is an error. An answer
    // alone must not create a profile or open the lobby.
    fixture->server.AddFault({kRequestExistingAccount, XFaultKind::ErrorWithText, 0});
    XRestoreProfile* s = OpenRestore();
    s->AliasInput()->SetText(L"Bert");
    s->PasswordInput()->SetText(L"pw");
    s->OnOK();
    EXPECT_TRUE(OnTree("XRestoreProfile"));
    EXPECT_EQ(CountProfiles(), 0);
    EXPECT_EQ(gLobbyWin, nullptr);
}

}  // namespace
