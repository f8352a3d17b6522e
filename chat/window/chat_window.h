#pragma once
// XChat: the one chat window of the program (gChat). It is the lobby's chat page in its full
// layout, a strip at the bottom of the game screen in its small layout, and in its simple layout a
// strip that no longer connects. It owns the chat client, drives its connection from its tick
// (connect, log-in, retries within the reconnect limit, the channels of the last session joined
// again), shows one conversation at a time (a channel or a private talk) under a row of tabs,
// sends what the player types, lists the members of the conversation with their presence, and
// answers the client (XChatOwner). The rooms of the implementation: chat_window.cpp (construction,
// layouts, drawing), chat_lifecycle.cpp (connection), chat_channels.cpp (channels, tabs, member
// list), chat_messages.cpp (lines, sending, colours, private talk), chat_rooms.cpp (presence and
// game rooms, watching, notices).
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "chat/presence/join_numbers.h"
#include "chat/presence/player_presence.h"
#include "chat/protocol/chat_owner.h"
#include "chat/protocol/my_chat_client.h"
#include "chat/window/chat_reconnect.h"
#include "lobby/window/lobby_chat.h"
#include "lobby/window/multiplayer_bg_win.h"

class XChatChannelButton;
class XChatRows;
class XCustomTextInputCtrl;
class XLocalButton;
class XSimpleListCtrl;
class XTextCtrl;
class XTiledLocalCtrlItem;
class XTransparentMultiLineCtrl;
class XBorderWithBg;
class enComplexSprite;
struct XChatTab;

inline constexpr int32_t kChatLayoutSmall = 1;
inline constexpr int32_t kChatLayoutFull = 2;
inline constexpr int32_t kChatLayoutSimple = 3;

inline constexpr int32_t kChatNotConnected = 0;
inline constexpr int32_t kChatConnecting = 1;

inline constexpr uint32_t kChatTextColour = 0xFFDDDDDD;
inline constexpr uint32_t kChatInfoColour = 0x67A3D4;
inline constexpr uint32_t kChatTitleColour = 0xFFFFC36B;
inline constexpr uint32_t kRetryIntervalMs = 15000;

// A chat tab: a channel or a private conversation, or the overflow button.
struct XChatTab {
    int32_t key = 0;
    XChatChannelButton* button = nullptr;
    bool overflow = false;
    bool isPrivate = false;
    std::string name;
};

// An entry of the chat's list dialogs: a channel, or (isPrivate) a user or private conversation.
struct XChatChoice {
    std::string name;
    bool isPrivate = false;
};
// The list dialog (caption, entries, with an OK button or display only); false when cancelled.
using XChatChooser = std::function<bool(const std::wstring& caption, const std::vector<XChatChoice>& entries,
                                        bool showOk, XChatChoice* chosen)>;
// The create-channel dialog; false when cancelled.
using XChatNameAsker = std::function<bool(std::string* name)>;
// Null puts the dialogs back.
void SetChatDialogs(XChatChooser chooser, XChatNameAsker asker);

class XChat : public XMultiplayerBgWin, public XChatOwner {
public:
    XChat(bool full, int32_t width, int32_t height);
    ~XChat() override;

    // --- Window ---
    void Destroy() override;
    void Draw() override;
    void Tick() override;
    void OnPlayerPresence(const std::string& alias, int32_t state) override;
    void MakeFull();
    void MakeSmall();
    void MakeSimple();
    void Layout();
    void ShowInLobby(int32_t tab);
    int32_t LayoutMode() const { return mode_; }
    // Polls the client for the time given (the lobby flushes the chat when it closes).
    void Poll(int32_t milliseconds);

    // --- Connection ---
    void Connect();
    void Run();
    void Disconnect();
    void Reconnect();
    int32_t GetConnectState() const { return connectState_; }
    int32_t GetLoginState() const { return loginState_; }
    bool StoreOpenChannels();
    // The clock of the window's timers (milliseconds); tests give their own.
    void SetClock(std::function<uint32_t()> clock);

