// The chat window's part in network play: presence codes and their reports to the lobby, the game
// rooms it enters and leaves, watching games, the game notices it sends and the ones it receives,
// the strip's menu and the colour dialog.
#include <cstdio>
#include <cstring>

#include "chat/notices/country_packet.h"
#include "chat/notices/game_notice.h"
#include "chat/notices/notice_receiver.h"
#include "chat/notices/notice_sender.h"
#include "chat/protocol/chat_texts.h"
#include "chat/window/chat_dialogs.h"
#include "chat/window/chat_user_item.h"
#include "chat/window/chat_question.h"
#include "chat/window/chat_window.h"
#include "chat/window/notice_texts.h"
#include "core/base/user_data/log.h"
#include "core/base/texts/string_helpers.h"
#include "core/base/texts/text_format.h"
#include "core/base/texts/text_table.h"
#include "frontend/root/root_window.h"
#include "lobby/window/conn_info.h"
#include "lobby/window/internet_game_win.h"
#include "lobby/window/lobby_message_box.h"
#include "lobby/window/lobby_request_queues.h"
#include "model/player.h"
#include "net/actions/start_text.h"
#include "net/connection/game_server.h"
#include "net/connection/net_session_hooks.h"
#include "net/rules/name_checks.h"
#include "net/files/game_files.h"
#include "net/links/chat_game_side.h"
#include "net/records/record_bytes.h"
#include "net/store/net_data_store.h"
#include "platform/sys/clock.h"
#include "ui/controls/lists/simple_list_ctrl.h"
#include "ui/controls/text/custom_text_input_ctrl.h"
#include "ui/focus.h"

