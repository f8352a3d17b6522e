/*
 * Shows a two-field form and turns it into a local profile once the server has accepted the alias
 * and password. The OK button, Enter in either input and Enter on the screen itself all lead to
 * OnOK, which checks the input, runs the request through a connection dialog and then creates the
 * profile. On success the lobby window takes this screen's place under the same parent; otherwise
 * the form stays with its text and gets the focus back.
 */
#include "lobby/profile/restore_profile.h"

#include <string>

#include "core/base/texts/text_table.h"
#include "core/base/user_data/log.h"
#include "core/base/user_data/settings.h"
#include "frontend/profiles/account_record.h"
#include "frontend/profiles/profiles.h"
#include "frontend/root/front_screens.h"
#include "lobby/profile/profile_screen_dialogs.h"
#include "lobby/window/connection_dialog.h"
#include "lobby/window/internet_game_win.h"
#include "net/protocol/registration_request.h"
#include "net/rules/name_checks.h"
#include "ui/controls/buttons/buttons_block.h"
#include "ui/controls/text/text_ctrl.h"
#include "ui/controls/text/text_input_ctrl.h"
#include "ui/drop_child.h"
#include "ui/focus.h"
#include "ui/looks/tiled_win.h"
#include "ui/looks/ui_fonts.h"
#include "ui/window_tree.h"

namespace {

constexpr uint32_t kRestoreEnter = 13;
constexpr uint32_t kRestoreTab = 9;
constexpr uint32_t kRestoreLabelColour = 0xFF67A3D4;
constexpr int32_t kRestoreInputWidth = 150;
constexpr int32_t kRestoreInputsX = 147;
constexpr int32_t kRestoreLabelsEnd = 135;
// Typed text: the inputs draw in black unless told otherwise, unreadable on their dark tiles.
constexpr uint32_t kRestoreInputColour = 0xFFFFFFFF;

}  // namespace

XRestoreProfile::XRestoreProfile() {
    SetName("XRestoreProfile");
    background_ = new XTiledWin(kWidth, kBackgroundHeight, 1);
    AddChild(background_, false);
    background_->MoveToInParent(0, 0);
    // Each pair is a text key and the label's y, 4 pixels below the top of its input (42 beside
    // 38, 72 beside 68).
    for (const auto& [key, y] : {std::pair<const char*, int32_t>{"alias", 42}, {"reg_pwd", 72}}) {
        auto* label = new XTextCtrl(GetText(key), kRestoreLabelColour, gUIFonts[kSystemFont13], 0);
        AddChild(label, false);
        // Right-aligned: whatever the width of the translated text, the label ends at x 135, 12
        // pixels before the inputs.
        label->MoveToInParent(kRestoreLabelsEnd - label->GetWidth(), y);
    }
    alias_ = new XTextInputCtrl(kRestoreInputWidth, kMaxAlias, false, XTextInputCtrl::kTiles);
    alias_->SetEnterHandler(XCallback<>(&XRestoreProfile::OnOK, this));
    alias_->textColor = kRestoreInputColour;
    AddChild(alias_, false);
    alias_->MoveToInParent(kRestoreInputsX, 38);
    password_ = new XTextInputCtrl(kRestoreInputWidth, kMaxPassword, true, XTextInputCtrl::kTiles);
    password_->SetEnterHandler(XCallback<>(&XRestoreProfile::OnOK, this));
    password_->textColor = kRestoreInputColour;
    AddChild(password_, false);
    password_->MoveToInParent(kRestoreInputsX, 68);

    buttons_ = new XButtonsBlock(2);
    buttons_->AddButton(GetText("stddb_ok"), XCallback<>(&XRestoreProfile::OnOK, this));
    buttons_->AddButton(GetText("stddb_cancel"), XCallback<>(&XRestoreProfile::OnCancel, this));
    AddChild(buttons_, false);
    buttons_->MoveToInParent((kWidth - buttons_->GetWidth()) / 2, kBackgroundHeight);
    // The height includes the button block, so the size can be set only after the buttons are in
    // it. The placement follows last because a bottom-right position depends on the final size.
    SetSize(kWidth, kBackgroundHeight + buttons_->GetHeight());
    OnScreenResize();
}

