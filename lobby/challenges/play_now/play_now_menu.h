#pragma once
// XPlayNowMenu: the lobby's play-now tab: four pages built on first use, the games against the
// built-in opponents and the three lists of challenges the player can answer, with the numbers of
// open challenges in the tab captions.
#include <cstdint>
#include <functional>
#include <string>

#include "lobby/challenges/tabbed_page.h"


inline constexpr int32_t kPlayNowTabCount = 4;
inline constexpr int32_t kPlayNowAIGames = 0;
inline constexpr int32_t kPlayNowPublicOnline = 1;
inline constexpr int32_t kPlayNowPersonal = 2;
inline constexpr int32_t kPlayNowPublicOffline = 3;

// Makes the page of the games against the built-in opponents (registered with that page).
using XAIGamesPageMaker = std::function<XMultiplayerBgWin*(int32_t width, int32_t height)>;
void SetAIGamesPageMaker(XAIGamesPageMaker maker);

class XPlayNowMenu : public XTabbedLobbyPage {
public:
    XPlayNowMenu(int32_t width, int32_t height);
    ~XPlayNowMenu() override;

    XMultiplayerBgWin* CreatePage(int32_t index);
    int InstallPage(int32_t index);
    // Builds the page when missing, selects the tab and, for the challenge lists, refreshes the
    // list keeping that challenge selected.
    XMultiplayerBgWin* ShowTab(int32_t selectId, int32_t index);
    void UpdateTabCounts(bool flag);
    void SetPersonalCount(int32_t n);
    void SetPublicOnlineCount(int32_t n);
    void SetPublicOfflineCount(int32_t n);

private:
    void SetCount(int32_t tab, int32_t n, int32_t& remembered, bool flag);

    int32_t personal_ = 0;
    int32_t publicOnline_ = 0;
    int32_t publicOffline_ = 0;
};
