#pragma once
// XInternetGameWin: the one window of online play, below the root window. It holds a tab bar of
// six pages, a refresh button, a tiled background and a logo; it decides when the lobby refresh
// is queued, animates the refresh button while the background connection works, counts unseen
// games and challenges in two tab captions, passes data changes and player presence to every
// page, and on leaving shuts the network side down. One instance at a time, gLobbyWin.
//
// The pages of tabs 0, 1, 2, 4 and 5 are made by the makers their Parts register
// (SetLobbyPageMaker); tab 3 is the chat window. A tab without a maker has no page.
#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "ui/win.h"

class XLocalAnimatedButton;
class XMultiplayerBgWin;
class XPacket;
class XTabCtrl;
class enComplexSprite;

inline constexpr int32_t kLobbyTabCount = 6;
inline constexpr int32_t kTabPlay = 0;
inline constexpr int32_t kTabGames = 1;
inline constexpr int32_t kTabSendChallenge = 2;
inline constexpr int32_t kTabChat = 3;
inline constexpr int32_t kTabProfile = 4;
inline constexpr int32_t kTabSentFinished = 5;

// Makes the page of a tab at the page rectangle's size; null when it cannot.
using XLobbyPageMaker = std::function<XMultiplayerBgWin*(int32_t width, int32_t height)>;
void SetLobbyPageMaker(int32_t tab, XLobbyPageMaker maker);

// The play-now page is told the number of open challenges.
using XOpenChallengesSink = std::function<void(XMultiplayerBgWin* playPage, int32_t count)>;
void SetOpenChallengesSink(XOpenChallengesSink sink);

class XInternetGameWin : public XWin {
public:
    static constexpr const char* kWindowName = "InternetGameWin";
    static constexpr int32_t kTabsWidth = 1024;
    static constexpr int32_t kTabsHeight = 738;
    static constexpr int32_t kTabStyle = 12;
    static constexpr int32_t kTabsTop = 30;

    explicit XInternetGameWin(bool withMentoring);
    ~XInternetGameWin() override;

    void Destroy() override;
    int OnShow() override;
    void Draw() override;
    void SetSize(int32_t width, int32_t height) override;
    void Tick() override;
    int OnScreenResize() override;
    virtual void CheckAutoRefresh();

    // The tab bar's change handler: non-zero lets the tab switch.
    int SetPage(int32_t tab);
    XMultiplayerBgWin* MakePage(int32_t tab);
    void SelectPage(int32_t tab);
    void NotifyDataChanged(int32_t kind);
    void NotifyPlayerPresence(const std::string& alias, int32_t state);
    bool UpdateTabCounters();
    void OnQueueDone(int32_t result, XPacket* reply);
    // Leaves the lobby after the questions; true when it closed.
    bool Leave(bool askConfirmation, bool toMainMenu);
    void CheckTab(int32_t tab);
    void EnableTab(int32_t tab);
    int32_t GetSelectedTab() const;
    XRect GetPageRect() const;
    void SetOpeningGame(bool opening) { openingGame_ = opening; }
    bool IsOpeningGame() const { return openingGame_; }

    // The page of the selected tab of gLobbyWin, or null.
    static XMultiplayerBgWin* GetCurrentPage();
    // The selected tab of gLobbyWin, -1 without one.
    static int32_t GetLobbyTab();

    XTabCtrl* Tabs() const { return tabs_; }
    XLocalAnimatedButton* RefreshButton() const { return refreshButton_; }
    XMultiplayerBgWin* Page(int32_t tab) const;
    int32_t SeenGames() const { return seenGames_; }
    int32_t SeenChallenges() const { return seenChallenges_; }

private:
    int OnRefreshClick();
    void UpdateRefreshButton();
    void UpdateCounter(int32_t tab, int32_t count, int32_t& seen, const char* captionKey, const char* tooltipKey,
                       const char* emptyTooltipKey);

    enComplexSprite* background_ = nullptr;
    enComplexSprite* logo_ = nullptr;
    XTabCtrl* tabs_ = nullptr;
    std::array<XMultiplayerBgWin*, kLobbyTabCount> pages_{};
    XLocalAnimatedButton* refreshButton_ = nullptr;
    bool openingGame_ = false;
    int32_t seenGames_ = 0;
    int32_t seenChallenges_ = 0;
};

extern XInternetGameWin* gLobbyWin;

// SelectPage on gLobbyWin when there is one (the chat window).
void SelectLobbyPage(int32_t tab);
// Destroys the lobby window unless it is kept.
void CloseLobbyWindow(const char* name, bool keep);
// The mentoring panel's way to the lobby: a new lobby with the mentoring request under the root.
void OpenLobbyWindow(XWin* caller);
