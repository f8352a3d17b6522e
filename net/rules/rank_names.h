#pragma once
// The titles of player ranks: the text key of a rank's title name, and the rank texts of the
// edition that numbers its rank keys.
#include <cstdint>
#include <string>

// The title key of a rank: 2 "Private" ... 11 "Generalissimus", 12 "ai_opponent" (the rank of the
// built-in computer opponents), any other value "Conscript".
const char* RankName(int32_t rank);
// The numbered key of a rank: 2..11 "rank_key_02" ... "rank_key_0B", any other "rank_key_01".
std::string RankKey(int32_t rank);
// The text of the rank's numbered key; a missing key gives the empty text (one debug line).
const std::wstring& GetRankName(int32_t rank);
// With useRankKey the numbered key's text, otherwise the text of the title name.
void GetEnumText(std::wstring& out, int32_t rank, bool useRankKey);
