#pragma once
// The description the detail pane of the lobby's lists shows for a network game or a challenge:
// its header (mentoring or rated), result, turn and in-game time limits, chess clock, allies
// density, revenue rounds and unit set, put together from the text table's pieces in the order
// the pane shows them. Markup, not yet wrapped in its chapter.
#include <cstdint>
#include <string>

#include "net/records/challenge_record.h"
#include "net/records/game_record.h"

// Detail modes of a game pane.
inline constexpr int32_t kDetailActive = 0;
inline constexpr int32_t kDetailActionable = 1;
inline constexpr int32_t kDetailFinished = 2;

std::wstring GameInfoText(const XNetGameRecord& game, int32_t mode);
std::wstring ChallengeInfoText(const XChallengeRecord& challenge);
// The value and unit texts of an in-game time limit in seconds (above 120 minutes: unlimited).
void IngameLimitTexts(int32_t seconds, std::wstring& value, std::wstring& unit);
// The line of the first unit-set flag set (0x40, 0x8, 0x10, 0x20, 0x2), empty when none is.
std::wstring UnitSetLine(int32_t flags);
// The side badge of a challenge pane: 2 random, 1 the second side's, 0 the first side's.
int32_t ChallengeBadgeSide(const XChallengeRecord& challenge);
