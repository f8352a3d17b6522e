#include "core/files/file_system.h"

#include <fcntl.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "core/base/result_codes.h"
#include "core/sound/wave_file_io.h"
#include "core/tests/files/resource_test_support.h"
#include "platform/sys/files.h"

namespace {

namespace fs = std::filesystem;
using restest::AsString;
using restest::TempFolder;
using restest::WriteArchive;
using restest::WriteBytes;

class FileSystemTest : public ::testing::Test {
protected:
    std::string data() const { return temp / "data"; }
    std::unique_ptr<enFileSystemManager> Make() {
        return std::make_unique<enFileSystemManager>(data() + "\\*.dat", data());
    }
    // The file's contents, or "<fail>".
    static std::string Open(enFileSystemManager& files, const std::string& name) {
        std::vector<uint8_t> out{'?'};
        return files.openFile(name, &out) == 0 ? AsString(out)
                                               : (out.empty() ? "<fail>" : "<fail, not emptied>");
    }

    TempFolder temp;
    restest::LogCapture log{temp.path()};
};

// The game folder is the one that holds the data folder: a name with a folder part is a path
// inside it.
TEST_F(FileSystemTest, NamesResolveLooseThenLiteralThenArchive) {
    const std::string literal = "lit/Lit.txt";
    WriteArchive(data() + "/base.dat", {{"textures/Tank.dds", "archive-tank"},
                                        {"plain.txt", "archive-plain"},
                                        {"only_archive.txt", "archive-only"},
                                        {"sounds/Boom.wav", "archive-boom"},
                                        {"swap.dds", "archive-swap-dds"},
                                        {"snd.ogg", "archive-ogg"},
                                        {"model.smd", "archive-smd"},
                                        {literal, "archive-literal"},
                                        {"gone/x.txt", "archive-gone"}});
    WriteBytes(data() + "/sub/deeper/TANK.DDS", "loose-tank");
    WriteBytes(data() + "/plain.txt", "loose-plain");
    WriteBytes(data() + "/looseonly.dds", "loose-dds");
    WriteBytes(temp / literal, "literal-file");
    auto files = Make();

    const std::map<std::string, std::string> cases = {
        {"textures/tank.dds", "loose-tank"},  // the base name is a loose file (in another case)
        {"Tank.Dds", "loose-tank"},
        {".\\data\\plain.txt", "loose-plain"},
        {"PLAIN.TXT", "loose-plain"},
        {"only_archive.txt", "archive-only"},
        {"ONLY_Archive.TXT", "archive-only"},
        {"SOUNDS\\boom.WAV", "archive-boom"},  // either separator, any case
        {"swap.tga", "archive-swap-dds"},      // the swap applies among archive entries
        {"SWAP.TGA", "archive-swap-dds"},
        {"snd.wav", "archive-ogg"},
        {"model.fmd", "<fail>"},      // no swap for other extensions
        {"looseonly.tga", "<fail>"},  // nor for loose files
        {literal, "literal-file"},    // a path given literally comes before the archive
        {"LIT\\lit.TXT", "literal-file"},
        {"gone/x.txt", "archive-gone"},
        {"missing.txt", "<fail>"},
        {"", "<fail>"},
    };
    for (const auto& [name, expected] : cases) EXPECT_EQ(Open(*files, name), expected) << name;

    fs::remove(temp / literal);
    EXPECT_EQ(Open(*files, literal), "archive-literal");
}

TEST_F(FileSystemTest, ANullBufferOnlyTestsExistence) {
    WriteArchive(data() + "/base.dat", {{"entry.txt", "e"}});
    WriteBytes(data() + "/loose.txt", "l");
    auto files = Make();
    EXPECT_EQ(files->openFile("ENTRY.txt", nullptr), 0);
    EXPECT_EQ(files->openFile("loose.txt", nullptr), 0);
    EXPECT_EQ(files->openFile("entry.tga", nullptr), E_FAIL);
    EXPECT_EQ(files->openFile("none.txt", nullptr), E_FAIL);
}

TEST_F(FileSystemTest, ArchivesMountInByteOrderWithLangLast) {
    // Byte order puts capitals first: Z.dat, a.dat, b.dat, c.DAT, lang.dat, m.dat.
    for (const std::string name : {"b.dat", "Z.dat", "m.dat", "a.dat", "c.DAT", "lang.dat"}) {
        WriteArchive(data() + "/" + name, {{"same.txt", name}, {"own_" + name, name}});
    }
    WriteBytes(data() + "/notes.txt", "not an archive by its name");
    {
        auto files = Make();
        EXPECT_EQ(Open(*files, "same.txt"), "m.dat");
        EXPECT_EQ(files->openArchiveCount(), 6u);
        for (const std::string name : {"b.dat", "Z.dat", "a.dat", "c.DAT"}) {
            EXPECT_EQ(Open(*files, "own_" + name), name);
        }
    }
    auto game = CreateGameFileSystem(data());
    EXPECT_EQ(Open(*game, "same.txt"), "lang.dat");
    EXPECT_EQ(Open(*game, "own_m.dat"), "m.dat");
}

TEST_F(FileSystemTest, FreeEntriesStayHiddenWhateverTheirName) {
    const int32_t start = static_cast<int32_t>(kXDatHeaderSize);
    WriteBytes(data() + "/raw.dat", restest::RawArchive({{-1, start, 2, "hidden.txt", 0},
                                                         {7, start, 2, "shown.txt", 1},
                                                         {-1, start, 2, "shown.txt", 2}},
                                                        "ok"));
    auto files = Make();
    EXPECT_EQ(Open(*files, "hidden.txt"), "<fail>");
    EXPECT_EQ(Open(*files, "shown.txt"), "ok");
    EXPECT_EQ(files->archiveEntryCount(), 1u);
}

TEST_F(FileSystemTest, BadArchivesAreRefusedWithoutCrashing) {
    WriteArchive(data() + "/good.dat", {{"good.txt", "fine"}});
    WriteBytes(data() + "/other.dat", "PK\3\4 some other kind of file");
    WriteBytes(data() + "/empty.dat", "");
    const std::string whole = restest::ReadBytes(data() + "/good.dat");
    WriteBytes(data() + "/truncated.dat", whole.substr(0, 1000));
    const int32_t start = static_cast<int32_t>(kXDatHeaderSize);
    WriteBytes(data() + "/lying.dat", restest::RawArchive({{0, start, 4, "kept.txt", 0},
                                                           {0, start + 2, 4, "beyond.txt", 1},
                                                           {0, INT32_MAX - 1, 2, "far.txt", 2}},
                                                          "keep"));
    fs::create_directories(data() + "/folder.dat");

    auto files = Make();
    EXPECT_EQ(Open(*files, "good.txt"), "fine");
    EXPECT_EQ(Open(*files, "kept.txt"), "keep");
    EXPECT_EQ(Open(*files, "beyond.txt"), "<fail>");
    EXPECT_EQ(Open(*files, "far.txt"), "<fail>");
    EXPECT_EQ(files->archiveEntryCount(), 2u);
    EXPECT_EQ(files->openArchiveCount(), 2u);  // good.dat and lying.dat
    EXPECT_EQ(log.Count("not an XDAT archive"), 2);
    EXPECT_EQ(log.Count("truncated"), 1);
    EXPECT_EQ(log.Count("2 entries lie beyond the end"), 1);

    EXPECT_EQ(files->mountArchive(data() + "/other.dat"), 0);
    EXPECT_EQ(files->mountArchive(data() + "/absent.dat"), -1);
    EXPECT_GT(files->mountArchive(data() + "/GOOD.DAT"), 0);  // found as Windows would
}

TEST_F(FileSystemTest, AnArchiveThatShrinksAfterMountingFailsTheRead) {
    WriteArchive(data() + "/base.dat", {{"a.txt", "aaaa"}, {"b.txt", "bbbb"}});
    auto files = Make();
    fs::resize_file(data() + "/base.dat", static_cast<uintmax_t>(kXDatHeaderSize) + 6);
    EXPECT_EQ(Open(*files, "a.txt"), "aaaa");
    EXPECT_EQ(Open(*files, "b.txt"), "<fail>");
}

TEST_F(FileSystemTest, ArchivesAreOpenedReadOnly) {
    WriteArchive(data() + "/base.dat", {{"a.txt", "a"}});
    auto files = Make();
    const std::string target = fs::canonical(data() + "/base.dat").string();
    int found = 0;
    for (const auto& fd : fs::directory_iterator("/proc/self/fd")) {
        std::error_code ec;
        if (fs::read_symlink(fd.path(), ec).string() != target) continue;
        std::ifstream info("/proc/self/fdinfo/" + fd.path().filename().string());
        std::string key;
        std::string flags;
        while (info >> key >> flags && key != "flags:") {
        }
        EXPECT_EQ(std::stoi(flags, nullptr, 8) & O_ACCMODE, O_RDONLY);
        ++found;
    }
    EXPECT_EQ(found, 1);
}

TEST_F(FileSystemTest, ClosingAnArchiveForgetsItsEntriesAndTellsTheirNames) {
    WriteArchive(data() + "/a.dat", {{"shared.txt", "from a"}, {"a_only.txt", "a"}});
    auto files = Make();
    std::vector<std::string> told;
    files->setArchiveCloseListener([&told](const std::string& name) { told.push_back(name); });
    WriteArchive(temp / "maps/map1.dat", {{"map.lm", "grid"}, {"SHARED.TXT", "from map"}});
    const int32_t map = files->mountArchive(temp / "maps/map1.dat");
    ASSERT_GT(map, 0);
    EXPECT_EQ(Open(*files, "shared.txt"), "from map");
    EXPECT_EQ(Open(*files, "map.lm"), "grid");

    files->closeArchive(map);
    std::sort(told.begin(), told.end());
    EXPECT_EQ(told, (std::vector<std::string>{"SHARED.TXT", "map.lm"}));
    EXPECT_EQ(Open(*files, "map.lm"), "<fail>");
    EXPECT_EQ(Open(*files, "shared.txt"), "<fail>");  // the replaced entry does not come back
    EXPECT_EQ(Open(*files, "a_only.txt"), "a");
    EXPECT_EQ(files->openArchiveCount(), 1u);
    files->closeArchive(map);  // a second close does nothing
    EXPECT_EQ(told.size(), 2u);
}

TEST_F(FileSystemTest, NamesFromOutsideMayOnlyBePlainNames) {
    WriteArchive(data() + "/base.dat", {{"replay1.rep", "archived"}, {"maps/x.lm", "nested"}});
    WriteBytes(data() + "/Loose.rep", "loose");
    WriteBytes(temp / "secret.txt", "secret");
    auto files = Make();
    const std::map<std::string, std::string> cases = {
        {"replay1.rep", "archived"},
        {"loose.rep", "loose"},
        {"..", "<refused>"},
        {".", "<refused>"},
        {"", "<refused>"},
        {"../secret.txt", "<refused>"},
        {"..\\secret.txt", "<refused>"},
        {temp / "secret.txt", "<refused>"},
        {"maps/x.lm", "<refused>"},
        {"C:secret.txt", "<refused>"},
        {"a\nb", "<refused>"},
        {"...", "<fail>"},
    };
    for (const auto& [name, expected] : cases) {
        std::vector<uint8_t> out;
        const int32_t result = files->openPlainFile(name, &out);
        const std::string got = result == 0 ? AsString(out) : result == E_INVALIDARG ? "<refused>" : "<fail>";
        EXPECT_EQ(got, expected) << name;
    }
    // The engine's own names may be paths inside the game folder.
    WriteBytes(temp / "docs/readme.txt", "inside");
    plat::NoteFilesChanged();  // written past the platform layer, which would have told
    EXPECT_EQ(files->openFile("docs/readme.txt", nullptr), 0);
}

// Names from fonts, meshes, skins and scripts are never read from disk outside the game folder:
// absolute paths and names that climb out of it are refused with one log line. The loose files
// and the archives still answer them, as they lie inside.
TEST_F(FileSystemTest, NamesAreConfinedToTheGameFolder) {
    const std::string game = temp / "game";
    WriteArchive(game + "/data/base.dat", {{"../archived.txt", "archived"}});
    WriteBytes(game + "/data/skins/loose.txt", "loose");
    WriteBytes(game + "/docs/inside.txt", "inside");
    WriteBytes(temp / "outside.txt", "outside");
    WriteBytes(temp / "docs/inside.txt", "outside too");
    enFileSystemManager files(game + "/data/*.dat", game + "/data");

    const std::map<std::string, std::string> cases = {
        {"docs/inside.txt", "inside"},
        {".\\docs\\INSIDE.txt", "inside"},
        {"docs/../docs/inside.txt", "inside"},
        {"../outside.txt", "<fail>"},
        {"..\\outside.txt", "<fail>"},
        {"docs/../../outside.txt", "<fail>"},
        {"./../docs/inside.txt", "<fail>"},
        {temp / "outside.txt", "<fail>"},
        {game + "/docs/inside.txt", "<fail>"},
        {"C:\\outside.txt", "<fail>"},
        {"/etc/hostname", "<fail>"},
        {"../../skins/loose.txt", "loose"},  // the loose index names files inside
        {"../archived.txt", "archived"},     // and so do the archives
    };
    for (const auto& [name, expected] : cases) {
        const int before = log.Count("outside the game folder");
        EXPECT_EQ(Open(files, name), expected) << name;
        EXPECT_EQ(files.openFile(name, nullptr) == 0, expected != "<fail>") << name;
        // Each refused look-up (the read and the existence test) says so once.
        EXPECT_EQ(log.Count("outside the game folder"), before + (expected == "<fail>" ? 2 : 0)) << name;
    }
}

// The disk is consulted through an index of the game folder: a name with a folder part that is
// not on disk, in whatever letter case, costs no folder scan, and what is on disk is still found
// before the archives, also after it was written while the file system ran.
TEST_F(FileSystemTest, NamesWithAFolderPartMakeNoFolderScan) {
    WriteArchive(data() + "/base.dat", {{"textures/unit_0001.dds", "archive-unit"}, {"maps/Arena.map", "archive-map"}});
    WriteBytes(temp / "maps/arena.MAP", "disk-map");
    WriteBytes(temp / "textures/readme.txt", "disk-readme");
    auto files = Make();

    const std::map<std::string, std::string> cases = {
        {"textures\\Unit_0001.dds", "archive-unit"},
        {"TEXTURES/unit_0001.DDS", "archive-unit"},
        {"Maps/ARENA.map", "disk-map"},
        {"textures/README.txt", "disk-readme"},
        {"nowhere/else.txt", "<fail>"},
    };
    const uint64_t before = plat::FolderScanCount();
    for (const auto& [name, expected] : cases) {
        EXPECT_EQ(Open(*files, name), expected) << name;
        EXPECT_EQ(files->openFile(name, nullptr) == 0, expected != "<fail>") << name;
    }
    EXPECT_EQ(plat::FolderScanCount(), before);

    // Written through the platform layer into a folder that did not exist: found from then on,
    // and gone once removed, and the look-ups scan no folder: the index takes the changed paths
    // alone instead of walking the game folder again (the writes resolve their own new names).
    uint64_t lookUpScans = 0;
    auto open = [&](const std::string& name) {
        const uint64_t scans = plat::FolderScanCount();
        const std::string got = Open(*files, name);
        lookUpScans += plat::FolderScanCount() - scans;
        return got;
    };
    ASSERT_EQ(plat::MakeDirectory(temp / "Textures2"), 0);
    const std::string bytes = "disk-new";
    ASSERT_TRUE(plat::WriteFileAtomically(temp / "Textures2/Unit_0001.dds", bytes.data(), bytes.size()));
    EXPECT_EQ(open("textures2/unit_0001.dds"), "disk-new");
    ASSERT_TRUE(plat::RemoveFile(temp / "Textures2/Unit_0001.dds"));
    EXPECT_EQ(open("textures2/unit_0001.dds"), "<fail>");
    // Files written outside the game folder (saves in the user's folder) change nothing here.
    const std::string outside = temp.path() + "_outside.sav";
    ASSERT_TRUE(plat::WriteFileAtomically(outside, bytes.data(), bytes.size()));
    EXPECT_EQ(open("maps/arena.map"), "disk-map");
    plat::RemoveFile(outside);
    EXPECT_EQ(lookUpScans, 0u);
}

// A recorded sound is written to a temporary file and renamed into place outside the platform
// layer's own writes; the folder index must still see it under its name.
TEST_F(FileSystemTest, ARecordedSoundIsFoundByItsFolderPartName) {
    WriteArchive(data() + "/base.dat", {{"x.txt", "archive-x"}});
    ASSERT_EQ(plat::MakeDirectory(temp / "Takes"), 0);
    auto files = Make();
    EXPECT_EQ(Open(*files, "takes/first.wav"), "<fail>");  // the index is built and knows no take

    const enWaveFormat format = MakePcmFormat(1, 8000, 8);
    enWaveFileIO recorder;
    ASSERT_EQ(recorder.open(temp / "Takes/First.wav", &format, enWaveFileIO::kWrite), 0);
    const uint8_t samples[4] = {1, 2, 3, 4};
    uint32_t written = 0;
    ASSERT_EQ(recorder.write(4, samples, &written), 0);
    // A look-up while it records sees the folder with the temporary file only.
    EXPECT_EQ(Open(*files, "takes/first.wav"), "<fail>");
    ASSERT_EQ(recorder.close(), 0);
    EXPECT_NE(Open(*files, "TAKES/first.WAV"), "<fail>");
}

// Two files whose names differ in letter case alone: the disk decides, as before the index.
TEST_F(FileSystemTest, FilesDifferingInLetterCaseAloneAreLeftToTheDisk) {
    WriteArchive(data() + "/base.dat", {{"x.txt", "archive-x"}});
    WriteBytes(temp / "docs/Note.txt", "upper");
    WriteBytes(temp / "docs/note.txt", "lower");
    auto files = Make();
    EXPECT_EQ(Open(*files, "docs/Note.txt"), "upper");
    EXPECT_EQ(Open(*files, "docs/note.txt"), "lower");
    EXPECT_NE(Open(*files, "DOCS/NOTE.TXT"), "<fail>");
}

}  // namespace
