/*
 * Shows the player's own avatar and lets them pick, upload or delete it through the game server.
 * The picture state in account_ decides which buttons Tick offers and whether the picture carries
 * the unconfirmed marker, while chosenFile_ holds the path of a picked picture. LoadPicture swaps
 * the picture shown, from the profile or from that path, and PlacePicture and UpdateMarker then
 * fit it and its marker into the page. An account record in a server reply replaces account_, is
 * passed to the data store and raises a flag that the owner collects with TakeAccountChanged.
 */
#include "lobby/profile/manage_avatar.h"

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <vector>

#include "core/base/user_data/log.h"
#include "core/base/texts/string_helpers.h"
#include "core/base/texts/text_table.h"
#include "core/base/user_data/user_folders.h"
#include "core/render/complex_sprite.h"
#include "frontend/files/file_dialog.h"
#include "frontend/profiles/avatar_files.h"
#include "frontend/profiles/profiles.h"
#include "lobby/window/avatar_icon.h"
#include "lobby/window/connection_dialog.h"
#include "lobby/window/lobby_message_box.h"
#include "net/avatars/avatar_upload.h"
#include "net/connection/game_server.h"
#include "net/files/file_io.h"
#include "net/protocol/one_off_requests.h"
#include "net/store/net_data_store.h"
#include "ui/controls/buttons/local_button.h"
#include "ui/controls/pictures/border_with_bg.h"
#include "ui/controls/pictures/icon.h"
#include "ui/controls/pictures/tiled_sprite.h"
#include "ui/controls/text/text_ctrl.h"
#include "ui/controls/text/text_ctrl_ex.h"
#include "ui/drop_child.h"
#include "ui/looks/ui_fonts.h"

namespace {

constexpr uint32_t kAvatarTitleColour = 0xFFFF8000;
constexpr uint32_t kAvatarMarkerColour = 0xFFFF6901;
constexpr uint32_t kAvatarCentred = 1;
constexpr int32_t kAvatarTitleGap = 15;
constexpr int32_t kAvatarButtonGap = 10;
constexpr int32_t kAvatarMarkerMargin = 8;
// The sprite material that draws a picture with its own colours (the avatar icons' one).
constexpr int32_t kAvatarPictureMaterial = 41;

// Where the file browser opens: the home folder first, later where the last choice was made.
std::string& AvatarLastFolder() {
    static std::string folder;
    return folder;
}

std::optional<std::string> BrowseForAvatarPicture() {
    if (AvatarLastFolder().empty()) {
        // An unset or empty HOME falls back to the working directory.
        const char* home = std::getenv("HOME");
        AvatarLastFolder() = home && *home ? home : ".";
    }
    auto* browser = new XFileDialog("*.jpg;", AvatarLastFolder(), kFileOpen | kFileGoUpRow | kFileNoTitle, ".jpg");
    browser->SetTitle(L"Open Image File...");
    const bool chosen = browser->DoModal(false) == kFileAccepted;
    std::optional<std::string> path;
    // The path is taken out before the browser that holds it is destroyed.
    if (chosen) path = browser->GetSelectedPath();
    browser->Destroy();
    if (path) {
        // "/pictures/me.jpg" leaves "/pictures" for next time. A file directly under the root
        // leaves an empty folder, so the next browse starts from the home folder again.
        const size_t slash = path->find_last_of('/');
        if (slash != std::string::npos) AvatarLastFolder() = path->substr(0, slash);
    }
    return path;
}

XAvatarFileChooser& AvatarChooser() {
    static XAvatarFileChooser chooser;
    return chooser;
}

// Having no data store counts as chat being off.
bool AvatarChatOn() {
    XNetDataStore* store = GetNetDataStore();
    return store && store->IsChatEnabled();
}

}  // namespace

// Setting an empty chooser brings back the built-in file browser, since ChooseFile falls back to
// it.
void SetAvatarFileChooser(XAvatarFileChooser chooser) {
    AvatarChooser() = std::move(chooser);
}

