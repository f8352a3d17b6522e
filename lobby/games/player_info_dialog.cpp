/*
 * Fetches another player's account with one blocking request while the dialog is being
 * constructed, then lays it out as ten rows with an optional avatar above them. The constructor
 * looks at the local avatar cache first, sends its checksums along, settles which picture to show
 * and hands it to Build, which sizes the window and fills the rows. Only a reply that unpacks
 * fully sets loaded_, and DoModal goes by that flag. The buttons are placed last, because their
 * position depends on the size Build chose.
 */
#include "lobby/games/player_info_dialog.h"

#include <cstring>

#include "core/base/texts/string_helpers.h"
#include "core/base/texts/text_format.h"
#include "core/base/texts/text_table.h"
#include "core/base/user_data/log.h"
#include "frontend/profiles/avatar_files.h"
#include "lobby/window/avatar_icon.h"
#include "lobby/window/connection_dialog.h"
#include "net/protocol/one_off_requests.h"
#include "net/protocol/player_info_reply.h"
#include "net/rules/lobby_helpers.h"
#include "net/rules/rank_names.h"
#include "net/rules/rating_estimates.h"
#include "net/store/net_data_store.h"
#include "platform/sys/launcher.h"
#include "ui/controls/buttons/buttons_block.h"
#include "ui/controls/pictures/border_with_bg.h"
#include "ui/controls/pictures/icon.h"
#include "ui/controls/text/text_ctrl.h"
#include "ui/drop_child.h"
#include "ui/looks/text_fitting.h"
#include "ui/looks/tiled_win.h"
#include "ui/looks/ui_fonts.h"
#include "ui/window_tree.h"

namespace {

// A picture moves the rows down by 113 - 37 = 76 pixels and the frame grows by the same 346 - 270
// = 76, so the space from the last row to the frame's end stays 53 pixels either way (346 - 293
// and 270 - 217).
constexpr int32_t kFrameHeightWithPicture = 346;
constexpr int32_t kFrameHeightWithout = 270;
constexpr int32_t kRowsWithPicture = 113;
constexpr int32_t kRowsWithout = 37;
constexpr int32_t kHeightWithPicture = 446;
constexpr int32_t kHeightWithout = 350;
constexpr XPoint kPictureFrameAt{191, 35};
constexpr int32_t kPictureFrameSize = 68;
constexpr int32_t kButtonsAboveBottom = 67;

// Maps each byte to one wide character and stops at the first zero or at the field's size, so a
// field filled to its end needs no terminator. The unsigned cast keeps a byte such as 0xE9 at 233
// instead of sign-extending it.
std::wstring Widen(const char* field, size_t size) {
    std::wstring out;
    for (size_t i = 0; i < size && field[i] != 0; ++i) out.push_back(static_cast<unsigned char>(field[i]));
    return out;
}

std::wstring Number(int32_t value) {
    return std::to_wstring(value);
}

}  // namespace

XPlayerInfoDialog::XPlayerInfoDialog(const XNetPlayerRecord& player) {
    SetName("XPlayerInfoDialog");
    const std::string alias(player.alias, strnlen(player.alias, sizeof player.alias));
    int32_t size = 0, byteSum = 0;
    uint32_t crc = 0;
    XIcon* cachedIcon = GetAvatarIcon(alias, false, false);
    // The icon and the file's checksums must both be there to count as cached; an icon alone is
    // not used and is destroyed below.
    const bool cached = cachedIcon != nullptr && LoadAvatarFile(alias, size, byteSum, crc);
    XPacket request, reply;
    BuildPlayerInfoRequest(request, alias, cached, byteSum, crc);

    auto* connection = new XConnectionDialog(false);
    // Made before the request because Build adds the mail button to it; OK is added after Build
    // and so comes second.
    buttons_ = new XButtonsBlock(0);
    AddChild(buttons_, false);
    XWin* picture = nullptr;
    if (connection->SendRequest(&request, &reply, GetText("nc_021"))) {
        XPlayerInfoReply info;
        switch (ReadPlayerInfoReply(reply, cached, byteSum, crc, &info)) {
            case XPlayerInfoUnpack::kStream:
                LogError("XPlayerInfoDialog::XPlayerInfoDialog - failed to unpack compressed stream");
                break;
            case XPlayerInfoUnpack::kRecord:
                LogError("XPlayerInfoDialog::XPlayerInfoDialog - failed to unpack US");
                break;
            case XPlayerInfoUnpack::kOk: {
                loaded_ = true;
                // The cached icon is shown only if the reply reports no difference and the
                // account's picture state is 2. Clearing cachedIcon passes it on to picture, so
                // the clean-up below does not destroy it.
                if (cached && !info.pictureDiffers && info.account.pictureState == 2) {
                    picture = cachedIcon;
                    cachedIcon = nullptr;
                } else if (cached) {
                    // Stale, or no longer confirmed on the server: fetched again on a later opening.
                    DeleteProfileFile(alias);
                }
                // A picture in the reply is stored first and the icon then made from the profile
                // files, so a failed write leaves the new picture unshown.
                if (info.pictureRead && !info.picture.empty() &&
                    WriteProfileFile(info.picture.data(), alias, info.picture.size()) != 0)
                    picture = GetAvatarIcon(alias, false, true);
                Build(info.account, picture);
                break;
            }
        }
    }
    if (cachedIcon) cachedIcon->Destroy();
    RemoveAndDestroy(connection);
    buttons_->AddButton(GetText("stddb_ok"), XCallback<>(&XPlayerInfoDialog::OnOkClicked, this));
    buttons_->MoveToInParent((GetWidth() - buttons_->GetWidth()) / 2, GetHeight() - kButtonsAboveBottom);
    OnScreenResize();
}

