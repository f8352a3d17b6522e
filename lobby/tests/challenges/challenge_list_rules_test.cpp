// Which challenge page lists a challenge, the side a row shows, which presence changes a row
// survives, and what accepting, rejecting and withdrawing write into the record.
#include "lobby/challenges/challenge_list_rules.h"

#include <gtest/gtest.h>

#include "core/base/user_data/user_folders.h"
#include "net/records/record_bytes.h"

namespace {

// Makes "Me" the own alias for the length of a test; the rules under test decide from it which
// side of a record is the player's. The alias is a global, so the destructor puts the former value
// back for the tests that follow.
class ChallengeListRulesTest : public ::testing::Test {
protected:
    ChallengeListRulesTest() : saved_(gOwnAlias) { gOwnAlias = "Me"; }
    ~ChallengeListRulesTest() override { gOwnAlias = saved_; }
    static XChallengeRecord Record(const char* a1, const char* a2, int32_t agreement, int32_t status = 0,
                                   int32_t id = 7) {
        XChallengeRecord r;
        r.id = id;
        SetFieldText(r.alias1, a1);
        SetFieldText(r.alias2, a2);
        // The open-seat flags are derived from the aliases, so a record cannot name the open seat
        // on one side and have a flag that says otherwise.
        r.openSeat1 = std::string(a1) == kOpenSeatAlias ? 1 : 0;
        r.openSeat2 = std::string(a2) == kOpenSeatAlias ? 1 : 0;
        r.agreement = agreement;
        r.status = status;
        r.gamesOffered = 1;
        return r;
    }
    std::string saved_;
};

// Runs each record through all five pages, so a challenge that turns up on a page too many fails
// as well as one that is missing. Presence 2 stands for a player online and 5 for one offline.
TEST_F(ChallengeListRulesTest, WhichPageListsAChallenge) {
    XChallengeFacts online;
    online.acceptable = true;
    online.hasChat = true;
    online.presence = 2;
    // Each variant copies the online facts and changes a single field, so a different result can
    // be traced to that field.
    XChallengeFacts offline = online;
    offline.presence = 5;
    XChallengeFacts ignored = online;
    ignored.ignored = true;
    XChallengeFacts refused = online;
    refused.acceptable = false;
    const struct {
        const char* name;
        XChallengeRecord record;
        XChallengeFacts facts;
        bool publicOnline, personal, publicOffline, sentPersonal, sentPublic;
    } cases[] = {
        {"personal to me", Record("Ann", "Me", kAgreedSide1), online, false, true, false, false, false},
        {"public of a player online", Record("Ann", "admin", kAgreedSide1), online, true, false, false, false, false},
        {"public of a player offline", Record("Ann", "admin", kAgreedSide1), offline, false, false, true, false, false},
        {"public, ignored", Record("Ann", "admin", kAgreedSide1), ignored, false, false, false, false, false},
        {"public, pending one game", Record("Ann", "admin", kAgreedSide1, 2), online, false, false, false, false, false},
        {"personal, agreed by me", Record("Ann", "Me", kAgreedSide1 | kAgreedSide2), online, false, false, false,
         true, false},
        {"my personal", Record("Me", "Bo", kAgreedSide1), online, false, false, false, true, false},
        {"my public", Record("admin", "Me", kAgreedSide2), online, false, false, false, false, true},
        {"not acceptable", Record("Ann", "Me", kAgreedSide1), refused, false, false, false, false, false},
        {"personal, change pending", Record("Ann", "Me", kAgreedSide1, 1), online, false, false, false, false, false},
        {"personal, closed (offline list)", Record("Ann", "Me", kAgreedSide1, 8), offline, false, true, true, false,
         false},
    };
    // A record may belong to several pages or to none: the closed personal one is expected on both
    // the personal and the public offline page, the one with a pending change on no page.
    for (const auto& tc : cases) {
        EXPECT_EQ(IsListedOn(kChallengePagePublicOnline, tc.record, tc.facts), tc.publicOnline) << tc.name;
        EXPECT_EQ(IsListedOn(kChallengePagePersonal, tc.record, tc.facts), tc.personal) << tc.name;
        EXPECT_EQ(IsListedOn(kChallengePagePublicOffline, tc.record, tc.facts), tc.publicOffline) << tc.name;
        EXPECT_EQ(IsListedOn(kChallengePageSentPersonal, tc.record, tc.facts), tc.sentPersonal) << tc.name;
        EXPECT_EQ(IsListedOn(kChallengePageSentPublic, tc.record, tc.facts), tc.sentPublic) << tc.name;
    }
}

// The codes are 1 for the first side, 0 for the second and 2 for a random one. The random record
// would otherwise give 1, as it names "Me" first, so the first two checks show that sideOption
// goes before the aliases.
TEST_F(ChallengeListRulesTest, SideCodes) {
    XChallengeRecord random = Record("Me", "admin", kAgreedSide1);
    random.sideOption = 1;
    EXPECT_EQ(ListSideCode(random), 2);
    EXPECT_EQ(SentSideCode(random), 2);
    EXPECT_EQ(ListSideCode(Record("Me", "Bo", kAgreedSide1)), 1) << "I take the first side";
    EXPECT_EQ(ListSideCode(Record("Ann", "Me", kAgreedSide1)), 0) << "offered the second side";
    // Here Ann has agreed as the second side, so the side left for "Me" is the first.
    EXPECT_EQ(ListSideCode(Record("Me", "Ann", kAgreedSide2)), 1) << "offered the first side";
    EXPECT_EQ(SentSideCode(Record("admin", "Me", kAgreedSide2)), 0);
    EXPECT_EQ(SentSideCode(Record("Me", "admin", kAgreedSide1)), 1);
    EXPECT_EQ(SentSideCode(Record("", "Bo", 0)), 1) << "an empty first alias is mine";
}

// The new presence is passed before the old one: 5, 2 is a player going offline and 2, 5 one
// coming online. Only the two public pages keep the row, and only when that line is crossed.
TEST_F(ChallengeListRulesTest, PresenceChangesThatKeepTheRow) {
    EXPECT_TRUE(KeepsRowOnPresenceChange(kChallengePagePublicOnline, 5, 2)) << "crossing to offline";
    EXPECT_TRUE(KeepsRowOnPresenceChange(kChallengePagePublicOffline, 2, 5));
    EXPECT_FALSE(KeepsRowOnPresenceChange(kChallengePagePublicOnline, 3, 2)) << "online to online: refresh";
    // The same crossing that keeps a row on the public online page must not keep it on the other
    // three.
    for (int32_t kind : {kChallengePagePersonal, kChallengePageSentPersonal, kChallengePageSentPublic})
        EXPECT_FALSE(KeepsRowOnPresenceChange(kind, 5, 2)) << kind;
}

// Checks the agreement bits together with status and text, since an answer is told by their
// combination. Each record starts with Ann's, Bo's or the own agreement already given, to show
// which bits an answer keeps.
TEST_F(ChallengeListRulesTest, AnswersWrittenIntoTheRecord) {
    // Starts with the not-open bit and an old reason, so that accepting has something to clear:
    // the bit goes, the second side's bit is added and the text is emptied.
    XChallengeRecord personal = Record("Ann", "Me", kAgreedSide1 | kAgreedNotOpen);
    SetFieldText(personal.text, "old reason");
    MarkAccepted(personal);
    EXPECT_EQ(personal.status, kChallengeChangeAgreed);
    EXPECT_EQ(personal.agreement, kAgreedSide1 | kAgreedSide2);
    EXPECT_STREQ(personal.text, "");

    XChallengeRecord open = Record("Ann", "admin", kAgreedSide1);
    MarkAccepted(open);
    EXPECT_EQ(open.agreement, kAgreedSide1 | kAgreedSide2) << "the open seat is agreed";

    XChallengeRecord rejected = Record("Ann", "Me", kAgreedSide1);
    MarkRejected(rejected, "busy");
    EXPECT_EQ(rejected.status, kChallengeChangeDeclined);
    // Ann's own agreement stays and the not-open bit is added; the second side's bit is not set,
    // unlike after accepting.
    EXPECT_EQ(rejected.agreement, kAgreedSide1 | kAgreedNotOpen);
    EXPECT_STREQ(rejected.text, "busy");

    // The same call gives two results, depending on whose challenge it is: the own one loses its
    // agreement and becomes withdrawn, while Bo's keeps his bit and gets the not-open bit, as
    // after a rejection.
    XChallengeRecord mine = Record("Me", "Bo", kAgreedSide1);
    MarkDiscarded(mine, "");
    EXPECT_EQ(mine.agreement, kAgreedWithdrawn) << "withdrawn: my agreement cleared";
    XChallengeRecord theirs = Record("Bo", "Me", kAgreedSide1);
    MarkDiscarded(theirs, "no");
    EXPECT_EQ(theirs.agreement, kAgreedSide1 | kAgreedNotOpen) << "declined";
}

TEST_F(ChallengeListRulesTest, ShownUnitsDropTheStandardSetBesideASmallerOne) {
    // 0x08 beside 0x20 removes 0x20, leaving 0x88.
    EXPECT_EQ(ShownKindFlags(0x20 | 0x08 | 0x80), 0x08u | 0x80u);
    // 0x80 alone does not remove 0x20, so the flags stay 0xA0.
    EXPECT_EQ(ShownKindFlags(0x20 | 0x80), 0x20u | 0x80u);
}

}  // namespace
