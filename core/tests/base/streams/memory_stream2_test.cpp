/*
 * Checks a memory stream in which writing and reading keep separate positions, so that one thread
 * can append while another follows behind. The threaded test sends numbered records through it and
 * polls SizeLocked before reading each one. The other tests use a single thread to pin down how
 * Seek, Reset and CopyTo treat the two positions.
 */
#include "core/base/streams/memory_stream2.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace {

// A record: index, its square and five tail bytes.
constexpr int32_t kRecordBytes = 13;  // written field by field, never as a struct

// Three separate writes let the reader catch a record between its fields. The largest index,
// 19999, has the square 399960001, which still fits in 32 bits.
void WriteRecord(XStream& s, int32_t i) {
    const int32_t square = i * i;
    uint8_t tail[5];
    for (int k = 0; k < 5; ++k) tail[k] = static_cast<uint8_t>(i + k);
    s.Write(&i, 4);
    s.Write(&square, 4);
    s.Write(tail, 5);
}

TEST(MemoryStream2, ReaderThreadSeesEveryRecordTheWriterThreadAppends) {
    // 20000 records of 13 bytes cross several 64 KiB blocks, often inside a record.
    constexpr int32_t kRecords = 20000;
    // With 64 KiB blocks, record 5041 starts at byte 65533, so its index is split with three bytes
    // in one block and one in the next.
    XMemoryStream2 stream;
    std::thread writer([&] {
        for (int32_t i = 0; i < kRecords; ++i) WriteRecord(stream, i);
    });
    // Failures are counted and not asserted, because leaving the test before the join would
    // destroy a running thread object and end the process.
    int32_t bad = 0;
    // The size includes bytes already read, so record i is complete at (i + 1) * 13 bytes: 13 for
    // the first, 26 for the second.
    for (int32_t i = 0; i < kRecords; ++i) {
        // A record may be half written; wait for all of it.
        while (stream.SizeLocked() < (i + 1) * kRecordBytes) std::this_thread::yield();
        int32_t index = -1, square = -1;
        uint8_t tail[5] = {};
        if (!stream.Read(&index, 4) || !stream.Read(&square, 4) || !stream.Read(tail, 5)) ++bad;
        if (index != i || square != i * i || tail[4] != static_cast<uint8_t>(i + 4)) ++bad;
    }
    writer.join();
    EXPECT_EQ(bad, 0);
    EXPECT_EQ(stream.SizeLocked(), kRecords * kRecordBytes);
    EXPECT_EQ(stream.Remaining(), 0);
    uint8_t more;
    EXPECT_EQ(stream.Read(&more, 1), 0);
}

TEST(MemoryStream2, ReadAndWritePositionsAreSeparate) {
    XMemoryStream2 s;
    const uint8_t first[6] = {1, 2, 3, 4, 5, 6};
    s.Write(first, 6);
    uint8_t got[4] = {};
    ASSERT_EQ(s.Read(got, 4), 1);
    EXPECT_EQ(got[3], 4);
    const uint8_t second[2] = {7, 8};
    s.Write(second, 2);  // appends, however far the reader got
    EXPECT_EQ(s.WritePosition(), 8);
    EXPECT_EQ(s.Position(), 4);
    // These four bytes join the two left from the first write with the two from the second: 5, 6,
    // 7, 8.
    ASSERT_EQ(s.Read(got, 4), 1);
    EXPECT_EQ(got[0], 5);
    EXPECT_EQ(got[3], 8);
    // Seek moves only the reader.
    ASSERT_EQ(s.Seek(1, 0), 1);
    EXPECT_EQ(s.WritePosition(), 8);
    ASSERT_EQ(s.Read(got, 1), 1);
    EXPECT_EQ(got[0], 2);
    EXPECT_EQ(s.Seek(9, 0), -1);
}

TEST(MemoryStream2, AfterResetReadsFailUntilTheWriterWritesAgain) {
    XMemoryStream2 s;
    const uint8_t data[4] = {9, 8, 7, 6};
    s.Write(data, 4);
    uint8_t got[2];
    // Leaves the reader at 2, so getting 42 after the reset proves that its position went back to
    // 0 too.
    s.Read(got, 2);
    s.Reset();
    EXPECT_EQ(s.SizeLocked(), 0);
    EXPECT_EQ(s.Read(got, 1), 0);
    const uint8_t next[2] = {42, 43};
    s.Write(next, 2);
    ASSERT_EQ(s.Read(got, 2), 1);
    EXPECT_EQ(got[0], 42);
    EXPECT_EQ(got[1], 43);
}

TEST(MemoryStream2, CopyToTakesEverythingWritten) {
    XMemoryStream2 s;
    std::vector<uint8_t> data(70000);
    // The period of 251 does not divide the block sizes, so swapped or repeated blocks would
    // change the data.
    for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<uint8_t>(i % 251);
    s.Write(data.data(), static_cast<int32_t>(data.size()));
    XMemoryStream copy(1024);
    ASSERT_EQ(s.CopyTo(copy), 1);
    ASSERT_EQ(copy.Size(), 70000);
    std::vector<uint8_t> back(data.size());
    copy.Seek(0, 0);
    ASSERT_EQ(copy.Read(back.data(), 70000), 1);
    EXPECT_EQ(back, data);
}

}  // namespace
