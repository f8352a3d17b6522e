// Received commands into the main history (the synchronisation stream, the persona's frames one
// per two seconds of engine time, observers fed, hostile frames refused) and the beginning of
// the combat phase.
#include <gtest/gtest.h>

#include "core/base/streams/memory_stream.h"
#include "ingame/clicks/clicks_room.h"
#include "ingame/pipeline/pipeline_room.h"
#include "ingame/phases/phases_room.h"
#include "ingame/screen_mode.h"
#include "ingame/tests/playback_test_support.h"
#include "model/commands/turns/end_phase_cmd.h"
#include "model/commands/turns/end_turn_cmd.h"
#include "model/history/shared_command_streams.h"
#include "model/serial_io.h"
#include "model/tests/game_test_support.h"
#include "script/scenario/victory_check.h"

namespace {

using playbacktest::PlaybackScreen;

// Serialises a command through its own Write, so the tests hold the real bytes instead of
// hand-written ones. The same bytes serve as input to a stream and as the expected value of what
// observers receive. A failed write is reported, but whatever was written is still returned.
std::vector<uint8_t> FrameOf(const XBasicCmd& cmd) {
    XMemoryStream frame(kDefaultMemoryBlockSize);
    EXPECT_TRUE(cmd.Write(frame));
    return gametest::StreamBytes(frame);
}

// Puts raw bytes into the shared stream without checking them, which lets a test leave a cut or
// malformed frame there. The stream is reached through a global pointer, so it has to be ensured
// before the write.
void PutInSyncStream(const std::vector<uint8_t>& bytes) {
    EnsureSharedCommandStreams();
    gLiveCommandStream->Write(bytes.data(), static_cast<int32_t>(bytes.size()));
}

class ReceivedCommandsTest : public playbacktest::PlaybackFixture {
protected:
    void SetUp() override {
        PlaybackFixture::SetUp();
        EnsureSharedCommandStreams();
        // The stream is global and outlives a test. Bytes left by an earlier one would be parsed
        // here as extra commands, so it is reset both here and in TearDown.
        gLiveCommandStream->Reset();
        screen = NewScreen<PlaybackScreen>();
        screen->SetGame(BareGame(kModeNetwork, kPhaseShowMovement));
        // The observers' chunks carry this number as text: the persona test expects the id "31".
        screen->GetGame()->SetGameId(31);
        screen->GetGame()->GetLocalPlayer().side = 1;
        screen->GetGame()->GetOpponent().side = 2;
    }
    void TearDown() override {
        gLiveCommandStream->Reset();
        net.SetPersonaGame(false);
        PlaybackFixture::TearDown();
    }
    XHistory& Main() { return screen->GetGame()->GetMainHistory(); }

