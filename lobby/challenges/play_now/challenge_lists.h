#pragma once
// The three challenge lists of the play-now tab: public challenges of players online, personal
// challenges to the player, public challenges of players offline. They differ only in the page
// kind, which decides what they include (challenge_list_rules.h), their table id and caption.
#include <cstdint>

#include "lobby/challenges/base_challenge_info.h"

class XPublicOnlineChallenge : public XBaseChallengeInfo {
public:
    XPublicOnlineChallenge(int32_t width, int32_t height);
};

class XPersonalChallenge : public XBaseChallengeInfo {
public:
    XPersonalChallenge(int32_t width, int32_t height);
};

class XPublicOfflineChallenges : public XBaseChallengeInfo {
public:
    XPublicOfflineChallenges(int32_t width, int32_t height);
};

// The columns of the three lists.
const std::vector<XChallengeColumn>& ChallengeListColumns();