XManageAvatar::XManageAvatar() {
    SetName("XManageAvatar");
    title_ = new XTextCtrl(GetText("avatar"), kAvatarTitleColour, gUIFonts[kSystemFont24], -1);
    AddChild(title_, false);
    frame_ = new XBorderWithBg(kFrameSize, kFrameSize, 0);
    AddChild(frame_, false);
    // The three buttons are created here but not added; Tick attaches the ones that apply.
    loadButton_ = new XLocalButton(XCallback<>(&XManageAvatar::ChooseFile, this), "avatar_load_btn");
    loadButton_->SetName("load");
    loadButton_->SetHelpText(GetText("load_avatar_tooltip").c_str());
    uploadButton_ = new XLocalButton(XCallback<>(&XManageAvatar::Upload, this), "avatar_upload_btn");
    uploadButton_->SetName("upload");
    uploadButton_->SetHelpText(GetText("upload_avatar_tooltip").c_str());
    deleteButton_ = new XLocalButton(XCallback<>(&XManageAvatar::Delete, this), "avatar_ddelete_btn");
    deleteButton_->SetName("delete");
    deleteButton_->SetHelpText(GetText("delete_avatar_tooltip").c_str());
    const int32_t width = std::max(frame_->GetWidth() + loadButton_->GetWidth() + kAvatarButtonGap, title_->GetWidth());
    // Height is reserved for three buttons, so the page keeps its size however many are on show.
    const int32_t height = title_->GetHeight() + 3 * loadButton_->GetHeight() + 35;
    SetSize(std::max(width, kFrameSize), std::max(height, title_->GetHeight() + kAvatarTitleGap + kFrameSize));
    Layout();
}

XManageAvatar::~XManageAvatar() = default;

// The buttons, the marker and the shade may be outside the window tree at this moment, where the
// base class would not reach them, so they are released by hand. The picture goes first because
// the marker may be hanging on it.
void XManageAvatar::Destroy() {
    ReleasePicture();
    // The elements of a braced list are const copies, which cannot bind to a reference to a
    // pointer; std::ref lets the loop work on the members themselves.
    for (XLocalButton*& button : {std::ref(loadButton_), std::ref(uploadButton_), std::ref(deleteButton_)})
        DropChild(button);
    DropChild(marker_);
    if (shade_) {
        shade_->Destroy();
        shade_ = nullptr;
    }
    XWin::Destroy();
}

// Reading clears the flag, so a change is reported once.
bool XManageAvatar::TakeAccountChanged() {
    const bool changed = accountChanged_;
    accountChanged_ = false;
    return changed;
}

bool XManageAvatar::IsMarked() const {
    return marker_ && picture_ && marker_->parent == picture_;
}

void XManageAvatar::ReleasePicture() {
    if (!picture_) return;
    // The marker is detached first so that it outlives the picture and can be hung on the next
    // one.
    if (marker_ && marker_->parent == picture_) marker_->RemoveFromParent();
    DropChild(picture_);
}

void XManageAvatar::PlacePicture() {
    if (!picture_) return;
    if (picture_->parent != this) AddChild(picture_, true);
    picture_->MoveTo(frame_->rect.left + kPictureInset, frame_->rect.top + kPictureInset);
    // The marker is made 8 wider than the picture, so the halved difference is -4 and it reaches 4
    // past each side.
    if (marker_ && marker_->parent == picture_)
        marker_->MoveTo(picture_->rect.left + (picture_->GetWidth() - marker_->GetWidth()) / 2, picture_->rect.top);
}

void XManageAvatar::SetAccount(const XNetAccountRecord& record) {
    account_ = record;
    LoadPicture(false);
    UpdateMarker();
}

// Answers 1 only when a picture from the chosen file is on show; loading from the profile answers
// 0 even when it works. The old picture is released before anything is checked, so after a failed
// file load nothing is shown until the caller loads another, as ChooseFile does.
int32_t XManageAvatar::LoadPicture(bool fromFile) {
    ReleasePicture();
    if (!fromFile) {
        picture_ = GetAvatarIcon(gOwnAlias, false, false);
        if (!picture_) {
            picture_ = new XIcon(kNoAvatarTexture, GetText("no_avatar_selected").c_str());
            // Falling back to the placeholder also forgets the chosen file, which is why
            // ChooseFile sets the path again after such a load.
            chosenFile_.clear();
        }
        PlacePicture();
        UpdateMarker();
        return 0;
    }
    std::vector<uint8_t> bytes;
    if (chosenFile_.empty() || !ReadFileBytes(chosenFile_, bytes)) {
        LogWarning("avatar picture \"%s\" could not be read", chosenFile_.c_str());
        return 0;
    }
    if (CheckAvatarPicture(bytes) != XAvatarPictureCheck::kAccepted) {
        LogWarning("avatar picture \"%s\" is not a %u x %u picture", chosenFile_.c_str(), kAvatarPictureSize,
                   kAvatarPictureSize);
        return 0;
    }
    enComplexSprite* sprite = MakePictureSprite(bytes);
    if (!sprite) return 0;
    sprite->setMaterial(kAvatarPictureMaterial);
    sprite->setColor(1.0f, 1.0f, 1.0f, 1.0f);
    picture_ = new XIcon(sprite, nullptr);
    PlacePicture();
    UpdateMarker();
    LogDebug("avatar picture chosen");
    return 1;
}

