// The test game server's games: new games (seeded, or made from an accepted challenge), the
// deliveries of new games and turns to their players through the games flow, the turns sent,
// observing a game, the games check and the chess-clock games' records.
#include "tools/test_servers/game_world.h"

#include "core/base/crc32.h"
#include "net/files/game_files.h"
#include "net/protocol/packet_records.h"
#include "net/protocol/server_protocol.h"
#include "tools/test_servers/world_helpers.h"

using testworld::CopyText;
using testworld::Malformed;

namespace {

// The country list a new game gets unless the server was given a map's: a small block that only
// tests which store it unread use.
const std::vector<uint8_t> kTestCountryList = {'c', 'l', 0, 1, 2, 3};
// The in-game limit of a seeded chess-clock game: fifteen minutes a turn.
constexpr int32_t kClockGameIngameSeconds = 900;

}  // namespace

void XGameWorld::SetCountryList(std::vector<uint8_t> list) {
    std::lock_guard<std::mutex> hold(lock_);
    countryList_ = std::move(list);
}

int32_t XGameWorld::AddGame(const std::string& alias1, const std::string& alias2, const std::string& scenario,
                            int32_t flags) {
    std::lock_guard<std::mutex> hold(lock_);
    return NewGameLocked(alias1, alias2, scenario, flags);
}

int32_t XGameWorld::AddChessClockGame(const std::string& alias1, const std::string& alias2,
                                      const std::string& scenario, int32_t seconds) {
    std::lock_guard<std::mutex> hold(lock_);
    const int32_t id = NewGameLocked(alias1, alias2, scenario, kGameChessClock);
    Game& game = games_[id];
    game.clock.count1 = game.clock.count2 = seconds;
    game.clockOnDelivery = true;
    // A clock game is played with a counted in-game limit, a challenge's default: the game screen
    // keeps no network clocks for a game without one.
    game.record.ingameLimit = kClockGameIngameSeconds;
    return id;
}

int32_t XGameWorld::NewGameLocked(const std::string& alias1, const std::string& alias2,
                                  const std::string& scenario, int32_t flags) {
    const int32_t id = nextGameId_++;
    Game& game = games_[id];
    game.record.id = id;
    CopyText(game.record.alias1, alias1);
    CopyText(game.record.alias2, alias2);
    CopyText(game.record.scenario, scenario);
    game.record.state1 = kGameStatePlaying;
    game.record.state2 = kGameStatePlaying;
    game.record.flags = flags;
    // A new game starts now: both sides' turn time counts from here, with the longest turn limit
    // unless the challenge it is made from sets its own.
    game.record.lastMove1 = game.record.lastMove2 = game.record.gameDate = NowLocked();
    game.record.turnLimit.Set(kTurnLimitYear, 0, kDefaultTurnLimitDays, 0, 0, 0);
    game.countryList = countryList_.empty() ? kTestCountryList : countryList_;
    game.clock.count1 = 300;
    game.clock.count2 = 300;
    deliveries_[alias1].push_back({kGamesNewGame, id});
    deliveries_[alias2].push_back({kGamesNewGame, id});
    return id;
}

bool XGameWorld::GetGame(int32_t id, Game* out) {
    std::lock_guard<std::mutex> hold(lock_);
    const auto it = games_.find(id);
    if (it == games_.end()) return false;
    *out = it->second;
    return true;
}

size_t XGameWorld::PendingDeliveries(const std::string& alias) {
    std::lock_guard<std::mutex> hold(lock_);
    const auto it = deliveries_.find(alias);
    return it == deliveries_.end() ? 0 : it->second.size();
}

// The client's answer to the delivery the last games reply offered: a follow-up request takes it
// off the player's queue, an empty packet declines it for this session.
void XGameWorld::TakeOfferedDelivery(XConnectionState& c, int32_t id) {
    if (c.offeredGame == 0) return;
    auto& queue = deliveries_[c.user];
    const auto offered = std::find_if(queue.begin(), queue.end(), [&](const Delivery& d) {
        return d.gameId == c.offeredGame && d.kind == c.offeredKind;
    });
    if (id != kRequestFollowUp || offered == queue.end()) {
        c.declined.insert({c.offeredKind, c.offeredGame});
        return;
    }
    queue.erase(offered);
    // A new game carries the turn waiting for the player: its own delivery would bring that turn a
    // second time.
    if (c.offeredKind == kGamesNewGame) {
        const int32_t game = c.offeredGame;
        queue.erase(std::remove_if(queue.begin(), queue.end(),
                                   [&](const Delivery& d) { return d.gameId == game && d.kind == kGamesTurn; }),
                    queue.end());
    }
}

