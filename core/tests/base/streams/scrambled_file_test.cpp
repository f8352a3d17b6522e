/*
 * Checks that saving a stream wraps its bytes in a scrambled container, that loading restores
 * them, and that input which is no container comes back unchanged. The fixture tests work on real
 * files in a temporary directory: Put and Get touch the raw bytes on disk, while Save and Load run
 * the code under test, so mixing the two exposes the format. The later tests call EncodeScrambled
 * and DecodeScrambled on buffers, with header fields they set themselves instead of a key drawn
 * during a save.
 */
#include "core/base/streams/scrambled_file.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/base/streams/memory_stream.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

class ScrambledFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        static std::atomic<int> counter{0};
        // The process id separates test runs going on at the same time, and the counter separates
        // fixtures inside one process, so they do not share a directory.
        root = fs::temp_directory_path() /
               ("qrv_scrambled_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
        fs::create_directories(root);
    }
    void TearDown() override { fs::remove_all(root); }

    std::string Path(const std::string& name) const { return (root / name).string(); }

    void Put(const std::string& name, const Bytes& bytes) const {
        // Binary mode keeps newline bytes as they are, and opening for output truncates, so a
        // second Put under one name replaces the first. The parent directory must already exist.
        std::ofstream out(root / name, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }

    Bytes Get(const std::string& name) const {
        std::ifstream in(root / name, std::ios::binary);
        return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }

    bool Save(const Bytes& data, const std::string& name) const {
        XMemoryStream s(256);
        s.Write(data.data(), static_cast<int32_t>(data.size()));
        // Writing leaves the position at the end, and SaveScrambledFile fails on a stream that is
        // not at its start.
        s.Seek(0, 0);
        return SaveScrambledFile(s, Path(name));
    }

    // LoadFile into a fresh stream; nullopt-like empty marker via ok flag.
    Bytes Load(const std::string& name, bool* ok) const {
        XMemoryStream s(256);
        *ok = LoadFile(s, Path(name));
        Bytes out(static_cast<size_t>(s.Size()));
        s.Seek(0, 0);
        // An empty vector may hand out a null pointer, so the read is skipped. Whatever reached
        // the stream is returned even when ok is false.
        if (!out.empty()) s.Read(out.data(), s.Size());
        return out;
    }

    fs::path root;
};

Bytes Sample(size_t n) {
    Bytes b(n);
    // The pattern restarts after 97 bytes: b[96] is 96, b[97] is 0 and b[100] is 3.
    for (size_t i = 0; i < n; ++i) b[i] = static_cast<uint8_t>(i % 97);
    return b;
}

TEST_F(ScrambledFileTest, ContainerLayoutAndRoundTrip) {
    const Bytes data = Sample(1000);
    ASSERT_TRUE(Save(data, "replay.rep"));
    const Bytes file = Get("replay.rep");
    ASSERT_EQ(file.size(), 1020u);
    EXPECT_EQ(std::memcmp(file.data(), "BRAK", 4), 0);
    EXPECT_EQ(std::memcmp(file.data() + 16, "ENCR", 4), 0);
    // The key word comes from the 15-bit generator.
    const uint32_t key =
        file[12] | (file[13] << 8) | (file[14] << 16) | (static_cast<uint32_t>(file[15]) << 24);
    EXPECT_LE(key, 32767u);
    // The body is not the data in the clear.
    EXPECT_NE(Bytes(file.begin() + 20, file.end()), data);
    bool ok = false;
    EXPECT_EQ(Load("replay.rep", &ok), data);
    EXPECT_TRUE(ok);
}

TEST_F(ScrambledFileTest, TwoWritesDifferButLoadTheSame) {
    const Bytes data = Sample(300);
    ASSERT_TRUE(Save(data, "a.bin"));
    ASSERT_TRUE(Save(data, "b.bin"));
    EXPECT_NE(Get("a.bin"), Get("b.bin"));
    bool okA = false, okB = false;
    EXPECT_EQ(Load("a.bin", &okA), data);
    EXPECT_EQ(Load("b.bin", &okB), data);
    EXPECT_TRUE(okA && okB);
}

TEST_F(ScrambledFileTest, PlainAndShortFilesPassThrough) {
    const std::string text = "line one\nline two\n";
    const Bytes cases[] = {
        Bytes(text.begin(), text.end()),
        Sample(10),
        Bytes{'B', 'R', 'A', 'K', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 'E', 'N', 'C'},  // 19 bytes
        Bytes{'B', 'R', 'A', 'K', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 'E', 'N', 'C', 'X', 1, 2},
    };
    // The inputs are 18, 10, 19 and 22 bytes long. The third stops one byte short of a full
    // header; the fourth is long enough, but its second mark reads ENCX instead of ENCR.
    for (const Bytes& c : cases) {
        Put("plain.txt", c);
        bool ok = false;
        EXPECT_EQ(Load("plain.txt", &ok), c) << c.size();
        EXPECT_TRUE(ok);
    }
}

