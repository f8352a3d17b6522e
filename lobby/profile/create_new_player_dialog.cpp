/*
 * Takes a registration from typed fields to a local profile. The constructor lays the controls
 * out, and Tick keeps the notification box in step with the e-mail field and an open list above
 * its neighbours. OnRegister checks the fields, has the password confirmed, sends the form through
 * a connection dialog and writes the local profile only after the server has accepted. Until that
 * profile exists, each failure returns with the screen still open and the fields as typed. Both
 * ways out open the next screen first and take this one off its parent last.
 */
#include "lobby/profile/create_new_player_dialog.h"

#include <algorithm>
#include <vector>

#include "core/base/texts/country_names.h"
#include "core/base/texts/string_helpers.h"
#include "core/base/texts/text_table.h"
#include "core/base/user_data/log.h"
#include "core/base/user_data/settings.h"
#include "frontend/profiles/account_record.h"
#include "frontend/profiles/country_select_ctrl.h"
#include "frontend/profiles/profiles.h"
#include "frontend/root/front_screens.h"
#include "lobby/profile/meet_mentor_ctrl.h"
#include "lobby/profile/profile_screen_dialogs.h"
#include "lobby/window/connection_dialog.h"
#include "lobby/window/internet_game_win.h"
#include "net/protocol/registration_request.h"
#include "net/rules/lobby_texts.h"
#include "net/rules/name_checks.h"
#include "ui/controls/buttons/buttons_block.h"
#include "ui/controls/buttons/check_box.h"
#include "ui/controls/buttons/tiled_local_ctrl_item.h"
#include "ui/controls/menus/select_ctrl.h"
#include "ui/controls/text/text_ctrl.h"
#include "ui/controls/text/text_ctrl_ex.h"
#include "ui/controls/text/text_input_ctrl.h"
#include "ui/drop_child.h"
#include "ui/focus.h"
#include "ui/looks/tiled_win.h"
#include "ui/looks/ui_fonts.h"
#include "ui/window_tree.h"

namespace {

constexpr uint32_t kEnter = 13;
constexpr uint32_t kTab = 9;
constexpr uint32_t kLabelColour = 0xFF67A3D4;
constexpr int32_t kBackgroundHeight = 450;
constexpr int32_t kButtonsY = 460;
constexpr int32_t kInputWidth = 220;
constexpr int32_t kSelectorWidth = 180;
constexpr int32_t kSelectorRows = 8;
constexpr int32_t kLabelsEnd = 170;
constexpr int32_t kInputsX = 180;
constexpr int32_t kBoxesX = 64;
constexpr XPoint kInfoText{30, 272};
constexpr int32_t kInfoWidth = 380;
constexpr int32_t kInfoHeight = 100;
constexpr int32_t kInfoFormat = 1;
// network "country_code" of the Russian-language edition: its players are offered Russia first.
constexpr int32_t kRussianCountryCode = 17;
constexpr int32_t kDefaultCountryCode = 12;
// The two gender values are the item values of the list, and the chosen one goes into the form as
// it is, so changing them changes what the server receives.
constexpr int32_t kRegisterMale = 0;
constexpr int32_t kRegisterFemale = 1;
// Typed text: the inputs draw in black unless told otherwise, unreadable on their dark tiles.
constexpr uint32_t kInputColour = 0xFFFFFFFF;

// An empty result also stands for a selector without a field; OnRegister treats it as no choice
// made.
std::wstring ShownText(XSelectCtrl* selector) {
    std::wstring text;
    if (selector && selector->Field()) selector->Field()->GetText(text);
    return text;
}

// Labels are right-aligned: a label 60 wide starts at 170 - 60 = 110, which leaves 10 before the
// inputs at 180.
void Label(XWin* screen, const char* key, int32_t y) {
    auto* label = new XTextCtrl(GetText(key), kLabelColour, gUIFonts[kSystemFont13], 0);
    screen->AddChild(label, false);
    label->MoveToInParent(kLabelsEnd - label->GetWidth(), y);
}

}  // namespace

