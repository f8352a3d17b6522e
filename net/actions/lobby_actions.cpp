/*
 * Makes the lobby's server actions and handles their replies. A Create function wraps a request
 * with the handlers its caller picks; start handlers build the real request where it depends on
 * current data, and finish handlers pass the reply through FinishFrame, store what it brought in
 * the data store or in files, and then tell the user interface through the session hooks. When
 * FinishFrame returns false they store nothing. Some finish handlers insert a follow-up action
 * directly behind their own, which the queue then runs next.
 */
#include "net/actions/lobby_actions.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "core/base/user_data/log.h"
#include "core/base/streams/memory_stream.h"
#include "core/base/user_data/settings.h"
#include "core/base/texts/text_format.h"
#include "core/base/texts/text_table.h"
#include "core/base/user_data/user_folders.h"
#include "net/actions/action_queue.h"
#include "net/actions/turn_actions.h"
#include "net/connection/game_server.h"
#include "net/connection/net_session_hooks.h"
#include "net/files/avatar_files.h"
#include "net/files/file_io.h"
#include "net/files/profile_files.h"
#include "net/links/net_session_context.h"
#include "net/protocol/packet_records.h"
#include "net/protocol/reply_readers.h"
#include "net/protocol/server_protocol.h"
#include "net/rules/lobby_helpers.h"
#include "net/rules/player_rank_order.h"
#include "net/rules/rank_names.h"
#include "net/store/net_data_store.h"

namespace {

// A picture the server sent is written; an entry without one deletes the alias's picture.
void StoreAvatarEntry(const XAvatarEntry& entry) {
    if (entry.hasPicture) {
        WriteAvatarFile(entry.picture, entry.Alias());
    } else {
        DeleteAvatarFile(entry.Alias());
    }
}

// A received challenge is the one the player just sent when both aliases, the side option, the
// scenario, the turn limit, the text, the kind flags and the three words after them agree.
bool MatchesSentChallenge(const XChallengeRecord& a, const XChallengeRecord& b) {
    const auto x = SerializeChallengeRecord(a);
    const auto y = SerializeChallengeRecord(b);
    // Half-open byte ranges of the serialized record: {8, 40} compares bytes 8 to 39. Bytes
    // outside them, such as 40 to 43 and 156 to 183, may differ between the sent and the received
    // record. The offsets are tied to the layout that SerializeChallengeRecord writes and must
    // change with it.
    const std::pair<size_t, size_t> ranges[] = {{8, 40},   {44, 76},   {88, 92},
                                                {96, 128}, {132, 156}, {184, 456}};
    for (const auto& [from, to] : ranges) {
        if (!std::equal(x.begin() + from, x.begin() + to, y.begin() + from)) return false;
    }
    return true;
}

}  // namespace

std::unique_ptr<XAction> CreateGetPlayersAction(XActionHandler start, XActionHandler finish) {
    XPacket request;
    request.PushInt(kRequestPlayerList);
    return MakeAction(kActionPlayerList, request, GetText("nc_007"), std::move(start), std::move(finish));
}

std::unique_ptr<XAction> CreateSyncChallengesAction(XActionHandler start, XActionHandler finish) {
    // Left empty because the list may change while the action waits; OnSyncChallengesStart builds
    // the request, id included, when the action's turn comes.
    XPacket request;
    return MakeAction(kActionSyncChallenges, request, GetText("nc_005"), std::move(start),
                       std::move(finish));
}

std::unique_ptr<XAction> CreateGetMessagesAction(XActionHandler start, XActionHandler finish) {
    XPacket request;
    request.PushInt(kRequestMessages);
    return MakeAction(kActionMessages, request, GetText("ni_lan_msg07"), std::move(start),
                       std::move(finish));
}

std::unique_ptr<XAction> CreateSyncAvatarsAction(XActionHandler start, XActionHandler finish) {
    XPacket request;
    request.PushInt(kRequestSyncAvatars);
    return MakeAction(kActionSyncAvatars, request, GetText("ni_lan_msg10"), std::move(start),
                       std::move(finish));
}

