// What the browser reads of replays and saved games: files written by the game's own writers,
// files whose scenario is missing, and short, damaged or foreign files, which never count as
// playable.
#include <gtest/gtest.h>

#include <cstring>

#include "core/base/streams/memory_stream.h"
#include "core/base/streams/packet.h"
#include "core/base/streams/scrambled_file.h"
#include "core/tests/support/log_capture.h"
#include "frontend/files/file_headers.h"
#include "frontend/tests/files/file_browser_test_support.h"
#include "model/game_data.h"
#include "model/games/ai_vs_ai.h"
#include "model/history/replay.h"
#include "platform/sys/files.h"

namespace {

// Turns a packet into the bytes a file would hold, by way of a memory stream that is wound back
// after sending, since reading goes on from the current position. EXPECT is used because an ASSERT
// can only stand in a function that returns nothing.
std::vector<uint8_t> PacketBytes(XPacket& packet) {
    XMemoryStream stream;
    EXPECT_TRUE(packet.Send(stream));
    std::vector<uint8_t> bytes(static_cast<size_t>(stream.Size()));
    stream.Seek(0, 0);
    stream.Read(bytes.data(), static_cast<int32_t>(bytes.size()));
    return bytes;
}

// The first items of a saved game as the game writes them: camera block, map, scenario, side.
std::vector<uint8_t> SavedGameBytes(const std::string& scenario, int32_t cameraBytes = 64) {
    XPacket packet;
    // The block's contents are zeros and do not matter, its length does: 64 is read, while 63 and
    // 65 must be refused.
    std::vector<uint8_t> camera(static_cast<size_t>(cameraBytes), 0);
    packet.PushBuffer(camera.data(), cameraBytes, false);
    packet.PushText("planet.map");
    packet.PushText(scenario.c_str());
    packet.PushInt(1);
    return PacketBytes(packet);
}

// Reads through LoadFile and not with a plain file stream, so the checks are given the contents as
// the game loads them. An empty file skips the read, as an empty vector may have no buffer to
// point to.
std::vector<uint8_t> FileBytes(const std::string& path) {
    XMemoryStream plain;
    EXPECT_TRUE(LoadFile(plain, path));
    std::vector<uint8_t> bytes(static_cast<size_t>(plain.Size()));
    plain.Seek(0, 0);
    if (!bytes.empty()) plain.Read(bytes.data(), static_cast<int32_t>(bytes.size()));
    return bytes;
}

// The functions under test take a file's bytes and the host, nothing else. The bytes come from the
// game's writers or are put together by hand; the host's status table stands for the maps and
// scenarios installed, so one file can be made playable or not by changing an entry.
class FileHeadersTest : public ::testing::Test {
protected:
    // A replay written by the model's replay writer, read back as the browser reads it.
    std::vector<uint8_t> WrittenReplay(const std::string& map) {
        // Each call writes over the same r.rep, which is why the bytes are returned and not the
        // path: earlier results stay valid.
        XMemoryStream countries, commands;
        const std::string path = dir.str() + "/r.rep";
        EXPECT_TRUE(WriteReplay(path, "Title", 0, map, 2, 1, 0, 1, countries, commands, L"A", L"B", 4, 0));
        return FileBytes(path);
    }