int XManageAvatar::ChooseFile() {
    XWinRef self(this);
    // The chooser is copied before the loop, so one installed while a choice is running takes
    // effect the next time.
    const XAvatarFileChooser chooser = AvatarChooser() ? AvatarChooser() : XAvatarFileChooser(BrowseForAvatarPicture);
    const std::string previous = chosenFile_;
    for (;;) {
        const std::optional<std::string> path = chooser();
        if (!path) break;
        chosenFile_ = *path;
        if (LoadPicture(true) == 1) break;
        // The picture shown before comes back with the file it came from.
        chosenFile_ = previous;
        // The earlier file is tried first; if there was none or it no longer loads, the profile's
        // picture or the placeholder takes its place.
        if (previous.empty() || LoadPicture(true) != 1) LoadPicture(false);
        chosenFile_ = previous;
        // The answer 0 asks for another file; any other ends the loop with the earlier picture
        // back.
        if (RunLobbyMessageBox(GetText(kWrongAvatarFileText), kLobbyBoxYesNo) != 0) break;
    }
    return 0;
}

int XManageAvatar::Upload() {
    XWinRef self(this);
    std::vector<uint8_t> bytes;
    const XAvatarUploadStep step = CheckAvatarUpload(AvatarChatOn(), chosenFile_, bytes);
    // Some outcomes of the check also drop the chosen file, and with it the upload button at the
    // next Tick.
    if (ClearsChosenFile(step)) chosenFile_.clear();
    if (step != XAvatarUploadStep::kSend) return 0;
    XPacket request, reply;
    if (!BuildAvatarUpload(request, chosenFile_, bytes)) {
        chosenFile_.clear();
        return 0;
    }
    auto* dialog = new XConnectionDialog(false);
    // When the request fails the chosen file is kept, so the player can try again.
    if (!dialog->SendRequest(&request, &reply, GetText("nc_035"))) {
        RemoveAndDestroy(dialog);
        return 0;
    }
    const XAvatarReply answer = ReadAvatarUploadReply(reply, gOwnPassword);
    // A reply counts as success only if it could be read and its result is above zero: 1 passes, 0
    // and -1 are refused.
    if (!answer.read || answer.result <= 0) {
        RemoveAndDestroy(dialog);
        LogDebug("avatar upload refused (%d)", answer.result);
        RunLobbyMessageBox(NarrowToWString(kAvatarUploadRefusedText), kLobbyBoxOk);
        return 0;
    }
    // The account record is optional here, whereas Delete treats a reply without one as a failure.
    if (answer.hasAccount) {
        account_ = answer.account;
        if (XNetDataStore* store = GetNetDataStore()) store->SetAccountRecord(account_);
        accountChanged_ = true;
    }
    RemoveAndDestroy(dialog);
    // The local copy is made only after the server has accepted. If it fails this is just logged,
    // because the upload itself stands.
    if (CopyFileToProfile(gOwnAlias, chosenFile_) == 0)
        LogWarning("avatar picture \"%s\" could not be kept", chosenFile_.c_str());
    LogDebug("avatar uploaded");
    RunLobbyMessageBox(GetText("upload_successfull"), kLobbyBoxOk);
    return 0;
}

int XManageAvatar::Delete() {
    XWinRef self(this);
    if (RunLobbyMessageBox(GetText("delete_av_warning"), kLobbyBoxYesNo) != 0) return 0;
    XPacket request, reply;
    BuildAvatarDeleteRequest(request);
    auto* dialog = new XConnectionDialog(false);
    const bool sent = dialog->SendRequest(&request, &reply, GetText("nc_036"));
    // A request that was not sent yields a default reply, so the one test below covers both cases.
    // Failure ends without a message and leaves the picture and the account as they were.
    const XAvatarReply answer = sent ? ReadAvatarDeleteReply(reply, gOwnPassword) : XAvatarReply{};
    if (!answer.read || answer.result <= 0 || !answer.hasAccount) {
        RemoveAndDestroy(dialog);
        return 0;
    }
    account_ = answer.account;
    if (XNetDataStore* store = GetNetDataStore()) store->SetAccountRecord(account_);
    accountChanged_ = true;
    RemoveAndDestroy(dialog);
    chosenFile_.clear();
    // The profile's file goes before the reload; otherwise LoadPicture could find the deleted
    // avatar again.
    DeleteProfileFile(gOwnAlias);
    LoadPicture(false);
    LogDebug("avatar deleted");
    RunLobbyMessageBox(GetText("delete_successfull"), kLobbyBoxOk);
    return 0;
}

