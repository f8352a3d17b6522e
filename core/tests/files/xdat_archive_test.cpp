/*
 * Tests the XDAT archive format at three levels: the encoding of one directory entry, the reading
 * of a whole directory, and the writer. Directories that the writer would not make are built in
 * memory with RawArchive and handed to ReadXDatDirectory, which returns the used entries and logs
 * what it leaves out. The writer tests go through a real file and read it back with the same
 * function, so both sides have to agree on slots, offsets and tags.
 */
#include "core/files/xdat_archive.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/tests/files/resource_test_support.h"

namespace {

using restest::ReadBytes;
using restest::TempFolder;

// Takes a std::string because an archive image holds zeros, which its stored length carries
// through.
std::vector<uint8_t> ArchiveBytes(const std::string& s) {
    return std::vector<uint8_t>(s.begin(), s.end());
}

// The lowest byte comes first: the tag 0x01020304 starts with 04, and the size -2 is stored as FE
// FF FF FF in bytes 8 to 11. The name follows at byte 12. The index is not compared, since it is
// the slot's place in the directory.
TEST(XDatEntryCodec, RoundTripsFieldByFieldLittleEndian) {
    XDatEntry entry;
    entry.tag = 0x01020304;
    entry.offset = 245764;
    entry.size = -2;
    entry.name = "maps\\Earth.lm";
    uint8_t bytes[kXDatEntrySize];
    EncodeXDatEntry(entry, bytes);
    EXPECT_EQ(bytes[0], 0x04);
    EXPECT_EQ(bytes[3], 0x01);
    EXPECT_EQ(bytes[8], 0xFE);
    EXPECT_EQ(bytes[11], 0xFF);
    EXPECT_STREQ(reinterpret_cast<const char*>(bytes + 12), "maps\\Earth.lm");
    const XDatEntry back = DecodeXDatEntry(bytes);
    EXPECT_EQ(back.tag, entry.tag);
    EXPECT_EQ(back.offset, entry.offset);
    EXPECT_EQ(back.size, entry.size);
    EXPECT_EQ(back.name, entry.name);
}

// The buffer is 8 bytes longer than an entry and full of "n", so a decoder that looked for a
// terminator beyond the 48-byte field would return a longer name.
TEST(XDatEntryCodec, AFullNameFieldWithoutTerminatorStopsAtItsEnd) {
    uint8_t bytes[kXDatEntrySize + 8];
    std::memset(bytes, 'n', sizeof(bytes));  // the name runs into whatever follows the entry
    const XDatEntry entry = DecodeXDatEntry(bytes);
    EXPECT_EQ(entry.name, std::string(48, 'n'));
}

class XDatDirectoryTest : public ::testing::Test {
protected:
    TempFolder temp;
    std::unique_ptr<restest::LogCapture> log = std::make_unique<restest::LogCapture>(temp.path());
};

// Tags 0 and 12345 mark used entries and -1 a free one. The index comes from the slot, here 7 and
// 4095, and the empty b.txt may start right at the end of the file.
TEST_F(XDatDirectoryTest, ReadsUsedEntriesAndSkipsFreeOnes) {
    XDatEntry a{0, static_cast<int32_t>(kXDatHeaderSize), 3, "a.txt", 7};
    XDatEntry hidden{-1, static_cast<int32_t>(kXDatHeaderSize), 3, "hidden.txt", 8};
    XDatEntry b{12345, static_cast<int32_t>(kXDatHeaderSize) + 3, 0, "b.txt", 4095};
    const std::vector<uint8_t> file = ArchiveBytes(restest::RawArchive({a, hidden, b}, "abc"));
    std::vector<XDatEntry> used;
    ASSERT_EQ(ReadXDatDirectory(file.data(), file.size(), static_cast<int64_t>(file.size()), "t.dat", used),
              XDatDirectoryResult::kOk);
    ASSERT_EQ(used.size(), 2u);
    EXPECT_EQ(used[0].name, "a.txt");
    EXPECT_EQ(used[0].index, 7);
    EXPECT_EQ(used[1].name, "b.txt");
    EXPECT_EQ(used[1].tag, 12345);
    EXPECT_EQ(log->Count("lie beyond"), 0);
}

TEST_F(XDatDirectoryTest, EntriesOutsideTheFileAreSkippedWithOneLogLine) {
    const int32_t start = static_cast<int32_t>(kXDatHeaderSize);
    const std::vector<XDatEntry> entries = {
        {0, start, 4, "good.txt", 0},
        {0, start + 1, 4, "past_end.txt", 1},  // one byte too far
        {0, -5, 1, "negative_offset.txt", 2},
        {0, start, -1, "negative_size.txt", 3},
        {0, INT32_MAX, INT32_MAX, "overflow.txt", 4},
        {0, start + 4, 0, "empty_at_end.txt", 5},
    };
    const std::vector<uint8_t> file = ArchiveBytes(restest::RawArchive(entries, "data"));
    std::vector<XDatEntry> used;
    ASSERT_EQ(ReadXDatDirectory(file.data(), file.size(), static_cast<int64_t>(file.size()), "t.dat", used),
              XDatDirectoryResult::kOk);
    ASSERT_EQ(used.size(), 2u);
    EXPECT_EQ(used[0].name, "good.txt");
    EXPECT_EQ(used[1].name, "empty_at_end.txt");
    EXPECT_EQ(log->Count("4 entries lie beyond the end"), 1);
}

TEST_F(XDatDirectoryTest, RefusesOtherMagicAndTruncatedDirectories) {
    // Starts with one entry so that the checks below show the list is emptied even when the read
    // is refused.
    std::vector<XDatEntry> used{XDatEntry{}};
    const std::vector<uint8_t> other = ArchiveBytes("PK\3\4 not an archive");
    EXPECT_EQ(ReadXDatDirectory(other.data(), other.size(), static_cast<int64_t>(other.size()), "x", used),
              XDatDirectoryResult::kNotXDat);
    EXPECT_TRUE(used.empty());
    // Two bytes cannot hold the four-byte magic, so this counts as another format and not as a
    // truncated archive.
    const std::vector<uint8_t> tiny = ArchiveBytes("XD");
    EXPECT_EQ(ReadXDatDirectory(tiny.data(), tiny.size(), 2, "x", used), XDatDirectoryResult::kNotXDat);

    std::vector<uint8_t> whole =
        ArchiveBytes(restest::RawArchive({{0, static_cast<int32_t>(kXDatHeaderSize), 1, "a", 0}}, "z"));
    // With the magic in place, a cut anywhere in the header gives kTruncated: right after the
    // magic, inside the directory, and one byte short of its full size.
    for (size_t cut : {size_t{4}, size_t{64}, static_cast<size_t>(kXDatHeaderSize) - 1}) {
        EXPECT_EQ(ReadXDatDirectory(whole.data(), cut, static_cast<int64_t>(cut), "x", used),
                  XDatDirectoryResult::kTruncated)
            << cut;
        EXPECT_TRUE(used.empty());
    }
    EXPECT_EQ(log->Count("truncated"), 3);
}

// Data is laid end to end behind the header: "111" takes 3 bytes, so two.txt starts at header + 3
// and the file ends at header + 5.
TEST_F(XDatDirectoryTest, WriterFillsTheFirstFreeEntryAndAppendsData) {
    const std::string path = temp / "w.dat";
    XDatArchiveWriter writer;
    ASSERT_TRUE(writer.create(path));
    ASSERT_TRUE(writer.addFile("one.txt", reinterpret_cast<const uint8_t*>("111"), 3));
    ASSERT_TRUE(writer.addFile("two.txt", reinterpret_cast<const uint8_t*>("22"), 2));
    ASSERT_TRUE(writer.close());

    std::string bytes = ReadBytes(path);
    ASSERT_EQ(bytes.size(), static_cast<size_t>(kXDatHeaderSize) + 5);
    EXPECT_EQ(bytes.substr(static_cast<size_t>(kXDatHeaderSize)), "11122");
    std::vector<XDatEntry> used;
    ASSERT_EQ(ReadXDatDirectory(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(),
                                static_cast<int64_t>(bytes.size()), path, used),
              XDatDirectoryResult::kOk);
    ASSERT_EQ(used.size(), 2u);
    EXPECT_EQ(used[1].index, 1);
    EXPECT_EQ(used[1].offset, kXDatHeaderSize + 3);

    // A freed first slot is the next one taken, even though later slots are used.
    XDatEntry freed = used[0];
    // Only the tag changes; the old offset, size and name stay in the slot, and the free tag alone
    // makes it available.
    freed.tag = kXDatFreeTag;
    EncodeXDatEntry(freed, reinterpret_cast<uint8_t*>(bytes.data()) + kXDatDirectoryOffset);
    restest::WriteBytes(path, bytes);
    ASSERT_TRUE(writer.open(path));
    EXPECT_EQ(writer.freeEntries(), kXDatEntryCount - 1);
    ASSERT_TRUE(writer.addFile("three.txt", reinterpret_cast<const uint8_t*>("3"), 1));
    ASSERT_TRUE(writer.close());
    bytes = ReadBytes(path);
    ASSERT_EQ(ReadXDatDirectory(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(),
                                static_cast<int64_t>(bytes.size()), path, used),
              XDatDirectoryResult::kOk);
    ASSERT_EQ(used.size(), 2u);
    EXPECT_EQ(used[0].name, "three.txt");
    EXPECT_EQ(used[0].index, 0);
    // The slot is used again but the 3 bytes of one.txt are not: the new data goes to the end of
    // the file, at header + 5.
    EXPECT_EQ(used[0].offset, kXDatHeaderSize + 5);
}

// The name field has 48 bytes including the terminator, so 47 characters is the longest name
// accepted. An empty name is refused as well.
TEST_F(XDatDirectoryTest, WriterRefusesNamesThatDoNotFitAndAFullDirectory) {
    XDatArchiveWriter writer;
    ASSERT_TRUE(writer.create(temp / "full.dat"));
    const uint8_t byte = 'x';
    EXPECT_FALSE(writer.addFile("", &byte, 1));
    EXPECT_FALSE(writer.addFile(std::string(48, 'a'), &byte, 1));  // no room for the terminator
    EXPECT_TRUE(writer.addFile(std::string(47, 'a'), &byte, 1));
    // Starts at 1 because the 47-character name already has a slot. The refused names took none,
    // so the directory is full exactly when the loop ends.
    for (int i = 1; i < kXDatEntryCount; ++i) ASSERT_TRUE(writer.addFile("f" + std::to_string(i), &byte, 1));
    EXPECT_EQ(writer.freeEntries(), 0);
    EXPECT_FALSE(writer.addFile("one_too_many", &byte, 1));
    // A refused file does not spoil the archive: it can still be closed properly.
    EXPECT_TRUE(writer.close());
    EXPECT_EQ(log->Count("no free entry"), 1);
}

}  // namespace
