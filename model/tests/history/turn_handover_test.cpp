// Turn hand-over: the local turn stream between the two copies of a game, the network road
// through the online data store, and the persona command buffer of a network game against a
// built-in computer opponent.
#include <gtest/gtest.h>

#include "core/base/crc32.h"
#include "model/commands/scripted/money_cmd.h"
#include "model/local_game.h"
#include "model/history/shared_command_streams.h"
#include "model/tests/history/handover_test_support.h"
#include "model/history/turn_files.h"

namespace {

using namespace handovertest;

// Holds two games that stand for the two players' copies. They share no history: a turn passes
// between them through the global gLocalTurnStream, written by SendTurn and read by
// PullSharedCommands. Both games are declared last so that they are destroyed before the world,
// factory and link they were started with.
class LocalHandoverTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(world.ready);
        scenario.mapName = "sample_planet.map";
        // The stream is global and reading does not empty it, so a turn sent by an earlier test
        // would still be there. It must exist before it can be reset, hence this order.
        EnsureSharedCommandStreams();
        gLocalTurnStream->Reset();
    }
    // Returns void because the ASSERT macros leave the function with a plain return.
    void Start(int32_t mode) {
        XLocalGameOptions o;
        o.modeFlags = mode;
        // The first game plays side 1 and the copy side 2, which is why the tests count end turns
        // of side 1 in the copy and of side 2 in the game.
        o.localFaction = 1;
        o.runScript = false;
        ASSERT_TRUE(StartLocalGame(game, copy, "scenarios/any.scl", o));
        ASSERT_TRUE(game && copy);
    }

    qrvtest::TempDir dir;
    qrvtest::LogCapture log{dir.str()};
    SampleWorld world{dir};
    gametest::FakeScenario scenario;
    gametest::FakeScenarioFactory factory{scenario};
    FakeLocalGameLink link;
    std::unique_ptr<XGameData> game;
    std::unique_ptr<XGameData> copy;
};

TEST_F(LocalHandoverTest, ATurnGoesToTheOtherCopyAndBack) {
    Start(kModeHotSeat);
    PlaySimpleTurn(*game, false);
    // Taken before the send, because SendTurn empties the main history and moves its commands to
    // the previous one.
    const std::vector<uint8_t> sent = FramesOf(game->GetMainHistory());
    const std::vector<int32_t> types = TypesOf(game->GetMainHistory());
    ASSERT_EQ(SendTurn(*game), 1);
    EXPECT_EQ(game->GetMainHistory().Count(), 0);
    EXPECT_EQ(TypesOf(game->GetPreviousHistory()), types);
    EXPECT_EQ(game->GetPreviousHistory().GetCurrent(), nullptr);  // moved as applied
    EXPECT_TRUE(link.events.empty());                             // hot seat fires no end of turn

    // The pulled commands arrive unapplied: the frames match those sent byte for byte, but the
    // position stands at the first command.
    ASSERT_EQ(PullSharedCommands(*copy), 1);
    XHistory& received = copy->GetMainHistory();
    EXPECT_EQ(FramesOf(received), sent);
    EXPECT_EQ(received.GetCurrent(), received.Commands().front().get());  // every command pending
    // The reader leaves the stream as it was: a second pull reads the same turn again.
    received.Clear();
    ASSERT_EQ(PullSharedCommands(*copy), 1);
    EXPECT_EQ(FramesOf(received), sent);

    // The received turn goes to the previous history and is applied there. This leaves the main
    // history free for the copy's own turn; otherwise the next send would carry both turns and the
    // type check below would fail.
    received.AppendTo(copy->GetPreviousHistory(), true, false);
    copy->GetPreviousHistory().RedoToEnd(false);
    EXPECT_EQ(copy->CountEndTurns(1, true, true), 1);
    PlaySimpleTurn(*copy, false);
    ASSERT_EQ(SendTurn(*copy), 1);
    ASSERT_EQ(PullSharedCommands(*game), 1);
    // Types are compared here and not frames, since the copy's turn belongs to the other side and
    // its end turn names side 2, not side 1.
    EXPECT_EQ(TypesOf(game->GetMainHistory()), types);
    game->GetMainHistory().RedoToEnd(false);
    EXPECT_EQ(game->CountEndTurns(2, true, true), 1);
}