std::string RegistrationCountry(const std::wstring& shown) {
    const std::string country = NarrowInput(shown);
    // Only the first letter decides whether a name counts as Latin. The test for an empty name has
    // to come first, since country[0] is read right after it.
    if (country.empty() || !IsExtraLetter(country[0])) return country;
    // The table keeps a country's second name as the alternate of its first, in the order of its lines.
    std::vector<std::wstring> names;
    // The table is searched both ways, because the shown name may be the first of a pair or the
    // second. The first candidate that begins with a Latin letter wins.
    if (const std::optional<std::wstring> later = CountryAlternateName(shown)) names.push_back(*later);
    for (const auto& [first, later] : gCountryNames.alternateName)
        if (later == shown) names.push_back(first);
    for (const std::wstring& name : names) {
        const std::string narrow = NarrowInput(name);
        if (!narrow.empty() && !IsExtraLetter(narrow[0])) return narrow;
    }
    // With no Latin name in the table the narrowed original is sent, so the result is empty only
    // when the shown name narrows to nothing.
    return country;
}

XCreateNewPlayeDialog::XCreateNewPlayeDialog() {
    SetName("XCreateNewPlayeDialog");
    SetSize(kWidth, kHeight);
    background_ = new XTiledWin(kWidth, kBackgroundHeight, 1);
    AddChild(background_, false);
    background_->MoveToInParent(0, 0);

    Label(this, "alias", 41);
    Label(this, "reg_pwd", 73);
    Label(this, "name", 105);
    Label(this, "gender", 137);
    Label(this, "reg_email", 169);
    Label(this, "country", 201);

    // Added in the order the focus walks them, top to bottom.
    alias_ = new XTextInputCtrl(kInputWidth, kMaxAlias, false, XTextInputCtrl::kTiles);
    alias_->textColor = kInputColour;
    AddChild(alias_, false);
    alias_->MoveToInParent(kInputsX, 39);
    password_ = new XTextInputCtrl(kInputWidth, kMaxPassword, true, XTextInputCtrl::kTiles);
    password_->textColor = kInputColour;
    AddChild(password_, false);
    password_->MoveToInParent(kInputsX, 71);
    name_ = new XTextInputCtrl(kInputWidth, kMaxName, false, XTextInputCtrl::kTiles);
    name_->textColor = kInputColour;
    AddChild(name_, false);
    name_->MoveToInParent(kInputsX, 103);
    gender_ = new XSelectCtrl(kSelectorWidth, 0, false, kSelectorRows);
    gender_->AddItem(GetText("male"), kRegisterMale, nullptr);
    gender_->AddItem(GetText("female"), kRegisterFemale, nullptr);
    AddChild(gender_, false);
    gender_->MoveToInParent(kInputsX, 135);
    email_ = new XTextInputCtrl(kInputWidth, kMaxEmail, false, XTextInputCtrl::kTiles);
    email_->textColor = kInputColour;
    AddChild(email_, false);
    email_->MoveToInParent(kInputsX, 170);
    country_ = new XCountrySelectCtrl(kSelectorRows, kSelectorWidth);
    AddChild(country_, false);
    country_->MoveToInParent(kInputsX, 202);
    // The code 17 preselects Russia. Any other value, including the 12 used when the setting is
    // missing, preselects the United States. The selection goes by text, so these names have to
    // match the entries of the country list.
    const bool russian = GetSettingInt("network", "country_code", kDefaultCountryCode) == kRussianCountryCode;
    country_->SelectByText(russian ? L"Russia" : L"United States");

    auto* info = new XTextCtrlEx(GetText("registration_info"), kLabelColour, kInfoWidth, kInfoHeight,
                                 gUIFonts[kSystemFont13], kInfoFormat);
    AddChild(info, false);
    info->MoveToInParent(kInfoText.x, kInfoText.y);

    // This box needs no reaction to a click, as OnRegister reads its state when the form is sent.
    // The notification box below does need one, to note that the player has made a choice.
    systemInfo_ = new XCheckBox(GetText("ni_040"), true, XCallback<>([] { return 0; }), gUIFonts[kSystemFont13],
                                false);
    AddChild(systemInfo_, false);
    systemInfo_->MoveToInParent(kBoxesX, 348);
    notify_ = new XCheckBox(GetText("email_notify"), true, XCallback<>(&XCreateNewPlayeDialog::OnNotifyClicked, this),
                            gUIFonts[kSystemFont13], false);
    AddChild(notify_, false);
    notify_->MoveToInParent(kBoxesX, 388);

    buttons_ = new XButtonsBlock(2);
    buttons_->AddButton(GetText("stddb_cancel"), XCallback<>(&XCreateNewPlayeDialog::OnCancel, this));
    buttons_->AddButton(GetText("stddb_register"), XCallback<>(&XCreateNewPlayeDialog::OnRegister, this));
    AddChild(buttons_, false);
    buttons_->MoveToInParent((kWidth - buttons_->GetWidth()) / 2, kButtonsY);
    // Placing the screen comes last, when its size is set and the children exist to move with it.
    OnScreenResize();
}