std::unique_ptr<XAction> CreateGetProfileAction(XActionHandler start, XActionHandler finish) {
    XPacket request;
    request.PushInt(kRequestOwnProfile);
    request.PushText(gOwnAlias.c_str());
    return MakeAction(kActionOwnProfile, request, GetText("ni_lan_msg06"), std::move(start),
                       std::move(finish));
}

std::unique_ptr<XAction> CreateObserveGameAction(const XNetGameRecord& record, XActionHandler start,
                                                 XActionHandler finish) {
    XPacket request;
    request.PushInt(kRequestObserveGame);
    request.PushInt(record.id);
    auto action =
        MakeAction(kActionObserveGame, request, FormatText(GetText("net_request_observer_game"), record.id),
                    std::move(start), std::move(finish));
    // The request carries just the game id, but OnObserveGameStart also needs the aliases of both
    // sides, so the whole record travels in the context.
    XPacket context;
    PushGameRecord(context, record);
    action->SetContextPacket(context);
    return action;
}

void QueuePlayerListRefresh() {
    if (!GetNetDataStore()->IsChatEnabled()) return;
    XActionQueue* queue = GetActionQueue();
    // A list request still waiting or running makes another one needless. One directly before the
    // running action has finished, so a new one may follow. With 2, 36, 32 queued, a call during
    // 36 adds nothing, while a call during 32 adds a new 36.
    if (queue->FindAction(kActionPlayerList) && !queue->IsDirectlyBeforeRunning(kActionPlayerList)) return;
    // The same rule for the profile, settled before anything is added. In the example above,
    // during 32 the profile is itself running, so no second one is queued.
    const bool wantProfile =
        queue->FindAction(kActionOwnProfile) == nullptr || queue->IsDirectlyBeforeRunning(kActionOwnProfile);
    // Kept in a variable since it decides two things: whether a session must be opened ahead of
    // the requests, and whether the queue is started at the end. A run already going reaches the
    // appended actions by itself.
    const bool idle = queue->Running() == nullptr;
    if (idle) {
        auto open = CreateOpenSessionAction(GetActionHandler(1), GetActionHandler(2), nullptr, false);
        queue->AddAction(open, kActionNoAnchor, true);
    }
    auto players = CreateGetPlayersAction(GetActionHandler(0), GetActionHandler(25));
    queue->AddAction(players, kActionNoAnchor, true);
    if (wantProfile) {
        auto profile = CreateGetProfileAction(GetActionHandler(0), GetActionHandler(20));
        queue->AddAction(profile, kActionNoAnchor, true);
    }
    if (idle) queue->Start(false);
}

int32_t XGameServer::OnPlayerListFinish(XAction* action, int32_t result) {
    std::vector<XNetPlayerRecord> players;
    if (!FinishFrame(action, result, [&](XPacket& reply) { return ReadPlayerListReply(reply, players); })) return 0;
    for (const XNetPlayerRecord& record : players) {
        // The maximum only grows; a later list with lower ratings does not bring it down.
        gMaxPlayerRating = std::max(gMaxPlayerRating, static_cast<double>(record.rating));
    }
    // Stable, so players who rank equal keep the order of the reply.
    std::stable_sort(players.begin(), players.end(), PlayerRankLess);
    XNetDataStore* store = GetNetDataStore();
    XNetAccountRecord account;
    if (store->GetAccountRecord(account)) {
        bool placed = false;
        for (size_t i = 0; i < players.size(); ++i) {
            // Places count from 1 in sorted order. Without an account record this loop is skipped
            // and the places stay as the reply gave them.
            players[i].place = static_cast<int32_t>(i + 1);
            // The first entry with the own alias gives the account its place. If the alias is not
            // in the list, the account keeps its old place.
            if (!placed && std::strncmp(players[i].alias, account.alias, sizeof players[i].alias) == 0) {
                account.place = players[i].place;
                placed = true;
            }
        }
        store->SetAccountRecord(account);
    }
    store->SetPlayers(players);
    XNetSessionHooks& hooks = GetNetSessionHooks();
    hooks.RefreshChatPlayers();
    hooks.NotifyDataChanged(result);
    return 0;
}

