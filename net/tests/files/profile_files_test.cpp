// The cache files of the profile's online folder.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "net/files/account_file.h"
#include "net/files/profile_files.h"
#include "net/records/record_bytes.h"
#include "net/tests/net_test_support.h"

using nettest::Golden;

// The size word 456 comes first, then the records without gaps, so one record makes 460 bytes. The
// word lets a reader refuse records of another layout instead of cutting them at the wrong places.
TEST(ProfileFilesTest, ChallengeCacheStartsWithItsRecordSize) {
    XChallengeRecord r;
    r.id = 77;
    const auto bytes = SerializeChallengeCache(std::vector<XChallengeRecord>{r});
    ASSERT_EQ(bytes.size(), 4u + 456u);
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + 8), Golden(8).I32(0, 456).I32(4, 0).bytes());
    std::vector<XChallengeRecord> back;
    ASSERT_TRUE(ParseChallengeCache(bytes, back));
    ASSERT_EQ(back.size(), 1u);
    EXPECT_EQ(back[0].id, 77);
    // Any other first word: a cache of another record size, not read at all.
    std::vector<uint8_t> other = bytes;
    // 456 is 0x1C8, stored as C8 01 00 00, so changing the low byte to C4 makes it 452.
    other[0] = 0xC4;  // 452
    EXPECT_FALSE(ParseChallengeCache(other, back));
    // The record from the first parse is gone: a refused cache clears the result.
    EXPECT_TRUE(back.empty());
}

// A tail shorter than a record is dropped without an error. 1012 bytes hold two player records and
// 100 bytes over, 1667 bytes are one short of three messages, and 7 bytes hold one id of 4.
TEST(ProfileFilesTest, RecordFilesKeepTheirCompleteRecordsOnly) {
    std::vector<uint8_t> bytes(456 * 2 + 100, 0);
    EXPECT_EQ(ParsePlayerList(bytes).size(), 2u);
    EXPECT_EQ(ParseMessageList(std::vector<uint8_t>(556 * 3 - 1)).size(), 2u);
    EXPECT_EQ(ParseGameIdFile(std::vector<uint8_t>{1, 0, 0, 0, 2, 0, 0}), (std::vector<int32_t>{1}));
}

// The age counts full days of 86400 seconds from the stamp, not changes of the calendar date.
TEST(ProfileFilesTest, PlayerListStampAgesByWholeDays) {
    nettest::NetScratch scratch;
    // A missing stamp counts as old, though its age is given as 0 days. Whoever decides on a
    // refresh should ask the first function and not compare the age.
    EXPECT_TRUE(IsPlayerListStampOld(1));  // no stamp yet
    EXPECT_EQ(PlayerListStampAgeDays(), 0);
    ASSERT_TRUE(WritePlayerListStamp());
    EXPECT_EQ(nettest::FileBytes(scratch.ProfileFile("pllt.bin")).size(), 8u);
    // One second short of a day; the next step completes it.
    nettest::gTestNow += 86399;
    EXPECT_FALSE(IsPlayerListStampOld(1));
    nettest::gTestNow += 1;
    EXPECT_TRUE(IsPlayerListStampOld(1));
    EXPECT_EQ(PlayerListStampAgeDays(), 1);
}

// Both files take ids as they come, duplicates included. The difference is in the reading: the
// broken list comes back sorted and without duplicates, the finished list in the order of the
// file.
TEST(ProfileFilesTest, BrokenAndFinishedListsGrowOneIdAtATime) {
    nettest::NetScratch scratch;
    for (int32_t id : {9, 4, 9}) ASSERT_TRUE(AppendBrokenGame(id));
    for (int32_t id : {9, 4, 9}) ASSERT_TRUE(AppendFinishedGame(id));
    EXPECT_EQ(nettest::FileBytes(scratch.ProfileFile("broken.bin")), Golden(12).I32(0, 9).I32(4, 4).I32(8, 9).bytes());
    std::vector<int32_t> broken, finished;
    ReadBrokenList(broken);
    ReadFinishedList(finished);
    EXPECT_EQ(broken, (std::vector<int32_t>{4, 9}));
    EXPECT_EQ(finished, (std::vector<int32_t>{9, 4, 9}));
    EXPECT_TRUE(DeleteBrokenList());
    // The second delete gives false because the file is already gone.
    EXPECT_FALSE(DeleteBrokenList());
}

