/*
 * Checks the memory stream that keeps its bytes in blocks of a size given at construction and has
 * one position for reading and writing. Tiny block sizes push ordinary operations over block
 * boundaries, where mistakes would show. StreamPattern makes recognisable data, Contents reads a
 * whole stream back, and RecordingStream stands in as a CopyTo target to reveal the pieces it
 * receives. Seek gives 1 on success and -1 on failure here, unlike the file stream's 0.
 */
#include "core/base/streams/memory_stream.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/base/streams/file_stream.h"

namespace {

namespace fs = std::filesystem;

// The step of 31 is odd, so values repeat only every 256 bytes and a lost or shifted byte shows.
// With seed 1 the data starts 1, 32, 63; another seed gives data that cannot be mistaken for it.
std::vector<uint8_t> StreamPattern(size_t n, uint8_t seed = 1) {
    std::vector<uint8_t> v(n);
    for (size_t i = 0; i < n; ++i) v[i] = static_cast<uint8_t>(i * 31 + seed);
    return v;
}

// Puts the position back afterwards, so a test can look at the content without disturbing the
// steps that follow. This matters because a write goes to the current position and ends the stream
// there.
std::vector<uint8_t> Contents(XMemoryStream& s) {
    std::vector<uint8_t> out(static_cast<size_t>(s.Size()));
    const int32_t keep = s.Position();
    s.Seek(0, 0);
    if (!out.empty()) {
        EXPECT_EQ(s.Read(out.data(), s.Size()), 1);
    }
    s.Seek(keep, 0);
    return out;
}

// Records every Write; fails from the given call on.
class RecordingStream : public XStream {
public:
    // The argument is the number of writes to accept before refusing: 1 takes one and refuses the
    // next, and the default -1 never refuses.
    explicit RecordingStream(int failFrom = -1) : failFrom_(failFrom) {}
    int Write(const void* data, int32_t length) override {
        // Refused writes are not recorded, so lengths holds the accepted ones alone and the
        // comparison stays true for later calls.
        if (failFrom_ >= 0 && static_cast<int>(lengths.size()) >= failFrom_) return 0;
        lengths.push_back(length);
        const auto* b = static_cast<const uint8_t*>(data);
        bytes.insert(bytes.end(), b, b + length);
        return 1;
    }
    int Read(void*, int32_t) override { return 0; }
    int Seek(int32_t, int) override { return 0; }
    int Flush() override { return 1; }
    std::vector<int32_t> lengths;
    std::vector<uint8_t> bytes;

private:
    int failFrom_;
};

TEST(MemoryStream, WritesAcrossBlocksReadBackAcrossABoundary) {
    XMemoryStream s(32);
    const auto data = StreamPattern(100);
    ASSERT_EQ(s.Write(data.data(), 100), 1);
    EXPECT_EQ(s.Size(), 100);
    EXPECT_EQ(s.Position(), 100);
    // 100 bytes fill three blocks of 32 and put 4 bytes in a fourth.
    EXPECT_EQ(s.BlockCount(), 4);
    ASSERT_EQ(s.Seek(30, 0), 1);
    uint8_t got[10];
    // Starting at 30, this takes 2 bytes from the first block and 8 from the second.
    ASSERT_EQ(s.Read(got, 10), 1);
    EXPECT_EQ(std::vector<uint8_t>(got, got + 10),
              std::vector<uint8_t>(data.begin() + 30, data.begin() + 40));
    EXPECT_EQ(s.Position(), 40);
    EXPECT_EQ(Contents(s), data);
}

TEST(MemoryStream, ManySmallWritesLandInOrder) {
    XMemoryStream s(7);
    std::vector<uint8_t> expected;
    for (int i = 0; i < 50; ++i) {
        // Lengths run from 0 to 10 against blocks of 7, which mixes empty writes, writes inside a
        // block and writes longer than one. An empty write must succeed and change nothing.
        const auto piece = StreamPattern(static_cast<size_t>(i % 11), static_cast<uint8_t>(i));
        ASSERT_EQ(s.Write(piece.data(), static_cast<int32_t>(piece.size())), 1);
        expected.insert(expected.end(), piece.begin(), piece.end());
    }
    EXPECT_EQ(Contents(s), expected);
}

// Five bytes written at 2 end at 7, and the 13 old bytes behind them are dropped. A file opened
// for update differs: there the bytes after the written ones stay.
TEST(MemoryStream, WriteInTheMiddleEndsTheStreamThere) {
    XMemoryStream s(8);
    const auto data = StreamPattern(20);
    s.Write(data.data(), 20);
    ASSERT_EQ(s.Seek(2, 0), 1);
    const uint8_t five[5] = {0xA0, 0xA1, 0xA2, 0xA3, 0xA4};
    ASSERT_EQ(s.Write(five, 5), 1);
    EXPECT_EQ(s.Size(), 7);
    EXPECT_EQ(s.Position(), 7);
    const std::vector<uint8_t> expected = {data[0], data[1], 0xA0, 0xA1, 0xA2, 0xA3, 0xA4};
    EXPECT_EQ(Contents(s), expected);
}

TEST(MemoryStream, ShortReadFailsAndKeepsThePosition) {
    XMemoryStream s(16);
    const auto data = StreamPattern(10);
    s.Write(data.data(), 10);
    s.Seek(3, 0);
    uint8_t buf[8] = {};
    // Eight bytes are asked for and seven are left. A read is all or nothing, so the position
    // stays at 3 and the retry with 7 succeeds.
    EXPECT_EQ(s.Read(buf, 8), 0);
    EXPECT_EQ(s.Position(), 3);
    EXPECT_EQ(s.Remaining(), 7);
    EXPECT_EQ(s.Read(buf, 7), 1);
    EXPECT_EQ(s.Remaining(), 0);
    EXPECT_EQ(s.Read(buf, -1), 0);
    EXPECT_EQ(s.Write(buf, -1), 0);
    EXPECT_EQ(s.Size(), 10);
}

TEST(MemoryStream, SeekTable) {
    struct Case {
        int32_t offset;
        int origin;
        int result;
        int32_t position;  // after the seek, starting from 5
    };
    // From the start, the end itself (12) is a valid target but 13 is not, and a refused seek
    // stays at 5. Origins 1 and 2 report success without moving, even with the offset 3.
    const Case cases[] = {
        {0, 0, 1, 0}, {12, 0, 1, 12}, {13, 0, -1, 5}, {-1, 0, -1, 5},
        {0, 1, 1, 5}, {3, 1, 1, 5},   {0, 2, 1, 5},   {INT32_MAX, 0, -1, 5},
    };
    for (const Case& c : cases) {
        XMemoryStream s(4);
        const auto data = StreamPattern(12);
        s.Write(data.data(), 12);
        s.Seek(5, 0);
        EXPECT_EQ(s.Seek(c.offset, c.origin), c.result) << c.offset << "," << c.origin;
        EXPECT_EQ(s.Position(), c.position) << c.offset << "," << c.origin;
    }
}

TEST(MemoryStream, CopyToWritesOneBlockAtATimeWithoutEmptyPieces) {
    struct Case {
        int32_t size;
        std::vector<int32_t> pieces;
    };
    // At 96 bytes the last block is exactly full, and no empty fourth piece may follow. An empty
    // stream sends nothing and still succeeds.
    const Case cases[] = {{96, {32, 32, 32}}, {100, {32, 32, 32, 4}}, {5, {5}}, {0, {}}};
    for (const Case& c : cases) {
        XMemoryStream s(32);
        const auto data = StreamPattern(static_cast<size_t>(c.size));
        s.Write(data.data(), c.size);
        RecordingStream target;
        EXPECT_EQ(s.CopyTo(target), 1);
        EXPECT_EQ(target.lengths, c.pieces) << c.size;
        EXPECT_EQ(target.bytes, data);
    }
}

TEST(MemoryStream, CopyToStopsAtTheFirstFailedWrite) {
    XMemoryStream s(32);
    const auto data = StreamPattern(100);
    s.Write(data.data(), 100);
    // Accepts the first block of 32 and refuses the second, so CopyTo has to pass the failure on.
    RecordingStream target(1);
    EXPECT_EQ(s.CopyTo(target), 0);
    EXPECT_EQ(target.lengths.size(), 1u);
}

TEST(MemoryStream, CopyToFileAtAnExactMultipleOfTheBlockSize) {
    const fs::path dir = fs::temp_directory_path() / ("qrv_memstream_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const std::string path = (dir / "copy.bin").string();
    XMemoryStream s(64);
    const auto data = StreamPattern(256);
    s.Write(data.data(), 256);
    {
        // The inner scope destroys the stream, which closes the file before its size on disk is
        // checked.
        XFileStream file;
        ASSERT_TRUE(file.Open(path, kFileOpenWrite));
        EXPECT_EQ(s.CopyTo(file), 1);
        EXPECT_EQ(file.Size(), 256);
    }
    EXPECT_EQ(fs::file_size(path), 256u);
    XFileStream in;
    ASSERT_TRUE(in.Open(path, kFileOpenRead));
    std::vector<uint8_t> back(256);
    ASSERT_EQ(in.Read(back.data(), 256), 1);
    EXPECT_EQ(back, data);
    in.Close();
    fs::remove_all(dir);
}

TEST(MemoryStream, ResetEmptiesButKeepsTheBlocks) {
    XMemoryStream s(16);
    const auto data = StreamPattern(40);
    s.Write(data.data(), 40);
    // 40 bytes need three blocks of 16. The later 20 bytes need only two, so an unchanged count
    // shows that the old blocks are reused and none is released.
    const int32_t blocks = s.BlockCount();
    s.Reset();
    EXPECT_EQ(s.Size(), 0);
    EXPECT_EQ(s.Position(), 0);
    EXPECT_EQ(s.BlockCount(), blocks);
    uint8_t b;
    EXPECT_EQ(s.Read(&b, 1), 0);
    // Seed 9 makes the new bytes differ from the old ones in the same places, so leftovers would
    // be noticed.
    const auto again = StreamPattern(20, 9);
    s.Write(again.data(), 20);
    EXPECT_EQ(Contents(s), again);
    EXPECT_EQ(s.BlockCount(), blocks);
}

TEST(MemoryStream, SharedOwnersKeepTheStreamAlive) {
    XMemoryStreamPtr first = std::make_shared<XMemoryStream>(32);
    XMemoryStreamPtr second = first;
    // Drops one of two owners; the stream lives until the last one goes.
    first.reset();
    const uint8_t b = 7;
    EXPECT_EQ(second->Write(&b, 1), 1);
    EXPECT_EQ(second->Size(), 1);
}

}  // namespace