    // --- Channels and tabs ---
    void SelectChannel(const std::string& name);
    void OpenPrivate(const std::string& alias);
    void ClosePrivate(const std::string& captionOrAlias);
    void LeaveChannel(const std::string& name);
    void LeaveCurrent();
    bool CanJoinMore();
    bool AddTab(const std::string& name, bool replace, bool isPrivate);
    void RebuildTabs();
    void LayoutTabs();
    void ResetView();
    void OnTabClicked(int32_t key);
    void JoinChannel(const std::string& name);
    // False (and a message) when the name exists or is no valid channel name.
    bool CreateChannel(const std::string& name);
    void JoinChannelDialog();
    void CreateChannelDialog();
    void PrivateDialog();
    // The private button's answer when every other user already has a conversation, or nobody is there.
    void NobodyNewToTalkTo();
    void SelectFromOverflow();
    void ShowMembers();
    void ShowChatMenu();
    void ColourDialog();
    void UpdateUserItem(const std::string& alias);
    const std::vector<XChatTab>& Tabs() const { return tabs_; }

    // --- Lines and sending ---
    void OnSend();
    // Sends the text to the open conversation (the private partner's, else the current channel);
    // false when none is open or the client is not ready.
    bool PostToConversation(const std::string& text);
    bool CheckOutgoing(const std::string& text, std::string* out);
    void ShowChannelHistory(const XChatChannelRecord& record);
    void ExpireAutomaticLines();
    void AddressUser(const std::string& alias);
    // The text view's lines as shown, for whoever reads the window (tests, the log of a walk).
    std::vector<std::wstring> ShownLines() const;
    void SetInputText(const std::wstring& text);
    std::wstring InputText() const;
    const std::wstring& Title() const { return title_; }

    // --- Presence and game rooms ---
    XPresenceView PresenceView();
    int32_t GetPlayerPresence(const std::string& alias, int32_t gameId);
    void JoinGame(const std::string& gameIdText, const XNetGameRecord& record);
    void LeaveGame(const std::string& gameIdText);
    void JoinGameObserve(const std::string& gameIdText, const XNetGameRecord& record);
    void StartObserving(int32_t result, int32_t gameId);
    void StopObserving(const std::string& gameIdText);
    void RefreshPresence();
    bool OpponentChanged() const { return opponentChanged_; }
    void ClearOpponentChanged() { opponentChanged_ = false; }
    bool SendNotice(const std::string& recipient, const std::string& gameIdText, const std::vector<uint8_t>& payload);

    XMyChatClient& Client() { return *client_; }
    std::string OwnAlias();
    XSimpleListCtrl* UserList() const { return userList_; }
    XChatRows* Rows() const { return rows_.get(); }
    XCustomTextInputCtrl* Input() const { return input_; }

