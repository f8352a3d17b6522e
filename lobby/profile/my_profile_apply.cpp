// The own profile page's changes: whether anything would be applied, applying them (local options
// as settings, personal data to the game server in one request), leaving the tab with unapplied
// changes, the online/offline switch and removing the local profile.
#include <algorithm>
#include <cstring>
#include <optional>

#include "core/base/texts/string_helpers.h"
#include "core/base/texts/text_table.h"
#include "core/base/user_data/log.h"
#include "core/base/user_data/settings.h"
#include "core/base/user_data/user_folders.h"
#include "frontend/profiles/country_select_ctrl.h"
#include "frontend/profiles/profiles.h"
#include "frontend/root/root_window.h"
#include "lobby/links/net_store_services.h"
#include "lobby/profile/my_profile.h"
#include "lobby/profile/profile_screen_dialogs.h"
#include "lobby/window/conn_info.h"
#include "lobby/window/connection_dialog.h"
#include "lobby/window/internet_game_win.h"
#include "lobby/window/lobby_message_box.h"
#include "net/connection/game_server.h"
#include "net/connection/server_probe.h"
#include "net/protocol/one_off_requests.h"
#include "net/rules/lobby_texts.h"
#include "net/rules/name_checks.h"
#include "net/store/net_data_store.h"
#include "ui/controls/buttons/check_box.h"
#include "ui/controls/buttons/tiled_local_ctrl_item.h"
#include "ui/controls/menus/select_ctrl.h"
#include "ui/controls/text/text_input_ctrl.h"
#include "ui/drop_child.h"
#include "ui/focus.h"

namespace {

// The same answer value serves both box kinds used here: Yes in a yes/no box and OK in the
// OK/cancel box of RemoveProfile.
constexpr uint32_t kApplyOkCancel = kLobbyBoxOk | 0x2;
constexpr int32_t kApplyAnswerYesOrOk = 0;

std::wstring ApplyShownText(const XSelectCtrl* selector) {
    std::wstring text;
    selector->Field()->GetText(text);
    return text;
}

// The id of the shown entry, 0 when the selector shows nothing.
int32_t ApplySelectedId(const XSelectCtrl* selector) {
    // An empty selector and a shown entry with id 0 give the same result, so callers that must
    // tell them apart test the shown text themselves, as the gender checks do.
    return ApplyShownText(selector).empty() ? 0 : selector->Field()->GetValue();
}

bool ApplyChatEnabled() {
    XNetDataStore* store = GetNetDataStore();
    return store && store->IsChatEnabled();
}

// The connection panel exists and has not found the game server unreachable.
bool ApplyServerReachable() {
    return gConnInfo && gConnInfo->IsServerSessionOff();
}

// At most N - 1 bytes are copied, so the last byte stays NUL and longer text is cut. Clearing the
// field first keeps the tail of a longer old text out: "Annabel" replaced by "Ann" leaves "Ann"
// followed by zeros.
template <size_t N>
void ApplyPutText(char (&field)[N], const std::string& text) {
    std::memset(field, 0, N);
    std::memcpy(field, text.data(), std::min(text.size(), N - 1));
}

void ApplyPutPassword(XNetAccountRecord& record, const std::string& password) {
    // Fourteen characters fill the field without a terminator.
    std::memset(record.password, 0, sizeof record.password);
    std::memcpy(record.password, password.data(), std::min(password.size(), sizeof record.password));
}

// Matches the words on display instead of the entry's id, so the keys must be the ones the
// selector was filled from. Other text, an empty selector included, gives 0.
int32_t ApplyOnlineStatusOf(const std::wstring& shown) {
    if (shown == GetText("ni_plst00")) return 2;
    if (shown == GetText("ni_plst01")) return 1;
    return 0;
}

}  // namespace

// A name whose first narrowed byte counts as an extra letter is replaced by its alternate name, if
// there is one; otherwise the narrowed text on display is used as it is.
std::string XMyProfile::SelectedCountry() const {
    const std::wstring shown = ApplyShownText(country_);
    std::string country = NarrowInput(shown);
    if (!country.empty() && IsExtraLetter(country[0])) {
        if (const std::optional<std::wstring> latin = CountryAlternateName(shown)) country = NarrowInput(*latin);
    }
    return country;
}