int32_t XGameServer::OnSyncChallengesStart(XAction* action, int32_t) {
    std::vector<XChallengeRecord> list;
    GetNetDataStore()->BuildChallengeList(list, kChallengesAll, nullptr);
    std::vector<XChallengeRecord> sent;
    for (XChallengeRecord r : list) {
        // An agreed challenge goes out with bit 0x08 of its status exchanged for 0x04 and bit 0x08
        // set in its agreement: status 0x09 with agreement 0x01 becomes 0x05 with 0x09. The loop
        // works on a copy, so the listed record keeps its bits.
        if ((r.status & 0x08) && (r.agreement & 0x01)) {
            r.status = (r.status & ~0x08) | 0x04;
            r.agreement |= 0x08;
            sent.push_back(r);
        } else if (r.status != 0 && !(r.status & 0x08)) {
            sent.push_back(r);
        }
    }
    XPacket request;
    request.PushInt(kRequestSyncChallenges);
    request.PushInt(static_cast<int32_t>(sent.size()));
    for (const XChallengeRecord& r : sent) PushChallengeRecord(request, r);
    return SendRequest(action, request);
}

int32_t XGameServer::OnSyncChallengesFinish(XAction* action, int32_t result) {
    std::vector<XChallengeRecord> received;
    if (!FinishFrame(action, result, [&](XPacket& reply) { return ReadChallengesReply(reply, received); })) return 0;
    LogNotice("%d challenges have been received", static_cast<int32_t>(received.size()));
    XNetSessionHooks& hooks = GetNetSessionHooks();
    // A copy is changed for the store, because the announcements below test the statuses as they
    // were received.
    std::vector<XChallengeRecord> stored = received;
    for (XChallengeRecord& r : stored) {
        // Either bit ends up as 0x08 alone, so 0x05 is stored as 0x09. Records with neither get
        // status 0, which OnSyncChallengesStart does not send.
        if (r.status & 0x0c) {
            r.status = (r.status & ~0x04) | 0x08;
        } else {
            r.status = 0;
        }
        std::string opponent;
        if (r.IsOpenToOwnSide() && r.GetOpponentAlias(opponent) && !opponent.empty()) {
            hooks.OnPlayerPresence(opponent, 2);
        }
    }
    GetNetDataStore()->SetChallenges(stored);
    // The personal challenges just made or changed are announced to their opponents.
    XPacket& request = action->RequestCopy();
    int32_t requestId = 0, sentCount = 0;
    std::vector<XChallengeRecord> personal;
    // The pops follow the order in which OnSyncChallengesStart pushed: request id, count, records.
    // They work on the copy, so the action's request stays whole.
    if (request.PopInt(&requestId) && request.PopInt(&sentCount)) {
        for (int32_t i = 0; i < sentCount; ++i) {
            XChallengeRecord r;
            // A record that cannot be read ends the loop; those collected before it are still
            // announced.
            if (!PopChallengeRecord(request, r)) break;
            // Personal means that neither seat is open and neither status bit 0x04 nor 0x08 is
            // set. The received records pass the same test below.
            if (!(r.status & 0x0c) && r.openSeat1 != 1 && r.openSeat2 != 1) personal.push_back(r);
        }
    }
    for (const XChallengeRecord& r : received) {
        if ((r.status & 0x0c) || r.openSeat1 == 1 || r.openSeat2 == 1) continue;
        for (const XChallengeRecord& p : personal) {
            std::string opponent;
            if (MatchesSentChallenge(r, p) && r.GetOpponentAlias(opponent)) {
                // The received record is passed on, not the sent one, since the two may differ in
                // the bytes that the match leaves out. The break keeps a challenge from being
                // announced twice when several sent ones match it.
                hooks.SendNewChallenge(opponent, r);
                break;
            }
        }
    }
    return 0;
}

int32_t XGameServer::onReceiveMessagesFinish(XAction* action, int32_t result) {
    LogDebug("onReceiveMessagesFinish");
    std::vector<XNetMessageRecord> received;
    if (!FinishFrame(action, result, [&](XPacket& reply) { return ReadMessagesReply(reply, received); })) return 0;
    std::vector<XNetMessageRecord> list;
    ReadMessageList(list);
    // New messages go behind the stored ones, and the whole list is written back before the
    // acknowledgement is queued.
    list.insert(list.end(), received.begin(), received.end());
    WriteMessageList(list);
    XPacket ack;
    ack.PushInt(kRequestFollowUp);
    auto acknowledge = MakeAction(kActionMessagesAck, ack, L"", GetActionHandler(0), GetActionHandler(17));
    // Placed directly behind this action, so the acknowledgement runs before anything else already
    // waiting. This works because OnActionFinished looks for the next action after this handler
    // has returned.
    GetActionQueue()->AddActionAfter(acknowledge, action, true);
    return 0;
}

