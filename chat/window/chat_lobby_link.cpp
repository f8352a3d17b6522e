#include "chat/window/chat_lobby_link.h"

#include "net/records/challenge_record.h"
#include "lobby/challenges/play_now/play_now_menu.h"
#include "lobby/challenges/send/send_challenge_page.h"
#include "lobby/window/internet_game_win.h"

namespace {

XChatLobbyActions gDefaultActions;
XChatLobbyActions* gActions = nullptr;

}  // namespace

void XChatLobbyActions::OpenChallengeDialog(const std::string& alias, int side, const std::string& scenario) {
    if (!gLobbyWin) return;
    if (auto* page = dynamic_cast<XSendChallenge*>(gLobbyWin->Page(kTabSendChallenge)))
        page->ChallengePlayer(alias, side, scenario);
}

void XChatLobbyActions::SelectPlayChallenge(const XChallengeRecord& challenge) {
    if (!gLobbyWin) return;
    auto* page = dynamic_cast<XPlayNowMenu*>(gLobbyWin->Page(kTabPlay));
    if (!page) return;
    // A user's public challenge waits on the list of players online, a personal one on the
    // personal list.
    const bool open = challenge.openSeat1 == 1 || challenge.openSeat2 == 1;
    page->ShowTab(challenge.id, open ? kPlayNowPublicOnline : kPlayNowPersonal);
}

XChatLobbyActions& GetChatLobbyActions() {
    return gActions ? *gActions : gDefaultActions;
}

void SetChatLobbyActions(XChatLobbyActions* actions) {
    gActions = actions;
}
