/*
 * Checks that a saved game comes back from its bytes as it was written and that a damaged one is
 * refused without touching the caller's record. SampleSave and SaveOfKind build good records,
 * which make the round trip and are compared by ExpectSameSave. For the damaged ones, ItemsOf
 * takes a written save apart, a test changes the items, and BytesOf packs them again for
 * ReadSavedGame. Items are picked by their index, so these tests depend on the order in which
 * WriteSavedGame stores them. The file tests run in temporary folders of their own and remove
 * them.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "core/base/streams/memory_stream.h"
#include "core/base/streams/packet.h"
#include "ingame/saves/saved_game_record.h"
#include "platform/sys/files.h"
#include "platform/tests/hostile_files.h"

namespace {

XSavedGameRecord SampleSave() {
    XSavedGameRecord r;
    // Runs from -3.0 to 4.5 in steps of a half, which floats hold exactly, so the round trip can
    // be compared with plain equality.
    for (size_t i = 0; i < 16; ++i) r.camera[i] = 0.5f * static_cast<float>(i) - 3.0f;
    r.mapName = "sample.map";
    r.scenarioFile = "sample.scl";
    r.sideOneFlag = 1;
    r.flags = 0x04;
    r.countries = {1, 2, 3, 4, 5};
    r.previousHistory = {9, 8, 7};
    r.currentHistory = {};
    r.phase = 2;
    return r;
}

enum class Kind { Plain, HotSeat, Computer, Campaign, NoCamera };

XSavedGameRecord SaveOfKind(Kind kind) {
    XSavedGameRecord r = SampleSave();
    switch (kind) {
    case Kind::Plain: break;
    case Kind::HotSeat:
        r.flags = 0x20;
        // A name field has 32 characters of two bytes with the terminator, so 31 is the longest
        // name that comes back whole.
        r.playerNames = {L"Anna", std::wstring(31, L'b')};
        break;
    case Kind::Computer:
        r.hasComputerPlayer = true;
        r.computerState = std::vector<uint8_t>(100, 0x5A);
        r.computerLevel = 3;
        break;
    // Has both a campaign and a computer player and so the most items; the refusal tests start
    // from this kind.
    case Kind::Campaign:
        r.flags = 0x08;
        r.campaignName = "first_war.msl";
        r.campaignState = {1, 0, 2, 0};
        r.hasComputerPlayer = true;
        r.computerState = std::vector<uint8_t>(7, 1);
        r.computerLevel = 2;
        break;
    case Kind::NoCamera: r.camera[0] = XSavedGameRecord::kNoCameraMarker; break;
    }
    return r;
}

// Compares field by field so that a failure names the field. A field added to the record has to be
// added here too, or its loss would go unnoticed.
void ExpectSameSave(const XSavedGameRecord& a, const XSavedGameRecord& b) {
    EXPECT_EQ(a.camera, b.camera);
    EXPECT_EQ(a.mapName, b.mapName);
    EXPECT_EQ(a.scenarioFile, b.scenarioFile);
    EXPECT_EQ(a.sideOneFlag, b.sideOneFlag);
    EXPECT_EQ(a.flags, b.flags);
    EXPECT_EQ(a.countries, b.countries);
    EXPECT_EQ(a.previousHistory, b.previousHistory);
    EXPECT_EQ(a.currentHistory, b.currentHistory);
    EXPECT_EQ(a.playerNames, b.playerNames);
    EXPECT_EQ(a.hasComputerPlayer, b.hasComputerPlayer);
    EXPECT_EQ(a.computerState, b.computerState);
    EXPECT_EQ(a.computerLevel, b.computerLevel);
    EXPECT_EQ(a.phase, b.phase);
    EXPECT_EQ(a.campaignName, b.campaignName);
    EXPECT_EQ(a.campaignState, b.campaignState);
}

// The file's items as (type, bytes), to take apart and put together again.
struct Item {
    int32_t type;
    std::vector<uint8_t> bytes;
};

std::vector<Item> ItemsOf(const XSavedGameRecord& record) {
    XPacket packet;
    EXPECT_TRUE(WriteSavedGame(record, packet));
    std::vector<Item> items;
    // Popping empties the packet and PeekType ends the loop when nothing is left, so each branch
    // has to take exactly one item or the loop would not move on.
    for (int32_t type = -1; packet.PeekType(&type);) {
        std::vector<uint8_t> bytes;
        if (type == kPacketInt) {
            int32_t v = 0;
            packet.PopInt(&v);
            bytes.resize(4);
            std::memcpy(bytes.data(), &v, 4);
        } else if (type == kPacketText) {
            std::string text;
            packet.PopText(&text);
            bytes.assign(text.begin(), text.end());
            bytes.push_back(0);
        } else {
            packet.PopBuffer(&bytes);
        }
        items.push_back({type, bytes});
    }
    return items;
}

std::vector<uint8_t> BytesOf(const std::vector<Item>& items) {
    XPacket packet;
    for (const Item& item : items)
        packet.Push(item.type, item.bytes.data(), static_cast<int32_t>(item.bytes.size()));
    XMemoryStream serial;
    packet.Send(serial);
    std::vector<uint8_t> bytes(static_cast<size_t>(serial.Size()));
    // Send leaves the stream at its end; without going back to the start, Read would find nothing.
    serial.Seek(0, 0);
    serial.Read(bytes.data(), static_cast<int32_t>(bytes.size()));
    return bytes;
}

Item TextItem(const std::string& text) {
    std::vector<uint8_t> bytes(text.begin(), text.end());
    bytes.push_back(0);
    return {kPacketText, bytes};
}

}  // namespace

TEST(SavedGameRecordTest, EveryKindOfGameComesBackAsItWasSaved) {
    for (Kind kind : {Kind::Plain, Kind::HotSeat, Kind::Computer, Kind::Campaign, Kind::NoCamera}) {
        SCOPED_TRACE(static_cast<int>(kind));
        const XSavedGameRecord saved = SaveOfKind(kind);
        std::vector<uint8_t> bytes;
        ASSERT_TRUE(WriteSavedGameBytes(saved, &bytes));
        XSavedGameRecord loaded;
        ASSERT_TRUE(ReadSavedGame(bytes, &loaded));
        ExpectSameSave(saved, loaded);
        EXPECT_EQ(loaded.HasCamera(), kind != Kind::NoCamera);
    }
    // Only a game whose flags are exactly the hot seat's stores names: 0x21 stores none.
    XSavedGameRecord mixed = SaveOfKind(Kind::HotSeat);
    mixed.flags = 0x21;
    EXPECT_EQ(ItemsOf(mixed).size(), ItemsOf(SaveOfKind(Kind::Plain)).size());
}

TEST(SavedGameRecordTest, NamesAreCutToTheirField) {
    XSavedGameRecord saved = SaveOfKind(Kind::HotSeat);
    saved.playerNames[0] = std::wstring(40, L'x');
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(WriteSavedGameBytes(saved, &bytes));
    XSavedGameRecord loaded;
    ASSERT_TRUE(ReadSavedGame(bytes, &loaded));
    EXPECT_EQ(loaded.playerNames[0], std::wstring(31, L'x'));

    // A name field without its terminator gives 32 characters and nothing beyond the field.
    std::vector<Item> items = ItemsOf(SaveOfKind(Kind::HotSeat));
    // Item 8 is the first name in a hot-seat save. Its 64 bytes of 0x41 hold 32 two-byte
    // characters 0x4141 and no zero.
    items[8].bytes.assign(64, 'A');
    ASSERT_TRUE(ReadSavedGame(BytesOf(items), &loaded));
    EXPECT_EQ(loaded.playerNames[0], std::wstring(32, static_cast<wchar_t>(0x4141)));
}

TEST(SavedGameRecordTest, BrokenAndHostileSavesAreRefusedWhole) {
    // Every item of the fullest save, each one missing, and each one of another type.
    const std::vector<Item> full = ItemsOf(SaveOfKind(Kind::Campaign));
    // Each refused read gets a copy of this record and has to leave it as it was, so a reader may
    // hand over its result only after the last check.
    XSavedGameRecord untouched = SaveOfKind(Kind::Plain);
    for (size_t i = 0; i < full.size(); ++i) {
        SCOPED_TRACE(i);
        std::vector<Item> missing = full;
        missing.erase(missing.begin() + static_cast<std::ptrdiff_t>(i));
        XSavedGameRecord record = untouched;
        EXPECT_FALSE(ReadSavedGame(BytesOf(missing), &record));
        ExpectSameSave(record, untouched);

        std::vector<Item> retyped = full;
        // Text becomes an integer and the other types become text. An integer item is given its
        // four bytes, so that the type alone is wrong and not the length.
        retyped[i].type = retyped[i].type == kPacketText ? kPacketInt : kPacketText;
        if (retyped[i].type == kPacketInt) retyped[i].bytes.resize(4);
        EXPECT_FALSE(ReadSavedGame(BytesOf(retyped), &record));
    }

    struct Case {
        const char* name;
        std::vector<Item> items;
    };
    std::vector<Case> cases;
    // Makes one case from the full save with a single item replaced. The indices used: 0 camera, 1
    // map name, 3 side, 4 flags, 5 country table, 9 phase, 10 campaign name, 12 campaign state.
    auto with = [&](const char* name, size_t index, Item item) {
        std::vector<Item> items = full;
        items[index] = std::move(item);
        cases.push_back({name, items});
    };
    with("camera block cut", 0, {kPacketRaw, std::vector<uint8_t>(60, 0)});
    with("flags cut", 4, {kPacketRaw, std::vector<uint8_t>(3, 0)});
    with("empty country table", 5, {kPacketRaw, {}});
    with("map name too long", 1, TextItem(std::string(256, 'm')));
    with("campaign name with a folder", 10, TextItem("../../home/evil.msl"));
    with("campaign name with a separator", 10, TextItem("dir/war.msl"));
    with("campaign name with a backslash", 10, TextItem("dir\\war.msl"));
    with("campaign name not a campaign script", 10, TextItem("war.txt"));
    with("empty campaign state", 12, {kPacketRaw, {}});
    // 9 is the first value past the last phase; the four bytes are the integer with its lowest
    // byte first.
    with("phase out of range", 9, {kPacketInt, {9, 0, 0, 0}});
    // The game's phases are 1 to 8: 0 names none.
    with("phase 0", 9, {kPacketInt, {0, 0, 0, 0}});
    with("negative phase", 9, {kPacketInt, {0xFF, 0xFF, 0xFF, 0xFF}});
    with("side 3", 3, {kPacketInt, {3, 0, 0, 0}});
    with("negative side", 3, {kPacketInt, {0xFF, 0xFF, 0xFF, 0xFF}});
    for (const uint32_t bits : {0x7FC00000u, 0x7F800000u, 0xFF800000u}) {  // NaN, +inf, -inf
        std::vector<uint8_t> camera(64, 0);
        // Tries the first float and the last, at byte 60, so a check of only part of the block
        // would be caught. The bytes go lowest first: 0x7FC00000 becomes 00 00 C0 7F.
        for (size_t at : {0u, 60u}) {
            std::vector<uint8_t> block = camera;
            for (size_t b = 0; b < 4; ++b) block[at + b] = static_cast<uint8_t>(bits >> (8 * b));
            with("camera not finite", 0, {kPacketRaw, block});
        }
    }
    {
        std::vector<Item> extra = full;
        extra.push_back({kPacketInt, {0, 0, 0, 0}});
        cases.push_back({"an item after the last", extra});
    }
    {
        // A hot-seat save whose flags claim more than the hot seat reads its names as other items.
        std::vector<Item> items = ItemsOf(SaveOfKind(Kind::HotSeat));
        items[4].bytes = {0x21, 0, 0, 0};
        cases.push_back({"names under flags 0x21", items});
    }
    {
        // A campaign state in a game that is not a campaign would still write a file.
        std::vector<Item> items = ItemsOf(SaveOfKind(Kind::Computer));
        items.insert(items.end() - 1, {kPacketRaw, {1, 2, 3}});
        cases.push_back({"campaign state outside a campaign", items});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        XSavedGameRecord record = untouched;
        EXPECT_FALSE(ReadSavedGame(BytesOf(c.items), &record));
        ExpectSameSave(record, untouched);
    }

    // Cut anywhere, the file never reads.
    std::vector<uint8_t> bytes = BytesOf(full);
    // Steps of 7 bytes keep the run short while the cuts land at varied places in the items; the
    // empty file, size 0, is the first one tried.
    for (size_t size = 0; size < bytes.size(); size += 7) {
        XSavedGameRecord record;
        EXPECT_FALSE(ReadSavedGame(std::span<const uint8_t>(bytes.data(), size), &record)) << size;
    }
}

TEST(SavedGameRecordTest, CampaignStateNamesOnlyPlainFiles) {
    // An empty state name is the refusal. A good name keeps its stem as written and swaps .msl, in
    // either case, for .st: WAR.MSL gives WAR.st. Separators, a colon, control characters, a stem
    // that is empty or a dot, and another last extension give none.
    struct Case {
        const char* name;
        const char* state;
    } cases[] = {
        {"war.msl", "war.st"}, {"WAR.MSL", "WAR.st"}, {"", ""}, {".msl", ""}, {"a/b.msl", ""},
        {"..msl", ""}, {"c:war.msl", ""}, {"war.msl.txt", ""}, {"war\x01.msl", ""},
    };
    for (const Case& c : cases) {
        XSavedGameRecord r;
        r.campaignName = c.name;
        EXPECT_EQ(r.CampaignStateName(), c.state) << c.name;
    }
    // The writer never stores what the reader would refuse.
    XSavedGameRecord r = SaveOfKind(Kind::Campaign);
    XPacket packet;
    // A campaign without its state and a state without a campaign are both refused on writing,
    // matching the two cases the reader turns down.
    r.campaignState.clear();
    EXPECT_FALSE(WriteSavedGame(r, packet));
    r = SaveOfKind(Kind::Plain);
    r.campaignState = {1};
    XPacket other;
    EXPECT_FALSE(WriteSavedGame(r, other));
}

// A save's name given to a FIFO, a link to /dev/zero, a folder or a huge sparse file: refused at
// once, with one line, without reading it.
TEST(SavedGameRecordTest, FilesThatAreNotFilesAreRefusedAtOnce) {
    const std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                      ("qrv_saved_game_hostile_" + std::to_string(::getpid()));
    for (const qrvtest::HostileKind kind : qrvtest::kHostileKinds) {
        SCOPED_TRACE(qrvtest::HostileKindName(kind));
        ASSERT_TRUE(qrvtest::MakeHostileFile(dir / "x.svg", kind));
        XSavedGameRecord loaded;
        EXPECT_FALSE(ReadSavedGameFile((dir / "x.svg").string(), &loaded));
    }
    std::filesystem::remove_all(dir);
}

TEST(SavedGameRecordTest, AFailedWriteLeavesTheOldFile) {
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "qrv_saved_game_record_test";
    // Clears what an earlier run may have left, since the test later counts the entries of the
    // folder.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const std::string path = (dir / "game.svg").string();
    ASSERT_TRUE(WriteSavedGameFile(SaveOfKind(Kind::Plain), path));
    XSavedGameRecord broken = SaveOfKind(Kind::Plain);
    // 300 characters are more than the map name may have, so the save is refused and the good file
    // must still read.
    broken.mapName = std::string(300, 'x');
    EXPECT_FALSE(WriteSavedGameFile(broken, path));
    XSavedGameRecord loaded;
    ASSERT_TRUE(ReadSavedGameFile(path, &loaded));
    ExpectSameSave(loaded, SaveOfKind(Kind::Plain));
    // No file left behind beside it.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), std::filesystem::directory_iterator()), 1);
    EXPECT_FALSE(ReadSavedGameFile((dir / "missing.svg").string(), &loaded));
    std::filesystem::remove_all(dir);
}

namespace {

TEST(SavedGameRecordTest, EveryPhaseOfTheGameReadsBack) {
    // Covers the whole accepted range 1 to 8; the values on either side, 0 and 9, are refused in
    // the test of broken saves.
    for (int32_t phase = 1; phase <= 8; ++phase) {
        XSavedGameRecord record = SaveOfKind(Kind::Plain);
        record.phase = phase;
        std::vector<uint8_t> bytes;
        ASSERT_TRUE(WriteSavedGameBytes(record, &bytes));
        XSavedGameRecord loaded;
        ASSERT_TRUE(ReadSavedGame(bytes, &loaded)) << phase;
        EXPECT_EQ(loaded.phase, phase);
    }
}

}  // namespace
