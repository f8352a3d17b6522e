// The header's turn banner: which text each case shows with which arguments, and the sample
// texts take those arguments without a fault.
#include "ingame/network/turn_banner.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/base/texts/text_table.h"
#include "core/tests/support/log_capture.h"
#include "model/game_phases.h"
#include "platform/tests/source_tree.h"

namespace {

using P = XBannerPlayer;

// SetUp fills these same eleven keys, TearDown erases them and the sample test looks each one up.
// A key added to SetUp but not here would stay in the global table for later tests.
const char* const kBannerKeys[] = {
    "game_turn",           "game_player_turn",      "game_show_movement",        "game_show_movement_ai",
    "game_player_turn_ai", "game_mentor_turn",      "game_mentor_show_movement", "game_lan_player_turn",
    "game_lan_show_movement", "his_txt_upper",      "her_txt_upper",
};

// Each format names its key and shows its arguments in order.
class TurnBannerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Each text starts with a label of its own, so a wrong choice of format shows in the text
        // as well as in the returned key. The order and type of the placeholders must match the
        // arguments that TurnBannerText passes for that key: "player_turn" takes a name before the
        // number, "show_movement" the number before the name.
        const std::pair<const char*, const wchar_t*> formats[] = {
            {"game_turn", L"turn %d"},
            {"game_player_turn", L"player_turn %s %d %s %s"},
            {"game_show_movement", L"show_movement %d %s %s %s"},
            {"game_show_movement_ai", L"show_movement_ai %d %s"},
            {"game_player_turn_ai", L"player_turn_ai %d %s"},
            {"game_mentor_turn", L"mentor_turn %s %d %s"},
            {"game_mentor_show_movement", L"mentor_show_movement %d %s %s"},
            {"game_lan_player_turn", L"lan_player_turn %d %s %s"},
            {"game_lan_show_movement", L"lan_show_movement %d %s %s"},
            {"his_txt_upper", L"His"},
            {"her_txt_upper", L"Her"},
        };
        // TurnBannerText receives only the facts, so the formats have to be in the global table
        // before a test calls it.
        for (const auto& [key, text] : formats) gTextTable[key] = text;
    }
    void TearDown() override {
        // Erasing by key also removes the sample texts that the last test writes over these
        // formats.
        for (const char* key : kBannerKeys) gTextTable.erase(key);
    }

    // Turns 7 in both histories, 5 in the previous-turn one; genders: the first "her", the second
    // "his".
    static XTurnBannerFacts Facts(bool replay, int32_t phase, P player, bool persona, bool lan, bool finished) {
        // The values differ on purpose, so that the finished text tells which one was used: 7 or 5
        // for the turn count, "Her" (1) or "His" (0) for the gender. The phase title is "Combat"
        // whatever the phase argument, so a row for kPhaseShowMovement still expects "Combat".
        XTurnBannerFacts f;
        f.replay = replay;
        f.phase = phase;
        f.player = player;
        f.name = L"Bob";
        f.personaGame = persona;
        f.lan = lan;
        f.opponentFinished = finished;
        f.turns = 7;
        f.previousTurns = 5;
        f.genders[0] = 1;
        f.genders[1] = 0;
        f.phaseTitle = L"Combat";
        return f;
    }
};

