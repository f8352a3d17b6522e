/*
 * Exercises the file layer on a real folder tree: names matched without regard to case, atomic
 * writes, folder and file information, the record of changed paths, and the refusal of anything
 * that is not a regular file. The fixture builds a small tree with mixed-case names in the
 * temporary folder and removes it afterwards. Tests hand the layer names in a different spelling
 * and compare the outcome with the real names on disk, often looking through the standard library
 * so that the layer is not checked only against itself. The change counter is shared by the whole
 * process, so the test of it works from a starting value it reads first.
 */
#include "platform/sys/files.h"

#include "platform/sys/file_changes.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/tests/hostile_files.h"

namespace fs = std::filesystem;

namespace {

// The folder name holds the process id and the test's name, so tests run at the same time in
// separate processes do not touch each other's files.
class FilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        root = fs::temp_directory_path() /
               ("qrv_files_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A crashed run with the same process id may have left its folder behind.
        fs::remove_all(root);
        fs::create_directories(root / "Data" / "Sub");
        // The temporary stream closes at the end of the statement, so the five bytes are written
        // before the test body starts.
        std::ofstream(root / "Data" / "Sub" / "Grass.DDS") << "grass";
    }
    void TearDown() override { fs::remove_all(root); }
    // Joins text only: case and backslashes stay as given, for the layer to resolve.
    std::string P(const std::string& rel) { return root.string() + "/" + rel; }
    fs::path root;
};

TEST_F(FilesTest, ResolvesNamesWithoutRegardToCaseAndBackslashes) {
    // Both names are relative to the root.
    struct Case {
        const char* asked;
        const char* found;
    } cases[] = {
        {"Data/Sub/Grass.DDS", "Data/Sub/Grass.DDS"},
        {"data/sub/grass.dds", "Data/Sub/Grass.DDS"},
        {"DATA\\SUB\\GRASS.dds", "Data/Sub/Grass.DDS"},
        {"data/sub/new.txt", "Data/Sub/new.txt"},       // a new name keeps its spelling
        {"data/other/new.txt", "Data/other/new.txt"},   // below a missing folder nothing is matched
    };
    for (const Case& c : cases) EXPECT_EQ(plat::ResolvePath(P(c.asked)), P(c.found)) << c.asked;
    EXPECT_TRUE(plat::FileExists(P("data\\sub\\GRASS.dds")));
    EXPECT_TRUE(plat::DirectoryExists(P("DATA/sub")));
    // A folder exists but is not a file.
    EXPECT_FALSE(plat::FileExists(P("data/sub")));
    FILE* f = plat::OpenFile(P("DATA/SUB/grass.dds"), "rb");
    ASSERT_NE(f, nullptr);
    // One byte more than is read, all zero, so that the text ends properly for the comparison.
    char buf[6] = {};
    EXPECT_EQ(std::fread(buf, 1, 5, f), 5u);
    std::fclose(f);
    EXPECT_STREQ(buf, "grass");
}

TEST_F(FilesTest, AtomicWriteReplacesWholeAndLeavesNoTemporary) {
    const std::string path = P("data/out.bin");
    ASSERT_TRUE(plat::WriteFileAtomically(path, "first version", 13));
    // Shorter than the first on purpose: writing over the old bytes without cutting the file would
    // leave "v2rst version".
    ASSERT_TRUE(plat::WriteFileAtomically(path, "v2", 2));
    auto bytes = plat::ReadWholeFile(path);
    ASSERT_TRUE(bytes);
    EXPECT_EQ(std::string(bytes->begin(), bytes->end()), "v2");
    EXPECT_EQ(plat::ListDirectory(P("Data")).size(), 2u);  // Sub and out.bin only
    // Missing parent folders are not created; the write fails.
    EXPECT_FALSE(plat::WriteFileAtomically(P("missing/folder/x"), "x", 1));
}

