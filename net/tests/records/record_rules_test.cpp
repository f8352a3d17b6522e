// The predicates the lobby, the chat and the store evaluate on the records.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>

#include "core/base/user_data/user_folders.h"
#include "net/records/challenge_record.h"
#include "net/records/game_record.h"
#include "net/records/record_bytes.h"

namespace {

// Sets the global own alias for one scope and puts the old one back, so a test cannot leak its
// player into the next. It has to be a named local: a temporary would restore the alias at the end
// of its own statement.
class OwnAlias {
public:
    // The old alias is saved in the initializer list, which runs before the body overwrites the
    // global.
    explicit OwnAlias(const std::string& alias) : saved_(gOwnAlias) { gOwnAlias = alias; }
    ~OwnAlias() { gOwnAlias = saved_; }

private:
    std::string saved_;
};

// A record with only the fields these rules need. The states default to 1, the value with which a
// side can be to move in the turn table below, and the id is the same for every record made here.
XNetGameRecord Game(const char* a1, const char* a2, int32_t e1, int32_t e2, int32_t s1 = 1, int32_t s2 = 1) {
    XNetGameRecord r;
    r.id = 5;
    SetFieldText(r.alias1, a1);
    SetFieldText(r.alias2, a2);
    r.ended1 = e1;
    r.ended2 = e2;
    r.state1 = s1;
    r.state2 = s2;
    return r;
}

}  // namespace

// The turn follows from the two ended counts: with 4 and 3 side 1 is ahead, so side 2 moves, and
// with 3 and 3 it is side 1 again. Both states must also be 1, and the own alias must be on the
// side to move.
TEST(GameRecordRulesTest, OwnTurnTable) {
    OwnAlias own("me");
    struct Case {
        const char* a1;
        const char* a2;
        int32_t e1, e2, s1, s2;
        bool ownTurn;
    } cases[] = {
        {"me", "you", 3, 3, 1, 1, true},    // side 1 moves on equal counts
        {"me", "you", 4, 3, 1, 1, false},
        {"you", "me", 4, 3, 1, 1, true},    // side 2 moves when side 1 ended more
        {"you", "me", 3, 3, 1, 1, false},
        {"me", "you", 3, 3, 2, 1, false},   // won: not to move whatever the counts
        {"you", "me", 4, 3, 1, 4, false},   // lost
        {"him", "her", 3, 3, 1, 1, false},  // neither side
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Game(c.a1, c.a2, c.e1, c.e2, c.s1, c.s2).IsOwnTurn(), c.ownTurn) << c.a1 << " " << c.e1;
    }
}

TEST(RecordFieldsTest, AFieldWithoutTerminatorReadsAsTheTextWrittenBack) {
    OwnAlias own("me");
    XChallengeRecord r;
    // Both aliases are filled to the last byte, so a reader looking for a terminator would find
    // none inside the field. Reading has to stop at 31 characters, which is also what SetFieldText
    // can store with its terminator.
    std::memset(r.alias1, 'x', sizeof r.alias1);
    std::memset(r.alias2, 'y', sizeof r.alias2);
    const std::string read = r.Alias2();
    EXPECT_EQ(read, std::string(31, 'y'));
    std::string opponent;
    ASSERT_TRUE(r.GetOpponentAlias(opponent));
    EXPECT_EQ(opponent, read);
    XChallengeRecord copy;
    SetFieldText(copy.alias2, read);
    EXPECT_EQ(copy.Alias2(), read);
    SetFieldText(copy.alias1, "me");
    EXPECT_EQ(copy.Alias1(), "me");
}

TEST(GameRecordRulesTest, OpponentAndLimits) {
    OwnAlias own("me");
    EXPECT_EQ(Game("me", "you", 0, 0).GetOpponentAlias(), "you");
    EXPECT_EQ(Game("you", "me", 0, 0).GetOpponentAlias(), "you");
    // When the own alias is on neither side, the answer falls back to alias 2.
    EXPECT_EQ(Game("him", "her", 0, 0).GetOpponentAlias(), "her");
    XNetGameRecord r = Game("me", "Oren_AI", 0, 0);
    EXPECT_TRUE(r.IsAgainstAI());
    r.ingameLimit = 7200;
    EXPECT_FALSE(r.IsIngameLimitUnlimited());
    // A limit of 7200 still counts as a limit, while 7260 reads as unlimited.
    r.ingameLimit = 7260;
    EXPECT_TRUE(r.IsIngameLimitUnlimited());
}