TEST_F(TurnBannerTest, TheTextByCase) {
    const int32_t k7 = kPhaseShowMovement;
    const struct Case {
        XTurnBannerFacts facts;
        const char* key;
        const wchar_t* text;
    } cases[] = {
        // Replays: the player of the position's side decides, whatever the phase or the game.
        {Facts(true, k7, P::kComputer, false, false, false), "game_show_movement_ai", L"show_movement_ai 7 Combat"},
        {Facts(true, 2, P::kPersona, false, false, false), "game_mentor_show_movement",
         L"mentor_show_movement 7 Bob Combat"},
        {Facts(true, 2, P::kHuman, true, true, false), "game_show_movement", L"show_movement 7 Bob Her Combat"},
        // Phase 7, the opponent still playing and finished.
        {Facts(false, k7, P::kComputer, false, false, false), "game_player_turn_ai", L"player_turn_ai 7 Combat"},
        {Facts(false, k7, P::kComputer, true, true, true), "game_show_movement_ai", L"show_movement_ai 7 Combat"},
        {Facts(false, k7, P::kPersona, true, false, false), "game_mentor_turn", L"mentor_turn Bob 7 Combat"},
        {Facts(false, k7, P::kPersona, true, false, true), "game_mentor_show_movement",
         L"mentor_show_movement 7 Bob Combat"},
        // LAN texts count the previous-turn history and take the second gender.
        {Facts(false, k7, P::kHuman, false, true, false), "game_lan_player_turn", L"lan_player_turn 5 His Combat"},
        {Facts(false, k7, P::kHuman, false, true, true), "game_lan_show_movement", L"lan_show_movement 5 His Combat"},
        {Facts(false, k7, P::kHuman, false, false, false), "game_player_turn", L"player_turn Bob 7 His Combat"},
        // "game_show_movement" takes the first gender.
        {Facts(false, k7, P::kHuman, false, false, true), "game_show_movement", L"show_movement 7 Bob Her Combat"},
        // The local side's own phases: its turns in the previous-turn history.
        {Facts(false, kPhaseCombat, P::kComputer, true, true, true), "game_turn", L"turn 5"},
        {Facts(false, kPhaseDisclose, P::kHuman, false, false, false), "game_turn", L"turn 5"},
    };
    for (const Case& c : cases) {
        const XTurnBannerText got = TurnBannerText(c.facts);
        // The keys are compared by their characters; EXPECT_EQ on two char pointers would compare
        // addresses.
        EXPECT_STREQ(got.key, c.key) << std::string(c.key);
        EXPECT_EQ(got.text, c.text) << std::string(c.key);
    }
}

TEST_F(TurnBannerTest, AnUnknownGenderIsHis) {
    XTurnBannerFacts f = Facts(false, kPhaseShowMovement, P::kHuman, false, false, true);
    // The case has to be one that reads the first gender, which Facts sets to "Her": "His" in the
    // result then comes from the -1. The second gender is "His" already and would prove nothing.
    f.genders[0] = -1;
    EXPECT_EQ(TurnBannerText(f).text, L"show_movement 7 Bob His Combat");
}

TEST_F(TurnBannerTest, TheSampleTextsTakeTheirArguments) {
    // The sample goes into a table of its own, because a key it lacks would otherwise be hidden by
    // the format SetUp stored under that key.
    XTextTable sample;
    ASSERT_TRUE(LoadTextFile(sample, qrvtest::SourcePath("content/local/misc.txt").c_str()));
    for (const char* key : kBannerKeys) {
        const std::wstring* found = FindTextRecord(sample, key);
        // The assertion ends the test here, before the next line would dereference a null pointer.
        ASSERT_NE(found, nullptr) << key;
        gTextTable[key] = *found;
    }
    qrvtest::TempDir dir;
    qrvtest::LogCapture log{dir.str()};
    // The loops make 2 x 2 x 3 x 2 x 2 x 2 = 96 combinations, including ones the table above
    // leaves out, such as a replay of a finished LAN turn with a persona.
    for (bool replay : {false, true})
        for (int32_t phase : {kPhaseCombat, kPhaseShowMovement})
            for (P player : {P::kHuman, P::kComputer, P::kPersona})
                for (bool persona : {false, true})
                    for (bool lan : {false, true})
                        for (bool finished : {false, true}) {
                            const std::wstring text =
                                TurnBannerText(Facts(replay, phase, player, persona, lan, finished)).text;
                            EXPECT_FALSE(text.empty());
                            // A percent sign left in the text would be a placeholder that was not
                            // filled in, so the sample texts must not contain a literal one
                            // either.
                            EXPECT_EQ(text.find(L'%'), std::wstring::npos) << std::string(text.begin(), text.end());
                        }
    // The count covers all 96 calls together, so a failure here does not tell which combination
    // logged the warning.
    EXPECT_EQ(log.Count("WARNING"), 0);
}

}  // namespace
