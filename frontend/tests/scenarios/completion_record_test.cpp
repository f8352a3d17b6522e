// "complete.bin": reading both layouts, the conversion of the old one, recording wins, hostile
// files and a failed rewrite that keeps the old file.
#include "frontend/scenarios/completion_record.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "core/base/streams/file_stream.h"
#include "core/base/user_data/settings.h"
#include "frontend/tests/scenarios/scenario_test_support.h"

namespace {

using Bytes = std::vector<uint8_t>;

// A 276-byte record as the file holds it.
Bytes CompletionBytesOf(const std::string& name, int32_t difficulty, uint8_t reservedFill = 0) {
    Bytes out(kCompletionRecordSize, 0);
    // The name is cut at the field size and gets no terminator of its own. Shorter names end at
    // the zero fill; a name as long as the field yields an unterminated record, which the test of
    // cut names needs.
    std::memcpy(out.data(), name.data(), std::min(name.size(), kCompletionNameSize));
    // Low byte first. The cast to unsigned comes before the shift so that negative values work
    // too: 2 gives 02 00 00 00 and -1 gives ff ff ff ff.
    for (int i = 0; i < 4; ++i) out[kCompletionNameSize + i] = static_cast<uint8_t>(static_cast<uint32_t>(difficulty) >> (8 * i));
    for (size_t i = 0; i < kCompletionReservedSize; ++i) out[kCompletionNameSize + 4 + i] = reservedFill;
    return out;
}

// The old layout is a plain run of such fields, with no format byte and no difficulty. The name
// must fit the field, because the copy is not limited here.
Bytes OldNameField(const std::string& name) {
    Bytes out(kCompletionNameSize, 0);
    std::memcpy(out.data(), name.data(), name.size());
    return out;
}

Bytes Join(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

// Write lays down raw bytes and Stored reads them back, so each test can check the file itself
// apart from what the reader returns.
class CompletionRecordTest : public ::testing::Test {
protected:
    void Write(const Bytes& bytes) { fetest::WriteBytes(folders.CompletePath(), bytes); }
    Bytes Stored() const { return fetest::ReadBytes(folders.CompletePath()); }
    // The setting counts from 1 and the stored difficulty from 0: a win at "AILevel" 2 is recorded
    // as 1. The setting has to be written first, since MarkScenarioCompleted takes only the name.
    void Win(const char* name, int32_t level) {
        SetSettingInt("misc", "AILevel", level);
        MarkScenarioCompleted(name);
    }

    fetest::ScenarioFolders folders;
};

// Reading an old file also rewrites it: duplicates merge, names are sorted by byte, the difficulty
// becomes 0 and a partial last field is dropped. A file that begins with the format byte stays
// byte for byte the same, including its order, its reserved bytes and a 275-byte tail, one byte
// short of a record.
TEST_F(CompletionRecordTest, OpeningConvertsAndReadsEveryLayout) {
    const Bytes five{kCompletionFormat};
    struct Case {
        const char* what;
        Bytes file;
        Bytes afterOpen;  // the file once opened
        std::vector<std::pair<std::string, int32_t>> records;
    } cases[] = {
        {"old layout b, a, a",
         Join({OldNameField("b.scl"), OldNameField("a.scl"), OldNameField("a.scl")}),
         Join({five, CompletionBytesOf("a.scl", 0), CompletionBytesOf("b.scl", 0)}),
         {{"a.scl", 0}, {"b.scl", 0}}},
        {"old layout sorts by byte, capitals first",
         Join({OldNameField("b.scl"), OldNameField("B.scl")}),
         Join({five, CompletionBytesOf("B.scl", 0), CompletionBytesOf("b.scl", 0)}),
         {{"B.scl", 0}, {"b.scl", 0}}},
        {"only the format byte", five, five, {}},
        {"an empty file is old and empty", {}, five, {}},
        {"old layout with a short tail", Join({OldNameField("x.scl"), Bytes(100, 'q')}),
         Join({five, CompletionBytesOf("x.scl", 0)}), {{"x.scl", 0}}},
        {"current layout kept as it is", Join({five, CompletionBytesOf("z.scl", 2, 7), CompletionBytesOf("y.scl", -1)}),
         Join({five, CompletionBytesOf("z.scl", 2, 7), CompletionBytesOf("y.scl", -1)}),
         {{"z.scl", 2}, {"y.scl", -1}}},
        {"current layout with a short tail", Join({five, CompletionBytesOf("z.scl", 1), Bytes(275, 'x')}),
         Join({five, CompletionBytesOf("z.scl", 1), Bytes(275, 'x')}), {{"z.scl", 1}}},
    };
    for (const Case& c : cases) {
        Write(c.file);
        const std::vector<CompletionRecord> records = ReadCompletionRecords();
        EXPECT_EQ(Stored(), c.afterOpen) << c.what;
        // Stops the test on a size mismatch, because the loop below uses one index for both lists.
        ASSERT_EQ(records.size(), c.records.size()) << c.what;
        for (size_t i = 0; i < records.size(); ++i) {
            EXPECT_EQ(records[i].fileName, c.records[i].first) << c.what;
            EXPECT_EQ(records[i].difficulty, c.records[i].second) << c.what;
        }
    }
}

TEST_F(CompletionRecordTest, NoFileIsNothingCompleted) {
    XFileStream stream;
    EXPECT_FALSE(OpenCompletionFile(stream));
    EXPECT_FALSE(stream.IsOpen());
    EXPECT_TRUE(ReadCompletionRecords().empty());
    // Neither the failed open nor the read may leave an empty file behind, since an empty file
    // would count as an old one and be converted.
    EXPECT_FALSE(std::filesystem::exists(folders.CompletePath()));
}

TEST_F(CompletionRecordTest, OpenStreamStandsAtTheFirstRecord) {
    Write(Join({Bytes{kCompletionFormat}, CompletionBytesOf("a.scl", 1)}));
    XFileStream stream;
    ASSERT_TRUE(OpenCompletionFile(stream));
    uint8_t record[kCompletionRecordSize];
    // Reads without seeking. If the stream stood at the start of the file, the format byte would
    // become the first character of the name.
    ASSERT_TRUE(stream.Read(record, kCompletionRecordSize));
    EXPECT_EQ(ParseCompletionRecord(record).fileName, "a.scl");
}

TEST_F(CompletionRecordTest, WinsAreRecordedAtTheirBestDifficulty) {
    const Bytes five{kCompletionFormat};
    // Level 1 is stored as difficulty 0, and the islands win at level 2 as 1. The records stand in
    // the order in which they were won.
    Win("other.scl", 1);
    Win("islands.scl", 2);
    EXPECT_EQ(Stored(), Join({five, CompletionBytesOf("other.scl", 0), CompletionBytesOf("islands.scl", 1)}));
    // A lower or equal level leaves the file untouched, whatever the letter case.
    const auto stamp = std::filesystem::last_write_time(folders.CompletePath());
    Win("ISLANDS.scl", 1);
    Win("islands.scl", 2);
    EXPECT_EQ(Stored(), Join({five, CompletionBytesOf("other.scl", 0), CompletionBytesOf("islands.scl", 1)}));
    // Equal bytes alone could also come from rewriting the same content; the unchanged time shows
    // that no write took place.
    EXPECT_EQ(std::filesystem::last_write_time(folders.CompletePath()), stamp);
    // A better one replaces the record, which moves to the end.
    Win("Islands.scl", 3);
    EXPECT_EQ(Stored(), Join({five, CompletionBytesOf("other.scl", 0), CompletionBytesOf("Islands.scl", 2)}));
}

// All three wins hit one record. The first stores T1.scl at 0 and the second raises it to 1. The
// third, with backslashes and a small t, only equals it, so the spelling T1.scl stays.
TEST_F(CompletionRecordTest, FolderIsNotPartOfTheKey) {
    Win("./scenarios/train/T1.scl", 1);
    Win("T1.scl", 2);
    Win(".\\scenarios\\train\\t1.scl", 2);
    const std::vector<CompletionRecord> records = ReadCompletionRecords();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].fileName, "T1.scl");
    EXPECT_EQ(records[0].difficulty, 1);
}