void XPlayerInfoDialog::Build(const XNetAccountRecord& account, XWin* picture) {
    hasPicture_ = picture != nullptr;
    auto* frame = new XTiledWin(kWidth, hasPicture_ ? kFrameHeightWithPicture : kFrameHeightWithout, 1);
    AddChild(frame, false);
    frame->MoveToInParent(0, 0);
    SetSize(kWidth, hasPicture_ ? kHeightWithPicture : kHeightWithout);
    const int32_t top = hasPicture_ ? kRowsWithPicture : kRowsWithout;
    enFont* font = gUIFonts[kSystemFont13];
    const bool glicko = RatingSystemSetting() == 1;
    // Labels and values_ share their row index, so a new row has to go into both arrays at the
    // same place, and the loop bound and layout heights have to follow.
    const std::wstring labels[10] = {GetText("alias"),    GetText("name"),          L"Email:",
                                     GetText("country"),  GetText("rank"),          GetText("score"),
                                     GetText("victories_txt"), GetText("defeats_txt"), GetText("draws_txt"),
                                     GetText("active_games")};
    values_[0] = Widen(account.alias, sizeof account.alias);
    values_[1] = Widen(account.name, sizeof account.name);
    values_[2] = Widen(account.email, sizeof account.email);
    values_[3] = Widen(account.country, sizeof account.country);
    values_[4] = GetRankName(account.rank);
    values_[5] = Number(glicko ? account.glickoScore : account.score);
    values_[6] = Number(account.victories);
    values_[7] = Number(account.defeats);
    values_[8] = Number(account.draws);
    values_[9] = Number(account.gamesInProgress);
    for (int32_t row = 0; row < 10; ++row) {
        const int32_t y = top + kRowStep * row;
        auto* label = new XTextCtrl(labels[row], kLabelColour, font, 0);
        AddChild(label, false);
        label->MoveToInParent(kLabelX, y);
        // The texts are cut to the column with "...", the whole text then its help text.
        const std::wstring shown = row <= 3 ? EllipsizeText(values_[row], kValueWidth, font) : values_[row];
        auto* value = new XTextCtrl(shown, kValueColour, font, 0);
        if (row <= 2 && shown != values_[row]) value->SetHelpText(values_[row].c_str());
        AddChild(value, false);
        value->MoveToInParent(kValueX, y);
    }
    email_ = std::string(account.email, strnlen(account.email, sizeof account.email));
    if (!email_.empty())
        buttons_->AddButton(GetText("net_send_email_2player"), XCallback<>(&XPlayerInfoDialog::OnMailClicked, this));
    if (hasPicture_) {
        auto* border = new XBorderWithBg(kPictureFrameSize, kPictureFrameSize, 0);
        AddChild(border, false);
        border->MoveToInParent(kPictureFrameAt.x, kPictureFrameAt.y);
        AddChild(picture, false);
        picture->MoveToInParent(kPictureFrameAt.x + 2, kPictureFrameAt.y + 2);
    }
}

// An unloaded dialog is already destroyed when 1 comes back, whatever destroyAfter says, so the
// caller must not touch it again.
int32_t XPlayerInfoDialog::DoModal(bool destroyAfter) {
    if (!loaded_) {
        Destroy();
        return 1;
    }
    return XDialog::DoModal(destroyAfter);
}

int XPlayerInfoDialog::OnScreenResize() {
    const XScreenSize screen = GetScreenSize();
    // Centres the window: 450 by 446 on a 1024 by 768 screen lands at 287, 161.
    MoveTo((screen.width - GetWidth()) / 2, (screen.height - GetHeight()) / 2);
    return 0;
}

// Replaces the base dialog's key handling, so no key press reaches it through this handler.
int XPlayerInfoDialog::OnKeyDown() {
    return 0;
}

void XPlayerInfoDialog::Draw() {
    buttons_->PlaceConnector();
    XDialog::Draw();
}

int XPlayerInfoDialog::OnMailClicked() {
    plat::GetLauncher().openAddress("mailto:" + email_);
    return 0;
}

int XPlayerInfoDialog::OnOkClicked() {
    Close(1);
    return 0;
}