void XGameWorld::GamesReply(XConnectionState& c, XPacket& reply) {
    c.offeredGame = 0;
    c.offeredKind = 0;
    XPacket nested;
    const Delivery* next = nullptr;
    for (const Delivery& d : deliveries_[c.user]) {
        if (!c.declined.count({d.kind, d.gameId}) && games_.count(d.gameId)) {
            next = &d;
            break;
        }
    }
    if (next == nullptr) {
        nested.PushInt(kGamesNothingNew);
    } else {
        Game& game = games_[next->gameId];
        if (game.clockOnDelivery && next->kind == kGamesNewGame && game.record.Alias1() == c.user) {
            // Side 1 moves first: its clock runs from here; side 2's is not started yet.
            game.clock.time1 = NowLocked();
            game.clockOnDelivery = false;
        }
        nested.PushInt(next->kind);
        nested.PushInt(next->gameId);
        const std::vector<uint8_t> none;
        if (next->kind == kGamesNewGame) {
            PushBlock(nested, game.countryList);
            const bool toMove = game.record.ended1 == game.record.ended2 ? game.record.Alias1() == c.user
                                                                         : game.record.Alias2() == c.user;
            // The player to move gets the opponent's last turn apart, to be shown; the history
            // holds the turns before it.
            const bool apart =
                toMove && !game.lastTurn.empty() && game.history.size() >= game.lastTurn.size();
            const auto historyEnd =
                game.history.end() - (apart ? static_cast<std::ptrdiff_t>(game.lastTurn.size()) : 0);
            PushBlock(nested, std::vector<uint8_t>(game.history.begin(), historyEnd));
            PushBlock(nested, apart ? game.lastTurn : none);
        } else {
            PushBlock(nested, game.lastTurn);
        }
        PushGameRecord(nested, game.record);
        nested.PushInt(0);
        if (game.record.flags & kGameChessClock) PushChessClockBlock(nested, game.clock);
        c.offeredGame = next->gameId;
        c.offeredKind = next->kind;
    }
    PushNestedPacket(reply, nested, true);
}

bool XGameWorld::SendTurn(XConnectionState& c, XPacket& request, XPacket& reply) {
    int32_t gameId = 0, count = 0, state1 = 0, state2 = 0;
    std::vector<uint8_t> block;
    if (!request.PopInt(&gameId) || !request.PopInt(&count) || !request.PopBuffer(&block) ||
        !request.PopInt(&state1) || !request.PopInt(&state2)) {
        return Malformed(reply);
    }
    const auto refuse = [&](const char* why) {
        reply.PushInt(0);
        reply.PushText(why);
        return true;
    };
    const auto it = games_.find(gameId);
    if (it == games_.end()) return refuse("No such game.");
    Game& game = it->second;
    XNetGameRecord& r = game.record;
    const int32_t side = r.Alias1() == c.user ? 1 : r.Alias2() == c.user ? 2 : 0;
    if (side == 0) return refuse("Not your game.");
    const int32_t toMove = r.ended1 == r.ended2 ? 1 : 2;
    const bool ending = state1 != kGameStatePlaying || state2 != kGameStatePlaying;
    const bool hasTurn = block.size() > 4;
    if (hasTurn) {
        uint32_t crc = 0;
        for (int i = 0; i < 4; ++i) crc |= static_cast<uint32_t>(block[i]) << (8 * i);
        if (Crc32(block.data() + 4, block.size() - 4) != crc) return refuse("The turn is damaged.");
        const int32_t ended = side == 1 ? r.ended1 : r.ended2;
        // The player's last turn sent again (its reply was lost on the way): taken as before, once.
        const bool again =
            side != toMove && count == ended - 1 &&
            std::equal(block.begin() + 4, block.end(), game.lastTurn.begin(), game.lastTurn.end());
        if (again) {
            reply.PushInt(1);
            reply.PushText("Turn accepted.");
            PushGameRecord(reply, r);
            if (r.flags & kGameChessClock) PushChessClockBlock(reply, game.clock);
            return true;
        }
        if (side != toMove || count != ended) return refuse("The turn is out of order.");
        (side == 1 ? r.ended1 : r.ended2) += 1;
        // The opponent's turn time counts from the move that handed the turn over.
        (side == 1 ? r.lastMove1 : r.lastMove2) = NowLocked();
        game.history.insert(game.history.end(), block.begin() + 4, block.end());
        game.lastTurn.assign(block.begin() + 4, block.end());
        const std::string opponent = side == 1 ? r.Alias2() : r.Alias1();
        deliveries_[opponent].push_back({kGamesTurn, gameId});
    } else if (!ending) {
        return refuse("No turn was sent.");
    }
    if (ending) {
        r.state1 = state1;
        r.state2 = state2;
    }
    reply.PushInt(1);
    reply.PushText("Turn accepted.");
    PushGameRecord(reply, r);
    if (r.flags & kGameChessClock) PushChessClockBlock(reply, game.clock);
    return true;
}

bool XGameWorld::ObserveGame(XPacket& request, XPacket& reply) {
    int32_t gameId = 0;
    if (!request.PopInt(&gameId) || !games_.count(gameId)) return Malformed(reply);
    reply.PushInt(0);
    const std::vector<uint8_t>& history = games_[gameId].history;
    reply.PushBuffer(history.data(), static_cast<int32_t>(history.size()), true);
    XPacket avatars;
    avatars.PushInt(0);
    avatars.PushInt(0);
    PushNestedPacket(reply, avatars, true);
    return true;
}

void XGameWorld::SyncGames(XConnectionState& c, XPacket& reply) {
    XPacket nested;
    std::vector<const Game*> mine;
    for (const auto& [gid, game] : games_) {
        if (game.record.Alias1() == c.user || game.record.Alias2() == c.user) mine.push_back(&game);
    }
    nested.PushInt(static_cast<int32_t>(mine.size()));
    for (const Game* game : mine) PushGameRecord(nested, game->record);
    PushNestedPacket(reply, nested, false);
}

bool XGameWorld::ChessClockGames(XPacket& request, XPacket& reply) {
    int32_t n = 0;
    if (!request.PopInt(&n) || n < 0 || n > 10000) return Malformed(reply);
    std::vector<const Game*> found;
    for (int32_t i = 0; i < n; ++i) {
        int32_t gid = 0;
        // A list shorter than its count is refused like any other malformed request.
        if (!request.PopInt(&gid)) return Malformed(reply);
        if (games_.count(gid)) found.push_back(&games_[gid]);
    }
    reply.PushInt(static_cast<int32_t>(found.size()));
    for (const Game* game : found) PushGameRecord(reply, game->record);
    return true;
}
