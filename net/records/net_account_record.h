#pragma once
// The logged-in user's own account: a fixed 776-byte record, the login reply, held by the data
// store and stored in the profile's "player_info220.bin". Bytes the client does not interpret are
// carried unchanged.
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "core/base/date_time.h"

// Ranks 1..11; above this may mentor, below the next may be mentored.
inline constexpr int32_t kMentorRankAbove = 5;
inline constexpr int32_t kStudentRankBelow = 4;

struct XNetAccountRecord {
    static constexpr size_t kSize = 776;

    int32_t accountNumber = 0;
    char alias[24] = {};  // +4; becomes the own alias and names the profile folder
    int32_t glickoScore = 0;
    int32_t glickoPlace = 0;  // +32
    char name[32] = {};
    char email[256] = {};
    char country[32] = {};
    char password[14] = {};  // +356; plain in memory, scrambled in the file
    std::array<uint8_t, 274> carried370{};
    int32_t emailNotice = 0;  // +644
    int32_t gender = 0;
    int32_t victories = 0;
    int32_t defeats = 0;
    int32_t draws = 0;
    int32_t gamesInProgress = 0;
    int32_t score = 0;
    float ratingValue = 0;
    int32_t place = 0;  // +676
    int32_t carried680 = 0;
    int32_t pictureState = 0;  // +684; 2 with a picture
    int32_t pictureByteSum = 0;
    uint32_t pictureCrc = 0;
    XDateTime serverTime;  // +696
    std::array<uint8_t, 24> carried720{};
    XDateTime accountDate;  // +744
    int32_t rank = 0;       // +768
    int32_t accountState = 0;

    std::string Alias() const;
    // The record's equality of the profile page: account number, the five texts, the words from
    // 644 to 692 but 680, the rank and the account state.
    bool operator==(const XNetAccountRecord& other) const;
};
static_assert(offsetof(XNetAccountRecord, alias) == 4);
static_assert(offsetof(XNetAccountRecord, glickoScore) == 28);
static_assert(offsetof(XNetAccountRecord, name) == 36);
static_assert(offsetof(XNetAccountRecord, email) == 68);
static_assert(offsetof(XNetAccountRecord, country) == 324);
static_assert(offsetof(XNetAccountRecord, password) == 356);
static_assert(offsetof(XNetAccountRecord, carried370) == 370);
static_assert(offsetof(XNetAccountRecord, emailNotice) == 644);
static_assert(offsetof(XNetAccountRecord, ratingValue) == 672);
static_assert(offsetof(XNetAccountRecord, place) == 676);
static_assert(offsetof(XNetAccountRecord, pictureState) == 684);
static_assert(offsetof(XNetAccountRecord, pictureCrc) == 692);
static_assert(offsetof(XNetAccountRecord, serverTime) == 696);
static_assert(offsetof(XNetAccountRecord, carried720) == 720);
static_assert(offsetof(XNetAccountRecord, accountDate) == 744);
static_assert(offsetof(XNetAccountRecord, rank) == 768);
static_assert(offsetof(XNetAccountRecord, accountState) == 772);
static_assert(sizeof(XNetAccountRecord) == XNetAccountRecord::kSize);

std::array<uint8_t, XNetAccountRecord::kSize> SerializeAccountRecord(const XNetAccountRecord& record);
bool ParseAccountRecord(std::span<const uint8_t> bytes, XNetAccountRecord& out);

// Victories, defeats and draws together.
int32_t AccountFinishedGames(const XNetAccountRecord& record);
