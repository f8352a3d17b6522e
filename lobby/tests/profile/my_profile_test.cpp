// The own profile page against the test game server: the standing of an account, the reconnect
// selector's stored limits, the checks before anything is applied (an empty password, no gender, a
// new password confirmed in another letter case; none of them stores the options chosen with the
// data), the profile change sent as request 91 (also a new password, which the server then takes),
// the local options alone while offline, a rating change alone, a refused change restoring the
// page, the e-mail box, a notice to an invalid address, and the mentoring row.
#include "lobby/profile/my_profile.h"

#include <cstring>

#include "lobby/profile/awards_gallery.h"
#include "lobby/profile/traffic_lights.h"
#include "lobby/tests/profile/profile_page_support.h"
#include "net/protocol/server_protocol.h"
#include "tools/test_servers/server_faults.h"
#include "ui/controls/buttons/check_box.h"
#include "ui/controls/buttons/tiled_local_ctrl_item.h"
#include "ui/controls/menus/select_ctrl.h"
#include "ui/controls/pictures/icon.h"
#include "ui/controls/text/text_ctrl.h"
#include "ui/controls/text/text_ctrl_ex.h"
#include "ui/controls/text/text_input_ctrl.h"

namespace {

std::wstring Shown(const XSelectCtrl* selector) {
    std::wstring text;
    selector->Field()->GetText(text);
    return text;
}

class MyProfileTest : public profiletest::ProfilePageFixture {
protected:
    XMyProfile* Open() {
        GetNetDataStore()->SetAccountRecord(account);
        auto* page = new XMyProfile(1000, 680);
        root->AddChild(page, false);
        page->OnShow();
        return page;
    }
};

TEST_F(MyProfileTest, TheStandingOfAnAccount) {
    XMyProfile* page = Open();
    EXPECT_FALSE(page->IsRefreshPending());
    // Rank 9 with 90000 classic points: rank 10 needs 100000.
    EXPECT_EQ(page->ValueLabel(XMyProfile::kNextRank)->GetText(), L"10000");
    EXPECT_EQ(page->ValueLabel(XMyProfile::kVictories)->GetText(), L"24");
    EXPECT_EQ(page->ValueLabel(XMyProfile::kAlias)->GetText(), L"Anna");
    EXPECT_STREQ(page->ValueLabel(XMyProfile::kScore)->GetHelpText(), L"24/0/0");
    // 24 victories: no award yet, one victory to go, the whole gallery shaded.
    EXPECT_EQ(page->AwardIcon(), nullptr);
    ASSERT_EQ(page->NoAwardsText()->parent, page);
    EXPECT_STREQ(page->NoAwardsText()->GetHelpText(), L"1 to go");
    for (size_t i = 0; i < 5; ++i) EXPECT_TRUE(page->Gallery()->IsShaded(i)) << i;
    // The personal data in their inputs, the stored password among them.
    EXPECT_EQ(page->NameInput()->GetText(), L"Anna Berg");
    EXPECT_EQ(page->PasswordInput()->GetText(), L"secret");
    EXPECT_EQ(Shown(page->GenderSelector()), L"female");
    EXPECT_FALSE(page->HasChanges());

    // A victory more: the first award with the count to the next one.
    account.victories = 25;
    GetNetDataStore()->SetAccountRecord(account);
    page->Refresh();
    ASSERT_NE(page->AwardIcon(), nullptr);
    EXPECT_EQ(page->NoAwardsText()->parent, nullptr);
    EXPECT_STREQ(page->AwardIcon()->GetHelpText(), L"award_tooltip_01[br] [br]25 victories_next_award");
    EXPECT_FALSE(page->Gallery()->IsShaded(0));
    EXPECT_TRUE(page->Gallery()->IsShaded(1));
}

TEST_F(MyProfileTest, ReconnectLimitsAreSelectedAndStored) {
    const struct {
        int32_t stored;
        const wchar_t* shown;
    } cases[] = {{20000, L"no_reconnect"}, {10000000, L"always_reconnect"}, {180000, L"3 minutes"}};
    for (const auto& c : cases) {
        SetSettingInt("network", "ReconnectTimeLimit", c.stored);
        XMyProfile* page = Open();
        EXPECT_EQ(Shown(page->ReconnectSelector()), c.shown) << c.stored;
        EXPECT_FALSE(page->HasChanges()) << c.stored;
        page->RemoveFromParent();
    }
    // Chosen and applied, then shown again: stored, selected, nothing left to apply.
    const struct {
        const wchar_t* chosen;
        int32_t stored;
    } applied[] = {{L"always_reconnect", 10000000}, {L"30 seconds", 30000}, {L"1 minutes", 60000}};
    for (const auto& a : applied) {
        SetSettingInt("network", "ReconnectTimeLimit", 20000);
        XMyProfile* page = Open();
        ASSERT_EQ(page->ReconnectSelector()->SelectByText(a.chosen), 1);
        EXPECT_TRUE(page->HasChanges());
        EXPECT_TRUE(page->ApplyChanges());
        EXPECT_EQ(GetSettingInt("network", "ReconnectTimeLimit", 0), a.stored);
        page->FillOptions();
        EXPECT_EQ(Shown(page->ReconnectSelector()), a.chosen);
        EXPECT_FALSE(page->HasChanges());
        page->RemoveFromParent();
    }
    EXPECT_EQ(RequestsOf(kRequestChangeProfile), 0u) << "local options are never sent";
}

TEST_F(MyProfileTest, ChecksAndChangesOfThePersonalData) {
    const struct {
        const char* name;
        int32_t gender;            // the account's
        const wchar_t* password;   // typed
        std::optional<std::string> confirmation;
        const wchar_t* tip;        // null: none
        size_t sent;
        const char* serverPassword;
        bool optionsStored;        // the rating system and refresh period chosen with the data
    } cases[] = {
        {"empty password", 1, L"", "", L"empty_password", 0, "secret", false},
        {"no gender", -1, L"secret", "secret", L"warning_no_gender", 0, "secret", false},
        {"other case", 1, L"newpass", "NEWPASS", L"warning_081", 0, "secret", false},
        {"confirmation cancelled", 1, L"newpass", std::nullopt, nullptr, 0, "secret", false},
        {"name only", 1, L"secret", "unused", nullptr, 1, "secret", true},
        {"new password", 1, L"newpass", "newpass", nullptr, 1, "newpass", true},
    };
    for (const auto& c : cases) {
        fixture->server.World().AddAccount("Anna", "secret");
        gOwnPassword = "secret";
        account.gender = c.gender;
        SetSettingInt("network", "RatingSystem", 0);
        SetSettingInt("network", "autorefresh", 0);
        XMyProfile* page = Open();
        ASSERT_EQ(page->RatingSelector()->SelectById(kRatingGlicko), 1);
        ASSERT_EQ(page->RefreshSelector()->SelectByText(L"refresh_time_min_1"), 1);
        const size_t before = RequestsOf(kRequestChangeProfile);
        tips.clear();
        boxes.texts.clear();
        confirmation = c.confirmation;
        page->NameInput()->SetText(L"Anna B.");
        page->PasswordInput()->SetText(c.password);
        EXPECT_TRUE(page->ApplyChanges()) << c.name;
        EXPECT_EQ(tips, c.tip ? std::vector<std::wstring>{c.tip} : std::vector<std::wstring>{}) << c.name;
        EXPECT_EQ(RequestsOf(kRequestChangeProfile) - before, c.sent) << c.name;
        const XGameWorld::Account server = ServerAccount();
        EXPECT_EQ(server.password, c.serverPassword) << c.name;
        EXPECT_EQ(GetSettingInt("network", "RatingSystem", 0), c.optionsStored ? 1 : 0) << c.name;
        EXPECT_EQ(GetSettingInt("network", "autorefresh", 0), c.optionsStored ? 60 : 0) << c.name;
        if (c.sent) {
            EXPECT_STREQ(server.record.name, "Anna B.") << c.name;
            EXPECT_EQ(boxes.texts, std::vector<std::wstring>{L"changes_apply_info"}) << c.name;
            EXPECT_EQ(gOwnPassword, c.serverPassword) << c.name;
            EXPECT_FALSE(page->HasChanges()) << c.name;
        }
        page->RemoveFromParent();
    }
}

TEST_F(MyProfileTest, OfflineOnlyTheLocalOptionsAreSaved) {
    XMyProfile* page = Open();
    GetNetDataStore()->SetChatEnabled(false);
    page->NameInput()->SetText(L"Someone else");
    ASSERT_EQ(page->RefreshSelector()->SelectByText(L"refresh_time_min_1"), 1);
    EXPECT_TRUE(page->ApplyChanges());
    EXPECT_EQ(GetSettingInt("network", "autorefresh", 0), 60);
    EXPECT_EQ(boxes.texts, std::vector<std::wstring>{L"changes_apply_info"});
    EXPECT_EQ(RequestsOf(kRequestChangeProfile), 0u);
    EXPECT_STREQ(ServerAccount().record.name, "");
}

TEST_F(MyProfileTest, ARatingChangeAloneSendsNothingAndAsks) {
    SetSettingInt("network", "RatingSystem", 0);
    XMyProfile* page = Open();
    ASSERT_EQ(page->RatingSelector()->SelectById(kRatingGlicko), 1);
    EXPECT_TRUE(page->HasChanges());
    boxes.answers = {0, 1};  // OK, then No to the restart
    EXPECT_TRUE(page->ApplyChanges());
    EXPECT_EQ(boxes.texts, (std::vector<std::wstring>{L"changes_apply_info", L"change_rating_system"}));
    EXPECT_EQ(GetSettingInt("network", "RatingSystem", 0), 1);
    EXPECT_EQ(RequestsOf(kRequestChangeProfile), 0u);
    // The Glicko place and score are shown now, the next rank marked.
    page->Refresh();
    EXPECT_EQ(page->ValueLabel(XMyProfile::kNextRank)->GetText(), L"10000*");
}

TEST_F(MyProfileTest, ARefusedChangeRestoresThePage) {
    XMyProfile* page = Open();
    fixture->server.AddFault({kRequestChangeProfile, XFaultKind::ErrorWithText, 2});
    page->NameInput()->SetText(L"Anna B.");
    EXPECT_TRUE(page->ApplyChanges());
    EXPECT_EQ(boxes.texts, std::vector<std::wstring>{L"change_profile_warning1"});
    EXPECT_EQ(page->NameInput()->GetText(), L"Anna Berg");
    EXPECT_EQ(gOwnPassword, "secret");
    EXPECT_FALSE(page->HasChanges());
}

TEST_F(MyProfileTest, TheEmailBoxFollowsTheAddressAndTheStatusTheConnection) {
    XMyProfile* page = Open();
    page->EmailNotifyBox()->checked = 1;
    page->Tick();
    EXPECT_TRUE(page->EmailNotifyBox()->enabled);
    page->EmailInput()->SetText(L"not an address");
    page->Tick();
    EXPECT_FALSE(page->EmailNotifyBox()->enabled);
    EXPECT_EQ(page->EmailNotifyBox()->checked, 0);
    // No chat window: the indicator and the selector say offline.
    EXPECT_EQ(page->Lights()->State(), 0);
    EXPECT_EQ(Shown(page->StatusSelector()), L"net_offline");
    EXPECT_EQ(page->StatusSelector()->Field()->GetValue(), kStatusOffline);
}

TEST_F(MyProfileTest, ANoticeToAnInvalidAddressIsLeftOffWhenTheAccountIsLoaded) {
    account.emailNotice = 1;
    std::strcpy(account.email, "not an address");
    XMyProfile* page = Open();
    // Off in the copy and in the box as the page shows the account, before anything asks it.
    EXPECT_EQ(page->AccountCopy().emailNotice, 0);
    EXPECT_EQ(page->EmailNotifyBox()->checked, 0);
    EXPECT_FALSE(page->HasChanges());
    page->Refresh();
    EXPECT_EQ(page->AccountCopy().emailNotice, 0) << "a reload leaves it off too";
    // Applying sends the notice switched off.
    page->NameInput()->SetText(L"Anna B.");
    EXPECT_TRUE(page->ApplyChanges());
    EXPECT_EQ(ServerAccount().record.emailNotice, 0);
    EXPECT_STREQ(ServerAccount().record.name, "Anna B.");
}

TEST_F(MyProfileTest, TheMentoringRowFollowsTheRank) {
    const struct {
        int32_t rank;
        const wchar_t* box;  // null: no row
        const wchar_t* button;
    } cases[] = {
        {6, L"want_tobe_mentor", L"about_mentoring"}, {11, L"want_tobe_mentor", L"about_mentoring"},
        {3, L"want_tobe_student", L"about_mentors"},  {1, L"want_tobe_student", L"about_mentors"},
        {4, nullptr, nullptr},                         {5, nullptr, nullptr},
    };
    XMyProfile* page = Open();
    for (const auto& c : cases) {
        account.rank = c.rank;
        GetNetDataStore()->SetAccountRecord(account);
        page->Tick();
        const bool shown = page->MentoringBox() && page->MentoringBox()->parent == page;
        EXPECT_EQ(shown, c.box != nullptr) << c.rank;
        EXPECT_EQ(page->MentoringButton() && page->MentoringButton()->parent == page, c.box != nullptr) << c.rank;
        if (!c.box) continue;
        EXPECT_EQ(page->MentoringBox()->GetCaption(), c.box) << c.rank;
        std::wstring caption;
        page->MentoringButton()->GetText(caption);
        EXPECT_EQ(caption, c.button) << c.rank;
    }
}

TEST_F(MyProfileTest, TogglingMentoringQueuesTheChallenges) {
    account.rank = 3;
    XMyProfile* page = Open();
    ASSERT_NE(page->MentoringBox(), nullptr);
    // Unchecked while the store holds no mentoring challenge: nothing changes, nothing is queued.
    page->MentoringBox()->checked = 0;
    page->OnMentoringToggled();
    EXPECT_TRUE(lobbytest::Queued(GetActionQueue()).empty());
    // Checked: a student's request, sent with a fresh log-in.
    page->MentoringBox()->checked = 1;
    page->OnMentoringToggled();
    EXPECT_TRUE(GetNetDataStore()->IsStudent());
    EXPECT_EQ(lobbytest::Queued(GetActionQueue()), (std::vector<std::string>{"open Anna", "challenges"}));
    page->Tick();
    EXPECT_EQ(page->MentoringBox()->checked, 1) << "the box follows the store";
}

TEST_F(MyProfileTest, RemovingTheProfileNeedsTheExactPassword) {
    XMyProfile* page = Open();
    confirmation = "SECRET";
    page->RemoveProfile();
    EXPECT_EQ(tips, std::vector<std::wstring>{L"warning_081"});
    EXPECT_TRUE(boxes.texts.empty());
    confirmation = "secret";
    boxes.answer = 1;  // Cancel
    page->RemoveProfile();
    EXPECT_EQ(boxes.texts, std::vector<std::wstring>{L"ni_028"});
    EXPECT_EQ(gOwnAlias, "Anna");
}

}  // namespace
