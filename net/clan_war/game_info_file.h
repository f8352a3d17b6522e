#pragma once
// "game_info.bin" of a game's folder: the 36-byte record that ties an online game to the clan
// war (its two players and the planet fought over). Read and written under a lock of its own,
// not the online data store's.
#include <cstdint>

#include "net/clan_war/clan_war_records.h"

struct XGameInfoRecord : XClanWarRecordBytes<36> {
    static constexpr size_t kFirstPlayerAt = 4, kSecondPlayerAt = 8, kPlanetIdAt = 12;
    int32_t FirstPlayerId() const { return IntAt(kFirstPlayerAt); }
    int32_t SecondPlayerId() const { return IntAt(kSecondPlayerAt); }
    int32_t PlanetId() const { return IntAt(kPlanetIdAt); }
    void SetFirstPlayerId(int32_t v) { SetIntAt(kFirstPlayerAt, v); }
    void SetSecondPlayerId(int32_t v) { SetIntAt(kSecondPlayerAt, v); }
    void SetPlanetId(int32_t v) { SetIntAt(kPlanetIdAt, v); }
};

inline constexpr const char* kGameInfoFile = "game_info.bin";

// False unless the file holds at least one whole record (its first 36 bytes are taken).
bool ReadGameInfoFile(int32_t gameId, XGameInfoRecord& out);
bool WriteGameInfoFile(int32_t gameId, const XGameInfoRecord& record);
