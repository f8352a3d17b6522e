#include "tools/test_servers/game_world.h"

#include <algorithm>
#include <cstring>
#include <ctime>

#include "core/base/crc32.h"
#include "net/files/game_files.h"
#include "net/protocol/packet_records.h"
#include "net/protocol/registration_request.h"
#include "net/protocol/server_protocol.h"
#include "net/records/player_record.h"

namespace {

// An uploaded picture before the server has confirmed it.
constexpr int32_t kAvatarAwaitingConfirmation = 1;
// The country list a new game gets unless the server was given a map's: a small block that only
// tests which store it unread use.
const std::vector<uint8_t> kTestCountryList = {'c', 'l', 0, 1, 2, 3};

template <size_t N>
void CopyText(char (&field)[N], const std::string& text) {
    std::memset(field, 0, N);
    std::memcpy(field, text.data(), std::min(text.size(), N - 1));
}

int32_t ByteSum(const std::vector<uint8_t>& bytes) {
    int32_t sum = 0;
    for (const uint8_t b : bytes) sum += b;
    return sum;
}

AVATAR_INFO DescribePicture(const std::string& alias, const std::vector<uint8_t>& picture) {
    AVATAR_INFO info;
    CopyText(info.alias, alias);
    info.size = static_cast<int32_t>(picture.size());
    info.byteSum = ByteSum(picture);
    info.crc = picture.empty() ? 0 : Crc32(picture.data(), picture.size());
    return info;
}

bool PopTextMax(XPacket& packet, std::string* out, size_t maxLength) {
    return packet.PopText(out) && out->size() <= maxLength;
}

void Refuse(XPacket& reply, const char* text) {
    reply.Clear();
    reply.PushText(text);
    reply.SetStatus(kPacketErrorReply);
}

}  // namespace

void XGameWorld::SetClock(std::function<int64_t()> clock) {
    std::lock_guard<std::mutex> hold(lock_);
    clock_ = std::move(clock);
}

XDateTime XGameWorld::NowLocked() const {
    XDateTime now;
    now.FromTime(clock_ ? clock_() : static_cast<int64_t>(std::time(nullptr)));
    return now;
}

void XGameWorld::AddAccount(const std::string& alias, const std::string& password) {
    std::lock_guard<std::mutex> hold(lock_);
    Account& account = accounts_[alias];
    account.password = password;
    account.record = XNetAccountRecord();
    account.record.accountNumber = nextAccountNumber_++;
    CopyText(account.record.alias, alias);
    account.record.rank = 1;
    // An account the server knows has the date it was opened; a client without one counts as new.
    account.record.accountDate.Set(2026, 0, 14, 12, 0, 0);
}

void XGameWorld::SetCountryList(std::vector<uint8_t> list) {
    std::lock_guard<std::mutex> hold(lock_);
    countryList_ = std::move(list);
}