    // --- XChatOwner ---
    void SetLoginState(int32_t state) override { loginState_ = state; }
    void OnAuthorised() override;
    void ShowInfo(const std::wstring& text) override;
    void ShowConnectionStatus() override;
    bool RunningNetworkGame(int32_t* gameId) override;
    void UpdateJoinButton() override;
    bool HasParent() override { return parent != nullptr; }
    void RejoinChannels() override;
    void OnJoined(const std::string& channel) override;
    void OnChannelLeft(const std::string& channel) override;
    void AddChatLine(const std::string& sender, const std::string& text, const std::string& time,
                     uint32_t colour) override;
    void ShowMemberList(const std::string& channel, int32_t clear) override;
    void RefreshMemberList() override;
    void OnPrivateMessage(const std::string& partner, const XChatLineRecord& line, bool own) override;
    void OnBinaryNotice(const std::string& sender, const std::string& gameId, const std::string& joinNumber,
                        XMemoryStream& notice) override;
    uint32_t GetUserColour(const std::string& alias) override;
    void RefreshButtons() override;
    void RefreshOwnColour() override;
    void ReportPresence(const std::string& alias) override;
    void OnUserDisconnected(const std::string& alias) override;
    void SendChatColour(const std::string& alias, const std::string& colour) override;
    void SetInputColour(uint32_t colour) override;
    void OnUserJoinedGame(const std::string& user, const std::string& gameId, const std::string& join) override;
    void OnUserJoinedGameObserve(const std::string& user, const std::string& gameId,
                                 const std::string& join) override;
    void OnUserLeftGame(const std::string& user, const std::string& gameId, const std::string& text) override;
    void OnUserLeftGameObserve(const std::string& user, const std::string& gameId,
                               const std::string& text) override;
    void OnUserCreatedInstantChallenge(const std::string& user, const std::string& scenario) override;
    void OnUserCanceledInstantChallenge(const std::string& user) override;
    void OnChallengeAccepted(const XChallengeRecord& record) override;
    void OnChallengeNotAccepted(const std::string& alias, const std::string& text) override;
    void OnRequestFailed(const std::string& alias, const std::string& text) override;
    void ShowRequestResult(bool ok, const std::string& text) override;

private:
    void MakeClient();
    void RemoveFullControls();
    void RemoveSmallControls();
    void MakeInput(int32_t width);
    void EnsureTextView();
    void LayoutSmall();
    void LayoutFull();
    void SetTitle(const std::wstring& text);
    void ClearView();
    void AddInfoLine(const std::wstring& text);
    void RemoveAllTabs();
    void RemoveTab(size_t index);
    XChatTab* FindTab(const std::string& name, bool isPrivate);
    int32_t TabsWidth() const;
    std::vector<std::string> JoinedChannels();
    std::vector<std::string> UntabbedChannels();
    std::vector<std::string> UntabbedConversations();
    void SelectAfterLeaving(const std::string& leftName);
    void PressTab(const std::string& name, bool isPrivate);
    bool FullyLoggedIn();
    void SetButtonEnabled(XTiledLocalCtrlItem* button, bool enabled);
    void OnStdHeight();
    void OnMaxHeight();
    void OnCloseStrip();
    void SendAnnouncement(const std::string& text);
    void FlashIfMinimised();
    uint32_t Now() const { return clock_(); }
    bool TryConnectCompletion();
    void RunReconnection();
    void RunConnected();

    std::unique_ptr<XMyChatClient> client_;
    std::unique_ptr<XChatRows> rows_;
    std::function<uint32_t()> clock_;
    int32_t mode_ = kChatLayoutFull;
    int32_t fullWidth_ = 0;
    int32_t fullHeight_ = 0;
    int32_t connectState_ = kChatNotConnected;
    int32_t loginState_ = 0;
    bool socketUp_ = false;
    bool offline_ = false;
    bool announceColour_ = true;
    bool newPrivateMessage_ = false;
    bool opponentChanged_ = false;
    XChatReconnectTimer reconnect_;
    uint32_t panelMask_ = 0;
    std::string addressee_;
    std::string selectAfterJoin_;
    std::string partnerAfterJoin_;
    std::wstring title_;
    int32_t nextTabKey_ = 1;
    std::vector<XChatTab> tabs_;
    XJoinNumbers joinNumbers_;

    XTransparentMultiLineCtrl* textView_ = nullptr;
    XCustomTextInputCtrl* input_ = nullptr;
    XTextCtrl* titleText_ = nullptr;
    XSimpleListCtrl* userList_ = nullptr;
    XBorderWithBg* textFrame_ = nullptr;
    XBorderWithBg* listFrame_ = nullptr;
    XTiledLocalCtrlItem* joinButton_ = nullptr;
    XTiledLocalCtrlItem* createButton_ = nullptr;
    XTiledLocalCtrlItem* privateButton_ = nullptr;
    XTiledLocalCtrlItem* settingsButton_ = nullptr;
    XTiledLocalCtrlItem* colourButton_ = nullptr;
    XTiledLocalCtrlItem* menuButton_ = nullptr;
    XLocalButton* stdHeightButton_ = nullptr;
    XLocalButton* maxHeightButton_ = nullptr;
    XLocalButton* closeButton_ = nullptr;
    enComplexSprite* bars_[2] = {};
    int32_t overflowWidth_ = 0;
    XRect loggedInput_;
    XRect loggedPrivate_;
    int32_t loggedPrivateEnabled_ = -1;
};

// [network] "ReconnectTimeLimit" clamped (clan-war play: without end).
int32_t ChatReconnectTimeLimit();

// The chat window, or null.
extern XChat* gChat;
// Creates gChat on first use; later switches its layout.
void ShowChat(bool full, int32_t width, int32_t height);
