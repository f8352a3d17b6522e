#pragma once
// Small shared helpers of the lobby, the profile screens and the chat: challenge presets and
// relations, unit-set and version helpers, the victory awards, avatar file checks and scenario
// names. None keeps state.
#include <cstdint>
#include <map>
#include <string>

#include "core/base/date_time.h"
#include "net/records/avatar_info.h"
#include "net/records/challenge_record.h"
#include "net/records/game_record.h"

// --- Challenge records ---
void InitChallengeRecord(XChallengeRecord& record, int32_t versionCode);
bool SameChallengeTerms(const XChallengeRecord& a, const XChallengeRecord& b);
bool IdenticalChallenge(const XChallengeRecord& a, const XChallengeRecord& b);
// The own side has not agreed.
bool IsVisibleToOwn(const XChallengeRecord& r);
bool IsOpenPublicForOwn(const XChallengeRecord& r);
bool IsPersonalForOwn(const XChallengeRecord& r);
bool IsOthersOpenInstant(const XChallengeRecord& r);
bool IsOwnOpenInstant(const XChallengeRecord& r);
bool HasPendingChange(const XChallengeRecord& r);
std::string GameOwnSideAlias(const XNetGameRecord& game);

// --- Versions: edition in the low half, build in the high half ---
void SplitVersion(int32_t code, int32_t& edition, int32_t& build);
bool VersionLess(int32_t a, int32_t b);

// --- Victory awards ---
struct XAwardRow {
    int32_t wins;
    const char* texture;
    const char* smallTexture;
    const char* tooltip;
};
inline constexpr int32_t kAwardCount = 6;
// The last row whose wins are at most the given wins; -1 below 25.
int32_t AwardIndex(int32_t wins);
int32_t AwardThreshold(int32_t index);
const char* AwardTexture(int32_t wins);
const char* AwardTooltip(int32_t wins);
const char* SmallAwardTexture(int32_t wins, int32_t& width, int32_t& height);
int32_t AwardGalleryIndex(bool all);

// --- Avatars ---
// Size, byte sum and CRC-32 of the alias's picture in the avatar folder; false when it cannot be read.
bool LoadAvatarFile(const std::string& alias, int32_t& size, int32_t& byteSum, uint32_t& crc);
bool FillAvatarRecord(const std::string& alias, AVATAR_INFO* record);

// --- Scenarios ---
const char* DefaultScenarioName(bool demo = false);
std::string NetScenarioPath(const std::string& name);
std::string ScenarioInitials(const std::string& name);
bool IsMapDataAvailable(const std::string& scenario);
const char* MapDataPath();
const std::map<std::wstring, std::wstring>& CountryTable();

// --- Orders ---
bool DateLess(const XDateTime& a, const XDateTime& b);
struct XPointXY {
    int32_t x = 0;
    int32_t y = 0;
};
extern bool gPointXFirst;
bool PointLess(const XPointXY& a, const XPointXY& b);
