/*
 * Builds filled-in game, player, challenge and account records so that a store test states just
 * the values it cares about. Each helper starts from a default-constructed record, sets its fields
 * and returns it by value, so a test can change its copy before use.
 */
#pragma once
// Records for the store's tests.
#include "net/records/challenge_record.h"
#include "net/records/game_record.h"
#include "net/records/player_record.h"
#include "net/records/record_bytes.h"
#include "net/store/net_data_store.h"

namespace nettest {

// The two ended-turn counts settle whose turn it is: 2 and 2 leaves side 1 to move, 2 and 1 leaves
// side 2.
inline XNetGameRecord GameRecord(int32_t id, const char* a1, const char* a2, int32_t e1, int32_t e2) {
    XNetGameRecord r;
    r.id = id;
    SetFieldText(r.alias1, a1);
    SetFieldText(r.alias2, a2);
    SetFieldText(r.scenario, "eden");
    r.state1 = r.state2 = kGameStatePlaying;
    r.ended1 = e1;
    r.ended2 = e2;
    // Nonzero on purpose here: the folder-loading test sets 0 itself and expects
    // kDefaultIngameLimit in its place.
    r.ingameLimit = 900;
    return r;
}

inline XNetPlayerRecord Player(const char* alias, int32_t rank = 3, int32_t rating = 1500) {
    XNetPlayerRecord p;
    SetFieldText(p.alias, alias);
    p.rank = rank;
    p.rating = rating;
    p.deviation = 100.0f;
    return p;
}

// A personal challenge from another player to the own one, open and acceptable.
inline XChallengeRecord Personal(int32_t id, const char* from, const char* to) {
    XChallengeRecord r;
    r.id = id;
    SetFieldText(r.alias1, from);
    SetFieldText(r.alias2, to);
    r.agreement = kAgreedSide1;
    r.status = kChallengeOpen;
    r.kindFlags = 0x20;
    return r;
}

// A public challenge of a player with an open second seat.
inline XChallengeRecord Public(int32_t id, const char* from) {
    XChallengeRecord r;
    r.id = id;
    SetFieldText(r.alias1, from);
    SetFieldText(r.alias2, kOpenSeatAlias);
    r.openSeat2 = 1;
    r.agreement = kAgreedSide1;
    r.status = kChallengeOpen;
    r.kindFlags = 0x20;
    return r;
}

inline XNetAccountRecord Account(const char* alias, int32_t rank, bool dated = true) {
    XNetAccountRecord a;
    SetFieldText(a.alias, alias);
    a.rank = rank;
    // When dated is false, accountDate keeps its default-constructed value.
    if (dated) a.accountDate.Set(2020, 1, 2, 0, 0, 0);
    a.serverTime.Set(2023, 10, 13, 22, 13, 20);
    return a;
}

}  // namespace nettest