// Once set, the mark stays for the life of the screen, and Tick no longer ticks the box by itself.
int XCreateNewPlayeDialog::OnNotifyClicked() {
    touched_ = 1;
    return 0;
}

int XCreateNewPlayeDialog::OnShow() {
    XWin::OnShow();
    if (alias_) SetFocus(alias_);
    LogDebug("registration shown");
    // Where the two selectors stand, for whoever drives the screen from outside (the walks).
    LogDebug("registration selectors at %d %d %d %d", gender_->rect.left, gender_->rect.top, country_->rect.left,
             country_->rect.top);
    // Button 1 is the register button because the constructor adds cancel first; swapping the two
    // there would log the wrong position.
    if (XButtonsBlockEntry* reg = buttons_->GetButton(1); reg && reg->button)
        LogDebug("registration button at %d %d", (reg->button->rect.left + reg->button->rect.right) / 2,
                 (reg->button->rect.top + reg->button->rect.bottom) / 2);
    return 0;
}

// Enter moves on like Tab and does not send the form; neither key reaches the base class.
int XCreateNewPlayeDialog::OnChar(uint32_t character) {
    if (character == kEnter || character == kTab) {
        FocusNext();
        return 0;
    }
    return XWin::OnChar(character);
}

int XCreateNewPlayeDialog::OnKeyDown() {
    if (MoveFocusByArrows(this)) return 0;
    return XWin::OnKeyDown();
}

void XCreateNewPlayeDialog::Draw() {
    buttons_->PlaceConnector();
    XWin::Draw();
}

void XCreateNewPlayeDialog::KeepOpenListOnTop() {
    // An open drop-down list hangs over the controls below its selector, which stand later in the
    // children and would be drawn over it and take its clicks: the open selector goes last while
    // it is open and back to its place (the focus order) when it closes.
    for (XSelectCtrl* selector : {static_cast<XSelectCtrl*>(gender_), static_cast<XSelectCtrl*>(country_)}) {
        const auto at = std::find(children.begin(), children.end(), selector);
        if (at == children.end()) continue;
        const bool raised = selector == raised_;
        // A selector that is already last needs no move and is not recorded, so there is nothing
        // to put back later. The position is noted before the erase, which invalidates the
        // iterator.
        if (selector->IsOpen() && !raised && at + 1 != children.end()) {
            raisedFrom_ = static_cast<size_t>(at - children.begin());
            children.erase(at);
            children.push_back(selector);
            raised_ = selector;
        } else if (!selector->IsOpen() && raised) {
            children.erase(at);
            // A selector taken from index 10 goes back in at 10, and the controls that had moved
            // down by one return to their places. The limit keeps the insertion inside the list if
            // children have gone in the meantime.
            children.insert(children.begin() + static_cast<std::ptrdiff_t>(std::min(raisedFrom_, children.size())),
                            selector);
            raised_ = nullptr;
        }
    }
}

// The order of the children is settled before the base class ticks them.
void XCreateNewPlayeDialog::Tick() {
    KeepOpenListOnTop();
    if (IsValidEmail(NarrowInput(email_->GetText()))) {
        notify_->Enable();
        // A valid address ticks the box only while the player has not clicked it. After a click,
        // an address that turns invalid still clears the box, and making it valid again enables
        // the box but leaves it unticked.
        if (!notify_->checked && !touched_) notify_->checked = 1;
    } else {
        notify_->checked = 0;
        notify_->Disable();
    }
    XWin::Tick();
}

int XCreateNewPlayeDialog::OnScreenResize() {
    PlaceBottomRight(this);
    return 0;
}

// Returning 0 lets a handler show the tip, move the focus and leave in one statement.
int XCreateNewPlayeDialog::Refuse(const char* key, XWin* focus) {
    ProfileScreenDialogs().tip(GetText(key));
    if (focus) SetFocus(focus);
    return 0;
}