int32_t XGameWorld::AddGame(const std::string& alias1, const std::string& alias2, const std::string& scenario,
                            int32_t flags) {
    std::lock_guard<std::mutex> hold(lock_);
    return NewGameLocked(alias1, alias2, scenario, flags);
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

bool XGameWorld::GetAccount(const std::string& alias, Account* out) {
    std::lock_guard<std::mutex> hold(lock_);
    const auto it = accounts_.find(alias);
    if (it == accounts_.end()) return false;
    *out = it->second;
    return true;
}

size_t XGameWorld::PendingDeliveries(const std::string& alias) {
    std::lock_guard<std::mutex> hold(lock_);
    const auto it = deliveries_.find(alias);
    return it == deliveries_.end() ? 0 : it->second.size();
}

std::vector<XChallengeRecord> XGameWorld::Challenges() {
    std::lock_guard guard(lock_);
    std::vector<XChallengeRecord> out;
    for (const auto& [id, record] : challenges_) out.push_back(record);
    return out;
}

bool XGameWorld::Login(const std::string& user, const std::string& password, XNetAccountRecord* record,
                       std::string* error) {
    std::lock_guard<std::mutex> hold(lock_);
    const auto it = accounts_.find(user);
    if (it == accounts_.end()) {
        *error = "User not found.";
        return false;
    }
    if (it->second.password != password) {
        *error = "Invalid password.";
        return false;
    }
    *record = it->second.record;
    return true;
}

bool XGameWorld::Handle(XConnectionState& connection, XPacket& request, XPacket& reply) {
    std::lock_guard<std::mutex> hold(lock_);
    int32_t id = 0;
    // A follow-up of the games flow may come without any item.
    if (request.ItemCount() == 0) {
        id = 0;
    } else if (!request.PopInt(&id)) {
        Refuse(reply, "Malformed request.");
        return false;
    }
    const bool ok = HandleLocked(connection, id, request, reply);
    if (id != kRequestFollowUp && id != 0) connection.lastRequest = id;
    return ok;
}

bool XGameWorld::HandleLocked(XConnectionState& c, int32_t id, XPacket& request, XPacket& reply) {
    Account* own = accounts_.count(c.user) ? &accounts_[c.user] : nullptr;
    switch (id) {
        case 0:
        case kRequestFollowUp:
            if (c.lastRequest == kRequestGetGames) {
                if (c.offeredGame != 0) {
                    auto& queue = deliveries_[c.user];
                    const auto offered = std::find_if(queue.begin(), queue.end(), [&](const Delivery& d) {
                        return d.gameId == c.offeredGame && d.kind == c.offeredKind;
                    });
                    if (id == kRequestFollowUp && offered != queue.end()) {
                        queue.erase(offered);
                        // A new game carries the turn waiting for the player: its own delivery
                        // would bring that turn a second time.
                        if (c.offeredKind == kGamesNewGame) {
                            const int32_t game = c.offeredGame;
                            queue.erase(std::remove_if(queue.begin(), queue.end(),
                                                       [&](const Delivery& d) {
                                                           return d.gameId == game && d.kind == kGamesTurn;
                                                       }),
                                        queue.end());
                        }
                    } else {
                        c.declined.insert({c.offeredKind, c.offeredGame});
                    }
                }
                GamesReply(c, reply);
                return true;
            }
            if (id == 0) break;
            if (c.lastRequest == kRequestMessages) messages_.erase(c.user);
            if (c.lastRequest == kRequestAcceptChallenge) reply.PushInt(1);
            return true;
        case kRequestNewAccount:
            return Register(c, request, reply);
        case kRequestDeleteAccount:
            accounts_.erase(c.user);
            return true;
        case kRequestExistingAccount:
        case kRequestTimeoutGames:
        case kRequestBrokenGames:
            return true;
        case kRequestSyncChallenges:
            SyncChallenges(c, request, reply);
            return reply.GetStatus() == kPacketOk;
        case kRequestSendMessage: {
            XNetMessageRecord message;
            if (!PopMessageRecord(request, message)) break;
            const std::string to(message.alias, strnlen(message.alias, sizeof message.alias));
            if (!accounts_.count(to)) {
                Refuse(reply, "User not found.");
                return false;
            }
            CopyText(message.alias, c.user);
            messages_[to].push_back(message);
            return true;
        }
        case kRequestMessages: {
            const auto& list = messages_[c.user];
            reply.PushInt(static_cast<int32_t>(list.size()));
            for (const XNetMessageRecord& m : list) PushMessageRecord(reply, m);
            return true;
        }
        case kRequestAcceptChallenge:
            return AcceptChallenge(c, request, reply);
        case kRequestSendTurn:
            return SendTurn(c, request, reply);
        case kRequestObserveGame: {
            int32_t gameId = 0;
            if (!request.PopInt(&gameId) || !games_.count(gameId)) break;
            reply.PushInt(0);
            const std::vector<uint8_t>& history = games_[gameId].history;
            reply.PushBuffer(history.data(), static_cast<int32_t>(history.size()), true);
            XPacket avatars;
            avatars.PushInt(0);
            avatars.PushInt(0);
            PushNestedPacket(reply, avatars, true);
            return true;
        }
        case kRequestSyncGames: {
            XPacket nested;
            std::vector<const Game*> mine;
            for (const auto& [gid, game] : games_) {
                if (game.record.Alias1() == c.user || game.record.Alias2() == c.user) mine.push_back(&game);
            }
            nested.PushInt(static_cast<int32_t>(mine.size()));
            for (const Game* game : mine) PushGameRecord(nested, game->record);
            PushNestedPacket(reply, nested, false);
            return true;
        }
        case kRequestPlayerList:
            PlayerList(reply);
            return true;
        case kRequestChessClockGames: {
            int32_t n = 0;
            if (!request.PopInt(&n) || n < 0 || n > 10000) break;
            std::vector<const Game*> found;
            for (int32_t i = 0; i < n; ++i) {
                int32_t gid = 0;
                if (!request.PopInt(&gid)) return false;
                if (games_.count(gid)) found.push_back(&games_[gid]);
            }
            reply.PushInt(static_cast<int32_t>(found.size()));
            for (const Game* game : found) PushGameRecord(reply, game->record);
            return true;
        }
        case kRequestUploadAvatar: {
            XPacket nested;
            int32_t size = 0, crc = 0, sum = 0;
            if (own == nullptr || !PopNestedPacket(request, nested) || !nested.PopInt(&size) ||
                !nested.PopInt(&crc) || !nested.PopInt(&sum))
                break;
            std::vector<uint8_t> picture;
            if (size <= 0 || size > 1024 * 1024 || !PopExactRaw(nested, static_cast<size_t>(size), picture) ||
                ByteSum(picture) != sum ||
                Crc32(picture.data(), picture.size()) != static_cast<uint32_t>(crc))
                break;
            // A picture that is no JPEG is refused with result 0, as the real server refuses
            // pictures it will not show.
            if (picture.size() < 2 || picture[0] != 0xFF || picture[1] != 0xD8) {
                reply.PushInt(0);
                return true;
            }
            own->picture = std::move(picture);
            RefreshPicture(*own);
            // A new picture waits for the server's confirmation.
            own->record.pictureState = kAvatarAwaitingConfirmation;
            reply.PushInt(1);
            PushAccountRecord(reply, own->record);
            return true;
        }
        case kRequestDeleteAvatar: {
            if (own == nullptr) break;
            own->picture.clear();
            RefreshPicture(*own);
            reply.PushInt(1);
            // The record comes inside a compressed packet of its own.
            XPacket nested;
            PushAccountRecord(nested, own->record);
            PushNestedPacket(reply, nested, true);
            return true;
        }
        case kRequestOwnProfile: {
            std::string alias;
            if (own == nullptr || !PopTextMax(request, &alias, 31)) break;
            XPacket nested;
            PushAccountRecord(nested, own->record);
            nested.PushInt(0);
            PushNestedPacket(reply, nested, true);
            return true;
        }
        case kRequestChangeProfile: {
            XNetAccountRecord record;
            if (own == nullptr || !PopAccountRecord(request, record)) break;
            // The alias, the number and the picture stay the server's whatever the record says.
            std::memcpy(record.alias, own->record.alias, sizeof record.alias);
            record.accountNumber = own->record.accountNumber;
            // A new password in the record becomes the account's; the record never keeps it.
            const std::string password(record.password, strnlen(record.password, sizeof record.password));
            if (!password.empty()) own->password = password;
            std::memset(record.password, 0, sizeof record.password);
            record.pictureState = own->record.pictureState;
            record.pictureByteSum = own->record.pictureByteSum;
            record.pictureCrc = own->record.pictureCrc;
            own->record = record;
            return true;
        }
        case kRequestGetGames:
            c.declined.clear();
            GamesReply(c, reply);
            return true;
        case kRequestPlayerInfo:
            PlayerInfo(request, reply);
            return reply.GetStatus() == kPacketOk;
        case kRequestSyncAvatars:
            SyncAvatars(c, request, reply);
            return reply.GetStatus() == kPacketOk;
        default:
            break;
    }
    Refuse(reply, "Malformed request.");
    return false;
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
        const Game& game = games_[next->gameId];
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
        Refuse(reply, "Malformed request.");
        return false;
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

bool XGameWorld::AcceptChallenge(XConnectionState& c, XPacket& request, XPacket& reply) {
    XChallengeRecord challenge;
    if (!PopChallengeRecord(request, challenge)) {
        Refuse(reply, "Malformed request.");
        return false;
    }
    // The game keeps the challenge's sides; the accepting player takes an open seat or is named.
    std::string first(challenge.alias1, strnlen(challenge.alias1, sizeof challenge.alias1));
    std::string second(challenge.alias2, strnlen(challenge.alias2, sizeof challenge.alias2));
    if (challenge.openSeat1 == 1) first = c.user;
    else if (challenge.openSeat2 == 1) second = c.user;
    const std::string& other = first == c.user ? second : first;
    if ((first != c.user && second != c.user) || other == c.user || !accounts_.count(other)) {
        Refuse(reply, "The challenge cannot be accepted.");
        return false;
    }
    const std::string scenario(challenge.scenario, strnlen(challenge.scenario, sizeof challenge.scenario));
    const int32_t id = NewGameLocked(first, second, scenario,
                                     static_cast<int32_t>(challenge.kindFlags & kGameChessClock));
    // The game is played on the challenge's terms.
    XNetGameRecord& terms = games_[id].record;
    terms.flags |= static_cast<int32_t>(challenge.kindFlags) & kGameUnitSetMask;
    terms.turnLimit = challenge.turnLimit;
    terms.ingameLimit = challenge.ingameLimit;
    terms.revenueRounds = challenge.revenueRounds;
    terms.alliesDensity = challenge.alliesDensity;
    // The accepting player gets the game in this reply, not as a delivery.
    auto& own = deliveries_[c.user];
    own.erase(std::remove_if(own.begin(), own.end(), [&](const Delivery& d) { return d.gameId == id; }),
              own.end());
    challenges_.erase(challenge.id);
    const Game& game = games_[id];
    reply.PushInt(id);
    PushBlock(reply, game.countryList);
    PushGameRecord(reply, game.record);
    if (game.record.flags & kGameChessClock) PushChessClockBlock(reply, game.clock);
    return true;
}

void XGameWorld::SyncChallenges(XConnectionState& c, XPacket& request, XPacket& reply) {
    int32_t n = 0;
    if (!request.PopInt(&n) || n < 0 || n > 10000) {
        Refuse(reply, "Malformed request.");
        return;
    }
    for (int32_t i = 0; i < n; ++i) {
        XChallengeRecord record;
        if (!PopChallengeRecord(request, record)) {
            Refuse(reply, "Malformed request.");
            return;
        }
        // A withdrawn challenge (status bit 0x04) leaves the server; others are stored.
        if (record.status & 0x04) {
            challenges_.erase(record.id);
            continue;
        }
        if (record.id == 0) {
            record.id = nextChallengeId_++;
            record.date = NowLocked();
        }
        // A declined or withdrawn challenge (change code 1) is answered: both sides get it back
        // closed, with its reason, and nobody can accept it any more.
        record.status = record.status == 1 ? 0x04 : 0;
        challenges_[record.id] = record;
    }
    std::vector<const XChallengeRecord*> visible;
    for (const auto& [cid, record] : challenges_) {
        const std::string a1(record.alias1, strnlen(record.alias1, sizeof record.alias1));
        const std::string a2(record.alias2, strnlen(record.alias2, sizeof record.alias2));
        if (a1 == c.user || a2 == c.user || record.openSeat1 == 1 || record.openSeat2 == 1)
            visible.push_back(&record);
    }
    reply.PushInt(static_cast<int32_t>(visible.size()));
    for (const XChallengeRecord* record : visible) PushChallengeRecord(reply, *record);
}

void XGameWorld::SyncAvatars(XConnectionState& c, XPacket& request, XPacket& reply) {
    int32_t n = 0;
    if (!request.PopInt(&n) || n < 0 || n > 10000) {
        Refuse(reply, "Malformed request.");
        return;
    }
    std::vector<std::string> aliases;
    if (n > 0) {
        XPacket nested;
        if (!PopNestedPacket(request, nested)) {
            Refuse(reply, "Malformed request.");
            return;
        }
        for (int32_t i = 0; i < n; ++i) {
            AVATAR_INFO info;
            int32_t state = 0;
            if (!PopAvatarInfo(nested, info) || !nested.PopInt(&state)) {
                Refuse(reply, "Malformed request.");
                return;
            }
            aliases.emplace_back(info.alias, strnlen(info.alias, sizeof info.alias));
        }
    }
    XPacket entries;
    for (const std::string& alias : aliases) {
        const auto it = accounts_.find(alias);
        const std::vector<uint8_t> none;
        const std::vector<uint8_t>& picture = it == accounts_.end() ? none : it->second.picture;
        PushAvatarInfo(entries, DescribePicture(alias, picture));
        entries.PushInt(picture.empty() ? 0 : kAvatarWithPicture);
        if (!picture.empty()) PushBlock(entries, picture);
    }
    reply.PushInt(static_cast<int32_t>(aliases.size()));
    if (!aliases.empty()) PushNestedPacket(reply, entries, true);
}

void XGameWorld::PlayerInfo(XPacket& request, XPacket& reply) {
    std::string alias;
    int32_t state = 0, sum = 0, crc = 0;
    if (!PopTextMax(request, &alias, 31) || !request.PopInt(&state) ||
        (state == kAvatarWithPicture && (!request.PopInt(&sum) || !request.PopInt(&crc)))) {
        Refuse(reply, "Malformed request.");
        return;
    }
    const auto it = accounts_.find(alias);
    if (it == accounts_.end()) {
        Refuse(reply, "User not found.");
        return;
    }
    XPacket nested;
    XNetAccountRecord shown = it->second.record;
    std::memset(shown.password, 0, sizeof shown.password);
    PushAccountRecord(nested, shown);
    const std::vector<uint8_t>& picture = it->second.picture;
    if (!picture.empty() &&
        (sum != ByteSum(picture) || static_cast<uint32_t>(crc) != Crc32(picture.data(), picture.size()))) {
        PushAvatarInfo(nested, DescribePicture(alias, picture));
        nested.PushInt(kAvatarWithPicture);
        PushBlock(nested, picture);
    }
    PushNestedPacket(reply, nested, true);
}

bool XGameWorld::Register(XConnectionState& c, XPacket& request, XPacket& reply) {
    // Only the administrator's session registers new accounts.
    if (c.user != kTestAdministrator) {
        Refuse(reply, "Not allowed.");
        return false;
    }
    std::string name, email, country, alias, password, systemInfo;
    int32_t notify = 0, gender = 0;
    if (!PopTextMax(request, &name, 31) || !PopTextMax(request, &email, 255) ||
        !PopTextMax(request, &country, 31) || !PopTextMax(request, &alias, 23) ||
        !PopTextMax(request, &password, 14) || !PopTextMax(request, &systemInfo, 254) ||
        !request.PopInt(&notify) || !request.PopInt(&gender)) {
        Refuse(reply, "Malformed request.");
        return false;
    }
    if (alias.empty() || accounts_.count(alias)) {
        // A refusal: its result and the 520-byte message block, the link left empty.
        reply.PushInt(1);
        std::vector<uint8_t> block(kRegistrationMessageSize, 0);
        const std::string text = "The alias " + alias + " is taken.";
        std::memcpy(block.data(), text.data(), std::min(text.size(), XNetMessageInfo::kFieldSize - 1));
        PushBlock(reply, block);
        return true;
    }
    Account& account = accounts_[alias];
    account.password = password;
    account.record = XNetAccountRecord();
    account.record.accountNumber = nextAccountNumber_++;
    CopyText(account.record.alias, alias);
    CopyText(account.record.name, name);
    CopyText(account.record.email, email);
    CopyText(account.record.country, country);
    account.record.emailNotice = notify;
    account.record.gender = gender;
    account.record.rank = 1;
    account.record.accountDate.Set(2026, 0, 14, 12, 0, 0);
    account.systemInfo = systemInfo;
    reply.PushInt(0);
    return true;
}

void XGameWorld::PlayerList(XPacket& reply) {
    XPacket nested;
    nested.PushInt(static_cast<int32_t>(accounts_.size()));
    const float unused = 0.0f;
    nested.Push(kPacketRaw, &unused, 4);
    int32_t rating = 1500;
    for (const auto& [alias, account] : accounts_) {
        XNetPlayerRecord player;
        CopyText(player.alias, alias);
        player.rating = rating;
        player.rank = account.record.rank;
        rating += 10;
        PushPlayerRecord(nested, player);
    }
    PushNestedPacket(reply, nested, true);
}

void XGameWorld::RefreshPicture(Account& account) {
    account.record.pictureState = account.picture.empty() ? 0 : kAvatarWithPicture;
    account.record.pictureByteSum = ByteSum(account.picture);
    account.record.pictureCrc =
        account.picture.empty() ? 0 : Crc32(account.picture.data(), account.picture.size());
}
