// Replays: the thirteen items as written, the defaults of old replays, names refused on reading,
// the path's extension and the file in its scrambled container.
#include <gtest/gtest.h>

#include "core/base/streams/scrambled_file.h"
#include "core/base/texts/text_table.h"
#include "model/history/replay.h"
#include "model/tests/history/handover_test_support.h"

namespace {

struct Item {
    int32_t type;
    std::vector<uint8_t> bytes;
};

// The packet's serial form taken apart by hand: count, then type, length and bytes per item.
std::vector<Item> Items(const std::vector<uint8_t>& serial) {
    std::vector<Item> items;
    size_t at = 4;
    const int32_t count = gametest::I32At(serial, 0);
    for (int32_t i = 0; i < count; ++i) {
        Item item{gametest::I32At(serial, at), {}};
        const auto length = static_cast<size_t>(gametest::I32At(serial, at + 4));
        at += 8;
        item.bytes.assign(serial.begin() + static_cast<std::ptrdiff_t>(at),
                          serial.begin() + static_cast<std::ptrdiff_t>(at + length));
        at += length;
        items.push_back(std::move(item));
    }
    EXPECT_EQ(at + 4, serial.size());  // the status word ends it
    return items;
}

std::vector<uint8_t> Bytes(const std::string& text) {
    return {text.begin(), text.end()};
}

std::vector<uint8_t> Int(int32_t v) {
    std::vector<uint8_t> b(4);
    serial::PutI32(b.data(), v);
    return b;
}

std::vector<uint8_t> Serial(XPacket& packet) {
    XMemoryStream stream(4096);
    packet.Send(stream);
    return gametest::StreamBytes(stream);
}

struct Inputs {
    std::string title = "Twin Capitals";
    int32_t scenarioType = 1;
    std::string map = "sample_planet.map";
    int32_t modeFlags = 0x20;
    std::wstring side1 = L"Red";
    std::wstring side2 = L"Gr\u00fcn";
};

std::vector<Item> Build(const Inputs& in) {
    XMemoryStream countries(256);
    countries.Write("CTRY", 4);
    XMemoryStream commands(256);
    commands.Write("FRAMES", 6);
    XPacket packet;
    EXPECT_TRUE(BuildReplayPacket(packet, in.title, in.scenarioType, in.map, 3, 1, 0, 1, countries, commands,
                                  in.side1, in.side2, in.modeFlags, 64));
    return Items(Serial(packet));
}

class ReplayTest : public ::testing::Test {
protected:
    void SetUp() override {
        gTextTable["default_pl1name"] = L"Red player";
        gTextTable["default_pl2name"] = L"Green player";
    }
    void TearDown() override {
        gTextTable.erase("default_pl1name");
        gTextTable.erase("default_pl2name");
    }
    qrvtest::TempDir dir;
    qrvtest::LogCapture log{dir.str()};
};

TEST_F(ReplayTest, TheThirteenItemsInOrder) {
    const std::vector<Item> items = Build(Inputs{});
    ASSERT_EQ(items.size(), 13u);
    const int32_t kinds[] = {0, 1, 1, 0, 0, 0, 0, 2, 2, 2, 2, 0, 0};
    for (size_t i = 0; i < 13; ++i) EXPECT_EQ(items[i].type, kinds[i]) << "item " << i + 1;
    EXPECT_EQ(items[0].bytes, Int(1));
    EXPECT_EQ(items[1].bytes, Bytes(std::string("Twin Capitals") + '\0'));
    EXPECT_EQ(items[2].bytes, Bytes(std::string("sample_planet.map") + '\0'));
    EXPECT_EQ(items[3].bytes, Int(3));
    EXPECT_EQ(items[4].bytes, Int(0));
    EXPECT_EQ(items[5].bytes, Int(1));
    EXPECT_EQ(items[6].bytes, Int(1));
    EXPECT_EQ(items[7].bytes, Bytes("CTRY"));
    EXPECT_EQ(items[8].bytes, Bytes("FRAMES"));
    std::vector<uint8_t> red(64, 0);
    red[0] = 'R';
    red[2] = 'e';
    red[4] = 'd';
    EXPECT_EQ(items[9].bytes, red);
    std::vector<uint8_t> green(64, 0);
    const uint8_t units[] = {'G', 0, 'r', 0, 0xFC, 0, 'n', 0};
    std::copy(std::begin(units), std::end(units), green.begin());
    EXPECT_EQ(items[10].bytes, green);
    EXPECT_EQ(items[11].bytes, Int(0x20));
    EXPECT_EQ(items[12].bytes, Int(64));
}

TEST_F(ReplayTest, StoredTitleAndModeFlags) {
    struct Case {
        int32_t scenarioType;
        int32_t mode;
        std::string title;
        int32_t storedMode;
    } cases[] = {
        {2, 0x20, "deathmatch", 0x20},
        {1, 0x100, "Twin Capitals", 16},
        {1, 0x100 | 0x4, "Twin Capitals", 16},
        {1, 0x4, "Twin Capitals", 0x4},
        {1, 0, "Twin Capitals", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        Inputs in;
        in.scenarioType = c.scenarioType;
        in.modeFlags = c.mode;
        const std::vector<Item> items = Build(in);
        EXPECT_EQ(items[1].bytes, Bytes(c.title + '\0'));
        EXPECT_EQ(items[11].bytes, Int(c.storedMode));
    }
}

TEST_F(ReplayTest, SavedAndReadBackWithTheSideOneNameFirst) {
    handovertest::SampleWorld world(dir);
    for (const int32_t localSide : {1, 2}) {
        SCOPED_TRACE(localSide);
        XGameData game;
        ASSERT_TRUE(game.LoadMap("sample_planet.map", nullptr, true, nullptr));
        game.GetLocalPlayer().SetFaction(localSide == 1 ? 1 : 0);
        game.GetOpponent().SetFaction(localSide == 1 ? 0 : 1);
        game.GetLocalPlayer().SetName(L"Local");
        game.GetOpponent().SetName(L"Other");
        game.GetOpponent().computer = 1;
        game.SetModeFlags(0x4);
        game.SetAILevel(2);
        game.GetStartCountries().Create(4)->bank = 12;
        game.GetPreviousHistory().AddAndApply(std::make_unique<XEndTurnCmd>(1), false);
        game.GetMainHistory().AddAndApply(std::make_unique<XEndTurnCmd>(2), false);
        const std::string path = dir / "game.rep";
        ASSERT_TRUE(SaveReplay(game, path));
        const auto file = plat::ReadWholeFile(path);
        ASSERT_TRUE(file);
        EXPECT_TRUE(IsScrambled(*file));

        XReplayRecord r;
        ASSERT_TRUE(ReadReplay(path, r));
        EXPECT_EQ(r.side1Name, localSide == 1 ? L"Local" : L"Other");
        EXPECT_EQ(r.side2Name, localSide == 1 ? L"Other" : L"Local");
        EXPECT_EQ(r.localFaction, localSide == 1 ? 1 : 0);
        EXPECT_EQ(r.localComputer, 0);
        EXPECT_EQ(r.opponentComputer, 1);
        EXPECT_EQ(r.aiLevel, 2);
        EXPECT_EQ(r.modeFlags, 0x4);
        EXPECT_EQ(r.mapName, "sample_planet.map");
        EXPECT_EQ(r.gameType, game.GetGameType());
        // Both histories, previous first, with nothing between them.
        XGameData reader;
        XMemoryStream commands(256);
        gametest::PutBytes(commands, r.commands);
        ASSERT_TRUE(reader.GetMainHistory().Read(commands, false));
        ASSERT_EQ(reader.GetMainHistory().Count(), 2);
        EXPECT_EQ(dynamic_cast<XEndTurnCmd&>(*reader.GetMainHistory().Commands().front()).Side(), 1);
        XCountryList countries;
        XMemoryStream table(4096);
        gametest::PutBytes(table, r.countries);
        ASSERT_TRUE(countries.Read(table));
        EXPECT_EQ(countries.Get(4)->bank, 12);
    }
}

// Replays of older versions end early; a reader fills what is missing.
TEST_F(ReplayTest, OldReplaysReadWithDefaults) {
    const std::vector<uint8_t> full = [] {
        XMemoryStream countries(64);
        XMemoryStream commands(64);
        XPacket packet;
        BuildReplayPacket(packet, "T", 1, "m.map", -1, 0, 0, 0, countries, commands, L"", L"Bo", 0x4, 8);
        return Serial(packet);
    }();
    struct Case {
        int32_t items;
        int32_t mode;
        int32_t gameType;
        std::wstring side1;
        std::wstring side2;
    } cases[] = {
        {13, 0x4, 8, L"Red player", L"Bo"},
        {12, 0x4, 32, L"Red player", L"Bo"},
        {11, 16, 32, L"Red player", L"Bo"},
        {9, 16, 32, L"Red player", L"Green player"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.items);
        // The same packet cut after c.items items.
        XMemoryStream in(4096);
        gametest::PutBytes(in, full);
        XPacket packet;
        ASSERT_TRUE(packet.Receive(in));
        XPacket cut;
        std::vector<uint8_t> block;
        for (int32_t i = 0; i < c.items; ++i) {
            int32_t type = 0;
            packet.PeekType(&type);
            if (type == kPacketInt) {
                int32_t v = 0;
                packet.PopInt(&v);
                cut.PushInt(v);
            } else if (type == kPacketText) {
                std::string t;
                packet.PopText(&t);
                cut.PushText(t.c_str());
            } else {
                packet.PopBuffer(&block);
                cut.PushBuffer(block.data(), static_cast<int32_t>(block.size()), false);
            }
        }
        XReplayRecord r;
        ASSERT_TRUE(ParseReplay(Serial(cut), r));
        EXPECT_EQ(r.modeFlags, c.mode);
        EXPECT_EQ(r.gameType, c.gameType);
        EXPECT_EQ(r.side1Name, c.side1);
        EXPECT_EQ(r.side2Name, c.side2);
        EXPECT_EQ(r.mapName, "m.map");
    }
}

TEST_F(ReplayTest, RefusedOnReading) {
    struct Case {
        const char* what;
        std::string title;
        std::string map;
    } cases[] = {
        {"map name with a path", "T", "../../save/x.map"},
        {"map name with a folder", "T", "maps/x.map"},
        {"empty map name", "T", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        XMemoryStream countries(64);
        XMemoryStream commands(64);
        XPacket packet;
        BuildReplayPacket(packet, c.title, 1, c.map, -1, 0, 0, 0, countries, commands, L"", L"", 0, 8);
        XReplayRecord r;
        r.mapName = "untouched";
        EXPECT_FALSE(ParseReplay(Serial(packet), r));
        EXPECT_EQ(r.mapName, "untouched");
    }
    // A text over 255 characters written by another program.
    XPacket packet;
    packet.PushInt(1);
    packet.PushText(std::string(300, 't').c_str());
    XReplayRecord r;
    EXPECT_FALSE(ParseReplay(Serial(packet), r));
    // Not a packet at all, and a packet cut short.
    EXPECT_FALSE(ParseReplay(Bytes("garbage"), r));
    EXPECT_FALSE(ParseReplay({}, r));
}

TEST_F(ReplayTest, TooLongTextsAreCutSoTheReplayStaysReadable) {
    Inputs in;
    in.title = std::string(300, 'a');
    in.side1 = std::wstring(40, L'x');
    const std::vector<Item> items = Build(in);
    EXPECT_EQ(items[1].bytes.size(), 256u);
    EXPECT_EQ(items[9].bytes.size(), 64u);
    EXPECT_EQ(items[9].bytes[62], 0);  // the terminator stays
    XMemoryStream countries(64);
    XMemoryStream commands(64);
    XPacket packet;
    BuildReplayPacket(packet, in.title, 1, "m.map", -1, 0, 0, 0, countries, commands, in.side1, L"", 0, 8);
    XReplayRecord r;
    ASSERT_TRUE(ParseReplay(Serial(packet), r));
    EXPECT_EQ(r.title, std::string(255, 'a'));
    EXPECT_EQ(r.side1Name, std::wstring(31, L'x'));
}

TEST_F(ReplayTest, ExtensionAppendedOnlyWhenAbsent) {
    const std::pair<const char*, const char*> cases[] = {
        {"replays/game", "replays/game.rep"},
        {"replays/game.rep", "replays/game.rep"},
        {"replays/game.rep.old", "replays/game.rep.old"},
        {"a.repx", "a.repx"},
        {"game.REP", "game.REP.rep"},
        {"", ".rep"},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(ReplayPathWithExtension(in), out) << in;
}

TEST_F(ReplayTest, AGameIsBuiltOnlyFromAReadableTableAndAnExistingMap) {
    handovertest::SampleWorld world(dir);
    XReplayRecord r;
    r.mapName = "sample_planet.map";
    r.countries = {1, 0, 0};  // a presence word cut short
    EXPECT_EQ(BuildReplayGame(r), nullptr);
    r.countries.assign(XCountryList::kEmptyTableBytes, 0);
    r.mapName = "missing.map";
    EXPECT_EQ(BuildReplayGame(r), nullptr);
    r.mapName = "sample_planet.map";
    r.localFaction = 0;
    r.modeFlags = 0x20;
    r.gameType = 64;
    r.side1Name = L"Red";
    r.side2Name = L"Green";
    r.opponentComputer = 1;
    std::unique_ptr<XGameData> game = BuildReplayGame(r);
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(game->GetLocalSide(), 2);
    EXPECT_EQ(game->GetLocalPlayer().GetName(), L"Green");
    EXPECT_EQ(game->GetOpponent().GetName(), L"Red");
    EXPECT_EQ(game->GetOpponent().computer, 1);
    EXPECT_EQ(game->GetModeFlags(), kModeReplay | 0x20);
    EXPECT_EQ(game->GetGameType(), 64);
}

TEST_F(ReplayTest, AReplayThatCannotBeWrittenIsReported) {
    XGameData game;
    EXPECT_FALSE(SaveReplay(game, dir / "missing/folder/game.rep"));
    XReplayRecord r;
    EXPECT_FALSE(ReadReplay(dir / "missing.rep", r));
}

}  // namespace
