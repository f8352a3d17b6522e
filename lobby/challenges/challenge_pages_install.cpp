/*
 * Connects the challenge tabs and the AI games page to the lobby by registering a maker function
 * for each, and clears the same registrations again.
 */
#include "lobby/challenges/challenge_pages_install.h"

#include "lobby/challenges/play_now/ai_create_game.h"
#include "lobby/challenges/play_now/play_now_menu.h"
#include "lobby/challenges/send/send_challenge_page.h"
#include "lobby/challenges/sent_finished/sent_finished_menu.h"
#include "lobby/window/internet_game_win.h"

void InstallChallengePages() {
    InstallAIGamesPage();
    // The makers capture nothing and build a new page on each call, so installing creates no
    // window.
    SetLobbyPageMaker(kTabPlay, [](int32_t w, int32_t h) -> XMultiplayerBgWin* { return new XPlayNowMenu(w, h); });
    SetLobbyPageMaker(kTabSendChallenge,
                      [](int32_t w, int32_t h) -> XMultiplayerBgWin* { return new XSendChallenge(w, h); });
    SetLobbyPageMaker(kTabSentFinished,
                      [](int32_t w, int32_t h) -> XMultiplayerBgWin* { return new XSentFinishedMenu(w, h); });
}

void UninstallChallengePages() {
    // Undoes InstallAIGamesPage, which registers through this separate setter and not through a
    // tab.
    SetAIGamesPageMaker(nullptr);
    SetLobbyPageMaker(kTabPlay, nullptr);
    SetLobbyPageMaker(kTabSendChallenge, nullptr);
    SetLobbyPageMaker(kTabSentFinished, nullptr);
}