    PlaybackScreen* screen = nullptr;
};

TEST_F(ReceivedCommandsTest, TheSynchronisationStreamIsParsedAndEmptied) {
    // The two frames stand back to back with no length between them, so the parser has to find
    // where the first ends from the frame itself.
    std::vector<uint8_t> bytes = FrameOf(XEndTurnCmd(2));
    const std::vector<uint8_t> second = FrameOf(XEndPhaseCmd(1, 2, 2));
    bytes.insert(bytes.end(), second.begin(), second.end());
    PutInSyncStream(bytes);
    screen->Pipeline().PullReceivedCommands();
    EXPECT_EQ(Main().Count(), 2);
    EXPECT_EQ(gLiveCommandStream->SizeLocked(), 0);
    EXPECT_TRUE(net.chunks.empty()) << "only persona games feed observers from here";
}

TEST_F(ReceivedCommandsTest, HostileBytesAreRefusedAndDropped) {
    // Read as little-endian 32-bit numbers, the last four header bytes are 2147483647 in the
    // second row and -16 in the third. Neither can be matched by the bytes that follow, and the
    // first row ends before any size can be read.
    const std::vector<uint8_t> cases[] = {
        {1, 2, 3},                                                   // a cut header
        {64, 0, 0, 0, 6, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0x7F},           // a huge body
        {64, 0, 0, 0, 6, 0, 0, 0, 0xF0, 0xFF, 0xFF, 0xFF, 1, 2, 3},  // a negative body
    };
    for (const auto& bytes : cases) {
        PutInSyncStream(bytes);
        screen->Pipeline().PullReceivedCommands();
        EXPECT_EQ(Main().Count(), 0);
        // The refused bytes must not stay waiting for a continuation, or they would stand in front
        // of the next frame and spoil its parsing.
        EXPECT_EQ(gLiveCommandStream->SizeLocked(), 0);
    }
}

// One pull takes at most one frame from the persona's buffer, adds its command to the main history
// and hands the same bytes to the observers. Three frames are queued: two are taken at 50 and 52
// seconds, and the third is left to show that a direct stream holds the buffer back.
TEST_F(ReceivedCommandsTest, ThePersonasCommandsComeOneFrameEveryTwoSeconds) {
    net.SetPersonaGame(true);
    net.observer = true;
    screen->SetAIGame(BareGame(kModeNetwork, kPhaseCombat));
    XMemoryStream& buffer = screen->GetAIGame()->GetPersonaBuffer();
    std::vector<std::vector<uint8_t>> frames;
    for (int32_t side : {2, 2, 2}) frames.push_back(FrameOf(XEndPhaseCmd(1, 2, side)));
    for (const auto& frame : frames) {
        // Unlike the synchronisation stream, this buffer holds each frame behind its length as a
        // 32-bit number.
        serial::WriteI32(buffer, static_cast<int32_t>(frame.size()));
        buffer.Write(frame.data(), static_cast<int32_t>(frame.size()));
    }
    gEngineTime = 50.0f;
    // Nothing applied yet: the first frame comes at once.
    screen->Pipeline().PullReceivedCommands();
    ASSERT_EQ(Main().Count(), 1);
    ASSERT_EQ(net.chunks.size(), 1u);
    EXPECT_EQ(net.chunks[0].id, "31");
    EXPECT_EQ(net.chunks[0].frames, frames[0]);
    // Moves the history past the first command, so the next pulls no longer meet the case where
    // nothing is applied and the two-second wait counts.
    Main().MoveToEnd();
    gEngineTime = 51.9f;
    screen->Pipeline().PullReceivedCommands();
    EXPECT_EQ(Main().Count(), 1) << "less than two seconds after the last";
    // The limit itself is enough: 52.0 - 50.0 is exactly two seconds, while 51.9 left only 1.9.
    gEngineTime = 52.0f;
    screen->Pipeline().PullReceivedCommands();
    EXPECT_EQ(Main().Count(), 2);
    // The computer's copy writing straight into the synchronisation stream: its buffer waits.
    screen->GetAIGame()->directStream = 1;
    // Eight seconds after the last frame the wait is long over, so only the direct stream can be
    // holding the third frame back.
    gEngineTime = 60.0f;
    screen->Pipeline().PullReceivedCommands();
    EXPECT_EQ(Main().Count(), 2);
    EXPECT_GT(buffer.Size(), 0);
}

// Combat begins when the opponent has a unit or one screen plays both sides. Otherwise the only
// command added is a request for deployment, left unapplied for the playback. In each case the
// warnings noted beforehand are forgotten.
TEST_F(ReceivedCommandsTest, BeginningTheCombatPhase) {
    const struct {
        const char* name;
        bool opponentUnits;
        bool bothSides;
        bool begins;
    } cases[] = {
        {"the opponent has units", true, false, true},
        {"nothing to fight: deployment is asked for", false, false, false},
        {"both sides played by one screen", false, true, true},
    };
    for (const auto& c : cases) {
        tips.clear();
        PlaybackScreen* s = NewScreen<PlaybackScreen>();
        auto game = BareGame(kModeHotSeat, kPhaseGuerilla);
        gametest::InstallUnitTypes();
        gametest::SetUpBoard(*game, 20, 10, 3);
        game->GetLocalPlayer().side = 1;
        game->GetOpponent().side = 2;
        game->SetScenarioRules(std::make_unique<XScenario>(game.get()));
        if (c.opponentUnits) {
            XUnit* unit = gametest::AddUnit(*game, 13, 4100, XPOS(4, 2));
            unit->side = 2;
            unit->hitPoints = 5;
        }
        s->SetGame(std::move(game));
        s->SetBothSidesMode(c.bothSides);
        // The warnings and the threat mark are set first, so that finding them empty afterwards
        // proves BeginCombatPhase cleared them.
        s->Phases().NoteIdleAttacker(1);
        s->Phases().NoteIdleAttacker(2);
        s->Phases().NoteForgottenUnit(3);
        s->Clicks().SetThreatMarks({4100});
        s->BeginCombatPhase();
        XHistory& main = s->GetGame()->GetMainHistory();
        ASSERT_EQ(main.Count(), 1) << c.name;
        const auto* change = dynamic_cast<const XEndPhaseCmd*>(main.Commands().front().get());
        ASSERT_NE(change, nullptr) << c.name;
        EXPECT_TRUE(s->Phases().Flow().idleAttackerWarned.empty()) << c.name;
        EXPECT_TRUE(s->Phases().Flow().forgottenUnitWarned.empty()) << c.name;
        if (c.begins) {
            EXPECT_EQ(change->PhaseLeft(), kPhaseGuerilla) << c.name;
            EXPECT_EQ(change->PhaseEntered(), kPhaseCombat) << c.name;
            // A null current command means that nothing in the history is still to be applied. The
            // deployment request below is told apart by a current command that is not null.
            EXPECT_EQ(main.GetCurrent(), nullptr) << "applied: " << c.name;
            EXPECT_EQ(s->GetGame()->GetPhase(), kPhaseCombat) << c.name;
            EXPECT_EQ(s->Phases().Flow().phaseBegun, 1) << c.name;
            EXPECT_EQ(tips, std::vector<int32_t>{24}) << c.name;
            EXPECT_TRUE(s->Clicks().ThreatMarks().empty()) << "the selection and the hover's marks are cleared: " << c.name;
        } else {
            // The request names 0 as the phase left, not the guerilla phase the game is in, and
            // carries the local side, 1.
            EXPECT_EQ(change->PhaseLeft(), 0) << c.name;
            EXPECT_EQ(change->PhaseEntered(), kPhaseDeployment) << c.name;
            EXPECT_EQ(change->Side(), 1) << c.name;
            EXPECT_NE(main.GetCurrent(), nullptr) << "a request waits for the playback: " << c.name;
            EXPECT_EQ(s->GetGame()->GetPhase(), kPhaseGuerilla) << c.name;
            EXPECT_TRUE(tips.empty()) << c.name;
        }
        // Each case makes its own screen, so this one is closed before the next is created.
        XGameMain::CloseCurrent();
    }
}

}  // namespace
