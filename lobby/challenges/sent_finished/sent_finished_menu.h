#pragma once
// XSentFinishedMenu: the lobby's sent/finished tab: four pages built on first use, the games
// waiting for the opponent, the finished games, and the personal and public challenges the
// player has sent.
#include <cstdint>

#include "lobby/challenges/tabbed_page.h"

inline constexpr int32_t kSentFinishedTabCount = 4;
inline constexpr int32_t kSentWaitingGames = 0;
inline constexpr int32_t kSentFinishedGames = 1;
inline constexpr int32_t kSentPersonal = 2;
inline constexpr int32_t kSentPublic = 3;

class XSentFinishedMenu : public XTabbedLobbyPage {
public:
    XSentFinishedMenu(int32_t width, int32_t height);
    ~XSentFinishedMenu() override;

    // The page of a tab (existing or new; not stored), null outside 0..3.
    XMultiplayerBgWin* CreatePage(int32_t index);
    int OnTabSelected(int32_t index);
    // Selects the waiting games with that game chosen.
    void ShowWaitingGame(int32_t gameId);
    // The built page of a tab, null for none.
    XMultiplayerBgWin* GetPage(int32_t index) const;
};