// In single mode the game's side is human and the copy's is a computer. The first send adds one
// event, the pair of kEventOnEndTurn and 1; the second also succeeds but leaves the count at one.
TEST_F(LocalHandoverTest, OnlyAHumanOutsideHotSeatFiresTheEndOfTurnEvent) {
    Start(kModeSingle);
    ASSERT_EQ(SendTurn(*game), 1);
    ASSERT_EQ(link.events.size(), 1u);
    EXPECT_EQ(link.events[0], std::make_pair(kEventOnEndTurn, 1));
    ASSERT_TRUE(copy->GetLocalPlayer().IsComputer());
    ASSERT_EQ(SendTurn(*copy), 1);
    EXPECT_EQ(link.events.size(), 1u);
}

TEST_F(LocalHandoverTest, ASendReplacesTheLastTurnInTheStream) {
    Start(kModeHotSeat);
    PlaySimpleTurn(*game, false);
    ASSERT_EQ(SendTurn(*game), 1);
    // A second, shorter turn of one command. If the send appended to the stream, the copy would
    // read the simple turn's commands in front of this one.
    game->GetMainHistory().AddAndApply(std::make_unique<XEndTurnCmd>(1), false);
    ASSERT_EQ(SendTurn(*game), 1);
    ASSERT_EQ(PullSharedCommands(*copy), 1);
    EXPECT_EQ(TypesOf(copy->GetMainHistory()), std::vector<int32_t>{cmdtype::kEndTurn});
}

// The online data store over a game folder, with the turn files of the model.
class FakeTurnStore : public gametest::FakeNetLink {
public:
    // The overrides ignore the game id they are given, so one store stands for the folder of a
    // single game.
    explicit FakeTurnStore(std::string folder) : folder_(std::move(folder)) {}
    std::string Path(const char* name) const { return folder_ + "/" + name; }

    bool ReadGamePacketIn(int32_t, XMemoryStream& out) override {
        auto bytes = plat::ReadWholeFile(Path(kPacketInName));
        // No file means no received turn and gives false. An empty file still counts as received:
        // it gives true with nothing written to the stream.
        if (!bytes) return false;
        if (!bytes->empty()) out.Write(bytes->data(), static_cast<int32_t>(bytes->size()));
        return true;
    }
    // True means an outgoing turn is already waiting. The check is for existence alone, so the
    // file's content does not matter.
    bool OpenGamePacketOut(int32_t) override { return plat::FileExists(Path(kPacketOutName)); }
    bool WritePendingTurn(int32_t, XMemoryStream& frames) override {
        return WriteTurnFileOnce(Path(kPacketOutName), gametest::StreamBytes(frames));
    }
    bool WritePendingMentorNote(int32_t, XMemoryStream& frames) override {
        // Lets a test make this one step fail without touching the disk.
        if (refuseMentor) return false;
        const auto bytes = gametest::StreamBytes(frames);
        return plat::WriteFileAtomically(Path(kMentorOutName), bytes.data(), bytes.size());
    }
    bool AppendGameHistory(int32_t, XMemoryStream& frames) override {
        return AppendFileAtomically(Path(kHistoryName), gametest::StreamBytes(frames));
    }
    bool DeleteGamePacketIn(int32_t) override { return plat::RemoveFile(Path(kPacketInName)); }
    bool refuseMentor = false;

private:
    std::string folder_;
};

