#pragma once
// XMyProfile: the lobby page of the "My profile" tab. It shows the player's standing (rank, place,
// score, points to the next rank, results, the current award), edits the personal data the game
// server keeps for the account (sent in one request through the connection dialog) and the local
// options of online play (settings), holds the avatar control, the awards gallery and the
// mentoring row, and removes the local profile.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "lobby/profile/reconnect_choice.h"
#include "lobby/window/multiplayer_bg_win.h"
#include "net/records/net_account_record.h"
#include "net/rules/rating_estimates.h"

class XAwardsGallery;
class XBorderWithBg;
class XCheckBox;
class XCountrySelectCtrl;
class XIcon;
class XManageAvatar;
class XSelectCtrl;
class XTextCtrl;
class XTextCtrlEx;
class XTextInputCtrl;
class XTiledLocalCtrlItem;
class XTrafficLights;

// Ids of the page's selectors.
inline constexpr int32_t kStatusOnline = 0;
inline constexpr int32_t kStatusOffline = 1;

class XMyProfile : public XMultiplayerBgWin {
public:
    static constexpr int32_t kInputWidth = 180;
    static constexpr int32_t kMaxName = 31;
    static constexpr int32_t kMaxPassword = 14;
    static constexpr int32_t kMaxEmail = 255;
    static constexpr int32_t kAwardFrameSize = 68;

    XMyProfile(int32_t width, int32_t height);
    ~XMyProfile() override;

    void Destroy() override;
    int OnShow() override;
    void Tick() override;
    int OnScreenResize() override;
    void OnDataChanged(int32_t kind) override;
    bool MayLeave() override { return ConfirmLeave(); }

    bool ConfirmLeave();
    void FillOptions();
    void Refresh();
    bool HasChanges() const;
    // False only when it restarted the lobby.
    bool ApplyChanges();
    int RemoveProfile();
    int OnApply();
    int OnStatusSelected(XTiledLocalCtrlItem* field);
    void UpdateMentoring();
    int OnMentoringToggled();

    // The standing's value labels, in the order of the labels: alias, rank, place, score, next rank,
    // victories, defeats, draws, in progress.
    enum Value { kAlias, kRank, kPlace, kScore, kNextRank, kVictories, kDefeats, kDraws, kInProgress, kValueCount };
    XTextCtrl* ValueLabel(Value value) const { return values_[value]; }
    XTextInputCtrl* NameInput() const { return name_; }
    XTextInputCtrl* PasswordInput() const { return password_; }
    XTextInputCtrl* EmailInput() const { return email_; }
    XSelectCtrl* GenderSelector() const { return gender_; }
    XCountrySelectCtrl* CountrySelector() const { return country_; }
    XSelectCtrl* OnlineStatusSelector() const { return onlineStatus_; }
    XSelectCtrl* RefreshSelector() const { return refresh_; }
    XSelectCtrl* ReconnectSelector() const { return reconnect_; }
    XSelectCtrl* StatusSelector() const { return status_; }
    XSelectCtrl* RatingSelector() const { return rating_; }
    XCheckBox* EmailNotifyBox() const { return emailNotify_; }
    XCheckBox* MentoringBox() const { return mentoringBox_; }
    XTiledLocalCtrlItem* MentoringButton() const { return mentoringButton_; }
    XTiledLocalCtrlItem* ApplyButton() const { return applyButton_; }
    XTiledLocalCtrlItem* RemoveButton() const { return removeButton_; }
    XTrafficLights* Lights() const { return lights_; }
    XManageAvatar* Avatar() const { return avatar_; }
    XAwardsGallery* Gallery() const { return gallery_; }
    XIcon* AwardIcon() const { return awardIcon_; }
    XTextCtrlEx* NoAwardsText() const { return noAwards_; }
    const XNetAccountRecord& AccountCopy() const { return account_; }
    bool IsRefreshPending() const { return refreshPending_; }
    const std::vector<XReconnectChoice>& ReconnectEntries() const { return reconnectChoices_; }

private:
    void BuildStanding();
    void BuildDetails();
    void BuildStatus();
    void SelectReconnect();
    void ShowCurrentAward(int32_t victories);
    void SetStandingTexts();
    void UpdateConnectionState();
    // The account copy from the data store; false when the store has none.
    bool LoadAccount();
    // Writes the rating system, the refresh period and the reconnect limit chosen on the page;
    // true when the rating system changed.
    bool StoreLocalOptions();
    // The selected reconnect entry, null when none is shown.
    const XReconnectChoice* SelectedReconnect() const;
    // The personal data as the controls hold them, over the account copy.
    XNetAccountRecord EditedAccount() const;
    std::string SelectedCountry() const;
    void RestartLobby();
    bool SendChanges(const XNetAccountRecord& edited);
    void Refuse(const char* key, XWin* focus);

    XNetAccountRecord account_;
    std::string storedPassword_;
    bool refreshPending_ = true;
    std::vector<XReconnectChoice> reconnectChoices_;

    // Standing.
    XBorderWithBg* standingBlock_ = nullptr;
    std::array<XTextCtrl*, kValueCount> labels_{};
    std::array<XTextCtrl*, kValueCount> values_{};
    XTextCtrl* awardLabel_ = nullptr;
    XBorderWithBg* awardFrame_ = nullptr;
    XIcon* awardIcon_ = nullptr;
    XTextCtrlEx* noAwards_ = nullptr;
    XManageAvatar* avatar_ = nullptr;
    // Personal details.
    XBorderWithBg* detailsBlock_ = nullptr;
    XTextCtrl* detailsTitle_ = nullptr;
    std::array<XTextCtrl*, 5> detailLabels_{};
    XTextInputCtrl* name_ = nullptr;
    XSelectCtrl* gender_ = nullptr;
    XCountrySelectCtrl* country_ = nullptr;
    XTextInputCtrl* password_ = nullptr;
    XTextInputCtrl* email_ = nullptr;
    // Status settings.
    XBorderWithBg* statusBlock_ = nullptr;
    XTextCtrl* statusTitle_ = nullptr;
    XCheckBox* emailNotify_ = nullptr;
    std::array<XTextCtrl*, 5> statusLabels_{};
    XSelectCtrl* onlineStatus_ = nullptr;
    XSelectCtrl* refresh_ = nullptr;
    XSelectCtrl* reconnect_ = nullptr;
    XSelectCtrl* status_ = nullptr;
    XTrafficLights* lights_ = nullptr;
    XSelectCtrl* rating_ = nullptr;
    // Mentoring row.
    XCheckBox* mentoringBox_ = nullptr;
    XTiledLocalCtrlItem* mentoringButton_ = nullptr;
    bool mentoringAsMentor_ = false;
    // Awards and buttons.
    XBorderWithBg* galleryBlock_ = nullptr;
    XAwardsGallery* gallery_ = nullptr;
    XTiledLocalCtrlItem* applyButton_ = nullptr;
    XTiledLocalCtrlItem* removeButton_ = nullptr;
};

// The information boxes of the mentoring row's button; each returns the box's result.
int ShowMentorInfo();
int ShowStudentInfo();

// A text field of the account record, up to its NUL or its end.
template <size_t N>
std::string AccountText(const char (&field)[N]) {
    size_t n = 0;
    while (n < N && field[n] != 0) ++n;
    return std::string(field, n);
}
