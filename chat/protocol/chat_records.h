#pragma once
// What the chat client keeps of the chat: lines of a channel's or a conversation's history, the
// channels with their members, and one record per known user.
#include <cstdint>
#include <string>
#include <vector>

#include "net/records/challenge_record.h"
#include "net/records/game_record.h"

// Colour of system lines (joins, leaves, failures).
inline constexpr uint32_t kSystemLineColour = 0xFFDDDDDD;

struct XChatLineRecord {
    std::string rank;    // the sender's rank name; empty for system lines
    std::string sender;  // empty for system lines
    std::string text;
    std::string time;  // hh:mm
    uint32_t colour = kSystemLineColour;
    uint32_t tick = 0;  // milliseconds when stored; 0 for system lines
};

// A channel, or a private conversation (named after the partner, no members).
struct XChatChannelRecord {
    std::vector<XChatLineRecord> history;
    std::string name;
    std::vector<std::string> members;  // in order of arrival
};

struct XChatUserRecord {
    std::string alias;
    int32_t gameId = 0;      // the game the user plays or watches; 0 when none
    int32_t joinNumber = 0;  // the number that came with the join message
    uint8_t observer = 0;    // 1 when the user watches the game
    uint8_t hasInstantChallenge = 0;
    XNetGameRecord game;                // all zero when none
    XChallengeRecord instantChallenge;  // all zero when none

    // Every field but the alias back to zero.
    void Clear() {
        const std::string keep = alias;
        *this = XChatUserRecord{};
        alias = keep;
    }
};
