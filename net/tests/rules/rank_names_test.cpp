/*
 * Checks how a rank number leads to a text key, a fixed title and a name looked up in gTextTable.
 * Ranks outside 1..11 use the key of rank 1, so 0 and 12 both read "Recruit", while 12 keeps its
 * own title. The test fills the shared global table and erases its keys at the end.
 */
#include "net/rules/rank_names.h"

#include <gtest/gtest.h>

#include <string>

#include "core/base/texts/text_table.h"

namespace {

TEST(RankNames, RankKeysAndTitleNames) {
    const struct {
        int32_t rank;
        const char* key;
        const char* title;
    } cases[] = {
        {-1, "rank_key_01", "Conscript"},      {0, "rank_key_01", "Conscript"},
        {1, "rank_key_01", "Conscript"},       {2, "rank_key_02", "Private"},
        {9, "rank_key_09", "General"},         {10, "rank_key_0A", "Marshal"},
        {11, "rank_key_0B", "Generalissimus"}, {12, "rank_key_01", "ai_opponent"},
        {13, "rank_key_01", "Conscript"},
    };
    gTextTable["rank_key_01"] = L"Recruit";
    gTextTable["rank_key_0A"] = L"Field Marshal";
    gTextTable["Marshal"] = L"Marshal (title)";
    for (const auto& c : cases) {
        EXPECT_EQ(RankKey(c.rank), c.key) << c.rank;
        EXPECT_STREQ(RankName(c.rank), c.title) << c.rank;
    }
    EXPECT_EQ(GetRankName(0), L"Recruit");
    EXPECT_EQ(GetRankName(12), L"Recruit");
    EXPECT_EQ(GetRankName(10), L"Field Marshal");
    EXPECT_EQ(GetRankName(5), L"") << "a missing key gives the empty text";
    std::wstring out;
    // The flag chooses the lookup: true goes through the rank key, false uses the title "Marshal"
    // itself as the key.
    GetEnumText(out, 10, true);
    EXPECT_EQ(out, L"Field Marshal");
    GetEnumText(out, 10, false);
    EXPECT_EQ(out, L"Marshal (title)");
    gTextTable.erase("rank_key_01");
    gTextTable.erase("rank_key_0A");
    gTextTable.erase("Marshal");
}

}  // namespace