namespace {

// False while no game object exists, so ReportPresence still works before a game is loaded and
// falls silent only in clan-war play.
bool RoomsClanWar() {
    return gGame && gGame->IsClanWarMode();
}

// Takes the name from the stored account record when there is one and it is not empty. Without a
// store, a record or a name, the chat alias stands in, so the notice texts have something to
// address the player by.
std::string OwnDisplayName(const std::string& ownAlias) {
    XNetDataStore* store = PeekNetDataStore();
    XNetAccountRecord account;
    if (store && store->GetAccountRecord(account) && account.name[0] != 0) return FieldText(account.name);
    return ownAlias;
}

// What a received notice acts on: the game screen's network side, the lobby's queue, the colour
// map and the private conversations.
class XWindowNoticeSink : public XNoticeSink {
public:
    explicit XWindowNoticeSink(XChat& chat) : chat_(chat) {}
    void AppendToSyncStream(std::span<const uint8_t> bytes) override { GetChatGameSide().AppendToSyncStream(bytes); }
    // Only an open game screen has a clock to set; without one the notice is dropped.
    void SetChessClock(int32_t seconds) override {
        if (GetChatGameSide().HasGameScreen()) GetChatGameSide().SetChessClock(seconds);
    }
    void OnCanReceiveTurn() override { GetGameServer()->onUpdateTurns(false, 0, nullptr); }
    // The opponent accepted a challenge and opens the new game. A player who waits for that game
    // (an instant challenge of theirs) is taken there at once. A player in the lobby only gets it
    // fetched: the opponent's notice that he sits at the table follows and offers to join him.
    // Fetching and opening it here instead loses the game in a race the two programs run: the
    // fetch is often done before the opponent, still building his game, enters its room; it is
    // not this player's move, so the game may not be played yet and nothing opens, and his table
    // notice, arriving after, finds the session still on and is ignored. The player is left with
    // neither the game nor an offer (the two-program walk stopped there).
    void OpenGame(int32_t gameId) override {
        if (gLobbyWin && !GetChatGameSide().HasGameScreen() && !WaitsForInstantGame()) {
            LogDebug("game %d of an accepted challenge: fetched, the join offer follows", gameId);
            RequestLobbyRefresh();
            return;
        }
        LogDebug("open game notice of game %d: fetching and opening it", gameId);
        OpenGameNow(gameId);
    }
    // Reads the player's own entry in the client's user map. When there is no such entry the
    // answer is false, and OpenGame then takes the lobby's way of fetching and waiting for the
    // join offer.
    bool WaitsForInstantGame() {
        const auto self = chat_.Client().Users().find(chat_.OwnAlias());
        return self != chat_.Client().Users().end() && self->second.hasInstantChallenge != 0;
    }
    // Goes through the server and leaves the opening to the queue, so the game is not open yet
    // when this returns. Used by OpenGame and by the join offer when the player answered late.
    void OpenGameNow(int32_t gameId) {
        LogDebug("game %d: fetched and opened through the server", gameId);
        SetServerOnline(true);
        MakeOpenGameQueue(gameId);
    }
    // The top byte is forced to 0xFF, so a stored colour is not zero even for black: 0x000000
    // becomes 0xFF000000. ColourDialog relies on this, as it takes zero to mean that no colour is
    // known.
    void StoreColour(const std::string& alias, uint32_t colour) override {
        chat_.Client().SetUserColour(alias, colour | 0xFF000000u);
    }
    int32_t OwnPreviousTurnEndTurns() override { return GetChatGameSide().PreviousTurnEndTurns(); }
    void SetObserverCatchUp(int32_t endTurns) override { GetChatGameSide().SetObserverCatchUp(endTurns); }
    // Means something only while a game is on screen, because it ends with leaving that game. The
    // pronoun in the message comes from the sender's stored player record: gender 0 gives
    // "male_he", 1 gives "female_she", and another value or an unknown player keeps the neutral
    // "male_female".
    void OnBadTurn(const std::string& sender) override {
        if (!GetChatGameSide().HasGameScreen()) return;
        XNetPlayerRecord player;
        const char* key = "male_female";
        XNetDataStore* store = PeekNetDataStore();
        if (store && store->GetPlayer(sender, player)) key = player.gender == 0 ? "male_he" : player.gender == 1 ? "female_she" : key;
        RunLobbyMessageBox(FormatText(GetText("opponents_bad_turn"), GetText(key)), kLobbyBoxOk);
        GetChatGameSide().ExitToMenu();
    }
    // Announces a game only when the store does not hold it yet and no server session is on. A
    // repeated notice of a game stored in the meantime therefore adds no second line to the
    // conversation.
    void OnNewGame(const std::string& sender, const XNetGameRecord& game) override {
        XNetDataStore* store = PeekNetDataStore();
        XNetGameRecord known;
        if ((store && store->GetGameRecord(game.id, &known)) || GetGameServer()->IsServerSessionOn()) return;
        const std::string own = chat_.OwnAlias();
        Announce(sender, NewGameNoticeText(game, OwnDisplayName(own), own, sender));
    }
    // A challenge already in the store was seen before and is passed over. A new one is announced
    // in the sender's conversation whether or not the lobby is open.
    void OnNewChallenge(const std::string& sender, const XChallengeRecord& challenge) override {
        XNetDataStore* store = PeekNetDataStore();
        XChallengeRecord known;
        if (store && store->GetChallenge(challenge.id, known)) return;
        const std::wstring text =
            FormatText(GetText("notify_new_challenge"), NarrowToWString(OwnDisplayName(chat_.OwnAlias())),
                       NarrowToWString(sender), NarrowToWString(FieldText(challenge.scenario)));
        Announce(sender, text);
        // The notice carries the challenge, but the server's copy is the one to answer: an open
        // lobby fetches it at once, so that the play-now page lists it without a refresh.
        if (gLobbyWin && RequestLobbyRefresh()) LogDebug("new challenge of %s: lobby refreshed", sender.c_str());
    }
    void OnOpponentJoined(const std::string& sender, const XGameNotice& notice) override;

private:
    // An automatic private line from the sender.
    void Announce(const std::string& sender, const std::wstring& text) {
        // The same line goes into the client's history first and then to the window, so the
        // conversation already holds it when the window handles the message.
        XChatLineRecord line;
        line.sender = sender;
        line.text = WStringToString(text);
        line.time = CurrentTimeText();
        line.tick = plat::TickCountMs();
        chat_.Client().OpenConversation(sender).history.push_back(line);
        chat_.OnPrivateMessage(sender, line, false);
    }
    XChat& chat_;
};

// Runs in three stages: take the game into the store if it is new, announce that the opponent sits
// at the table, then offer to join. The announcement is made even when no offer can follow, but a
// server session that is on drops the notice entirely.
void XWindowNoticeSink::OnOpponentJoined(const std::string& sender, const XGameNotice& notice) {
    if (GetGameServer()->IsServerSessionOn()) return;
    const XNetGameRecord& game = notice.game;
    XNetDataStore* store = PeekNetDataStore();
    XNetGameRecord stored;
    bool known = store && store->GetGameRecord(game.id, &stored);
    // Keeps whether the game was stored before this notice, since the next step may turn known to
    // true. The choice between opening and fetching further down needs both answers.
    const bool wasKnown = known;
    // Only a game nobody has ended a turn in is stored from the notice. The chain stops at the
    // first failure, so the record is not written when the country packet could not be stored. The
    // record is read back afterwards because the comparison below works on the stored copy.
    if (!known && store && game.ended1 == 0 && game.ended2 == 0 && StoreGameCountryPacket(game.id, notice.countryPacket) &&
        store->UpdateGameRecord(game.id, game)) {
        known = store->GetGameRecord(game.id, &stored);
    }
    const std::string own = chat_.OwnAlias();
    Announce(sender, FormatText(GetText("notify_opponent_joined_game"), NarrowToWString(OwnDisplayName(own)),
                                NarrowToWString(sender), game.id, std::wstring()));
    const auto self = chat_.Client().Users().find(own);
    // The offer needs a stored game and a player who is free: present in the user map, in no game
    // and with no instant challenge waiting. The turn counters must also agree. With ended1 at 4
    // in the store and 5 in the notice the two copies differ, so the player gets the announcement
    // but no question.
    if (!known || self == chat_.Client().Users().end() || self->second.gameId != 0 ||
        self->second.hasInstantChallenge != 0 || stored.ended1 != game.ended1 || stored.ended2 != game.ended2)
        return;
    // Taken before the question is shown, so that the difference after the answer is the time the
    // player let it stand. IsLateJoin judges that time together with ended1, and a late answer
    // fetches the game again in place of opening the stored copy.
    const uint32_t opened = plat::TickCountMs();
    const std::wstring question = JoinOfferText(game, OwnDisplayName(own), own, sender);
    constexpr int32_t kJoinNow = 0;
    const int32_t answer = AskChatQuestion(question, {GetText("stddb_join_now"), GetText("stddb_join_later")});
    LogDebug("join offer of game %d answered %d", game.id, answer);
    // The answer is the position of the chosen button, with "join now" first at 0. Any other value
    // leaves the player where he is.
    if (answer != kJoinNow) return;
    const bool late = IsLateJoin(plat::TickCountMs() - opened, game.ended1);
    if (chat_.Client().privatePartner != sender) chat_.OpenPrivate(sender);
    // A new game stored from this notice has all it needs (its record and country list): it
    // opens at once, like one known before. Fetched again through the server it would meet the
    // race of OpenGame: the opponent may not sit in the game's room yet, and nothing would open.
    const bool newGame = !wasKnown && known && game.ended1 == 0 && game.ended2 == 0;
    if (late || !(wasKnown || newGame)) {
        // The fetch's handler announces the game when it opens it.
        OpenGameNow(game.id);
    } else {
        // Opened at once, without a fetch: announced here, in the conversation just opened with
        // the opponent, who sits at the table already.
        PostStartGameText(stored);
        GetChatGameSide().StartNetworkGame(game);
    }
}

}  // namespace

