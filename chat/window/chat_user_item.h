#pragma once
// XChatUserItem: one row of the chat's user list: a name tile with the user's presence icon and the
// long player tooltip (tinted yellow for a novice), and for other users the ignore box, the
// send-challenge button, and in one shared place the watch button (a user playing another game) or
// the create-game button (a user with open challenges). GetTextA is the alias and GetData 0 for a
// user who wants to play (presence 1), which the list's sort mode 5 raises above the rest.
#include <cstdint>
#include <string>

#include "ui/controls/buttons/ctrl_item.h"

class XCheckBox;
class XIcon;
class XLocalButton;
class XTiledLocalCtrlItem;

// The presence code's icon texture and tooltip key; null for a code above 5.
const char* PresenceIconTexture(int32_t presence);
const char* PresenceTooltipKey(int32_t presence);

// Whether and how a row offers watching its user's game.
inline constexpr int32_t kWatchCan = 0;
inline constexpr int32_t kWatchHidden = 1;
inline constexpr int32_t kWatchMapProblem = 3;
inline constexpr int32_t kWatchOtherMode = 4;

struct XRowWatch {
    int32_t state = kWatchHidden;
    std::wstring title;  // the watched game's scenario title ("this" when unknown)
    bool clanWar = false;
};

struct XRowLook {
    std::wstring tooltip;
    bool known = false;   // the data store knows the player: the tile gets its tint
    bool novice = false;
};

// What the rows read and do; the chat window answers (tests answer with their own).
class XChatRowSource {
public:
    virtual ~XChatRowSource() = default;
    virtual void AddressUser(const std::string& alias) = 0;
    virtual void SetIgnored(const std::string& alias, bool ignored) = 0;
    virtual void SendChallengeTo(const std::string& alias) = 0;
    virtual void WatchGameOf(const std::string& alias) = 0;
    virtual void CreateGameWith(const std::string& alias) = 0;
    virtual XRowWatch RowWatch(const std::string& alias, int32_t presence) = 0;
    virtual bool HasChallengesOf(const std::string& alias) = 0;
    // No game-server state, or its session is on: no challenges from the chat.
    virtual bool ChallengesBlocked() = 0;
    virtual XRowLook RowLook(const std::string& alias, int32_t presence) = 0;
};

class XChatUserItem : public XCtrlItem {
public:
    static constexpr int32_t kWidth = 209;
    static constexpr int32_t kHeight = 30;
    static constexpr int32_t kNameWidth = 125;
    static constexpr float kNoviceGreen = 0.3785f;

    XChatUserItem(const std::string& alias, bool own, bool ignored, bool mayChallenge, int32_t presence,
                  XChatRowSource* source);
    ~XChatUserItem() override;

    void Tick() override;
    const char* GetTextA() override { return alias_.c_str(); }
    int32_t GetData() override { return presence_ == 1 ? 0 : 1; }
    void Update(bool ignored, bool mayChallenge, int32_t presence);
    // Codes above 5 leave the shown icon; the same code keeps the same icon.
    void SetPresence(int32_t presence);
    void UpdateTooltip();

    int32_t Presence() const { return presence_; }
    const std::string& Alias() const { return alias_; }
    bool Ignored() const { return ignored_; }
    XIcon* PresenceIcon() const { return icon_; }
    XTiledLocalCtrlItem* NameTile() const { return name_; }
    XCheckBox* IgnoreBox() const { return ignoreBox_; }
    XLocalButton* ChallengeButton() const { return challengeButton_; }
    XLocalButton* WatchButton() const { return watchButton_; }
    XLocalButton* CreateGameButton() const { return createButton_; }

private:
    void SetTilePresence(int32_t presence);
    void MakeIgnoreBox();
    void ShowChallengeButton(bool show);
    void ShowCreateGameButton(bool show);
    void UpdateWatchButton();
    XLocalButton* AddButton(const char* name, const char* tooltip, int32_t x, int (XChatUserItem::*click)());
    bool WantsCreateGame(int32_t presence);
    int OnNameClick();
    int OnIgnoreClick();
    int OnChallengeClick();
    int OnWatchClick();
    int OnCreateGameClick();

    std::string alias_;
    bool own_ = false;
    bool ignored_ = false;
    bool mayChallenge_ = false;
    int32_t presence_ = 5;
    XChatRowSource* source_ = nullptr;
    XTiledLocalCtrlItem* name_ = nullptr;
    XIcon* icon_ = nullptr;
    XCheckBox* ignoreBox_ = nullptr;
    XLocalButton* challengeButton_ = nullptr;
    XLocalButton* watchButton_ = nullptr;
    XLocalButton* createButton_ = nullptr;
};