int XCreateNewPlayeDialog::OnCancel() {
    XWinRef self(this);
    // The menu is opened while the parent is still known; after RemoveFromParent there would be
    // none to hand over.
    OpenMainMenu(parent);
    RemoveFromParent();
    return 0;
}

int XCreateNewPlayeDialog::OnRegister() {
    XWinRef self(this);
    // Alias and password are narrowed once, and the same strings are then checked, sent and
    // stored, so the server and the local profile get the same text.
    const std::string alias = NarrowInput(alias_->GetText());
    const std::string password = NarrowInput(password_->GetText());
    // When both are blank the alias gets the focus, being the upper field.
    if (IsBlankText(alias) || IsBlankText(password))
        return Refuse("warning_040", IsBlankText(alias) ? static_cast<XWin*>(alias_) : password_);
    // The check also keeps out every character a folder name would change ("a.b" and "a_b" never
    // share a profile folder).
    if (CheckPlayerName(alias) != 0) return Refuse("warning_082", alias_);
    const std::wstring countryShown = ShownText(country_);
    if (countryShown.empty()) return Refuse("warning_no_country", country_);
    if (ShownText(gender_).empty()) return Refuse("warning_no_gender", gender_);

    const std::optional<std::string> confirmed = ProfileScreenDialogs().confirmPassword();
    // No value means the player gave up the confirmation, so the screen stays as it is without a
    // tip. An empty string is still an answer and goes on to the comparison.
    if (!confirmed) return 0;
    // Exactly as typed: a password that differs in letter case is not the same password.
    if (*confirmed != password) return Refuse("warning_081", password_);

    XRegistrationForm form;
    form.name = NarrowInput(name_->GetText());
    form.email = NarrowInput(email_->GetText());
    form.country = RegistrationCountry(countryShown);
    form.alias = alias;
    form.password = password;
    // The system description is gathered only with the box ticked; otherwise the form keeps its
    // default.
    if (systemInfo_->checked) form.systemInfo = ProfileScreenDialogs().systemInfo();
    form.emailNotify = notify_->checked ? 1 : 0;
    form.gender = gender_->Field()->GetValue();
    XPacket request, reply;
    BuildRegistrationRequest(request, form);

    auto* connection = new XConnectionDialog(true);
    // The connection dialog outlives the request because a failed local save shows its message in
    // it. Each return below therefore has to call this first.
    auto dispose = [connection] { RemoveAndDestroy(connection); };
    XRegistrationReply answer;
    // The reply is read only when the request went through. A failed request and an unreadable
    // reply end alike: back on this screen, with the focus on the name.
    if (!connection->SendRequest(&request, &reply, GetText("nc_001")) || !ReadRegistrationReply(reply, &answer)) {
        dispose();
        SetFocus(name_);
        return 0;
    }
    // Zero means accepted. Any other result is a refusal, explained in the server's own words.
    if (answer.result != 0) {
        LogDebug("registration refused (%d)", answer.result);
        ProfileScreenDialogs().serverMessage(answer.message);
        dispose();
        return 0;
    }

    XAccountRecord record;
    SetAccountFieldText(record.alias, alias);
    SetAccountFieldText(record.name, form.name);
    SetAccountFieldText(record.email, form.email);
    SetAccountFieldText(record.country, form.country);
    SetAccountPassword(record, password);
    record.emailNotify = form.emailNotify;
    // The server already has the account here, so a failure concerns only the copy on this
    // computer. The current alias and the settings are left untouched.
    if (!CreateLocalProfile(record)) {
        connection->SetStatusText(GetText("nc_002"));
        connection->DoModal(false);
        dispose();
        SetFocus(name_);
        return 0;
    }
    // Counted after the new profile is written, so 1 means it is the first on this computer. With
    // 2 or more the player gets a tip and then the lobby; with 1, the mentor panel.
    const int32_t profiles = CountProfiles();
    if (profiles > 1) ProfileScreenDialogs().tip(GetText("warning_073"));
    dispose();
    SetCurrentAlias(alias);
    SetSettingInt("network", "GetPlayersList", 1);
    LogDebug("registration accepted: %d profiles", profiles);
    // The next window goes in while the parent is still known, before this screen leaves it.
    if (parent) {
        if (profiles > 1) parent->AddChild(new XInternetGameWin(false), true);
        else parent->AddChild(new XMeetMentorCtrl(), false);
    }
    RemoveFromParent();
    return 0;
}