// Gathers what the presence rules read, afresh for each question. The user map is passed by
// pointer and not copied, so the view must not outlive the client's map. The chat counts as ready
// only when it is connected and a store exists with chat enabled.
XPresenceView XChat::PresenceView() {
    XPresenceView view;
    view.users = &client_->Users();
    view.ownAlias = OwnAlias();
    view.chatReady = connectState_ == kChatConnected && [] {
        XNetDataStore* store = PeekNetDataStore();
        return store && store->IsChatEnabled();
    }();
    view.store = PeekNetDataStore();
    return view;
}

int32_t XChat::GetPlayerPresence(const std::string& alias, int32_t gameId) {
    return ::GetPlayerPresence(PresenceView(), alias, gameId);
}

// Works the code out once and hands it to the lobby window when that is open, otherwise straight
// to this chat. The room handlers below end here, after they have updated what the code depends
// on.
void XChat::ReportPresence(const std::string& alias) {
    if (RoomsClanWar()) return;
    const int32_t code = GetPlayerPresence(alias, 0);
    if (gLobbyWin) gLobbyWin->NotifyPlayerPresence(alias, code);
    else OnPlayerPresence(alias, code);
}

// The code passed in is not used; the row's presence is worked out again from the current view.
// Rows exist only in the full layout.
void XChat::OnPlayerPresence(const std::string& alias, int32_t) {
    if (mode_ != kChatLayoutFull || !userList_) return;
    for (XCtrlItem* item : userList_->items) {
        auto* row = static_cast<XChatUserItem*>(item);
        if (row->Alias() != alias) continue;
        const int32_t before = row->Presence();
        const int32_t now = GetPlayerPresence(alias, 0);
        row->SetPresence(now);
        // The member list is refreshed when the user wanted to play before or does now. The return
        // right after it ends the walk over the items, so neither the loop nor the row is used
        // once the list has been refreshed.
        if (before == kPresenceWantsToPlay || now == kPresenceWantsToPlay) RefreshMemberList();
        return;
    }
}

