#pragma once
// The display text of a clan-war rank: ranks 1 to 9 have their own titles, every other value is
// a novice.
#include <cstdint>
#include <string>

const char* ClanWarRankTitleKey(int32_t rank);
std::wstring GetClanWarRankTitle(int32_t rank);