// The temporary name is known in advance ("<file>.tmp<pid>"): whatever was planted under it,
// a link to another file or a file another run left with a wider mode, the write never opens
// it and the result is a new file of the mode asked for.
TEST_F(FilesTest, AtomicWriteNeverOpensWhatIsPlantedUnderItsTemporaryName) {
    const std::string path = P("Data/settings.ini");
    const std::string tmp = path + ".tmp" + std::to_string(::getpid());
    const std::string victim = P("Data/victim");
    std::ofstream(victim) << "keep me";
    struct Case {
        const char* what;
        bool link;
    } cases[] = {{"a link to another file", true}, {"a stale temporary file", false}};
    // The second pass finds the target already there from the first, so it also covers replacing
    // an existing file.
    for (const Case& c : cases) {
        if (c.link) {
            // Opening this name for writing would follow the link and empty the victim.
            fs::create_symlink(victim, tmp);
        } else {
            std::ofstream(tmp) << "stale";
            // Set explicitly because the umask would normally narrow the mode of a new file.
            fs::permissions(tmp, fs::perms(0666), fs::perm_options::replace);
        }
        ASSERT_TRUE(plat::WriteFileAtomically(path, "pw=1", 4, plat::kPrivateFileMode)) << c.what;
        std::ifstream in(victim);
        std::string kept((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(kept, "keep me") << c.what;
        struct stat st {};
        // lstat does not follow links: had the planted link been renamed into place, it would show
        // here as a link.
        ASSERT_EQ(::lstat(path.c_str(), &st), 0);
        EXPECT_TRUE(S_ISREG(st.st_mode)) << c.what;
        // Reusing the stale file would have carried its 0666 over to the result.
        EXPECT_EQ(st.st_mode & 0777, 0600u) << c.what;
        // symlink_status looks at the name itself, so even a link that leads nowhere would count
        // as left behind.
        EXPECT_FALSE(fs::exists(fs::symlink_status(tmp))) << c.what;
        auto bytes = plat::ReadWholeFile(path);
        ASSERT_TRUE(bytes);
        EXPECT_EQ(std::string(bytes->begin(), bytes->end()), "pw=1");
    }
}

TEST_F(FilesTest, FoldersAndInfo) {
    EXPECT_EQ(plat::MakeDirectory(P("data/new")), 0);
    EXPECT_EQ(plat::MakeDirectory(P("data/new")), 0);  // existing folder is no error
    // Only the last folder of a path is made, so a missing parent is an error.
    EXPECT_NE(plat::MakeDirectory(P("nope/deeper")), 0);
    auto info = plat::GetFileInfo(P("data/sub/grass.dds"));
    ASSERT_TRUE(info);
    // The five bytes of "grass" that the fixture wrote.
    EXPECT_EQ(info->size, 5);
    EXPECT_GT(info->creationTime, 0);
    EXPECT_FALSE(plat::GetFileInfo(P("data/none")));
    EXPECT_TRUE(plat::CopyFileOver(P("data/sub/grass.dds"), P("data/copy")));
    EXPECT_TRUE(plat::RemoveFile(P("data/copy")));
    EXPECT_TRUE(plat::RemoveEmptyDirectory(P("data/new")));
    EXPECT_FALSE(plat::ExecutablePath().empty());
}

// Changes made through the layer name their paths (absolute, in their real letter case), so an
// index can look at them alone; a change without a path, or more than the layer remembers, says
// that everything must be looked at again.
TEST_F(FilesTest, ChangesTellTheirPathsUntilTooManyOrOneWithoutAPath) {
    // Earlier tests in the same process may have counted changes already, so only differences from
    // this value mean anything.
    const uint64_t start = plat::FilesChangedCount();
    ASSERT_EQ(plat::MakeDirectory(P("data/Made")), 0);
    const std::string bytes = "x";
    ASSERT_TRUE(plat::WriteFileAtomically(P("DATA/made/File.txt"), bytes.data(), bytes.size()));
    ASSERT_TRUE(plat::RemoveFile(P("data/sub/grass.dds")));
    std::vector<std::string> paths;
    uint64_t upTo = 0;
    ASSERT_TRUE(plat::ChangedPathsSince(start, &paths, &upTo));
    // One each for the folder, the write and the removal: the temporary file behind the atomic
    // write is not counted separately.
    EXPECT_EQ(upTo, start + 3);
    // The paths come in the order of the changes. The removed file is still named in its real
    // case, though it can no longer be looked up on disk.
    EXPECT_EQ(paths, std::vector<std::string>({P("Data/Made"), P("Data/Made/File.txt"), P("Data/Sub/Grass.DDS")}));
    // Asking from the latest count succeeds with an empty list, which also shows that the three
    // earlier paths are cleared from the vector.
    ASSERT_TRUE(plat::ChangedPathsSince(upTo, &paths, &upTo));
    EXPECT_TRUE(paths.empty());

    plat::NoteFilesChanged();
    EXPECT_FALSE(plat::ChangedPathsSince(start, &paths, &upTo));
    // The count is handed back even when the answer is false, so a caller that has looked at
    // everything again knows where to continue.
    const uint64_t later = upTo;
    // More changes than the layer remembers, though all of them have a path.
    for (int i = 0; i < 300; ++i) plat::NoteFileChanged(P("Data/Made/File.txt"));
    EXPECT_FALSE(plat::ChangedPathsSince(later, &paths, &upTo));
    // The last ten are still remembered and lie after the change without a path, so the range can
    // be answered.
    EXPECT_TRUE(plat::ChangedPathsSince(upTo - 10, &paths, &upTo));
    // Repeated changes of one path are listed one by one, not merged.
    EXPECT_EQ(paths.size(), 10u);
}

}  // namespace

// Every mode of the program's fopen answers at once for a name that is no regular file; a sparse
// file is a regular file and opens.
TEST_F(FilesTest, OpensOnlyRegularFilesAndNeverWaits) {
    for (const qrvtest::HostileKind kind : qrvtest::kHostileKinds) {
        SCOPED_TRACE(qrvtest::HostileKindName(kind));
        for (const char* mode : {"rb", "r+b", "ab", "w+b"}) {
            SCOPED_TRACE(mode);
            const std::string path = P("hostile.svg");
            // Made again for each mode, as opening a sparse file with "w+b" empties it.
            ASSERT_TRUE(qrvtest::MakeHostileFile(path, kind));
            FILE* file = plat::OpenFile(path, mode);
            EXPECT_EQ(file != nullptr, kind == qrvtest::HostileKind::kSparse);
            if (file) std::fclose(file);
        }
    }
    FILE* made = plat::OpenFile(P("new.bin"), "wb");
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(std::fwrite("abc", 1, 3, made), 3u);
    std::fclose(made);
    FILE* read = plat::OpenFile(P("new.bin"), "rb");
    ASSERT_NE(read, nullptr);
    char bytes[4] = {};
    EXPECT_EQ(std::fread(bytes, 1, 4, read), 3u) << "a regular file reads to its end, not a byte short";
    std::fclose(read);
    // The file exists, so it is the unknown mode that is refused.
    EXPECT_EQ(plat::OpenFile(P("new.bin"), "x"), nullptr);
}

TEST_F(FilesTest, ReadsOnlyRegularFilesWithinTheirLimit) {
    for (const qrvtest::HostileKind kind : qrvtest::kHostileKinds) {
        SCOPED_TRACE(qrvtest::HostileKindName(kind));
        const std::string path = P("hostile.bin");
        ASSERT_TRUE(qrvtest::MakeHostileFile(path, kind));
        plat::ReadRefusal why = plat::ReadRefusal::kNone;
        EXPECT_FALSE(plat::ReadRegularFile(path, 1 << 20, &why));
        // A sparse file passes as a regular file and fails on its size alone; the other kinds are
        // refused for what they are, whatever the limit.
        EXPECT_EQ(why, kind == qrvtest::HostileKind::kSparse ? plat::ReadRefusal::kTooLarge
                                                              : plat::ReadRefusal::kNotAFile);
        // Without a limit from the caller the sparse file is refused as well.
        EXPECT_FALSE(plat::ReadWholeFile(path));
    }
    const std::string small = P("small.bin");
    ASSERT_TRUE(plat::WriteFileAtomically(small, "12345", 5));
    plat::ReadRefusal why = plat::ReadRefusal::kNone;
    // Five bytes against a limit of four: the read is refused whole rather than returning the
    // first four.
    EXPECT_FALSE(plat::ReadRegularFile(small, 4, &why));
    EXPECT_EQ(why, plat::ReadRefusal::kTooLarge);
    const auto exact = plat::ReadRegularFile(small, 5, &why);
    ASSERT_TRUE(exact);
    EXPECT_EQ(exact->size(), 5u);
    // The variable still held kTooLarge from the call before, so success has to reset it.
    EXPECT_EQ(why, plat::ReadRefusal::kNone);
    // A link to a regular file is read as that file.
    fs::create_symlink(small, P("link.bin"));
    EXPECT_TRUE(plat::ReadRegularFile(P("link.bin"), 5));
    EXPECT_FALSE(plat::ReadRegularFile(P("none.bin"), 5, &why));
    // A name that does not exist is told apart from one that exists but is no regular file.
    EXPECT_EQ(why, plat::ReadRefusal::kMissing);
}
