/*
 * Runs XFileStream over real files in a scratch folder and checks what reached the disk through
 * plain standard streams, so that a fault in the class cannot hide itself. Put and Get prepare and
 * inspect the files, while ReadAll goes through the stream under test. Open, Close and IsOpen
 * answer true or false, Read and Write give 1 or 0, and Seek gives 0 on success. The last test
 * also covers LoadFile, which fills a memory stream from a path and takes an optional size limit.
 */
#include "core/base/streams/file_stream.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/base/streams/memory_stream.h"
#include "core/base/streams/scrambled_file.h"
#include "platform/tests/hostile_files.h"

namespace {

namespace fs = std::filesystem;

class FileStreamTest : public ::testing::Test {
protected:
    // The process id keeps test programs running side by side apart, and the counter separates the
    // tests within one process, so no test finds another's files.
    void SetUp() override {
        static std::atomic<int> counter{0};
        root = fs::temp_directory_path() /
               ("qrv_filestream_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
        fs::create_directories(root);
    }
    void TearDown() override { fs::remove_all(root); }

    std::string Path(const std::string& name) const { return (root / name).string(); }

    // The temporary ofstream is destroyed at the end of the statement, which closes the file. The
    // bytes are therefore on disk before the stream under test opens it.
    void Put(const std::string& name, const std::string& text) const {
        std::ofstream(root / name, std::ios::binary) << text;
    }

    std::string Get(const std::string& name) const {
        std::ifstream in(root / name, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }

    fs::path root;
};

// Rewinds first, so the result does not depend on where the caller left the position, and leaves
// the stream at its end. Read takes all the bytes or fails, hence one call for the exact size.
std::string ReadAll(XFileStream& f) {
    std::string text(static_cast<size_t>(f.Size()), '\0');
    f.Seek(0, 0);
    if (!text.empty()) {
        EXPECT_EQ(f.Read(text.data(), static_cast<int32_t>(text.size())), 1);
    }
    return text;
}

TEST_F(FileStreamTest, OpenFlagsPickTheMode) {
    struct Case {
        const char* name;
        int flags;
        bool exists;
        bool opens;
        const char* contentAfterWritingXY;  // null: no write attempted
    };
    // The content after writing XY tells the modes apart. Over "abcdef", an update replaces two
    // bytes in place (XYcdef), a write empties the file first (XY), and an append adds at the end
    // (abcdefXY). With the text and write flags together the old content must survive, which shows
    // that nothing was emptied.
    const Case cases[] = {
        {"read an existing file for update", kFileOpenRead, true, true, "XYcdef"},
        {"default flags read too", 0, true, true, "XYcdef"},
        {"read a missing file", kFileOpenRead, false, false, nullptr},
        {"write empties", kFileOpenWrite, true, true, "XY"},
        {"write creates", kFileOpenWrite, false, true, "XY"},
        {"append keeps", kFileOpenAppend, true, true, "abcdefXY"},
        {"append creates", kFileOpenAppend, false, true, "XY"},
        {"text reads", kFileOpenText, true, true, nullptr},
        {"text of a missing file", kFileOpenText, false, false, nullptr},
        {"text wins over write", kFileOpenText | kFileOpenWrite, true, true, nullptr},
    };
    for (const Case& c : cases) {
        // An earlier case may have left or created the file, and the cases with exists set to
        // false need it gone.
        fs::remove(root / "f.bin");
        if (c.exists) Put("f.bin", "abcdef");
        XFileStream f;
        EXPECT_EQ(f.Open(Path("f.bin"), c.flags), c.opens) << c.name;
        EXPECT_EQ(f.IsOpen(), c.opens) << c.name;
        if (c.contentAfterWritingXY) {
            EXPECT_EQ(f.Write("XY", 2), 1) << c.name;
            // Closing comes before Get because written bytes may still sit in the stream's buffer.
            EXPECT_TRUE(f.Close()) << c.name;
            EXPECT_EQ(Get("f.bin"), c.contentAfterWritingXY) << c.name;
        } else if (c.opens) {
            EXPECT_EQ(ReadAll(f), "abcdef") << c.name;
        }
    }
}

TEST_F(FileStreamTest, ReadFlagFallsBackToReadOnly) {
    // A read-only file cannot be opened for update by an ordinary user, but is read.
    Put("ro.txt", "data");
    // A process running as root ignores these bits, so there the first attempt may already
    // succeed. The test passes either way.
    fs::permissions(root / "ro.txt", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    XFileStream ro;
    ASSERT_TRUE(ro.Open(Path("ro.txt"), kFileOpenRead));
    EXPECT_EQ(ReadAll(ro), "data");
}

// A folder can be opened for reading on some systems, so a fallback to reading would show up here
// as a successful open. The second path lacks its parent folder, which a failed open must not
// create.
TEST_F(FileStreamTest, FailedWriteOrAppendOpenDoesNotTurnIntoARead) {
    fs::create_directory(root / "folder");
    for (int flags : {kFileOpenWrite, kFileOpenAppend}) {
        XFileStream f;
        EXPECT_FALSE(f.Open(Path("folder"), flags)) << flags;
        EXPECT_FALSE(f.IsOpen()) << flags;
        EXPECT_FALSE(f.Open(Path("missing/f.bin"), flags)) << flags;
    }
    EXPECT_FALSE(fs::exists(root / "missing"));
}

TEST_F(FileStreamTest, NamesResolveWithoutRegardToCase) {
    Put("Data.BIN", "hello");
    XFileStream f;
    ASSERT_TRUE(f.Open(Path("data.bin"), kFileOpenRead));
    EXPECT_EQ(ReadAll(f), "hello");
}

TEST_F(FileStreamTest, WriteSeekReadSizeAndRemaining) {
    XFileStream f;
    ASSERT_TRUE(f.Open(Path("w.bin"), kFileOpenWrite));
    std::vector<uint8_t> data(1000);
    // The factor 13 is odd, so the byte values repeat only every 256 positions. A read from a
    // wrong nearby offset gives another value: data[400] is 80, while data[500] is 100.
    for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<uint8_t>(i * 13);
    ASSERT_EQ(f.Write(data.data(), 1000), 1);
    EXPECT_EQ(f.Size(), 1000);  // before any explicit flush
    EXPECT_EQ(f.Remaining(), 0);
    ASSERT_TRUE(f.Close());
    // The first Close gave the file up, so a second one has nothing to close and reports false.
    EXPECT_FALSE(f.Close());

    ASSERT_TRUE(f.Open(Path("w.bin"), kFileOpenRead));
    EXPECT_EQ(f.Remaining(), 1000);
    EXPECT_EQ(f.Seek(400, 0), 0);
    // Origin 1 counts from the current position: 400 + 100 = 500, which leaves 500 of the 1000
    // bytes.
    EXPECT_EQ(f.Seek(100, 1), 0);
    EXPECT_EQ(f.Remaining(), 500);
    uint8_t got[4];
    ASSERT_EQ(f.Read(got, 4), 1);
    EXPECT_EQ(got[0], data[500]);
    // Origin 2 counts from the end, so this lands on 996.
    EXPECT_EQ(f.Seek(-4, 2), 0);
    EXPECT_EQ(f.Read(got, 5), 0);  // only 4 left
    EXPECT_EQ(f.Read(got, -1), 0);
    EXPECT_EQ(f.Write(got, -1), 0);
}

// A transfer of no bytes still tells whether a file is open: 0 without one, 1 with one. The buffer
// may be null when the length is 0.
TEST_F(FileStreamTest, EmptyTransfersSucceedOnlyWithAFile) {
    XFileStream none;
    EXPECT_EQ(none.Write("x", 0), 0);
    EXPECT_EQ(none.Write("x", 1), 0);
    EXPECT_EQ(none.Read(nullptr, 0), 0);
    EXPECT_EQ(none.Size(), 0);
    XFileStream f;
    ASSERT_TRUE(f.Open(Path("e.bin"), kFileOpenWrite));
    EXPECT_EQ(f.Write("x", 0), 1);
    EXPECT_EQ(f.Read(nullptr, 0), 1);
    EXPECT_EQ(f.Size(), 0);
}

TEST_F(FileStreamTest, CopyToSendsTheWholeFileAndLeavesThePositionAtTheEnd) {
    Put("c.bin", "0123456789");
    XFileStream f;
    ASSERT_TRUE(f.Open(Path("c.bin"), kFileOpenRead));
    uint8_t skip[3];
    // Moves off the start, so that a copy beginning at the current position would lose "012" and
    // fail the comparison below.
    f.Read(skip, 3);
    XMemoryStream target(4);
    EXPECT_EQ(f.CopyTo(target), 1);
    ASSERT_EQ(target.Size(), 10);
    std::string back(10, '\0');
    target.Seek(0, 0);
    target.Read(back.data(), 10);
    EXPECT_EQ(back, "0123456789");
    EXPECT_EQ(f.Remaining(), 0);
}

TEST_F(FileStreamTest, OpenClosesTheFileItHeld) {
    Put("a.txt", "first");
    Put("b.txt", "second");
    XFileStream f;
    ASSERT_TRUE(f.Open(Path("a.txt"), kFileOpenRead));
    ASSERT_TRUE(f.Open(Path("b.txt"), kFileOpenRead));
    EXPECT_EQ(ReadAll(f), "second");
    // The old file is given up even when the new one cannot be opened, so a failed Open leaves the
    // stream closed and not on b.txt.
    EXPECT_FALSE(f.Open(Path("none.txt"), kFileOpenRead));
    EXPECT_FALSE(f.IsOpen());
}

}  // namespace

namespace {

// The readers over files a user may have replaced by anything: the file stream opened to be
// read and the container reader of replays and the file browser's preview.
TEST_F(FileStreamTest, FilesThatAreNotFilesAreRefusedAtOnce) {
    for (const qrvtest::HostileKind kind : qrvtest::kHostileKinds) {
        SCOPED_TRACE(qrvtest::HostileKindName(kind));
        ASSERT_TRUE(qrvtest::MakeHostileFile(root / "hostile.bin", kind));
        // LoadFile must refuse each kind in the list, but kSparse is exempt from the check on
        // Open.
        if (kind != qrvtest::HostileKind::kSparse) {
            for (int flags : {kFileOpenRead, kFileOpenText}) {
                XFileStream f;
                EXPECT_FALSE(f.Open(Path("hostile.bin"), flags)) << flags;
            }
        }
        XMemoryStream loaded(kDefaultMemoryBlockSize);
        EXPECT_FALSE(LoadFile(loaded, Path("hostile.bin")));
        // A refused load leaves nothing in the target that a caller could take for content.
        EXPECT_EQ(loaded.Size(), 0);
    }
    Put("plain.bin", "abc");
    XMemoryStream loaded(kDefaultMemoryBlockSize);
    // The limit is inclusive: three bytes are refused at 2 and accepted at 3. The same target
    // serves both calls, and its final size of 3 shows that the refused one contributed nothing.
    EXPECT_FALSE(LoadFile(loaded, Path("plain.bin"), 2));
    EXPECT_TRUE(LoadFile(loaded, Path("plain.bin"), 3));
    EXPECT_EQ(loaded.Size(), 3);
}

}  // namespace
