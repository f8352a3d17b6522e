/*
 * Checks how maps are opened by name from a maps folder, either as plain files with a header of
 * offsets or as archives mounted in a file system. The fixture points the map code's shared
 * settings, the folder and the file system, at a temporary directory and resets them afterwards.
 * The tests write maps there with the helpers, open them, and look at checksums, section streams,
 * the number of mounted archives and the log. Names that lead out of the folder and damaged files
 * must be refused.
 */
#include <filesystem>
#include <vector>

#include <gtest/gtest.h>

#include "core/files/file_system.h"
#include "core/files/xdat_archive.h"
#include "model/countries/country_list.h"
#include "model/maps/map_file.h"
#include "model/tests/game_test_support.h"
#include "platform/sys/files.h"

namespace {

// A maps folder in the test's own folder and a file system to mount archives in.
class MapFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directories(dir.path() / "maps");
        std::filesystem::create_directories(dir.path() / "data");
        fileSystem = std::make_unique<enFileSystemManager>(dir / "data/*.dat", dir / "data");
        SetMapFileSystem(fileSystem.get());
        SetMapsFolder(dir / "maps");
    }
    // The map code holds a bare pointer to the fixture's file system, which dies with the fixture.
    // The archive is closed while that file system is still set, and only then is the pointer
    // cleared.
    void TearDown() override {
        CloseMapArchive();
        SetMapFileSystem(nullptr);
        SetMapsFolder("./maps/");
    }

    std::string MapPath(const std::string& name) { return dir / ("maps/" + name); }

    // Writes a 16-byte header of four little-endian words, then the body. Offsets count from the
    // start of the file, so 16 is the body's first byte. A negative terrainOffset stands for the
    // end of the file: a body of 40 bytes gives 56. The function returns void because ASSERT_TRUE
    // needs it.
    void WritePlain(const std::string& name, const std::vector<uint8_t>& body, int32_t gridOffset = 16,
                    int32_t terrainOffset = -1) {
        std::vector<uint8_t> file(16);
        const int32_t words[4] = {1, 2, gridOffset,
                                  terrainOffset < 0 ? static_cast<int32_t>(16 + body.size()) : terrainOffset};
        for (int w = 0; w < 4; ++w) {
            for (int i = 0; i < 4; ++i)
                file[static_cast<size_t>(4 * w + i)] = static_cast<uint8_t>(words[w] >> (8 * i));
        }
        file.insert(file.end(), body.begin(), body.end());
        ASSERT_TRUE(plat::WriteFileAtomically(MapPath(name), file.data(), file.size()));
    }

    // The body goes in as the member map.lm with no header before it, unlike a plain map.
    void WriteArchive(const std::string& name, const std::vector<uint8_t>& body) {
        XDatArchiveWriter writer;
        ASSERT_TRUE(writer.create(MapPath(name)));
        ASSERT_TRUE(writer.addFile("map.lm", body.data(), body.size()));
        ASSERT_TRUE(writer.close());
    }

    // Taken as signed bytes, each group of four adds up to -1 + 1 + 2 + 3 = 5; unsigned it would
    // be 261, so the checksum tells the two readings apart.
    static std::vector<uint8_t> ChecksumPattern(size_t size) {
        std::vector<uint8_t> body;
        const uint8_t pattern[4] = {0xFF, 0x01, 0x02, 0x03};
        for (size_t i = 0; i < size; ++i) body.push_back(pattern[i % 4]);
        return body;
    }

    // Members are built in this order, and the log capture needs the directory's path, so dir has
    // to come first.
    qrvtest::TempDir dir;
    qrvtest::LogCapture log{dir.str()};
    std::unique_ptr<enFileSystemManager> fileSystem;
};

TEST_F(MapFileTest, ChecksumOfThePattern) {
    WritePlain("pattern.map", ChecksumPattern(1200));
    XMapFile map;
    ASSERT_TRUE(map.Open("pattern.map"));
    EXPECT_FALSE(map.IsArchive());
    // 1250 is 250 groups of 5, the sum of 1000 bytes. The body has 1200, which would give 1500 if
    // all of it counted; the archive below holds just 1000 and gives the same.
    EXPECT_EQ(map.Checksum(), 1250);
    EXPECT_EQ(map.gridOffset, 16);
    EXPECT_EQ(GetCurrentMapPath(), MapPath("pattern.map"));

    WriteArchive("pattern.DAT", ChecksumPattern(1000));
    XMapFile archive;
    ASSERT_TRUE(archive.Open("pattern.DAT"));
    EXPECT_TRUE(archive.IsArchive()) << "the ending is compared without regard to case";
    EXPECT_EQ(archive.Checksum(), 1250);
}

TEST_F(MapFileTest, ShortMapStreamsCountMissingBytesAsZero) {
    WritePlain("short.map", ChecksumPattern(8));
    XMapFile map;
    ASSERT_TRUE(map.Open("short.map"));
    EXPECT_EQ(map.Checksum(), 2 * 5);
}

TEST_F(MapFileTest, StreamsStartAtTheirSections) {
    std::vector<uint8_t> body = {9, 9, 9, 9, 1, 2, 3, 4, 5, 6};
    // Offset 20 is body byte 4, which holds 1, and offset 24 is body byte 8, which holds 5. The
    // leading nines show up if a stream starts at the body instead.
    WritePlain("offsets.map", body, 20, 24);
    XMapFile map;
    ASSERT_TRUE(map.Open("offsets.map"));
    auto stream = map.OpenMapStream();
    ASSERT_NE(stream, nullptr);
    uint8_t b[2];
    ASSERT_TRUE(stream->Read(b, 2));
    EXPECT_EQ(b[0], 1);
    auto terrain = map.OpenTerrainStream();
    ASSERT_NE(terrain, nullptr);
    ASSERT_TRUE(terrain->Read(b, 1));
    EXPECT_EQ(b[0], 5);
}