int32_t XGameServer::OnAcknowledgeFinish(XAction* action, int32_t result) {
    // The outcome makes no difference here, as the acknowledgement brings nothing to store.
    FinishFrame(action, result);
    return 0;
}

int32_t XGameServer::OnSyncAvatarsStart(XAction* action, int32_t) {
    std::vector<AVATAR_INFO> descriptions;
    for (const std::string& alias : ListAvatarAliases()) {
        AVATAR_INFO info;
        // The own alias is left out of the loop and added after it, so it goes last and not twice.
        // Aliases without a usable avatar record are skipped.
        if (!IsOwnAlias(alias) && FillAvatarRecord(alias, &info)) descriptions.push_back(info);
    }
    AVATAR_INFO own;
    if (FillAvatarRecord(gOwnAlias, &own)) descriptions.push_back(own);
    XPacket request;
    request.PushInt(kRequestSyncAvatars);
    request.PushInt(static_cast<int32_t>(descriptions.size()));
    // With no descriptions the request ends after the count 0, without a nested packet.
    if (!descriptions.empty()) {
        XPacket nested;
        for (const AVATAR_INFO& info : descriptions) {
            PushAvatarInfo(nested, info);
            nested.PushInt(kAvatarWithPicture);
        }
        PushNestedPacket(request, nested, true);
    }
    return SendRequest(action, request);
}

int32_t XGameServer::OnSyncAvatarsFinish(XAction* action, int32_t result) {
    std::vector<XAvatarEntry> entries;
    if (!FinishFrame(action, result,
                     [&](XPacket& reply) { return ReadSyncAvatarsReply(reply, gOwnAlias, entries); }))
        return 0;
    // Files are touched only after FinishFrame accepted the reply.
    for (const XAvatarEntry& entry : entries) StoreAvatarEntry(entry);
    return 0;
}

int32_t XGameServer::OnGetProfileFinish(XAction* action, int32_t result) {
    if (!FinishFrame(action, result)) return 0;
    XNetDataStore* store = GetNetDataStore();
    // The old record and the date flag must be fetched before SetAccountRecord below, or there
    // would be nothing left to compare with. With no stored record, a default one stands in.
    XNetAccountRecord before;
    if (!store->GetAccountRecord(before)) before = XNetAccountRecord();
    const bool hadDates = store->HasAccountDate();
    XNetAccountRecord record;
    int32_t newer = 0;
    // A profile for another alias is refused like an unreadable one and ends the run.
    if (!ReadProfileReply(action->ReplyCopy(), record, &newer) || record.Alias() != gOwnAlias) {
        LogError("XPlayerInfoDialog::XPlayerInfoDialog - failed to unpack packet");
        StopQueue(kActionMalformed);
        return 0;
    }
    // The password comes from the session, not from the reply. The field is zeroed first so that a
    // shorter password leaves no old bytes behind it, and the copy is limited to the size of the
    // field.
    std::memset(record.password, 0, sizeof record.password);
    const std::string password = GetNetSessionContext().OwnPassword();
    std::memcpy(record.password, password.data(), std::min(password.size(), sizeof record.password));
    store->SetAccountRecord(record);
    if (!hadDates) {
        XPacket none;
        // Nothing is sent by this action: its start handler refreshes the lobby and skips itself.
        // It needs no finish handler.
        auto refresh = std::make_unique<XAction>(kActionLobbyRefresh, &none, L"");
        refresh->start = [](XAction* a, int32_t v) { return GetGameServer()->RefreshLobbyAndSkip(a, v); };
        GetActionQueue()->AddActionAfter(refresh, action, true);
    }
    XNetSessionHooks& hooks = GetNetSessionHooks();
    std::wstring text;
    // Only a gain is reported: 120 before and 150 now gives a text for 30 points, while a loss
    // gives none.
    if (record.score > before.score) {
        const auto gained = record.score - before.score;
        text = GetText("ne_010") + FormatText(GetCountedText("got_more_points", gained), gained);
    }
    const bool announced =
        GetSettingInt("misc", ("FakeRankInfo_" + std::to_string(record.rank)).c_str(), 0) != 0;
    // A rise in rank is told each time, a fall only if the new rank was not announced before. From
    // 3 to 5 gives a text in any case; from 5 to 3 only while FakeRankInfo_3 is 0. Rank 1 gives
    // none.
    if (record.rank != before.rank && record.rank != 1 && (!announced || before.rank < record.rank)) {
        const std::wstring rank = FormatText(GetText("ne_012"), GetText(RankName(record.rank)));
        // The opening line is added for a rise unless the points text has already brought it.
        if (record.rank > before.rank && text.empty()) text = GetText("ne_010");
        text += rank;
        SetSettingInt("misc", ("FakeRankInfo_" + std::to_string(record.rank)).c_str(), 1);
    }
    if (!text.empty()) hooks.ShowMessage(text);
    if (newer > 0) {
        hooks.ShowMessage(
            FormatText(GetText("warning_old_version"), GetText("net_visit_site"), GetText("download_site")));
    }
    return 0;
}