TEST(ProfileFilesTest, MessagesChannelsAndTimeOffset) {
    nettest::NetScratch scratch;
    XNetMessageRecord m;
    m.id = 12;
    SetFieldText(m.text, "hello");
    ASSERT_TRUE(WriteMessageList(std::vector<XNetMessageRecord>{m}));
    EXPECT_TRUE(HasMessage(12));
    EXPECT_FALSE(HasMessage(13));
    XChannelName name{};
    // Six characters without a terminating zero; the name was zeroed when declared, so the rest of
    // the field ends it.
    std::memcpy(name.data(), "Common", 6);
    ASSERT_TRUE(WriteOpenChannels(std::vector<XChannelName>{name, name}));
    // Two names of 19 bytes, with no count in front. Equal names are kept, as the two channels
    // read back show.
    EXPECT_EQ(nettest::FileBytes(scratch.ProfileFile("ch_ch.bin")).size(), 38u);
    std::vector<XChannelName> channels;
    EXPECT_TRUE(ReadOpenChannels(channels));
    EXPECT_EQ(channels.size(), 2u);
    // Eight bytes, little-endian and signed: 3600 is 0xE10, so -3600 ends in F1F0 with all higher
    // bytes FF.
    ASSERT_TRUE(WriteTimeOffsetFile(-3600));
    EXPECT_EQ(nettest::FileBytes(scratch.ProfileFile("time.bin")),
              (std::vector<uint8_t>{0xF0, 0xF1, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}));
    EXPECT_EQ(ReadTimeOffsetFile(), -3600);
}

TEST(AccountFileTest, PasswordIsScrambledOnDiskAndTheFileIsTheOwners) {
    nettest::NetScratch scratch;
    XNetAccountRecord r;
    SetFieldText(r.alias, "Tester");
    // Eight bytes, so the terminating zero goes along with the seven letters.
    std::memcpy(r.password, "hunter2", 8);
    r.rank = 4;
    ASSERT_TRUE(WriteAccountFile(r));
    const std::string path = scratch.ProfileFile(kPlayerInfoFileName);
    const auto stored = nettest::FileBytes(path);
    ASSERT_EQ(stored.size(), 776u);
    // The password field starts at byte 356 of the file, and the seven letters must not stand
    // there in the clear.
    EXPECT_NE(std::string(stored.begin() + 356, stored.begin() + 363), "hunter2");
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    XNetAccountRecord back;
    ASSERT_TRUE(ReadPlayerInfoFile(back));
    // Reading undoes the scrambling, so the whole record, password included, equals the one
    // written.
    EXPECT_TRUE(back == r);
    EXPECT_EQ(back.rank, 4);
}

TEST(AccountFileTest, NoScramblerNoFile) {
    nettest::NetScratch scratch;
    // An empty scrambler makes the write fail before a file exists, so a password can't reach the
    // disk unscrambled.
    SetProfileFieldScrambler({});
    XNetAccountRecord r;
    SetFieldText(r.alias, "Tester");
    EXPECT_FALSE(WriteAccountFile(r));
    EXPECT_TRUE(nettest::FileBytes(scratch.ProfileFile(kPlayerInfoFileName)).empty());
}

TEST(AccountFileTest, AliasesThatMayNotNameAFolderAreRefused) {
    nettest::NetScratch scratch;
    // An alias from the server reaches a path only encoded, and only when it is a plausible alias.
    const std::string refused[] = {"", std::string("a\nb"), std::string(1, '\x7f')};
    // Nothing at all, a line end in the middle, and the control character 0x7f are refused before
    // a folder is named after them.
    for (const std::string& alias : refused) {
        XNetAccountRecord r;
        SetFieldText(r.alias, alias);
        EXPECT_FALSE(WriteAccountFile(r)) << alias;
    }
    XNetAccountRecord full;
    // A field filled to its last byte has no end mark, so its text can't be told from a cut one,
    // and the record is refused.
    std::memset(full.alias, 'a', sizeof full.alias);  // no terminator in its field
    EXPECT_FALSE(WriteAccountFile(full));
    // Path characters are encoded into the one folder name.
    const std::string hostile[] = {"..", "../../etc", "a/b", "%s%n", "C:\\x"};
    // These aliases are accepted, but they have to stay one folder below the save directory,
    // whatever separators or dots they hold.
    for (const std::string& alias : hostile) {
        XNetAccountRecord r;
        SetFieldText(r.alias, alias);
        ASSERT_TRUE(WriteAccountFile(r)) << alias;
        const std::string folder = NetProfileFolderOf(alias);
        // A find from the back limited to position 0 tests whether the folder starts with the save
        // directory.
        EXPECT_EQ(folder.rfind(FillUserPath(gUserPaths.saveDir) + "/", 0), 0u);
        EXPECT_EQ(folder.find("/../"), std::string::npos);
        XNetAccountRecord back;
        // The reader gets the plain alias and has to arrive at the same encoded folder as the
        // writer. The alias inside the record stays as it was given.
        EXPECT_TRUE(ReadPlayerInfoFileFor(back, alias));
        EXPECT_EQ(back.Alias(), alias);
    }
}