// Updates each row in place and puts the refresh of the list off until the loop is over, so the
// items do not change under it and several changes cost one refresh. Unlike OnPlayerPresence, a
// row that wanted to play and still does asks for no refresh.
void XChat::RefreshPresence() {
    if (mode_ != kChatLayoutFull || !userList_) return;
    bool wants = false;
    for (XCtrlItem* item : userList_->items) {
        auto* row = static_cast<XChatUserItem*>(item);
        const int32_t before = row->Presence();
        const int32_t now = GetPlayerPresence(row->Alias(), 0);
        row->SetPresence(now);
        wants = wants || (before != now && (before == kPresenceWantsToPlay || now == kPresenceWantsToPlay));
    }
    if (wants) RefreshMemberList();
}

// Enters the game's room as a player. The own user record is filled before the message is sent, so
// presence and the room handlers see the new game at once and do not wait for an answer from the
// chat server.
void XChat::JoinGame(const std::string& gameIdText, const XNetGameRecord& record) {
    const int32_t game = std::atoi(gameIdText.c_str());
    XNetDataStore* store = PeekNetDataStore();
    const std::string own = OwnAlias();
    // Must come before the own record is changed below: the number is worked out from the user map
    // as it stands, with the store telling which aliases are players of this game.
    const int32_t join = joinNumbers_.ForPlayer(client_->Users(), game, own, [store](const std::string& a, int32_t g) {
        return IsPlayerOfGame(store, g, a);
    });
    // Makes the record when the player has none in the map yet, which is why the alias is written
    // as well.
    XChatUserRecord& self = client_->Users()[own];
    self.alias = own;
    self.gameId = game;
    self.joinNumber = join;
    self.observer = 0;
    // With this cleared, WaitsForInstantGame no longer holds and a later open-game notice is
    // treated as one for a player who is not waiting.
    self.hasInstantChallenge = 0;
    XNetGameRecord stored;
    // The stored copy wins over the record passed in, which serves only when the store has none.
    // The same choice is then serialized as the payload, so the others in the room get what the
    // own record holds.
    self.game = store && store->GetGameRecord(game, &stored) ? stored : record;
    self.instantChallenge = XChallengeRecord{};
    const auto bytes = SerializeGameRecord(self.game);
    XMemoryStream payload;
    payload.Write(bytes.data(), static_cast<int32_t>(bytes.size()));
    client_->SendJoinGame(gameIdText, std::to_string(join), &payload);
}

// Empties the own record but keeps its entry in the map, then tells the room. The join number sent
// on leaving is "0".
void XChat::LeaveGame(const std::string& gameIdText) {
    const std::string own = OwnAlias();
    auto it = client_->Users().find(own);
    if (it != client_->Users().end()) it->second.Clear();
    client_->SendLeaveGame(gameIdText, "0");
}

