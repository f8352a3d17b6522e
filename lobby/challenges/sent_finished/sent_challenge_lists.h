#pragma once
// The two lists of challenges the player has sent (pages of the sent/finished tab): personal
// challenges with the opponent's standing, and public challenges with their scenario and side.
// The only answer they offer is withdrawing (the base's discard).
#include <cstdint>

#include "lobby/challenges/base_challenge_info.h"

class XSentPersonalChallenges : public XBaseChallengeInfo {
public:
    XSentPersonalChallenges(int32_t width, int32_t height);
    bool FillRow(const XChallengeRecord& record) override;
};

class XSentPublicChallenges : public XBaseChallengeInfo {
public:
    XSentPublicChallenges(int32_t width, int32_t height);
    bool FillRow(const XChallengeRecord& record) override;
};