TEST(GameRecordRulesTest, ACopyIsTheWholeRecord) {
    XNetGameRecord target;
    std::memset(target.alias1, 'z', sizeof target.alias1);
    std::memset(target.scenario, 'q', sizeof target.scenario);
    XNetGameRecord source = Game("ab", "cd", 2, 1);
    SetFieldText(source.scenario, "eden");
    source.flags = 0x80;
    target = source;
    // The bytes behind the terminators are the source's, so the copy goes to a file or a peer
    // as the source would, with nothing of the record it replaced.
    EXPECT_EQ(SerializeGameRecord(target), SerializeGameRecord(source));
    // "ab" and its terminator take bytes 0 to 2, so byte 3 would still be 'z' if only the text had
    // been copied. Byte 5 of the scenario does the same job behind "eden".
    EXPECT_EQ(target.alias1[3], 0);
    EXPECT_EQ(target.scenario[5], 0);
    EXPECT_TRUE(target == source);
    // A default record assigned over a used one clears it whole.
    target = XNetGameRecord{};
    // The expected array is all zeros, so this also fixes that a default record has no non-zero
    // field.
    EXPECT_EQ(SerializeGameRecord(target), (std::array<uint8_t, XNetGameRecord::kSize>{}));
}

// Two records may be equal here and still serialize differently, as state1 and lastMove1 are
// ignored. Compare the serialized bytes, as the test above does, where the whole record matters.
TEST(GameRecordRulesTest, EqualityLooksAtTheSyncFieldsOnly) {
    XNetGameRecord a = Game("a", "b", 1, 1), b = a;
    b.state1 = 2;
    b.lastMove1.year = 2020;
    EXPECT_TRUE(a == b);
    b.revenueRounds = 5;
    EXPECT_FALSE(a == b);
}

TEST(ChallengeRecordRulesTest, OpponentAlias) {
    OwnAlias own("me");
    XChallengeRecord r;
    SetFieldText(r.alias1, "admin");
    r.openSeat1 = 1;
    SetFieldText(r.alias2, "me");
    r.agreement = kAgreedSide2;
    std::string opponent;
    EXPECT_FALSE(r.GetOpponentAlias(opponent));  // own public challenge: nobody yet
    // Only the agreement changes, so the refusal above came from the side 2 bit and not from the
    // aliases. Without that bit alias 2 is returned, even though it is the own alias.
    r.agreement = 0;
    ASSERT_TRUE(r.GetOpponentAlias(opponent));
    EXPECT_EQ(opponent, "me");
    XChallengeRecord personal;
    SetFieldText(personal.alias1, "you");
    ASSERT_TRUE(personal.GetOpponentAlias(opponent));
    EXPECT_EQ(opponent, "you");  // empty alias 2 gives alias 1
}

// An open seat 1 with the player on side 2 is a mentor's offer, and the mirrored seats are a
// student's request. Rows one and three differ only in kAgreedNotOpen: the offer keeps its kind
// but no longer counts as open.
TEST(ChallengeRecordRulesTest, MentoringTable) {
    struct Case {
        const char* a1;
        int32_t seat1;
        const char* a2;
        int32_t seat2;
        int32_t agreement;
        bool mentorOffer, studentRequest, openMentor, openStudent;
    } cases[] = {
        {"admin", 1, "me", 0, kAgreedSide2, true, false, true, false},
        {"me", 0, "admin", 1, kAgreedSide1, false, true, false, true},
        {"admin", 1, "me", 0, kAgreedSide2 | kAgreedNotOpen, true, false, false, false},
        {"me", 0, "admin", 1, 0x0f, false, true, false, false},
    };
    for (const Case& c : cases) {
        XChallengeRecord r;
        r.kindFlags = kChallengeMentoring;
        SetFieldText(r.alias1, c.a1);
        SetFieldText(r.alias2, c.a2);
        r.openSeat1 = c.seat1;
        r.openSeat2 = c.seat2;
        r.agreement = c.agreement;
        EXPECT_EQ(r.IsMentorOffer(), c.mentorOffer);
        EXPECT_EQ(r.IsStudentRequest(), c.studentRequest);
        EXPECT_EQ(r.IsOpenMentorOffer("me"), c.openMentor);
        EXPECT_EQ(r.IsOpenStudentRequest("me"), c.openStudent);
        // The mentoring kind is the only flag set, and no row may count as rated, whatever its
        // seats or agreement.
        EXPECT_FALSE(r.IsRated());
    }
}