TEST_F(ScrambledFileTest, EmptyAndMissingFiles) {
    Put("empty.bin", {});
    XMemoryStream s(16);
    s.Write("xyz", 3);
    // Position 1 lies inside the three bytes, so a load that cut the stream at its position would
    // show as size 1.
    s.Seek(1, 0);
    EXPECT_TRUE(LoadFile(s, Path("empty.bin")));
    EXPECT_EQ(s.Size(), 3);  // nothing written, nothing cut
    EXPECT_FALSE(LoadFile(s, Path("missing.bin")));
    EXPECT_FALSE(LoadFile(s, Path("no/such/folder.bin")));
    EXPECT_EQ(s.Size(), 3);
}

TEST_F(ScrambledFileTest, HeaderOnlyContainerIsEmpty) {
    ASSERT_TRUE(Save({}, "h.bin"));
    EXPECT_EQ(Get("h.bin").size(), 20u);
    bool ok = false;
    EXPECT_TRUE(Load("h.bin", &ok).empty());
    EXPECT_TRUE(ok);
}

TEST_F(ScrambledFileTest, LoadAppendsAtTheStreamPosition) {
    const Bytes data = Sample(40);
    ASSERT_TRUE(Save(data, "d.bin"));
    XMemoryStream s(16);
    s.Write("ab", 2);
    ASSERT_TRUE(LoadFile(s, Path("D.BIN")));  // names resolve without regard to case
    EXPECT_EQ(s.Size(), 42);
    Bytes back(42);
    s.Seek(0, 0);
    s.Read(back.data(), 42);
    EXPECT_EQ(back[0], 'a');
    EXPECT_EQ(Bytes(back.begin() + 2, back.end()), data);
}

TEST_F(ScrambledFileTest, SaveReplacesAWholeFileOrNothing) {
    Put("old.bin", Sample(5000));
    ASSERT_TRUE(Save(Sample(10), "old.bin"));
    // 10 data bytes plus the 20-byte header; a larger size would mean that part of the old 5000
    // bytes survived.
    EXPECT_EQ(Get("old.bin").size(), 30u);
    EXPECT_FALSE(Save(Sample(10), "missing/x.bin"));
    EXPECT_FALSE(fs::exists(root / "missing"));
    // A source that cannot deliver its size (read position not at the start) writes nothing.
    XMemoryStream s(16);
    s.Write("abc", 3);
    EXPECT_FALSE(SaveScrambledFile(s, Path("partial.bin")));
    EXPECT_FALSE(fs::exists(root / "partial.bin"));
}

TEST(ScrambledContainer, OnlyTheKeysLowByteCounts) {
    const Bytes data = Sample(600);
    XScrambleHeader a;
    a.key = 0x0134;
    XScrambleHeader b;
    b.key = 0x7F34;
    b.filler1 = 99;
    const Bytes ea = EncodeScrambled(data, a);
    const Bytes eb = EncodeScrambled(data, b);
    // Keys 0x0134 and 0x7F34 share the low byte 0x34. The headers themselves differ, so the
    // comparison starts behind them at offset 20.
    EXPECT_TRUE(std::equal(ea.begin() + 20, ea.end(), eb.begin() + 20));
    XScrambleHeader c;
    c.key = 0x35;
    const Bytes ec = EncodeScrambled(data, c);
    EXPECT_FALSE(std::equal(ea.begin() + 20, ea.end(), ec.begin() + 20));
    EXPECT_EQ(DecodeScrambled(ea), data);
    EXPECT_EQ(DecodeScrambled(ec), data);
}

TEST(ScrambledContainer, EqualBytesAtDifferentPositionsScrambleDifferently) {
    const Bytes zeros(64, 0);
    XScrambleHeader h;
    const Bytes e = EncodeScrambled(zeros, h);
    // i x i takes many values below 64, so a run of equal bytes does not stay a run.
    std::vector<uint8_t> body(e.begin() + 20, e.end());
    std::sort(body.begin(), body.end());
    // std::unique drops only neighbouring duplicates, hence the sort; the distance to its result
    // is the number of distinct values.
    EXPECT_GT(std::unique(body.begin(), body.end()) - body.begin(), 8);
}

TEST(ScrambledContainer, AlternateMagicPairIsAccepted) {
    const Bytes data = Sample(100);
    XScrambleHeader h;
    h.key = 200;
    Bytes e = EncodeScrambled(data, h);
    const uint8_t first[4] = {0x23, 0x24, 0x25, 0x5E};   // 0x5E252423
    const uint8_t second[4] = {0x5F, 0x3D, 0x48, 0x6D};  // 0x6D483D5F
    // Only the marks at offsets 0 and 16 are replaced. Key and body stay as encoded, so decoding
    // must still give the same data.
    std::memcpy(e.data(), first, 4);
    std::memcpy(e.data() + 16, second, 4);
    EXPECT_TRUE(IsScrambled(e));
    EXPECT_EQ(DecodeScrambled(e), data);
    // Mixed pairs are not containers.
    std::memcpy(e.data(), "BRAK", 4);
    EXPECT_FALSE(IsScrambled(e));
    EXPECT_EQ(DecodeScrambled(e), e);
}

}  // namespace