TEST_F(CompletionRecordTest, DefaultLevelAndReservedBytesKept) {
    // Difficulty 4 lies outside the values that CompletionValueOfDifficulty knows, and 0xAB fills
    // the reserved bytes; both must survive when another scenario's win rewrites the file.
    Write(Join({Bytes{kCompletionFormat}, CompletionBytesOf("kept.scl", 4, 0xAB)}));
    MarkScenarioCompleted("new.scl");  // no "AILevel": level 1, difficulty 0
    EXPECT_EQ(Stored(), Join({Bytes{kCompletionFormat}, CompletionBytesOf("kept.scl", 4, 0xAB),
                              CompletionBytesOf("new.scl", 0)}));
}

TEST_F(CompletionRecordTest, HostileNamesAreCut) {
    // A name field without a terminator reads as its first 255 bytes and is written back cut.
    Bytes unterminated = CompletionBytesOf(std::string(256, 'n'), 1);
    Write(Join({Bytes{kCompletionFormat}, unterminated}));
    std::vector<CompletionRecord> records = ReadCompletionRecords();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].fileName, std::string(255, 'n'));
    // Reading left the overlong name in the file as it was. This win for another scenario forces a
    // rewrite, and that is when the name is stored in its cut form.
    Win("x.scl", 1);
    EXPECT_EQ(Stored(), Join({Bytes{kCompletionFormat}, CompletionBytesOf(std::string(255, 'n'), 1),
                              CompletionBytesOf("x.scl", 0)}));
    // A key longer than a field is cut the same way, and matches its cut form.
    Win(std::string(300, 'k').c_str(), 2);
    // The 300-character key was stored as 255 letters. This one equals it apart from letter case
    // and has the same level, so no fourth record appears: the three are n, x and k.
    Win(std::string(255, 'K').c_str(), 2);
    records = ReadCompletionRecords();
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[2].fileName, std::string(255, 'k'));
    // Nothing to record without a name.
    Win("./scenarios/", 3);
    // The path above is all folder and leaves an empty name once that is removed. A null name is
    // likewise ignored, so the count stays at 3.
    Win(nullptr, 3);
    EXPECT_EQ(ReadCompletionRecords().size(), 3u);
}

