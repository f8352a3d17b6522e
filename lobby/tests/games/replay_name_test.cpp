// The proposed replay names: decided and running games, marks of every outcome, and names built
// from hostile aliases that must stay one plain file name in the replay folder.
#include <gtest/gtest.h>

#include <string>

#include "lobby/games/replay_name.h"
#include "net/records/record_bytes.h"
#include "net/tests/store/store_test_support.h"

namespace {

// Games made here have id 1234 and 12 and 11 ended turns; the 12 comes back as the last number of
// the expected names.
XNetGameRecord Game(const char* a1, const char* a2, int32_t s1, int32_t s2, const char* scenario = "islands4") {
    XNetGameRecord game = nettest::GameRecord(1234, a1, a2, 12, 11);
    SetFieldText(game.scenario, scenario);
    game.state1 = s1;
    game.state2 = s2;
    return game;
}

TEST(ReplayNameTest, TheNameTellsTheGameItsPlayersAndItsOutcome) {
    struct Case {
        int32_t s1, s2;
        const char* scenario;
        const char* name;
    };
    // A one-word scenario gives its first three letters in capitals, several words give their
    // initials: islands4 becomes ISL, Red Sand Ridge RSR, and the short ab just AB. One decided
    // side is enough for both marks: lost against still playing gives (L) and (W), while two
    // playing sides get none.
    const Case cases[] = {
        {kGameStateWon, kGameStateLost, "islands4", "1234-ISL-alpha(W)-beta(L)-12.rep"},
        {kGameStatePlaying, kGameStatePlaying, "islands4", "1234-ISL-alpha-beta-12.rep"},
        {kGameStateWon, kGameStateTimedOut, "islands4", "1234-ISL-alpha(W)-beta(L)-12.rep"},
        {kGameStateLostToo, kGameStatePlaying, "islands4", "1234-ISL-alpha(L)-beta(W)-12.rep"},
        {kGameStateTimedOut, kGameStateWon, "Red Sand Ridge", "1234-RSR-alpha(L)-beta(W)-12.rep"},
        {kGameStatePlaying, kGameStatePlaying, "ab", "1234-AB-alpha-beta-12.rep"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ReplayFileName(Game("alpha", "beta", c.s1, c.s2, c.scenario)), c.name) << c.name;
}

TEST(ReplayNameTest, HostileAliasesStayOnePlainFileName) {
    struct Case {
        const char* alias;
        const char* part;
    };
    // Characters are replaced byte by byte, so an accented letter of two UTF-8 bytes becomes two
    // underscores. Only dots at the front are dropped; the inner pair of ../../etc stays.
    const Case cases[] = {
        {"../../etc", "_.._etc"},       // leading dots dropped, separators replaced
        {"..", ""},
        {"a/b\\c", "a_b_c"},
        {"x:y*z?\"<>|", "x_y_z_____"},
        {"tab\there", "tab_here"},
        {"\xc3\xa9t\xc3\xa9", "__t__"},
        {".hidden", "hidden"},
        {"plain_name-1", "plain_name-1"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SafeReplayNamePart(c.alias), c.part) << c.alias;
        // An alias can shrink to nothing, as .. does, but the name still begins with the game id.
        const std::string name = ReplayFileName(Game(c.alias, "beta", kGameStatePlaying, kGameStatePlaying));
        EXPECT_EQ(name.find('/'), std::string::npos) << name;
        EXPECT_EQ(name.find('\\'), std::string::npos) << name;
        EXPECT_NE(name.front(), '.') << name;
    }
}

TEST(ReplayNameTest, UnterminatedFieldsGiveABoundedName) {
    XNetGameRecord game = Game("", "", kGameStateWon, kGameStateLost);
    // Fields of 31 characters without their terminator as a hostile server could send them.
    for (auto* field : {game.alias1, game.alias2}) {
        for (int i = 0; i < 32; ++i) field[i] = 'x';
    }
    // The largest int32_t adds ten digits, the most a positive id can.
    game.id = 2147483647;
    const std::string name = ReplayFileName(game);
    EXPECT_LE(name.size(), kReplayNameMax);
    // Keeping to the limit must not cost the extension.
    EXPECT_EQ(name.substr(name.size() - 4), ".rep");
}

}  // namespace