// One network game with a simple turn already played. The record in the store names the players of
// both sides, and the turn files lie in the temporary folder, where the tests place and read them
// through Put and File.
class NetworkHandoverTest : public ::testing::Test {
protected:
    void SetUp() override {
        gametest::InstallUnitTypes();
        game.SetModeFlags(kModeNetwork);
        game.GetLocalPlayer().SetName(L"alice");
        store.records[0] = XNetGameInfo{32, "alice", "bob", 86400.0f};
        PlaySimpleTurn(game, false);
        // Kept as the expected content of the files, because a successful send leaves the main
        // history empty.
        turn = FramesOf(game.GetMainHistory());
    }
    // A missing file reads as empty bytes, so tests that care about the difference ask
    // plat::FileExists.
    std::vector<uint8_t> File(const char* name) const {
        auto bytes = plat::ReadWholeFile(store.Path(name));
        return bytes ? *bytes : std::vector<uint8_t>{};
    }
    void Put(const char* name, const std::vector<uint8_t>& bytes) const {
        plat::WriteFileAtomically(store.Path(name), bytes.data(), bytes.size());
    }

    qrvtest::TempDir dir;
    qrvtest::LogCapture log{dir.str()};
    FakeTurnStore store{dir.str()};
    XGameData game;
    std::vector<uint8_t> turn;
};

TEST_F(NetworkHandoverTest, WithoutAReceivedTurnTheTurnIsWrittenAsChecksumAndFrames) {
    ASSERT_EQ(SendTurn(game), 1);
    std::vector<uint8_t> frames;
    ASSERT_TRUE(DecodeTurnFile(File(kPacketOutName), frames));
    EXPECT_EQ(frames, turn);
    // The file starts with four bytes holding the CRC-32 of the frames alone; the checksum does
    // not cover itself.
    EXPECT_EQ(gametest::I32At(File(kPacketOutName), 0),
              static_cast<int32_t>(Crc32(turn.data(), turn.size())));
    EXPECT_FALSE(plat::FileExists(store.Path(kHistoryName)));
    EXPECT_EQ(game.GetMainHistory().Count(), 0);
    // The simple turn has six commands. They are moved and not dropped, so 0 and 6 here become 6
    // and 0 in the tests where the send fails.
    EXPECT_EQ(game.GetPreviousHistory().Count(), 6);
    EXPECT_EQ(log.Count("sending turn of alice!"), 1);
}

TEST_F(NetworkHandoverTest, AWaitingOutgoingTurnChangesNothing) {
    // Four arbitrary bytes are enough to block the send, which must return 0, keep these bytes and
    // leave the turn in the main history to be sent later.
    Put(kPacketOutName, {1, 2, 3, 4});
    EXPECT_EQ(SendTurn(game), 0);
    EXPECT_EQ(File(kPacketOutName), (std::vector<uint8_t>{1, 2, 3, 4}));
    EXPECT_EQ(game.GetMainHistory().Count(), 6);
    EXPECT_EQ(game.GetPreviousHistory().Count(), 0);
}

TEST_F(NetworkHandoverTest, TheReceivedTurnIsArchivedFirst) {
    Put(kHistoryName, {9, 9});
    Put(kPacketInName, {5, 6, 7});
    ASSERT_EQ(SendTurn(game), 1);
    // The received bytes are appended as they are behind the old ones: {9, 9} and {5, 6, 7} give
    // {9, 9, 5, 6, 7}. The received file is removed once it is archived.
    EXPECT_EQ(File(kHistoryName), (std::vector<uint8_t>{9, 9, 5, 6, 7}));
    EXPECT_FALSE(plat::FileExists(store.Path(kPacketInName)));
    EXPECT_TRUE(plat::FileExists(store.Path(kPacketOutName)));
}

