// The test game server's challenges: the challenge sync (request 46), which stores the client's
// new and changed challenges and answers with every challenge the player may see, and the
// acceptance of a challenge, which makes its game. Draw offers travel as challenge records too: a
// record with change code 4 that carries a game id in its games-offered field; the server keeps
// them with that code, so that both players' lists tell the offer and its answers apart from
// challenges, until the client clears an answered offer by sending it withdrawn.
#include "tools/test_servers/game_world.h"

#include "net/files/game_files.h"
#include "net/protocol/packet_records.h"
#include "net/protocol/server_protocol.h"
#include "tools/test_servers/world_helpers.h"

using testworld::CopyText;
using testworld::FieldText;
using testworld::Malformed;
using testworld::Refuse;

namespace {

// Change codes and agreement bits as the clients send them.
constexpr int32_t kChangeDeclined = 1;
constexpr int32_t kChangeDrawOffer = 0x04;
// A draw offer's kind: units set 2, no other bit.
constexpr uint32_t kDrawOfferKind = 2;

}  // namespace

std::vector<XChallengeRecord> XGameWorld::Challenges() {
    std::lock_guard guard(lock_);
    std::vector<XChallengeRecord> out;
    for (const auto& [id, record] : challenges_) out.push_back(record);
    return out;
}

bool XGameWorld::AddDrawOffer(int32_t gameId, const std::string& alias) {
    std::lock_guard guard(lock_);
    const auto it = games_.find(gameId);
    if (it == games_.end()) return false;
    const XNetGameRecord& game = it->second.record;
    const bool side1 = game.Alias1() == alias;
    if (!side1 && game.Alias2() != alias) return false;
    XChallengeRecord offer;
    offer.id = nextChallengeId_++;
    offer.date = NowLocked();
    CopyText(offer.alias1, game.Alias1());
    CopyText(offer.alias2, game.Alias2());
    offer.gamesOffered = gameId;
    CopyText(offer.scenario, game.Scenario());
    offer.agreement = side1 ? kAgreedSide1 : kAgreedSide2;
    offer.status = kChangeDrawOffer;
    offer.kindFlags = kDrawOfferKind;
    challenges_[offer.id] = offer;
    return true;
}

bool XGameWorld::SyncChallenges(XConnectionState& c, XPacket& request, XPacket& reply) {
    int32_t n = 0;
    if (!request.PopInt(&n) || n < 0 || n > 10000) return Malformed(reply);
    for (int32_t i = 0; i < n; ++i) {
        XChallengeRecord record;
        if (!PopChallengeRecord(request, record)) return Malformed(reply);
        const bool drawRecord = (record.status & kChangeDrawOffer) != 0;
        // A record sent withdrawn with change code 4 (a refusal the client has seen, or an
        // answered draw offer it clears) leaves the server.
        if (drawRecord && (record.agreement & kAgreedWithdrawn)) {
            challenges_.erase(record.id);
            continue;
        }
        if (record.id == 0) {
            record.id = nextChallengeId_++;
            record.date = NowLocked();
        }
        if (drawRecord) {
            // A draw offer, new or answered: kept as it came, closed to acceptance, with its
            // agreement bits for both players to read.
            record.status = kChangeDrawOffer;
        } else {
            // A declined or withdrawn challenge (change code 1) is answered: both sides get it
            // back closed, with its reason, and nobody can accept it any more.
            record.status = record.status == kChangeDeclined ? kChangeDrawOffer : 0;
        }
        challenges_[record.id] = record;
    }
    std::vector<const XChallengeRecord*> visible;
    for (const auto& [cid, record] : challenges_) {
        const std::string a1 = FieldText(record.alias1);
        const std::string a2 = FieldText(record.alias2);
        if (a1 == c.user || a2 == c.user || record.openSeat1 == 1 || record.openSeat2 == 1)
            visible.push_back(&record);
    }
    reply.PushInt(static_cast<int32_t>(visible.size()));
    for (const XChallengeRecord* record : visible) PushChallengeRecord(reply, *record);
    return true;
}

bool XGameWorld::AcceptChallenge(XConnectionState& c, XPacket& request, XPacket& reply) {
    XChallengeRecord challenge;
    if (!PopChallengeRecord(request, challenge)) return Malformed(reply);
    // The game keeps the challenge's sides; the accepting player takes an open seat or is named.
    std::string first = FieldText(challenge.alias1);
    std::string second = FieldText(challenge.alias2);
    if (challenge.openSeat1 == 1) first = c.user;
    else if (challenge.openSeat2 == 1) second = c.user;
    const std::string& other = first == c.user ? second : first;
    if ((first != c.user && second != c.user) || other == c.user || !accounts_.count(other)) {
        return Refuse(reply, "The challenge cannot be accepted.");
    }
    const std::string scenario = FieldText(challenge.scenario);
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
