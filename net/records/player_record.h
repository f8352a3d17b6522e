#pragma once
// One known player: a fixed 456-byte record from the server's player list, kept in the data store
// and in "pll.bin". The client reads the named fields; every other byte is carried unchanged.
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "core/base/date_time.h"

inline constexpr int32_t kGenderFemale = 1;

struct XNetPlayerRecord {
    static constexpr size_t kSize = 456;

    std::array<uint8_t, 300> head{};  // carried unchanged
    float classicScore = 0;           // +300
    char alias[28] = {};              // +304, the key of the player map
    int32_t place = 0;                // +332, numbered by the client after sorting
    std::array<uint8_t, 32> country{};  // +336, carried
    int32_t rating = 0;               // +368, Glicko rating
    int32_t victories = 0;            // +372
    int32_t counter2 = 0;             // +376, second result counter
    int32_t counter3 = 0;             // +380, third result counter
    int32_t glickoPlace = 0;          // +384
    int32_t clientVersion = 0;        // +388
    float deviation = 0;              // +392
    int32_t gender = 0;               // +396
    int32_t accountStatus = 0;        // +400
    int32_t rank = 0;                 // +404
    XDateTime lastLogin;              // +408
    XDateTime lastRatedGame;          // +432

    std::string Alias() const;
};
static_assert(offsetof(XNetPlayerRecord, classicScore) == 300);
static_assert(offsetof(XNetPlayerRecord, alias) == 304);
static_assert(offsetof(XNetPlayerRecord, place) == 332);
static_assert(offsetof(XNetPlayerRecord, country) == 336);
static_assert(offsetof(XNetPlayerRecord, rating) == 368);
static_assert(offsetof(XNetPlayerRecord, victories) == 372);
static_assert(offsetof(XNetPlayerRecord, glickoPlace) == 384);
static_assert(offsetof(XNetPlayerRecord, deviation) == 392);
static_assert(offsetof(XNetPlayerRecord, gender) == 396);
static_assert(offsetof(XNetPlayerRecord, rank) == 404);
static_assert(offsetof(XNetPlayerRecord, lastLogin) == 408);
static_assert(offsetof(XNetPlayerRecord, lastRatedGame) == 432);
static_assert(sizeof(XNetPlayerRecord) == XNetPlayerRecord::kSize);

std::array<uint8_t, XNetPlayerRecord::kSize> SerializePlayerRecord(const XNetPlayerRecord& record);
bool ParsePlayerRecord(std::span<const uint8_t> bytes, XNetPlayerRecord& out);

// The largest Glicko rating seen in player records, the scale of the rating estimate.
extern double gMaxPlayerRating;