// Starts from the account copy so that fields the page does not edit, such as alias and rank,
// reach the server unchanged. An empty gender selector likewise keeps the old gender.
XNetAccountRecord XMyProfile::EditedAccount() const {
    XNetAccountRecord edited = account_;
    edited.emailNotice = emailNotify_->checked ? 1 : 0;
    ApplyPutText(edited.name, NarrowInput(name_->GetText()));
    ApplyPutText(edited.email, NarrowInput(email_->GetText()));
    ApplyPutPassword(edited, NarrowInput(password_->GetText()));
    ApplyPutText(edited.country, SelectedCountry());
    if (!ApplyShownText(gender_).empty()) edited.gender = gender_->Field()->GetValue();
    edited.accountState = ApplyOnlineStatusOf(ApplyShownText(onlineStatus_));
    return edited;
}

// Local options are compared first because they can be applied without the server. Rating and
// personal data count only while the server can take them, so offline edits of these raise no
// question on leaving.
bool XMyProfile::HasChanges() const {
    if (ApplySelectedId(refresh_) != GetSettingInt("network", "autorefresh", 0)) return true;
    // The setting holds milliseconds while the choices compare in seconds, so the stored value is
    // converted first. With no entry shown there is nothing to compare, and the limit counts as
    // unchanged.
    const XReconnectChoice* reconnect = SelectedReconnect();
    const int32_t storedSeconds =
        ReconnectSecondsOf(GetSettingInt("network", "ReconnectTimeLimit", kReconnectDefaultMs));
    if (reconnect && ReconnectChoiceSeconds(*reconnect) != storedSeconds) return true;
    if (!ApplyServerReachable() || !PeekGameServer() || !ApplyChatEnabled()) return false;
    const int32_t rating = ApplySelectedId(rating_);
    const int32_t ratingSetting = GetSettingInt("network", "RatingSystem", 0);
    if ((rating == kRatingGlicko && ratingSetting != 1) || (rating == kRatingClassic && ratingSetting != 0))
        return true;
    XNetAccountRecord edited = EditedAccount();
    if (ApplyShownText(gender_).empty()) edited.gender = account_.gender;
    return !(edited == account_);
}

void XMyProfile::Refuse(const char* key, XWin* focus) {
    ProfileScreenDialogs().tip(GetText(key));
    if (focus) SetFocus(focus);
}

int XMyProfile::OnApply() {
    ApplyChanges();
    return 0;
}

// The order matters: entries are checked, a new password is confirmed, local options are stored,
// and then personal data is compared and sent. Refusals, a cancelled confirmation and a failed
// send return true as well, so ConfirmLeave takes true to mean that this lobby still stands, not
// that the changes were saved.
bool XMyProfile::ApplyChanges() {
    XWinRef self(this);
    const std::string newPassword = NarrowInput(password_->GetText());
    if (newPassword.empty()) {
        Refuse("empty_password", password_);
        return true;
    }
    if (ApplyShownText(gender_).empty()) {
        Refuse("warning_no_gender", gender_);
        return true;
    }
    // A new password that would be sent is confirmed before anything is stored: a cancelled or
    // failed confirmation leaves the options as they were, the rating system among them.
    if (ApplyChatEnabled() && ApplyServerReachable() && newPassword != storedPassword_) {
        const std::optional<std::string> confirmed = ProfileScreenDialogs().confirmPassword();
        if (!confirmed) return true;
        // Exactly as typed: a password that differs in letter case is another password.
        if (*confirmed != newPassword) {
            Refuse("warning_081", password_);
            return true;
        }
    }
    const bool ratingChanged = StoreLocalOptions();
    // Without chat or the server the work ends here, with the local options already stored and the
    // personal data unsent.
    if (!ApplyChatEnabled() || !ApplyServerReachable()) {
        RunLobbyMessageBox(GetText("changes_apply_info"), kLobbyBoxOk);
        return true;
    }
    const XNetAccountRecord edited = EditedAccount();
    XNetAccountRecord stored;
    XNetDataStore* store = GetNetDataStore();
    if (store && store->GetAccountRecord(stored)) {
        // The store's copy gets the password this page last accepted, so a newly typed one makes
        // the records differ and is sent, while an untouched one does not cause a request by
        // itself.
        ApplyPutPassword(stored, storedPassword_);
        if (stored == edited) {
            RunLobbyMessageBox(GetText("changes_apply_info"), kLobbyBoxOk);
            // The second box is reached only when the rating system changed, and a restart needs a
            // Yes. After RestartLobby the page may be gone, hence the immediate return.
            if (ratingChanged && RunLobbyMessageBox(GetText("change_rating_system"), kLobbyBoxYesNo) == kApplyAnswerYesOrOk) {
                RestartLobby();
                return false;
            }
            return true;
        }
    }
    SendChanges(edited);
    return true;
}