int32_t XGameServer::RefreshLobbyAndSkip(XAction*, int32_t) {
    XNetDataStore* store = GetNetDataStore();
    // The store is reloaded first, because the page refresh below asks it for new and acknowledged
    // games.
    store->Reload();
    GetNetSessionHooks().RefreshLobbyPages(!store->NewTurnGames().empty() ||
                                           !store->AcknowledgedGames().empty());
    // No exchange follows, so nothing else would report this action as finished and the queue
    // would wait on it. Skip may start the next action before it returns, so it comes last.
    GetActionQueue()->Skip();
    return 0;
}

int32_t XGameServer::OnObserveGameStart(XAction* action, int32_t) {
    XNetGameRecord record;
    if (!PopGameRecord(action->ContextCopy(), record)) {
        StopQueue(kActionExchangeFailed);
        return 0;
    }
    XPacket request;
    request.PushInt(kRequestObserveGame);
    request.PushInt(record.id);
    for (const std::string& alias : {record.Alias1(), record.Alias2()}) {
        AVATAR_INFO info;
        const bool made = FillAvatarRecord(alias, &info);
        if (!made) {
            info = AVATAR_INFO();
            std::memcpy(info.alias, alias.data(), std::min(alias.size(), sizeof info.alias - 1));
        }
        PushAvatarInfo(request, info);
        request.PushInt(made ? kAvatarWithPicture : 0);
    }
    return SendRequest(action, request);
}

int32_t XGameServer::OnObserveGameFinish(XAction* action, int32_t result) {
    if (!FinishFrame(action, result)) return 0;
    XPacket& request = action->RequestCopy();
    int32_t requestId = 0, gameId = 0;
    // The game id is taken from the request that was sent, in the order id of the request, then id
    // of the game.
    if (!request.PopInt(&requestId) || !request.PopInt(&gameId)) {
        StopQueue(kActionMalformed);
        return 0;
    }
    XObserveReply reply;
    const int32_t read = ReadObserveReply(action->ReplyCopy(), gOwnAlias, reply);
    // Any value but 1 is itself the result code and is handed to the queue as it is.
    if (read != 1) {
        StopQueue(read);
        return 0;
    }
    // The game data must be on disk before observing starts, since StartObserving is given just
    // the game id. A failed write ends the run before any avatar is changed.
    if (!ReplaceFileBytes(FillUserPath(gUserPaths.tmpFile), reply.gameData)) {
        StopQueue(kActionObservedUnwritable);
        return 0;
    }
    for (const XAvatarEntry& entry : reply.sides) StoreAvatarEntry(entry);
    XNetSessionHooks& hooks = GetNetSessionHooks();
    // Asked before StartObserving, while the answer still tells whether another game was being
    // shown. If one is, the server session setting is left alone.
    if (hooks.ShownGameId() == 0) SetServerSessionOn(false);
    hooks.StartObserving(gameId);
    return 0;
}