int XRestoreProfile::OnShow() {
    XWin::OnShow();
    if (alias_) SetFocus(alias_);
    LogDebug("profile restore shown");
    // Where the screen stands, for whoever drives it from outside (the walks).
    LogDebug("profile restore at %d %d", rect.left, rect.top);
    return 0;
}

int XRestoreProfile::OnChar(uint32_t character) {
    if (character == kRestoreEnter) return OnOK();
    if (character == kRestoreTab) {
        FocusNext();
        return 0;
    }
    return XWin::OnChar(character);
}

int XRestoreProfile::OnKeyDown() {
    // A key that moved the focus is used up and does not reach the base class.
    if (MoveFocusByArrows(this)) return 0;
    return XWin::OnKeyDown();
}

void XRestoreProfile::Draw() {
    // Placed anew before each draw, so the connector is in position when the base class draws the
    // children.
    buttons_->PlaceConnector();
    XWin::Draw();
}

int XRestoreProfile::OnScreenResize() {
    PlaceBottomRight(this);
    return 0;
}

int XRestoreProfile::OnCancel() {
    XWinRef self(this);
    // The menu is opened under this screen's parent, so this must come before RemoveFromParent,
    // which clears that pointer.
    OpenMainMenu(parent);
    RemoveFromParent();
    return 0;
}

// Returns 0 on every path; the outcome shows only in what is on the screen. Empty fields are
// checked in form order and merely receive the focus, without a message.
int XRestoreProfile::OnOK() {
    XWinRef self(this);
    if (alias_->GetText().empty()) {
        SetFocus(alias_);
        return 0;
    }
    if (password_->GetText().empty()) {
        SetFocus(password_);
        return 0;
    }
    // The checks, the log-in and the local record all use these narrowed strings, so the name that
    // was checked is the one that is sent and stored.
    const std::string alias = NarrowInput(alias_->GetText());
    const std::string password = NarrowInput(password_->GetText());
    // The alias names the profile's folder on this computer: one the registration would refuse is
    // refused before the server is asked (so no two restored aliases share a folder either).
    if (CheckPlayerName(alias) != 0) {
        ProfileScreenDialogs().tip(GetText("warning_082"));
        SetFocus(alias_);
        return 0;
    }
    // The form gives up the focus while the connection dialog is in use; the failure path at the
    // end hands it back to the alias.
    SetFocus(nullptr);

    auto* connection = new XConnectionDialog(alias.c_str(), password.c_str());
    XPacket request, reply;
    BuildRestoreRequest(request);
    // A reply that is not a good one (an error the server sent back) is no acceptance.
    const bool accepted =
        connection->SendRequest(&request, &reply, GetText("nc_003")) && reply.GetStatus() == kPacketOk;
    if (accepted) {
        XAccountRecord record;
        SetAccountFieldText(record.alias, alias);
        SetAccountPassword(record, password);
        // The alias becomes the current one only after its profile exists, so a failed creation
        // leaves the current alias as it was.
        if (CreateLocalProfile(record)) {
            SetCurrentAlias(alias);
            RemoveAndDestroy(connection);
            SetSettingInt("network", "GetPlayersList", 1);
            LogDebug("profile restored");
            // The lobby is added while this screen still has its parent; after RemoveFromParent
            // there would be nothing to add it to.
            if (parent) parent->AddChild(new XInternetGameWin(false), true);
            RemoveFromParent();
            return 0;
        }
        // Said in the dialog, as the registration does, rather than left without a word.
        LogError("the restored profile %s could not be made on this computer", alias.c_str());
        connection->SetStatusText(GetText("nc_002"));
        // The server has accepted but the profile could not be made: the dialog shows the reason,
        // then control falls through to the clean-up shared with a refused request.
        connection->DoModal(false);
    }
    // The success path has already destroyed the dialog and returned, so it is destroyed once on
    // either path.
    RemoveAndDestroy(connection);
    SetFocus(alias_);
    return 0;
}