// The watcher's counterpart of JoinGame: the number comes from the watchers' own numbering, and
// the given record is used as it is, without looking in the store.
void XChat::JoinGameObserve(const std::string& gameIdText, const XNetGameRecord& record) {
    const int32_t join = joinNumbers_.ForWatcher();
    const std::string own = OwnAlias();
    XChatUserRecord& self = client_->Users()[own];
    self.alias = own;
    self.gameId = std::atoi(gameIdText.c_str());
    self.joinNumber = join;
    self.observer = 0;
    self.game = record;
    const auto bytes = SerializeGameRecord(record);
    XMemoryStream payload;
    payload.Write(bytes.data(), static_cast<int32_t>(bytes.size()));
    client_->SendJoinGameObserve(gameIdText, std::to_string(join), &payload);
}

// Goes to the current channel, or to the private partner when no channel is current. With neither,
// the text is dropped.
void XChat::SendAnnouncement(const std::string& text) {
    if (!client_->currentChannel.empty()) client_->SendMsg(client_->currentChannel, text);
    else if (!client_->privatePartner.empty()) client_->SendPrivMsg(client_->privatePartner, text);
}

void XChat::StartObserving(int32_t result, int32_t gameId) {
    // Done before the result is looked at, so the waiting state also ends when watching could not
    // start.
    GetNetSessionHooks().SetConnInfoWaiting(false);
    if (result < 0 || result != 0) return;
    XNetDataStore* store = PeekNetDataStore();
    XNetGameRecord record;
    if (store) store->GetGameRecord(gameId, &record);
    // Set by hand because the store may be missing or may not hold the game; the room then still
    // gets a record with the right id.
    record.id = gameId;
    JoinGameObserve(std::to_string(gameId), record);
    const std::string own = OwnAlias();
    std::string text = WStringToString(FormatText(GetText("observer_start_watching_mess"), NarrowToWString(own), gameId,
                                                  NarrowToWString(FieldText(record.alias1)),
                                                  NarrowToWString(FieldText(record.alias2))));
    // The length is given so that exactly these four bytes are added behind the text.
    // StopObserving adds the same first three and differs in the last, 0x0b in place of 0x0a, so
    // the two must be changed together.
    text += std::string("\x01\x02\x04\x0a", 4);
    SendAnnouncement(text);
}

// Clears the own record, announces the end of watching and leaves the room last. The texts are
// built from the id passed in, so clearing the record first takes nothing away from them.
void XChat::StopObserving(const std::string& gameIdText) {
    const std::string own = OwnAlias();
    auto it = client_->Users().find(own);
    if (it != client_->Users().end()) it->second.Clear();
    std::string text = WStringToString(
        FormatText(GetText("observer_end_watching_mess"), NarrowToWString(own), std::atoi(gameIdText.c_str())));
    text += std::string("\x01\x02\x04\x0b", 4);
    SendAnnouncement(text);
    client_->SendLeaveGameObserve(gameIdText, "0");
}

// A join in the player's own room reaches the game screen only when it is another player of that
// game, not a watcher. A join in a different room matters only when a server session is on and
// that room's game is the running one; then the change is kept in opponentChanged_. Presence is
// reported in either case.
void XChat::OnUserJoinedGame(const std::string& user, const std::string& gameId, const std::string&) {
    const int32_t game = std::atoi(gameId.c_str());
    const auto self = client_->Users().find(OwnAlias());
    const int32_t ownGame = self == client_->Users().end() ? 0 : self->second.gameId;
    // Zero means no game, and atoi also gives zero for text that is not a number. Without the
    // first test a player outside any game would match such an id.
    if (game != 0 && game == ownGame) {
        if (user != OwnAlias() && IsPlayerOfGame(PeekNetDataStore(), game, user) && GetChatGameSide().HasGameScreen())
            GetChatGameSide().OnOpponentJoined(user);
    } else if (GetGameServer()->IsServerSessionOn() && game == GetChatGameSide().RunningGameId()) {
        opponentChanged_ = true;
    }
    ReportPresence(user);
}

void XChat::OnUserLeftGame(const std::string& user, const std::string& gameId, const std::string&) {
    const int32_t game = std::atoi(gameId.c_str());
    const auto self = client_->Users().find(OwnAlias());
    const int32_t ownGame = self == client_->Users().end() ? 0 : self->second.gameId;
    // Logged only for a human opponent leaving the player's own game while it is on screen:
    // computer opponents, the player himself and people who merely watch are passed over.
    if (game != 0 && game == ownGame && !IsAIOpponentName(user) && user != OwnAlias() &&
        IsPlayerOfGame(PeekNetDataStore(), game, user) && GetChatGameSide().HasGameScreen())
        GetChatGameSide().LogOpponentLeft(user);
    ReportPresence(user);
}