TEST_F(NetworkHandoverTest, AReceivedTurnThatCannotBeArchivedStays) {
    // A folder with the history file's name makes the append fail. The send still returns 1, but
    // the received file must stay, since it holds the one copy of that turn.
    std::filesystem::create_directories(dir.path() / kHistoryName);  // cannot be written as a file
    Put(kPacketInName, {5, 6, 7});
    EXPECT_EQ(SendTurn(game), 1);
    EXPECT_EQ(log.Count("Could not store turn. Packet in has been left intact."), 1);
    EXPECT_EQ(File(kPacketInName), (std::vector<uint8_t>{5, 6, 7}));
}

TEST_F(NetworkHandoverTest, RefusedOrUnknownGamesKeepTheTurn) {
    // The cases share one game and one folder. The one that creates a folder in place of the turn
    // file stands last, because that folder remains for whatever runs after it.
    struct Case {
        const char* what;
        std::function<void()> prepare;
    } cases[] = {
        {"no record", [&] { store.records.clear(); }},
        {"mentor note refused",
         [&] {
             store.records[0] = XNetGameInfo{32, "alice", "Oren_AI", 86400.0f};
             game.GetLocalPlayer().side = 2;  // the local side's alias is the computer opponent's
             store.refuseMentor = true;
         }},
        {"turn file cannot be written",
         [&] { std::filesystem::create_directories(dir.path() / "packet.out"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Undoes what the previous case changed before the next one prepares its own failure, so
        // that each send fails for the reason named in its case.
        store.records[0] = XNetGameInfo{32, "alice", "bob", 86400.0f};
        game.GetLocalPlayer().side = 1;
        store.refuseMentor = false;
        c.prepare();
        EXPECT_EQ(SendTurn(game), 0);
        // All six commands must still be in the main history. A case that moved them would also
        // spoil the cases after it.
        EXPECT_EQ(game.GetMainHistory().Count(), 6);
        EXPECT_EQ(game.GetPreviousHistory().Count(), 0);
    }
}

TEST_F(NetworkHandoverTest, TheComputerOpponentsTurnBecomesTheMentorNote) {
    // The local player is still called alice from SetUp. The changed record is what makes this the
    // computer opponent's turn.
    store.records[0] = XNetGameInfo{32, "Tavi_AI", "bob", 86400.0f};
    ASSERT_EQ(SendTurn(game), 1);
    // The note holds the bare frames, without the checksum that stands in front of them in an
    // outgoing turn file.
    EXPECT_EQ(File(kMentorOutName), turn);
    EXPECT_FALSE(plat::FileExists(store.Path(kPacketOutName)));
    EXPECT_EQ(game.GetMainHistory().Count(), 0);
    EXPECT_EQ(log.Count("bAIsTurn = 1"), 1);
}

TEST_F(NetworkHandoverTest, AGameAgainstTheComputerOpponentPassesTheTurnThroughThePersonaStream) {
    EnsureSharedCommandStreams();
    // With this flag set the turn goes into gPersonaTurnStream. A second game, screen, then pulls
    // it from there as the receiving side.
    gNetworkAIGame = 1;
    ASSERT_EQ(SendTurn(game), 1);
    XGameData screen;
    screen.SetModeFlags(kModeNetwork);
    // Returns 0 although the commands do arrive, unlike a pull from the local turn stream, which
    // returns 1. The history has to be checked for the result.
    EXPECT_EQ(PullSharedCommands(screen), 0);
    // The flag is global and this fixture has no TearDown, so the test sets it back itself.
    gNetworkAIGame = 0;
    EXPECT_EQ(FramesOf(screen.GetMainHistory()), turn);
    EXPECT_EQ(screen.GetMainHistory().GetCurrent(), screen.GetMainHistory().Commands().front().get());
    EXPECT_EQ(gPersonaTurnStream->Size(), 0);  // emptied by the reader
}

// The persona command buffer as the in-game screen's pump takes it apart.
std::vector<std::vector<uint8_t>> DrainPersona(XGameData& game) {
    std::vector<std::vector<uint8_t>> frames;
    std::vector<uint8_t> frame;
    while (TakePersonaFrame(game, frame)) frames.push_back(frame);
    return frames;
}

// Gives the bytes a command writes for itself, which the tests use as the expected frame.
std::vector<uint8_t> FrameOf(const XBasicCmd& command) {
    XMemoryStream stream(256);
    command.Write(stream);
    return gametest::StreamBytes(stream);
}

// Commands are added with the computer opponent flag on, so AddToHistory also copies them to the
// game's persona buffer. TakePersonaFrame then hands them out one frame at a time, or holds them
// back while combat lasts.
class PersonaTest : public ::testing::Test {
protected:
    void SetUp() override {
        gametest::InstallUnitTypes();
        game.GetCountries().Create(3);
        EnsureSharedCommandStreams();
        gLiveCommandStream->Reset();
        gNetworkAIGame = 1;
    }
    void TearDown() override { gNetworkAIGame = 0; }
    // AddToHistory takes the pointer by reference and leaves it with the caller when it refuses.
    // This helper would then destroy the command on return, so the refusal test calls AddToHistory
    // directly.
    int Add(XBasicCmdPtr command) { return AddToHistory(game, command, false); }

    qrvtest::TempDir dir;
    qrvtest::LogCapture log{dir.str()};
    XGameData game;
};

TEST_F(PersonaTest, CombatCommandsWaitForTheEndOfCombatAndArriveBeforeIt) {
    Add(std::make_unique<XEndPhaseCmd>(7, 1, 1));
    // The arguments are the phase left, the phase entered and the side. This one enters phase 2,
    // the combat phase, and still comes out at once together with the one before it.
    Add(std::make_unique<XEndPhaseCmd>(1, 2, 1));
    EXPECT_EQ(DrainPersona(game).size(), 2u);
    Add(std::make_unique<XMoneyCmd>(3, 0, 10));
    Add(std::make_unique<XMoneyCmd>(3, 0, 20));
    // Both money commands are in the buffer, but nothing may be taken while phase 2 lasts.
    EXPECT_TRUE(DrainPersona(game).empty());
    // Leaving phase 2 releases what was held: the two money commands in the order they were added,
    // then this command, three frames in all. A clone is added so that the original remains for
    // the comparison.
    const XEndPhaseCmd deployment(2, 5, 1);
    Add(deployment.Clone());
    const auto frames = DrainPersona(game);
    ASSERT_EQ(frames.size(), 3u);
    EXPECT_EQ(frames[0], FrameOf(XMoneyCmd(3, 0, 10)));
    EXPECT_EQ(frames[1], FrameOf(XMoneyCmd(3, 0, 20)));
    EXPECT_EQ(frames[2], FrameOf(deployment));
    // After combat every command goes at once.
    Add(std::make_unique<XMoneyCmd>(3, 0, 30));
    EXPECT_EQ(DrainPersona(game).size(), 1u);
}

TEST_F(PersonaTest, EachFrameIsStoredBehindItsLength) {
    const XEndPhaseCmd first(7, 1, 1);
    Add(first.Clone());
    const std::vector<uint8_t> frame = FrameOf(first);
    const std::vector<uint8_t> buffer = gametest::StreamBytes(game.GetPersonaBuffer());
    // The four length bytes count the frame alone and not themselves, so the buffer is four bytes
    // longer than the frame.
    ASSERT_EQ(buffer.size(), 4 + frame.size());
    EXPECT_EQ(gametest::I32At(buffer, 0), static_cast<int32_t>(frame.size()));
    EXPECT_TRUE(std::equal(frame.begin(), frame.end(), buffer.begin() + 4));
}

TEST_F(PersonaTest, TheDirectStreamFlagSendsEveryCommandLive) {
    // With the flag set the commands bypass the persona buffer. The money command is not held back
    // either, although the phase change before it enters combat.
    game.directStream = 1;
    Add(std::make_unique<XEndPhaseCmd>(1, 2, 1));
    Add(std::make_unique<XMoneyCmd>(3, 0, 10));
    EXPECT_EQ(game.GetPersonaBuffer().Size(), 0);
    // The live stream carries the frames back to back, without the length that precedes each one
    // in the persona buffer.
    const std::vector<uint8_t> expected = [] {
        auto a = FrameOf(XEndPhaseCmd(1, 2, 1));
        auto b = FrameOf(XMoneyCmd(3, 0, 10));
        a.insert(a.end(), b.begin(), b.end());
        return a;
    }();
    std::vector<uint8_t> live(expected.size());
    ASSERT_EQ(gLiveCommandStream->Size(), static_cast<int32_t>(expected.size()));
    ASSERT_TRUE(gLiveCommandStream->Read(live.data(), static_cast<int32_t>(live.size())));
    EXPECT_EQ(live, expected);
}

TEST_F(PersonaTest, PendingCommandsRefuseANewOneWhichStaysTheCallers) {
    // Append does not apply the command, so it stays pending. A new command behind it would be
    // recorded out of order, and AddToHistory refuses it with 0.
    game.GetMainHistory().Append(std::make_unique<XEndTurnCmd>(2));
    XBasicCmdPtr command = std::make_unique<XMoneyCmd>(3, 0, 10);
    EXPECT_EQ(AddToHistory(game, command, false), 0);
    // A moved-from unique_ptr would be null, so this shows that ownership stayed with the caller.
    EXPECT_NE(command, nullptr);
    EXPECT_EQ(game.GetMainHistory().Count(), 1);
    EXPECT_EQ(game.GetPersonaBuffer().Size(), 0);
    EXPECT_EQ(log.Count("XGameData::AddToHistory, command = 148 CanRedo()==true"), 1);
}

TEST_F(PersonaTest, OutsideAGameAgainstTheComputerOpponentNothingIsBuffered) {
    gNetworkAIGame = 0;
    Add(std::make_unique<XEndPhaseCmd>(7, 1, 1));
    // The command is still recorded in the history; just the copy for the persona buffer is left
    // out.
    EXPECT_EQ(game.GetMainHistory().Count(), 1);
    EXPECT_EQ(game.GetPersonaBuffer().Size(), 0);
}

TEST_F(PersonaTest, ABufferWithAFrameLongerThanItHoldsIsEmptied) {
    XMemoryStream& buffer = game.GetPersonaBuffer();
    // Announces a frame of 100 bytes while four follow. The whole buffer is dropped, because
    // without a usable length the start of the next frame cannot be found.
    serial::WriteI32(buffer, 100);
    serial::WriteI32(buffer, 1);
    std::vector<uint8_t> frame;
    EXPECT_FALSE(TakePersonaFrame(game, frame));
    EXPECT_EQ(buffer.Size(), 0);
}

}  // namespace

namespace {

TEST(LocalTurnStream, NormalisingKeepsOnlyWhatAHistoryReads) {
    qrvtest::TempDir dir;
    qrvtest::LogCapture log(dir.str());
    XGameData game;
    EnsureSharedCommandStreams();
    gLocalTurnStream->Reset();
    // These four values are sixteen bytes in front of a valid end turn. They are reported as one
    // unknown command, not four, and the reader still finds the end turn behind them.
    const int32_t unknown[] = {999, 6, 4, 77};
    for (int32_t v : unknown) serial::WriteI32(*gLocalTurnStream, v);
    const XEndTurnCmd end(2);
    end.Write(*gLocalTurnStream);
    NormaliseLocalTurnStream(game);
    // The stream is rewritten with the end turn's frame alone. The game passed in serves the
    // reading, and its own history must stay empty.
    EXPECT_EQ(gametest::StreamBytes(*gLocalTurnStream), FrameOf(end));
    EXPECT_EQ(game.GetMainHistory().Count(), 0);
    EXPECT_EQ(log.Count("History received unknown command!"), 1);
}

}  // namespace
