#pragma once
// The long tooltip of a user-list row: what the player wants (challenges), who the player is
// (rank, country, victories, score) and which game the player plays or watches; and the novice
// rule that tints the row's name tile.
#include <cstdint>
#include <string>

struct XChatUserRecord;
struct XNetPlayerRecord;

// What the tooltip is made of; the row's owner fills it from the data store and the chat client.
struct XUserTooltipFacts {
    std::string alias;
    bool own = false;
    int32_t presence = 5;
    const XNetPlayerRecord* player = nullptr;  // null: the tooltip is the bare alias
    int32_t personalChallenges = 0;
    int32_t publicChallenges = 0;
    int32_t ratingSystem = 0;                  // 1 Glicko, anything else the classic score
    const XChatUserRecord* user = nullptr;     // the chat client's record; null when unknown
};

// The text, cut at 8191 characters.
std::wstring MakeUserTooltip(const XUserTooltipFacts& facts);
// Fewer than 10 finished games.
bool IsNovicePlayer(const XNetPlayerRecord& player);