TEST_F(MapFileTest, OpeningASecondArchiveUnmountsTheFirst) {
    WriteArchive("one.dat", {1, 1, 1, 1});
    WriteArchive("two.dat", {2, 2, 2, 2});
    XMapFile a;
    ASSERT_TRUE(a.Open("one.dat"));
    EXPECT_EQ(fileSystem->openArchiveCount(), 1u);
    XMapFile again;
    ASSERT_TRUE(again.Open("ONE.dat"));
    EXPECT_EQ(fileSystem->openArchiveCount(), 1u) << "the mounted archive is kept";
    XMapFile b;
    ASSERT_TRUE(b.Open("two.dat"));
    EXPECT_EQ(fileSystem->openArchiveCount(), 1u);
    // Both archives carry a member called map.lm, so the count alone does not tell which one is
    // mounted; the first byte does.
    auto stream = b.OpenMapStream();
    ASSERT_NE(stream, nullptr);
    uint8_t first = 0;
    ASSERT_TRUE(stream->Read(&first, 1));
    EXPECT_EQ(first, 2);
}

TEST_F(MapFileTest, NamesThatAreNotPlainAreRefused) {
    WritePlain("ok.map", ChecksumPattern(40));
    std::filesystem::create_directories(dir.path() / "outside");
    const std::vector<std::string> names = {
        "../outside/x.map", "sub/ok.map",  "..",         "",
        "c:ok.map",         "/etc/passwd", "..\\ok.map", std::string(300, 'a') + ".map"};
    for (const std::string& name : names) {
        XMapFile map;
        EXPECT_FALSE(map.Open(name)) << name;
    }
    // A false from Open could also mean an absent file, as with sub/ok.map, so the log has to show
    // that the name itself was the reason. Seven of the eight names are enough.
    EXPECT_GE(log.Count("not a plain file name"), 7);
}

TEST_F(MapFileTest, MissingAndBrokenMapsAreRefused) {
    XMapFile map;
    EXPECT_FALSE(map.Open("absent.map"));
    EXPECT_FALSE(map.Open("absent.dat"));
    ASSERT_TRUE(plat::WriteFileAtomically(MapPath("tiny.map"), "abc", 3));
    EXPECT_FALSE(map.Open("tiny.map")) << "shorter than its header";
    // The file is 26 bytes long, far short of offset 5000.
    WritePlain("far.map", ChecksumPattern(10), 5000);
    EXPECT_FALSE(map.Open("far.map")) << "grid section beyond the end";
    WritePlain("neg.map", ChecksumPattern(10), 16, 8);  // terrain section inside the header
    EXPECT_FALSE(map.Open("neg.map"));
    ASSERT_TRUE(plat::WriteFileAtomically(MapPath("fake.dat"), "not an archive", 14));
    EXPECT_FALSE(map.Open("fake.dat"));
    // An archive whose map.lm has no bytes still opens.
    WriteArchive("empty.dat", {});
    XMapFile emptyArchive;
    ASSERT_TRUE(emptyArchive.Open("empty.dat"));
}

TEST_F(MapFileTest, ExistenceIsAskedWithoutMountingOrLogging) {
    WritePlain("plain.map", ChecksumPattern(40));
    WriteArchive("packed.dat", {1, 2, 3, 4});
    std::filesystem::create_directories(dir.path() / "outside");
    // This file really is there, so the false expected for its name below cannot come from a
    // missing file.
    ASSERT_TRUE(plat::WriteFileAtomically(dir / "outside/x.map", "abc", 3));
    struct Case {
        std::string name;
        bool exists;
    } cases[] = {
        {"plain.map", true},  {"PLAIN.MAP", true},         {"packed.dat", true},   {"absent.map", false},
        {"", false},          {"../outside/x.map", false}, {"sub/plain.map", false}, {"..", false},
        {std::string(300, 'a') + ".map", false},
    };
    for (const Case& c : cases) EXPECT_EQ(MapFileExists(c.name), c.exists) << c.name;
    EXPECT_EQ(fileSystem->openArchiveCount(), 0u) << "nothing was mounted";
    EXPECT_EQ(log.Count("XMapFile"), 0);
}

TEST_F(MapFileTest, ArchivesNeedAFileSystem) {
    WriteArchive("one.dat", {1, 2, 3, 4});
    // The archive on disk is good; only the file system to mount it in is taken away.
    SetMapFileSystem(nullptr);
    XMapFile map;
    EXPECT_FALSE(map.Open("one.dat"));
    EXPECT_EQ(log.Count("no file system"), 1);
}

TEST_F(MapFileTest, CountriesOfAMap) {
    XHexGrid grid;
    grid.Resize(4, 4);
    XCountryList countries;
    countries.Create(3)->SetName("Three");
    XMemoryStream s;
    ASSERT_TRUE(grid.Write(s));
    ASSERT_TRUE(countries.Write(s));
    // The countries follow the grid in the body, so LoadFromMap has to get past the grid to reach
    // them.
    WritePlain("countries.map", gametest::StreamBytes(s));
    XCountryList read;
    ASSERT_TRUE(read.LoadFromMap("countries.map"));
    EXPECT_EQ(read.Count(), 1);
    EXPECT_EQ(read.Get(3)->GetAsciiName(), "Three");
    EXPECT_FALSE(read.LoadFromMap("../countries.map"));
}

}  // namespace
