#pragma once
// XManageAvatar: the avatar control of the own profile page. It shows the player's avatar in a
// 68 x 68 frame and offers three buttons: choose a JPEG picture on disk, upload it to the game
// server, and delete the avatar on the server. Both requests run in the modal connection dialog
// and bring back the account record, which the control hands to the online data store and
// reports to the page. An uploaded avatar waits for the server's confirmation: meanwhile the
// picture is shaded and marked "avatar_not_confirmed".
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "net/records/net_account_record.h"
#include "ui/win.h"

class XBorderWithBg;
class XIcon;
class XLocalButton;
class XTextCtrl;
class XTextCtrlEx;
class XTiledSprite;

// The avatar states of the account record.
inline constexpr int32_t kAvatarNone = 0;
inline constexpr int32_t kAvatarUnconfirmed = 1;

// Lets the player pick a picture file; none when the choice was cancelled. The game's own file
// browser unless a test sets its own (null puts the browser back).
using XAvatarFileChooser = std::function<std::optional<std::string>()>;
void SetAvatarFileChooser(XAvatarFileChooser chooser);

class XManageAvatar : public XWin {
public:
    static constexpr int32_t kFrameSize = 68;
    static constexpr int32_t kPictureInset = 2;
    static constexpr const char* kShadeTexture = "8513.dds";
    static constexpr const char* kNoAvatarTexture = "no_avatar.dds";

    XManageAvatar();
    ~XManageAvatar() override;

    void Destroy() override;
    void Draw() override;
    void Tick() override;

    // Copies the record and shows the player's cached avatar.
    void SetAccount(const XNetAccountRecord& record);
    // From the chosen file (1 when it is a 64 x 64 picture, else 0), or from the avatar cache
    // (always 0).
    int32_t LoadPicture(bool fromFile);
    int ChooseFile();
    int Upload();
    int Delete();
    void UpdateMarker();

    // Set after an upload or a delete changed the account; the page clears it and refreshes.
    bool TakeAccountChanged();

    const std::string& ChosenFile() const { return chosenFile_; }
    const XNetAccountRecord& Account() const { return account_; }
    XIcon* Picture() const { return picture_; }
    XLocalButton* LoadButton() const { return loadButton_; }
    XLocalButton* UploadButton() const { return uploadButton_; }
    XLocalButton* DeleteButton() const { return deleteButton_; }
    XTextCtrlEx* Marker() const { return marker_; }
    bool IsMarked() const;

private:
    void ReleasePicture();
    void PlacePicture();
    void ShowButton(XLocalButton* button, bool shown);
    void Layout();

    XIcon* picture_ = nullptr;
    XLocalButton* loadButton_ = nullptr;
    XLocalButton* uploadButton_ = nullptr;
    XLocalButton* deleteButton_ = nullptr;
    XBorderWithBg* frame_ = nullptr;
    XTextCtrl* title_ = nullptr;
    XTextCtrlEx* marker_ = nullptr;
    XTiledSprite* shade_ = nullptr;
    std::string chosenFile_;
    XNetAccountRecord account_;
    bool accountChanged_ = false;
    int32_t shownButtons_ = -1;
};
