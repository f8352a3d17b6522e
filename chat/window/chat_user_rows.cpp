/*
 * Serves the user-list rows from live state: the data store and game server are looked up again on
 * each call that needs them, and the chat client's user map supplies the game a user is in.
 * Questions from a row end in plain values, with a missing store, server or user record read as
 * "no" or "unknown". Clicks run the other way, into the chat window, its client or the lobby's
 * pages. The class keeps nothing but chat_, so an answer is only as fresh as the call that asked
 * for it.
 */
#include "chat/window/chat_user_rows.h"

#include <cstring>

#include "chat/window/chat_lobby_link.h"
#include "chat/window/chat_user_tooltip.h"
#include "chat/window/chat_window.h"
#include "lobby/window/conn_info.h"
#include "lobby/window/internet_game_win.h"
#include "lobby/window/lobby_request_queues.h"
#include "frontend/root/root_window.h"
#include "net/actions/start_text.h"
#include "net/connection/game_server.h"
#include "net/rules/rating_estimates.h"
#include "net/store/net_data_store.h"
#include "net/store/net_store_hooks.h"

namespace {

constexpr int32_t kStatusDoNotDisturb = 2;
constexpr int32_t kModeBits = 0x300;
constexpr int32_t kScenarioReady = 8;
constexpr const char* kDefaultChallengeScenario = "ridavezu.scl";

// Without a running game the mode counts as ordinary, not clan war.
bool ClanWar() {
    return gGame && gGame->IsClanWarMode();
}

// A null store gives an empty list, so callers can treat "no store" and "no challenges" alike.
std::vector<XChallengeRecord> ChallengesOf(XNetDataStore* store, const std::string& alias, int32_t mask) {
    std::vector<XChallengeRecord> out;
    if (store) store->BuildChallengeList(out, mask, &alias);
    return out;
}

}  // namespace

bool XChatRows::MayChallenge(const std::string& alias) {
    XNetDataStore* store = PeekNetDataStore();
    XNetPlayerRecord player;
    return store && store->GetPlayer(alias, player) && player.accountStatus != kStatusDoNotDisturb;
}

void XChatRows::AddressUser(const std::string& alias) {
    chat_->AddressUser(alias);
}

void XChatRows::SetIgnored(const std::string& alias, bool ignored) {
    if (ignored) chat_->Client().Ignore(alias);
    else chat_->Client().Unignore(alias);
}

void XChatRows::SendChallengeTo(const std::string& alias) {
    if (!gLobbyWin) return;
    SelectLobbyPage(kTabSendChallenge);
    GetChatLobbyActions().OpenChallengeDialog(alias, 1, kDefaultChallengeScenario);
}

void XChatRows::WatchGameOf(const std::string& alias) {
    const auto& users = chat_->Client().Users();
    auto found = users.find(alias);
    // The user may be gone from the client's map by the time of the click; then nothing opens, not
    // even the waiting window.
    if (found == users.end()) return;
    if (gConnInfo) {
        gConnInfo->SetWaiting(true);
        gConnInfo->DoModal(false);
    }
    if (!found->second.hasInstantChallenge) ObserveGame(&found->second.game);
}

void XChatRows::CreateGameWith(const std::string& alias) {
    XNetDataStore* store = PeekNetDataStore();
    std::vector<XChallengeRecord> list = ChallengesOf(store, alias, kChallengesOwnPersonal);
    // Public challenges are looked up only when there is no personal one, and the first entry of
    // the list found is the one opened.
    if (list.empty()) list = ChallengesOf(store, alias, kChallengesOwnPublic);
    if (list.empty() || !gLobbyWin) return;
    SelectLobbyPage(kTabPlay);
    GetChatLobbyActions().SelectPlayChallenge(list.front());
}

XRowWatch XChatRows::RowWatch(const std::string& alias, int32_t presence) {
    XRowWatch watch;
    watch.clanWar = ClanWar();
    XNetDataStore* store = PeekNetDataStore();
    XGameServer* server = PeekGameServer();
    XNetAccountRecord account;
    const bool both = gConnInfo && gConnInfo->GetOnlineButtonTip(nullptr) == kOnlineFully;
    // An early return leaves the state at kWatchHidden, but clanWar is already filled in. Only
    // presence 4 gets past this test.
    if (!both || presence != 4 || (server && server->IsServerSessionOn()) || !store || !store->GetAccountRecord(account) ||
        account.accountDate.year == 0)
        return watch;
    const auto& users = chat_->Client().Users();
    auto found = users.find(alias);
    if (found == users.end() || found->second.hasInstantChallenge) return watch;
    const XNetGameRecord& game = found->second.game;
    // The record's field is a fixed array that may be full with no terminator, so the length is
    // bounded by its size.
    const std::string scenario(game.scenario, strnlen(game.scenario, sizeof game.scenario));
    watch.title = scenario.empty() ? std::wstring(L"this") : NetScenarioTitle(scenario);
    watch.state = kWatchCan;
    // With no scenario name neither check can be made, and the state stays kWatchCan under the
    // title "this".
    if (!scenario.empty()) {
        const int32_t status = GetNetStoreHooks().GetScenarioStatus(scenario);
        // Either mode bit marks the game as clan war: flags 0x100 while this side is in ordinary
        // mode gives true against false, so kWatchOtherMode. The mode is tested first and hides a
        // map problem.
        if (((game.flags & kModeBits) != 0) != watch.clanWar) watch.state = kWatchOtherMode;
        else if (status != kScenarioReady && status != kScenarioStatusPlayable) watch.state = kWatchMapProblem;
    }
    return watch;
}

bool XChatRows::HasChallengesOf(const std::string& alias) {
    XNetDataStore* store = PeekNetDataStore();
    return store && store->HasChallengesFor(alias);
}

bool XChatRows::ChallengesBlocked() {
    XGameServer* server = PeekGameServer();
    // A missing server blocks challenges just as a running session does.
    return !server || server->IsServerSessionOn();
}

XRowLook XChatRows::RowLook(const std::string& alias, int32_t presence) {
    XRowLook look;
    XNetDataStore* store = PeekNetDataStore();
    // facts holds a pointer to this local record, so it must stay alive until MakeUserTooltip has
    // returned.
    XNetPlayerRecord player;
    XUserTooltipFacts facts;
    facts.alias = alias;
    facts.own = alias == chat_->OwnAlias();
    facts.presence = presence;
    if (store && store->GetPlayer(alias, player)) {
        facts.player = &player;
        look.known = true;
        look.novice = IsNovicePlayer(player);
    }
    facts.personalChallenges = static_cast<int32_t>(ChallengesOf(store, alias, kChallengesOwnPersonal).size());
    facts.publicChallenges = static_cast<int32_t>(ChallengesOf(store, alias, kChallengesOwnPublic).size());
    facts.ratingSystem = RatingSystemSetting();
    const auto& users = chat_->Client().Users();
    // This points into the client's map and is used only within this call; it must not be kept.
    if (auto found = users.find(alias); found != users.end()) facts.user = &found->second;
    look.tooltip = MakeUserTooltip(facts);
    return look;
}