// The old rating is read before it is overwritten, since the return value rests on comparing the
// two. An empty rating selector stores 0, an empty refresh selector stores 0 seconds, and an empty
// reconnect selector leaves its setting alone.
bool XMyProfile::StoreLocalOptions() {
    const int32_t oldRating = GetSettingInt("network", "RatingSystem", 0);
    const int32_t newRating = ApplySelectedId(rating_) == kRatingGlicko ? 1 : 0;
    SetSettingInt("network", "RatingSystem", newRating);
    const int32_t refreshSeconds = ApplySelectedId(refresh_);
    SetSettingInt("network", "autorefresh", refreshSeconds);
    if (const XReconnectChoice* reconnect = SelectedReconnect())
        SetSettingInt("network", "ReconnectTimeLimit", ReconnectChoiceLimitMs(*reconnect));
    LogDebug("profile options applied: refresh %d s, rating %d", refreshSeconds, newRating);
    return oldRating != newRating;
}

// Blocks in the connection dialog until the request ends. On success the page's password and
// account copy, the front end's current profile and the data store are updated together; updating
// just some of them would make the next comparison report false changes.
bool XMyProfile::SendChanges(const XNetAccountRecord& edited) {
    XPacket request, reply;
    BuildProfileChangeRequest(request, edited);
    auto* dialog = new XConnectionDialog(false);
    const bool sent = dialog->SendRequest(&request, &reply, GetText("nc_020"));
    RemoveAndDestroy(dialog);
    XNetDataStore* store = GetNetDataStore();
    if (sent) {
        // AccountText stops at the field's end, which a fourteen-character password without a
        // terminator needs.
        storedPassword_ = AccountText(edited.password);
        account_ = edited;
        SetCurrentProfile(ToFrontEndAccountRecord(edited));
        if (store) store->SetAccountRecord(edited);
        LogDebug("profile changes sent");
        RunLobbyMessageBox(GetText("changes_apply_info"), kLobbyBoxOk);
        return true;
    }
    LogDebug("profile changes not sent");
    // The account copy is reloaded before FillOptions and Refresh run, so the page is rebuilt from
    // the stored record and not from the values that failed to go out.
    LoadAccount();
    RunLobbyMessageBox(GetText("change_profile_warning1"), kLobbyBoxOk);
    FillOptions();
    Refresh();
    return false;
}

// The alias is copied out first because Leave can take this page down with the lobby; nothing
// after that call reads a member. If Leave refuses, the profile is not switched and no new lobby
// opens.
void XMyProfile::RestartLobby() {
    const std::string alias = AccountText(account_.alias);
    XInternetGameWin* lobby = gLobbyWin;
    if (!lobby) return;
    XWinRef keep(lobby);
    SetCurrentAlias(alias);
    if (!lobby->Leave(false, false)) return;
    SwitchProfile(alias, false);
    SetCurrentAlias(alias);
    if (gGame) gGame->AddChild(new XInternetGameWin(false), true);
}

// Without an account date in the store, or without changes, the tab is left with no question. No
// leaves with the edits unapplied; Yes hands the decision to ApplyChanges, which holds the tab
// back only when it has restarted the lobby.
bool XMyProfile::ConfirmLeave() {
    XNetDataStore* store = GetNetDataStore();
    if (!store || !store->HasAccountDate() || !HasChanges()) return true;
    if (RunLobbyMessageBox(GetText("save_changes_warning"), kLobbyBoxYesNo) != kApplyAnswerYesOrOk) return true;
    return ApplyChanges();
}

// Takes effect at once, without waiting for the Apply button.
int XMyProfile::OnStatusSelected(XTiledLocalCtrlItem* field) {
    if (!field) return 0;
    SetChatOnline(field->GetValue() == kStatusOnline);
    return 0;
}

// Two barriers stand before the deletion: the password must equal the stored one exactly, and the
// OK/cancel box must be accepted. Stopping at either leaves the profile untouched.
int XMyProfile::RemoveProfile() {
    XWinRef self(this);
    const std::optional<std::string> confirmed = ProfileScreenDialogs().confirmPassword();
    if (!confirmed) return 0;
    if (*confirmed != storedPassword_) {
        Refuse("warning_081", password_);
        return 0;
    }
    if (RunLobbyMessageBox(GetText("ni_028"), kApplyOkCancel) != kApplyAnswerYesOrOk) return 0;
    LogDebug("profile removed");
    // The profile is deleted before the last one is looked up, so that the search runs without it;
    // the alias it finds is then switched to, and the lobby is left last.
    DeleteCurrentProfile();
    FindLastProfile();
    SwitchProfile(GetLastProfileAlias(), false);
    if (gLobbyWin) gLobbyWin->Leave(false, true);
    return 0;
}