void XManageAvatar::UpdateMarker() {
    if (!picture_ || picture_->parent != this) return;
    if (account_.pictureState != kAvatarUnconfirmed) {
        // The marker is only taken off, not destroyed, and serves again if a later picture is
        // unconfirmed.
        if (marker_ && marker_->parent) marker_->RemoveFromParent();
        return;
    }
    if (marker_ && marker_->parent == picture_) return;
    if (!marker_) {
        marker_ = new XTextCtrlEx(GetText("avatar_not_confirmed"), kAvatarMarkerColour, picture_->GetWidth() + kAvatarMarkerMargin,
                                  picture_->GetHeight(), gUIFonts[kSystemFont10], kAvatarCentred);
        marker_->SetHelpText(GetText("upload_successfull").c_str());
    }
    // The shade is never added as a child; Draw sizes, places and paints it by hand.
    if (!shade_) shade_ = new XTiledSprite(kShadeTexture, picture_->GetWidth(), picture_->GetHeight());
    picture_->AddChild(marker_, true);
    // PlacePicture positions the marker only while it hangs on the picture, so it has to run after
    // AddChild.
    PlacePicture();
}

void XManageAvatar::Draw() {
    XWin::Draw();
    if (!IsMarked() || !shade_) return;
    // The shade is kept from one picture to the next, so its size is taken anew at each draw.
    shade_->SetSize(picture_->GetWidth(), picture_->GetHeight());
    shade_->MoveTo(picture_->rect.left, picture_->rect.top);
    shade_->Draw();
    // The marker was already painted with the picture, beneath the shade; painting it again keeps
    // its text undimmed.
    marker_->Draw();
}

// Both cases look at the parent first, so calling this on every Tick changes nothing once the
// button is where it should be.
void XManageAvatar::ShowButton(XLocalButton* button, bool shown) {
    if (shown && button->parent != this) AddChild(button, true);
    if (!shown && button->parent) button->RemoveFromParent();
}

void XManageAvatar::Tick() {
    if (!PeekGameServer() || !AvatarChatOn()) {
        for (XLocalButton* button : {loadButton_, uploadButton_, deleteButton_}) ShowButton(button, false);
    } else {
        // Without an avatar the player can load a picture, and upload it once a file is chosen.
        // With one, confirmed or not, only delete is offered, so it has to be deleted before
        // another can be picked.
        const bool none = account_.pictureState == kAvatarNone;
        ShowButton(loadButton_, none);
        ShowButton(uploadButton_, none && !chosenFile_.empty());
        ShowButton(deleteButton_, !none);
        if (!picture_ || picture_->parent != this) {
            if (marker_ && marker_->parent) marker_->RemoveFromParent();
        } else {
            UpdateMarker();
        }
        Layout();
    }
    // Where the buttons are whenever the offered ones change, for whoever drives the page from
    // outside (the walks through the lobby).
    int32_t shown = 0;
    for (int32_t i = 0; XLocalButton* button : {loadButton_, uploadButton_, deleteButton_}) {
        // Load counts 1, upload 2 and delete 4, so load and upload together give 3. The positions
        // are logged only when this sum changes, not on every Tick.
        if (button->parent == this) shown |= 1 << i;
        ++i;
    }
    if (shown != shownButtons_) {
        shownButtons_ = shown;
        for (XLocalButton* button : {loadButton_, uploadButton_, deleteButton_})
            if (button->parent == this)
                LogDebug("avatar button %s at %d %d", button->GetName().c_str(),
                         (button->rect.left + button->rect.right) / 2, (button->rect.top + button->rect.bottom) / 2);
    }
    XWin::Tick();
}

void XManageAvatar::Layout() {
    title_->MoveTo(rect.left + (GetWidth() - title_->GetWidth()) / 2, rect.top);
    frame_->MoveTo(rect.left + (GetWidth() - frame_->GetWidth()) / 2, title_->rect.bottom + kAvatarTitleGap);
    std::vector<XLocalButton*> shown;
    for (XLocalButton* button : {loadButton_, uploadButton_, deleteButton_})
        if (button->parent == this) shown.push_back(button);
    const int32_t x = frame_->rect.right + kAvatarButtonGap;
    // Two buttons stand at the top and bottom of the frame, a single one at the bottom. Load
    // therefore moves up when a chosen file brings in the upload button.
    if (shown.size() >= 2) {
        shown[0]->MoveTo(x, frame_->rect.top);
        shown[1]->MoveTo(x, frame_->rect.bottom - shown[1]->GetHeight());
    } else if (shown.size() == 1) {
        shown[0]->MoveTo(x, frame_->rect.bottom - shown[0]->GetHeight());
    }
    // The picture is placed from the frame's position, so it has to follow after the frame has
    // moved.
    PlacePicture();
}