// A newcomer who watches needs the course of the game so far. It is sent only by someone who plays
// in it: the test is on the own alias, so another watcher in the same room sends nothing.
void XChat::OnUserJoinedGameObserve(const std::string& user, const std::string& gameId, const std::string&) {
    const int32_t game = std::atoi(gameId.c_str());
    const auto self = client_->Users().find(OwnAlias());
    const int32_t ownGame = self == client_->Users().end() ? 0 : self->second.gameId;
    if (game != 0 && game == ownGame && IsPlayerOfGame(PeekNetDataStore(), game, OwnAlias()) &&
        GetChatGameSide().HasGameScreen())
        GetChatGameSide().SendSyncHistory(user);
    ReportPresence(user);
}

void XChat::OnUserLeftGameObserve(const std::string& user, const std::string&, const std::string&) {
    ReportPresence(user);
}

// For the player's own challenge the current lobby page brings up the chat, if there is such a
// page. The presence report follows for everyone, the player included.
void XChat::OnUserCreatedInstantChallenge(const std::string& user, const std::string&) {
    if (user == OwnAlias()) {
        if (XMultiplayerBgWin* page = XInternetGameWin::GetCurrentPage()) page->ShowChat();
    }
    ReportPresence(user);
}

void XChat::OnUserCanceledInstantChallenge(const std::string& user) {
    // A challenge the player called off himself closes as a successful request with no text, and
    // no presence is reported for it.
    if (user == OwnAlias()) {
        ::ShowRequestResult(true, {});
        return;
    }
    ReportPresence(user);
}

void XChat::OnChallengeAccepted(const XChallengeRecord& record) {
    // The chat can be the current page itself; the second test keeps it from handing the call back
    // to itself. The two handlers below do the same.
    if (XMultiplayerBgWin* page = XInternetGameWin::GetCurrentPage(); page && page != this) page->OnChallengeAccepted(record);
}

void XChat::OnChallengeNotAccepted(const std::string& alias, const std::string& text) {
    if (XMultiplayerBgWin* page = XInternetGameWin::GetCurrentPage(); page && page != this)
        page->OnChallengeNotAccepted(alias, text);
}

void XChat::OnRequestFailed(const std::string& alias, const std::string& text) {
    if (XMultiplayerBgWin* page = XInternetGameWin::GetCurrentPage(); page && page != this) page->OnRequestFailed(alias, text);
}

void XChat::ShowRequestResult(bool ok, const std::string& text) {
    ::ShowRequestResult(ok, text);
}

bool XChat::SendNotice(const std::string& recipient, const std::string& gameIdText, const std::vector<uint8_t>& payload) {
    return SendGameNotice(*client_, recipient, gameIdText, payload);
}

// The colour arrives as decimal text, so "255" becomes 0xFF. Nothing is sent when the notice
// cannot be built.
void XChat::SendChatColour(const std::string& alias, const std::string& colour) {
    std::vector<uint8_t> payload;
    if (!MakeChatColourNotice(static_cast<uint32_t>(std::strtoul(colour.c_str(), nullptr, 10)), OwnAlias(), payload))
        return;
    // A colour belongs to no game, hence the game id -1. OnBinaryNotice has a matching rule for
    // that id when it tests the sender.
    SendNotice(alias, "-1", payload);
}

