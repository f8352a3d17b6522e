#pragma once
// The three pages of the player's network games: the active games (the lobby's games tab, with
// the player's server messages above them), and the waiting and the finished games (the first two
// sub-pages of the sent/finished tab). They differ in their table's columns, their button set and
// what a click and a double click on a row do.
#include "lobby/games/base_game_info.h"

class XActiveGames : public XBaseGameInfo {
public:
    XActiveGames(int32_t width, int32_t height);

    bool AddMessageRow(const XNetMessageRecord& message) override;
    // A click on a new game marks it seen first.
    int OnRowAction(XListItemData* row) override;
    // A second click on the selected game plays it.
    int OnRowDoubleClick(XListItemData* row);
};

class XWaitingGames : public XBaseGameInfo {
public:
    XWaitingGames(int32_t width, int32_t height);
};

class XFinishedGames : public XBaseGameInfo {
public:
    XFinishedGames(int32_t width, int32_t height);
};

// The games tab's page maker, registered with the lobby window.
void InstallGamePages();
void UninstallGamePages();