TEST_F(CompletionRecordTest, FailedRewriteKeepsTheOldFile) {
    const Bytes old = Join({Bytes{kCompletionFormat}, CompletionBytesOf("a.scl", 0)});
    Write(old);
    // The temporary file's name is taken by a folder: the rewrite cannot start.
    std::filesystem::create_directories(folders.CompletePath() + ".tmp" + std::to_string(::getpid()));
    // The blocking folder carries this process's id, matching the name the rewrite would give its
    // temporary file. The win is lost, but the earlier record stays intact.
    Win("b.scl", 2);
    EXPECT_EQ(Stored(), old);
    // The same for the conversion of an old file: it stays old and nothing counts as read.
    const Bytes oldLayout = OldNameField("c.scl");
    Write(oldLayout);
    // The name c.scl is in the file, but an old file counts only after its conversion has
    // succeeded, so the reader returns nothing.
    EXPECT_TRUE(ReadCompletionRecords().empty());
    EXPECT_EQ(Stored(), oldLayout);
    EXPECT_GT(folders.log.Count("Cannot write"), 0);
}

TEST(CompletionValueTest, DifficultyTable) {
    // The neighbours -1 and 3 and the extreme INT32_MIN give 0, so a difficulty read from a
    // damaged file has a defined value.
    const std::pair<int32_t, int32_t> table[] = {{0, 20}, {1, 40}, {2, 90}, {-1, 0}, {3, 0}, {INT32_MIN, 0}};
    for (const auto& [difficulty, value] : table) EXPECT_EQ(CompletionValueOfDifficulty(difficulty), value) << difficulty;
}

}  // namespace
