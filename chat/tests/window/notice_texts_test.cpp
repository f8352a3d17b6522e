/*
 * Checks the wording of a game's terms and the two messages that carry them. A small text table
 * with short, distinct entries is loaded first, then a game record is built from a few varying
 * fields, and the resulting strings are compared with literals. The first test looks at the terms
 * one by one, the second at their places in a whole message. The table is global, so each test
 * loads it before asking for a text.
 */
#include "chat/window/notice_texts.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "core/base/texts/text_table.h"

namespace {

void SetTermTexts() {
    gTextTable["PL_short_side"] = L"S1";
    gTextTable["FNU_short_side"] = L"S2";
    gTextTable["chess_on_txt"] = L"clock(%s)";
    gTextTable["chess_off_txt"] = L"turns(%s)";
    gTextTable["limit_per_player_2"] = L"2w";
    gTextTable["limit_per_player_1"] = L"1w";
    gTextTable["turn_limit_03"] = L"3d";
    gTextTable["turn_limit_14"] = L"14d";
    gTextTable["ingame_limit_infinite"] = L"inf";
    gTextTable["minutes_txt"] = L"min";
    gTextTable["density_02"] = L"some";
    gTextTable["density_00"] = L"none";
    gTextTable["revenue_05"] = L"r5";
    gTextTable["revenue_20"] = L"r20";
    gTextTable["units_set_08"] = L"u8";
    gTextTable["units_set_32"] = L"u32";
    // Ten places parted by bars, so an argument that is missing or swapped shows up in the
    // comparison.
    gTextTable["notify_new_game"] = L"%s|%s|%s|%s|%s|%s|%s|%s|%s|%s";
    // The third place is a number and takes the game id, 77 for the records built here.
    gTextTable["opp_joined_g_dlgtxt"] = L"%s|%s|%d|%s|%s|%s|%s|%s|%s|%s|%s";
}

// The scenario matches no title entered here, and the expected title is the scenario name itself.
XNetGameRecord Game(int32_t flags, int32_t days, int32_t ingame, int32_t revenue, int32_t density) {
    XNetGameRecord g;
    g.id = 77;
    std::strcpy(g.alias1, "Anna");
    std::strcpy(g.alias2, "Bert");
    std::strcpy(g.scenario, "no_such_map");
    g.flags = flags;
    g.turnLimit.day = days;
    g.ingameLimit = ingame;
    g.revenueRounds = revenue;
    g.alliesDensity = density;
    return g;
}

TEST(NoticeTextsTest, TermsOfTheGame) {
    SetTermTexts();
    struct Case {
        const char* name;
        XNetGameRecord game;
        const char* own;
        XGameTermsTexts expected;
    };
    // Minutes are cut, not rounded: 600 seconds give 10 and 3599 give 59, while 86400 * 30 gives
    // the unlimited text. Fourteen days read "2w" under the chess clock but "14d" under the turn
    // limit.
    const std::vector<Case> cases = {
        {"turn limit, first side", Game(0x08, 3, 600, 5, 2), "Anna",
         {L"no_such_map", L"S1", L"turns(3d)", L"10 min", L"some", L"r5", L"u8"}},
        {"chess clock of two weeks, second side", Game(0x80 | 0x20 | 0x400, 14, 600, 20, 0), "Bert",
         {L"no_such_map", L"S2", L"clock(2w)", L"10 min", L"none", L"r20", L"u32"}},
        {"chess clock of one week", Game(0x80 | 0x08, 7, 3599, 5, 2), "Bert",
         {L"no_such_map", L"S2", L"clock(1w)", L"59 min", L"some", L"r5", L"u8"}},
        {"unlimited in-game time", Game(0x20, 14, 86400 * 30, 20, 2), "Anna",
         {L"no_such_map", L"S1", L"turns(14d)", L"inf", L"some", L"r20", L"u32"}},
    };
    for (const Case& c : cases) {
        const XGameTermsTexts t = MakeGameTermsTexts(c.game, c.own);
        EXPECT_EQ(t.title, c.expected.title) << c.name;
        EXPECT_EQ(t.side, c.expected.side) << c.name;
        EXPECT_EQ(t.clock, c.expected.clock) << c.name;
        EXPECT_EQ(t.ingameLimit, c.expected.ingameLimit) << c.name;
        EXPECT_EQ(t.density, c.expected.density) << c.name;
        EXPECT_EQ(t.revenue, c.expected.revenue) << c.name;
        EXPECT_EQ(t.units, c.expected.units) << c.name;
    }
}

TEST(NoticeTextsTest, NoticeAndOfferTakeTheirArgumentsInOrder) {
    SetTermTexts();
    // Anna holds the first side and Bert the second, so the same game must read S1 in her notice
    // and S2 in his offer.
    const XNetGameRecord g = Game(0x08, 3, 600, 5, 2);
    EXPECT_EQ(NewGameNoticeText(g, "Anna Smith", "Anna", "Bert"),
              L"Anna Smith|Bert|Bert|no_such_map|S1|turns(3d)|10 min|some|r5|u8");
    EXPECT_EQ(JoinOfferText(g, "Bert", "Bert", "Anna"), L"Bert|Anna|77|Anna|no_such_map|S2|turns(3d)|10 min|some|r5|u8");
}

}  // namespace