    // Must stay above log, whose initializer asks it for the folder; members are built in the
    // order they are declared.
    qrvtest::TempDir dir;
    qrvtest::LogCapture log{dir.str()};
    fetest::RecordingFileBrowserHost host;
};

// Status 1 and 2 refuse a replay, 4 and 32 let it pass. Planet.MAP finds its entry only because
// the name is lower-cased before the lookup. special.map is given no status and is playable
// through its map data alone.
TEST_F(FileHeadersTest, ReplaysFromTheWriter) {
    host.status["planet.map"] = 32;
    host.status["gone.map"] = 1;
    host.status["zero.map"] = 2;
    host.status["novictory.map"] = 4;
    host.mapData["special.map"] = true;
    struct Case {
        std::string map;
        bool playable;
        const char* why;
    } cases[] = {
        {"Planet.MAP", true, "known scenario, name lower-cased"},
        {"gone.map", false, "scenario missing"},
        {"zero.map", false, "map checksum 0"},
        {"novictory.map", true, "only 1 and 2 refuse"},
        {"special.map", true, "the lobby's special map data"},
    };
    for (const Case& c : cases) EXPECT_EQ(IsReplayPlayable(WrittenReplay(c.map), host), c.playable) << c.why;
}

// The undamaged replay is shown to be playable first, so each refusal that follows is due to the
// damage and not to the map.
TEST_F(FileHeadersTest, DamagedReplaysAreNotPlayable) {
    host.status["planet.map"] = 32;
    const std::vector<uint8_t> good = WrittenReplay("planet.map");
    ASSERT_TRUE(IsReplayPlayable(good, host));
    std::vector<uint8_t> cut(good.begin(), good.begin() + static_cast<long>(good.size() / 2));
    EXPECT_FALSE(IsReplayPlayable(cut, host)) << "cut in the middle: it cannot be loaded";
    EXPECT_FALSE(IsReplayPlayable(std::vector<uint8_t>(good.begin(), good.begin() + 3), host)) << "short";
    EXPECT_FALSE(IsReplayPlayable({}, host)) << "empty";
    const std::string foreign = "just some text, not a replay at all";
    EXPECT_FALSE(IsReplayPlayable(std::vector<uint8_t>(foreign.begin(), foreign.end()), host));
    // The scenario is given the name of a known map, so a lookup would succeed and only the
    // different layout of the file can lead to the refusal.
    EXPECT_FALSE(IsReplayPlayable(SavedGameBytes("planet.map"), host)) << "a saved game is no replay";
    // A map name that climbs out of the maps folder is refused by the replay reader.
    EXPECT_FALSE(IsReplayPlayable(WrittenReplay("../planet.map"), host));
}

// Same verdicts by status as for replays, then files that break the layout. The last one begins
// with FF FF FF 7F, which read low byte first is 2147483647, while only four bytes follow: the
// count has to be checked against what is left before it is used.
TEST_F(FileHeadersTest, SavedGames) {
    // The map is known too: only the scenario's status may decide.
    host.status["planet.map"] = 32;
    host.status["good.scl"] = 32;
    host.status["gone.scl"] = 1;
    host.status["zero.scl"] = 2;
    host.status["novictory.scl"] = 4;
    struct Case {
        std::vector<uint8_t> bytes;
        bool loadable;
        const char* why;
    } cases[] = {
        {SavedGameBytes("good.scl"), true, "known scenario"},
        {SavedGameBytes("gone.scl"), false, "scenario missing"},
        {SavedGameBytes("zero.scl"), false, "map checksum 0"},
        {SavedGameBytes("novictory.scl"), true, "only 1 and 2 refuse"},
        {SavedGameBytes("good.scl", 63), false, "camera block of 63 bytes"},
        {SavedGameBytes("good.scl", 65), false, "camera block of 65 bytes"},
        {SavedGameBytes(std::string(300, 'g')), false, "a name longer than its buffer"},
        {{1, 0, 0}, false, "short"},
        {{}, false, "empty"},
        {{0xFF, 0xFF, 0xFF, 0x7F, 0, 0, 0, 0}, false, "a count beyond the bytes"},
    };
    for (const Case& c : cases) EXPECT_EQ(IsSavedGameLoadable(c.bytes, host), c.loadable) << c.why;
}

// Ties the reader to the model's real writer; the packets built by hand above would not notice a
// change in its layout.
TEST_F(FileHeadersTest, SavedGameFromTheModelsWriter) {
    XGameData game;
    const std::string path = dir.str() + "/0r.svg";
    ASSERT_TRUE(WriteSavedGamePacket(path, game, nullptr));
    // A start value the game would not give, so the comparison shows that the reader filled the
    // name in.
    std::string name = "unset";
    ASSERT_TRUE(ReadSavedGameScenario(FileBytes(path), &name));
    EXPECT_EQ(name, game.GetScenarioFile());
    host.status[name] = 32;
    EXPECT_TRUE(IsSavedGameLoadable(FileBytes(path), host));
    // The same file as before: only the host's answer has changed, and the verdict follows it.
    host.status[name] = 1;
    EXPECT_FALSE(IsSavedGameLoadable(FileBytes(path), host));
}

}  // namespace