// Copies the notice out of the stream and gathers what is needed to judge it: the player's own
// game and join number, and three questions about the sender that are answered from the store.
// ReceiveGameNotice decides with these and acts through the sink, which lives only for this call.
void XChat::OnBinaryNotice(const std::string& sender, const std::string& gameId, const std::string& joinNumber,
                           XMemoryStream& notice) {
    std::vector<uint8_t> bytes(static_cast<size_t>(notice.Size()));
    if (!bytes.empty()) {
        // Reading must start at the beginning wherever the stream's position stands after it was
        // filled.
        notice.Seek(0, 0);
        notice.Read(bytes.data(), static_cast<int32_t>(bytes.size()));
    }
    XNoticeReceiverState state;
    const std::string own = OwnAlias();
    const auto self = client_->Users().find(own);
    if (self != client_->Users().end()) {
        state.ownGameId = self->second.gameId;
        state.ownJoinNumber = self->second.joinNumber;
    }
    XNetDataStore* store = PeekNetDataStore();
    XNoticeSenderContext senders;
    senders.ownAlias = own;
    senders.ownGameId = self != client_->Users().end() ? self->second.gameId : 0;
    senders.isPlayerOf = [store](const std::string& alias, int32_t game) {
        // A notice about a certain game asks only about that game. With -1 there is none to ask
        // about, so it is enough that the sender plays in any of the stored games.
        if (game != -1) return IsPlayerOfGame(store, game, alias);
        if (!store) return false;
        for (const auto& [id, record] : store->Games())
            if (IsPlayerOfGame(store, id, alias)) return true;
        return false;
    };
    senders.knowsGame = [store](int32_t game) {
        XNetGameRecord record;
        return store && store->GetGameRecord(game, &record);
    };
    senders.isChallengeOpponent = [store, own](const std::string& alias) {
        if (!store) return false;
        for (const XChallengeRecord& c : store->ChallengeList()) {
            const std::string a = FieldText(c.alias1), b = FieldText(c.alias2);
            // The challenge counts in both directions, whichever of the two made it. One between
            // the sender and a third player does not.
            if ((a == own && b == alias) || (b == own && a == alias)) return true;
        }
        return false;
    };
    XWindowNoticeSink sink(*this);
    ReceiveGameNotice(sender, gameId, joinNumber, bytes, state, senders, sink);
}

// Builds the menu from what is possible right now, so an entry that would lead nowhere is not
// shown. Without a connection only the settings and the way back remain.
void XChat::ShowChatMenu() {
    std::vector<std::string> entries;
    const bool connected = connectState_ == kChatConnected;
    const bool current = !client_->currentChannel.empty() || !client_->privatePartner.empty();
    if (connected && current) {
        entries.push_back("chat_members");
        // A private conversation can be quit at any time, a channel only when it is not one of the
        // common ones.
        if (client_->currentChannel.empty() || !IsCommonChannel(client_->currentChannel)) entries.push_back("chat_quit");
    }
    if (connected) {
        if (!UntabbedChannels().empty() || !UntabbedConversations().empty()) entries.push_back("chat_change");
        if (CanJoinMore()) entries.push_back("chat_join");
        entries.push_back("chat_create");
        const size_t users = client_->Users().size();
        const size_t talks = client_->Conversations().size();
        // Compares numbers, not names. With 5 users the entry is left out at 4 conversations, one
        // for everybody but the player, and at 5; at 3 there is still somebody to write to and it
        // is shown.
        if (users != talks && users != talks + 1) entries.push_back("chat_private");
    }
    entries.push_back("chat_settings");
    entries.push_back("menu_back");
    const std::string chosen = RunChatMenu(entries);
    if (chosen == "chat_members") ShowMembers();
    else if (chosen == "chat_quit") LeaveCurrent();
    else if (chosen == "chat_change") SelectFromOverflow();
    else if (chosen == "chat_join") JoinChannelDialog();
    else if (chosen == "chat_create") CreateChannelDialog();
    else if (chosen == "chat_private") PrivateDialog();
}

// The choice goes out as a chat command in the current channel or private conversation, for
// example "\color 0xff00ff00", and is not stored here. With neither current, it is dropped.
void XChat::ColourDialog() {
    const uint32_t known = client_->UserColour(OwnAlias());
    uint32_t chosen = 0;
    if (RunColourDialog(known, known != 0, &chosen)) {
        char text[32];
        std::snprintf(text, sizeof text, "\\color 0x%x", chosen);
        if (!client_->currentChannel.empty()) client_->SendMsg(client_->currentChannel, text);
        else if (!client_->privatePartner.empty()) client_->SendPrivMsg(client_->privatePartner, text);
    }
    // The input line gets the focus back whether a colour was chosen or the dialog was cancelled.
    if (input_) SetFocus(input_);
}
