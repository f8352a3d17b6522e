// The end of a turn per kind of game: the automatic save, the recorded end of the turn, the
// hand-over (computer player, hot seat, LAN, network with its lag and a failed send), and the
// per-game camera file.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>

#include "core/base/user_data/user_folders.h"
#include "ingame/network/network_room.h"
#include "ingame/phases/end_of_turn/end_of_turn_rules.h"
#include "ingame/phases/phases_room.h"
#include "ingame/saves/saved_game_folders.h"
#include "ingame/tests/phase_flow_test_support.h"
#include "model/commands/turns/end_turn_cmd.h"
#include "model/countries/country.h"
#include "model/history/shared_command_streams.h"
#include "model/links/view_event.h"
#include "platform/sys/files.h"

namespace {

using flowtest::FlowFixture;

// The online data store holding the game's record and taking its turns when told to.
class TurnStore : public gametest::FakeNetLink {
public:
    // An attempt is counted before the answer is given, so a refused turn also adds to writes. A
    // test that flips accepts between two ends of the same turn can thus tell a new attempt from
    // one that never reached the store.
    bool WritePendingTurn(int32_t, XMemoryStream&) override {
        ++writes;
        return accepts;
    }
    int writes = 0;
    bool accepts = true;
};

// The network as the screen sees it, with each answer set by the test. The defaults are the smooth
// case: the opponent's last turn has arrived and a sent turn is taken at once. Tests change single
// fields to get lag, a turn kept back or another record of turns.
class TurnNet : public ingametest::FakeNet {
public:
    bool GetOppTurnUrgently(int32_t, int32_t) override {
        ++asked;
        return arrived;
    }
    // The same record is handed out for whatever game is asked, so a test fills turns before it
    // ends the turn and need not key it by game id.
    bool GetGameTurns(int32_t, XNetGameTurns* out) override {
        *out = turns;
        return true;
    }
    std::string GameCameraPath(int32_t) override { return cameraPath; }
    XTurnSendState TurnSendState(int32_t) override {
        ++sendStateAsked;
        return sendState;
    }
    XTurnSendState sendState = XTurnSendState::kSent;
    int sendStateAsked = 0;
    bool arrived = true;
    int asked = 0;
    XNetGameTurns turns;
    std::string cameraPath;
};

class EndOfTurnTest : public FlowFixture {
protected:
    void SetUp() override {
        FlowFixture::SetUp();
        // The turn stream is global and outlives a test. It is emptied here so that a turn or
        // stray bytes left by an earlier test are not taken for an opponent's turn in this one.
        EnsureSharedCommandStreams();
        gLocalTurnStream->Reset();
    }
    void TearDown() override {
        // A test's TurnNet is a local of the test body and is gone by now. The fixture's own net
        // has to be back in place before the base class closes the screen, or closing could reach
        // a destroyed object.
        SetNetPlay(&net);
        FlowFixture::TearDown();
    }

public:
    // Counts the local side's ends of turn in one history. Which history holds the one just made
    // tells how far it got: in the main history the turn is still open, in the previous history it
    // was handed over.
    int32_t EndTurns(const XHistory& h) { return h.CountEndTurns(Game().GetLocalSide(), false); }
    void EndTurnWithSendState(XTurnSendState state, const wchar_t* tip, const char* line);
    // Makes the fixture's game a network game with both players at the table. The id 5 has to
    // match the key under which tests put the game's record in the store, and the names in present
    // have to match the players' names. The caller keeps turnNet alive for the whole test body.
    void UseNetwork(TurnNet& turnNet) {
        Game().SetModeFlags(kModeNetwork);
        Game().SetGameId(5);
        Game().GetLocalPlayer().SetName(L"Ann");
        Game().GetOpponent().SetName(L"Bob");
        turnNet.present = {"Ann", "Bob"};
        SetNetPlay(&turnNet);
    }
};

// The table pins two choices. Flags 0x41 carry the 0x01 bit as well and still save to the career
// folder, so 0x40 wins. Flags 0x200 save only once a turn has ended: with 0 ended turns there is
// no path, with 1 it is the lan folder. An expected null stands for an empty path.
TEST(EndOfTurnRules, TheAutomaticSaveByKindOfGame) {
    const struct {
        int32_t flags, ended;
        const char* path;
    } cases[] = {
        {0x40, 0, "./savegame/career/autosave.svg"}, {0x41, 3, "./savegame/career/autosave.svg"},
        {0x01, 0, "./savegame/autosave.svg"},        {0x20, 2, "./savegame/autosave.svg"},
        {0x200, 1, "./savegame/lan/autosave.svg"},   {0x400, 1, "./savegame/lan/autosave.svg"},
        {0x200, 0, nullptr},                         {0x100, 4, nullptr},
        {0x800, 1, nullptr},
    };
    // Before the user folders are set up the old place serves; afterwards the user folder's.
    const std::string savedUserDir = gUserDataDir;
    for (const std::string& user : {std::string(), std::string("/home/u/.local/share/Quorvath")}) {
        gUserDataDir = user;
        const std::string root = user.empty() ? std::string() : user + "/savegame";
        for (const auto& c : cases) {
            const std::string path = AutosavePathFor(c.flags, c.ended);
            std::string expected = c.path ? c.path : "";
            // Only the leading "./savegame" is exchanged for the user's root, so
            // "./savegame/lan/autosave.svg" is expected as the root followed by
            // "/lan/autosave.svg". A kind of game without an automatic save stays empty in both
            // rounds and must not turn into the bare root.
            if (!root.empty() && !expected.empty()) expected = root + expected.substr(std::string("./savegame").size());
            EXPECT_EQ(path, expected) << c.flags << " under " << root;
        }
    }
    // The folder is a global that other tests read too. The checks above are EXPECTs, which do not
    // leave the test, so this line is reached even after a mismatch.
    gUserDataDir = savedUserDir;
}

TEST(EndOfTurnRules, HideAIThinking) {
    // Setting 1 hides in a window only, 2 in full screen only, 3 in both and 0 in neither. The
    // last two rows are values outside that range: -1 has all bits set and yet hides nothing in
    // full screen, so the setting cannot be tested as a plain bit mask.
    const struct {
        int32_t setting;
        bool windowed, hides;
    } cases[] = {{0, true, false}, {0, false, false}, {1, true, true}, {1, false, false}, {2, true, false},
                 {2, false, true}, {3, true, true},   {3, false, true}, {4, true, false}, {-1, false, false}};
    for (const auto& c : cases) EXPECT_EQ(HidesWhileComputerPlays(c.setting, c.windowed), c.hides) << c.setting;
}

TEST_F(EndOfTurnTest, AgainstTheComputerTheTurnGoesToItAndItsTurnIsShown) {
    Game().SetModeFlags(kModeSingle);
    Game().SetPhase(kPhaseDisclose);
    Game().GetOpponent().computer = 1;
    // The computer player answers with a turn of its own.
    screen->computerTurn = [] {
        // A scratch game serves only to record side 2's end of turn and write it out. The shared
        // stream is where the screen looks for the turn once the computer has played; it is
        // emptied first so that it holds this turn alone.
        XGameData other;
        other.GetMainHistory().Append(std::make_unique<XEndTurnCmd>(2));
        gLocalTurnStream->Reset();
        other.GetMainHistory().Write(*gLocalTurnStream);
    };
    EXPECT_EQ(screen->onBeginEndTurn(), 0);
    EXPECT_EQ(EndTurns(Game().GetPreviousHistory()), 1);
    EXPECT_EQ(Game().GetPhase(), kPhaseShowMovement);
    // The computer's end of turn waits to be shown.
    ASSERT_NE(Game().GetMainHistory().GetCurrent(), nullptr);
    EXPECT_EQ(Game().GetMainHistory().GetCurrent()->GetTypeId(), cmdtype::kEndTurn);
    EXPECT_EQ(SavesWritten(), (std::vector<std::string>{AutoSavePath(kModeSingle)}));
    EXPECT_EQ(log.Count("Receiving turn..."), 1);
    EXPECT_EQ(log.Count("Turn received"), 1);
    // The fixture gives the players no names, so both places in the line are empty. The network
    // tests expect the same line with Ann and Bob.
    EXPECT_EQ(log.Count("SendTurn from onBeginEndTurn; player = , opponent = "), 1);
}

TEST_F(EndOfTurnTest, TheWindowIsMinimisedWhileTheComputerPlaysAndFlashesAfterIt) {
    // The flash and the sound need two things: the window was minimised and maxAfter is set. The
    // row {3, false, 0} separates them, as it minimises and then stays quiet. Rows that do not
    // minimise are quiet although maxAfter is 1.
    const struct {
        int32_t hide;
        bool fullScreen;
        int32_t maxAfter;
        bool minimised, called;
    } cases[] = {
        {0, false, 1, false, false}, {1, false, 1, true, true},  {1, true, 1, false, false},
        {2, false, 1, false, false}, {2, true, 1, true, true},   {3, false, 0, true, false},
        {3, true, 1, true, true},
    };
    Game().SetModeFlags(kModeSingle);
    Game().GetOpponent().computer = 1;
    for (const auto& c : cases) {
        const std::string name = std::to_string(c.hide) + (c.fullScreen ? " full screen" : " windowed");
        SetSettingInt("misc", "HideAIThinking", c.hide);
        SetSettingInt("misc", "MaxAfterAIThinking", c.maxAfter);
        int32_t width = 0, height = 0;
        nullWindow->setMode(plat::WindowMode{c.fullScreen, 1024, 768, 0}, &width, &height);
        nullWindow->shows.clear();
        nullWindow->flashes = 0;
        sounds.files.clear();
        // Minimised before the computer's turn, not after it.
        bool minimisedWhilePlaying = false;
        screen->computerTurn = [&] {
            // The list of shows was cleared just before, so an entry seen here was made before the
            // computer's turn. The later comparison with exactly one kMinimize then proves that no
            // second show followed.
            minimisedWhilePlaying = !nullWindow->shows.empty();
            // The computer leaves no turn behind, so nothing waits to be shown and only the
            // window's behaviour is under test.
            gLocalTurnStream->Reset();
        };
        // One screen serves all rows. The round before left an end of turn in the history and
        // moved the phase on, so both histories and the phase are put back before the turn is
        // ended again.
        Game().GetMainHistory().Clear();
        Game().GetPreviousHistory().Clear();
        Game().SetPhase(kPhaseDisclose);
        EXPECT_EQ(screen->onBeginEndTurn(), 0) << name;
        EXPECT_EQ(minimisedWhilePlaying, c.minimised) << name;
        EXPECT_EQ(nullWindow->shows, c.minimised ? std::vector<plat::ShowCommand>{plat::ShowCommand::kMinimize}
                                                 : std::vector<plat::ShowCommand>{})
            << name;
        EXPECT_EQ(nullWindow->flashes, c.called ? 1 : 0) << name;
        EXPECT_EQ(sounds.files, c.called ? std::vector<std::string>{"./data/new_turn.wav"} : std::vector<std::string>{})
            << name;
    }
}

// A view that notes how many tips the player had seen when the first country's flag left it.
class FlagNotingView : public ingametest::FakeView {
public:
    explicit FlagNotingView(const ingametest::DialogPlayer& player) : player_(player) {}
    void PlayEvent(const XViewEvent& e) override {
        // The base class takes the event first and keeps its own record. The optional stays empty
        // if no such removal comes, which differs from a removal seen before the first tip, where
        // it holds 0.
        FakeView::PlayEvent(e);
        if (e.kind == kViewEventUnitRemoved && e.executor == CountryUid(1) + 1)
            tipsBefore = player_.tips.size();
    }
    std::optional<size_t> tipsBefore;

private:
    const ingametest::DialogPlayer& player_;
};

TEST_F(EndOfTurnTest, HotSeatSidesChangePlacesEachWithItsOwnCamera) {
    FlagNotingView flagView(player);
    SetBattlefieldView(&flagView);
    auto other = BareGame(kModeHotSeat, kPhaseShowMovement);
    other->SwapPlayers();
    other->GetLocalPlayer().SetName(L"Bob");
    // The other side's stored camera is all 9 and the camera in the view is set to all 5 below.
    // After the swap the 5 must be in the first game and the 9 in the view, so a camera that was
    // lost or mixed up shows at once.
    other->savedCamera.fill(9.0f);
    // The game is about to be moved into the screen. The plain pointers are kept to check
    // afterwards that the two game objects themselves changed places and were not copied.
    XGameData* otherGame = other.get();
    XGameData* firstGame = &Game();
    screen->SetAIGame(std::move(other));
    Game().SetPhase(kPhaseDisclose);
    std::fill(std::begin(flagView.camera), std::end(flagView.camera), 5.0f);

    EXPECT_EQ(screen->onBeginEndTurn(), 0);
    // The noting view is a local of this test, so the fixture's view is put back before the
    // checks; an ASSERT that leaves early would otherwise let the teardown meet a destroyed view.
    SetBattlefieldView(&view);
    EXPECT_EQ(screen->GetGame(), otherGame);
    EXPECT_EQ(screen->GetAIGame(), firstGame);
    EXPECT_EQ(firstGame->GetPreviousHistory().CountEndTurns(1, false), 1);
    EXPECT_EQ(firstGame->savedCamera[0], 5.0f);
    EXPECT_EQ(flagView.camera[0], 9.0f) << "the other side's own camera";
    EXPECT_EQ(otherGame->GetPhase(), kPhaseShowMovement);
    EXPECT_EQ(log.Count("Show Movement"), 1);
    // The turn just played waits in the other side's history to be shown there.
    EXPECT_EQ(otherGame->GetMainHistory().Count(), 2);
    EXPECT_EQ(otherGame->GetMainHistory().CountApplied(), 0);
    // The display of that turn opens with the notice calling the other side's player, the last
    // tip; the history's models, the first side's flag among them, left the view before it.
    ASSERT_FALSE(player.tips.empty());
    EXPECT_EQ(player.tips.back().id, 1);
    EXPECT_EQ(player.tips.back().text, L"Bob takes the seat");
    ASSERT_TRUE(flagView.tipsBefore.has_value());
    // The notice is the last tip, so a flag removed before it saw at most size minus one tips. Had
    // it been removed after the notice, the two numbers would be equal and the check would fail.
    EXPECT_LT(*flagView.tipsBefore, player.tips.size());
    EXPECT_EQ(SavesWritten(), (std::vector<std::string>{AutoSavePath(kModeHotSeat)}));
}

// Without the other side's game the screen keeps the one it has, says why, and shows nothing of a
// turn that is not there.
TEST_F(EndOfTurnTest, WithoutTheOtherSidesGameTheHotSeatGameStays) {
    XGameData* game = &Game();
    Game().SetPhase(kPhaseDisclose);
    EXPECT_EQ(screen->onBeginEndTurn(), 0);
    EXPECT_EQ(screen->GetGame(), game);
    EXPECT_EQ(screen->GetAIGame(), nullptr);
    EXPECT_EQ(log.Count("SwapHotSeatSides: no game of the other side"), 1);
    EXPECT_EQ(log.Count("Show Movement"), 0);
    EXPECT_EQ(player.CountTips(1), 0) << "no other player is called to the screen";
    EXPECT_EQ(EndTurns(Game().GetPreviousHistory()), 1) << "the turn itself was handed over";
}

TEST_F(EndOfTurnTest, ALanGameKeepsItsTurnAndSavesOnlyAfterItsFirstTurn) {
    Game().SetModeFlags(0x200);
    Game().SetPhase(kPhaseDisclose);
    EXPECT_EQ(screen->onBeginEndTurn(), 0);
    // No turn had ended when the save was due, and for flags 0x200 with 0 ended turns
    // AutosavePathFor gives no path. The end of turn checked next is recorded all the same.
    EXPECT_TRUE(SavesWritten().empty());
    EXPECT_EQ(EndTurns(Game().GetPreviousHistory()), 1);
    EXPECT_EQ(Game().GetPhase(), kPhaseShowMovement);
    EXPECT_EQ(gLocalTurnStream->Size(), 0);
    EXPECT_EQ(log.Count("SendTurn from onBeginEndTurn"), 0);
}

TEST_F(EndOfTurnTest, EnteredInTheMovementDisplayNoSaveIsWritten) {
    Game().SetModeFlags(kModeSingle);
    Game().GetOpponent().computer = 1;
    screen->computerTurn = [] { gLocalTurnStream->Reset(); };
    // The phase from which the turn is ended is what suppresses the save: the same kind of game
    // does save when it comes from the disclose phase. The turn itself is still handed over.
    Game().SetPhase(kPhaseShowMovement);
    screen->onBeginEndTurn();
    EXPECT_TRUE(SavesWritten().empty());
    EXPECT_EQ(EndTurns(Game().GetPreviousHistory()), 1);
}

// A full disk: the turn stays on the screen with the reason, nothing leaves, the screen is not
// taken for an opponent's departure, and the end-phase button ends the same turn again.
TEST_F(EndOfTurnTest, ATurnTheDiskCannotStoreStaysOpenAndIsSentByTheNextEnd) {
    TurnStore store;
    store.records[5] = XNetGameInfo{0, "Ann", "Bob", 86400.0f};
    store.accepts = false;
    store.writeFailure = "No space left on device";
    TurnNet turnNet;
    UseNetwork(turnNet);
    turnNet.server = true;
    turnNet.session = false;
    // The record's counts 3 and 2 differ on purpose from the 1 and 0 in the history, so the two
    // log lines below show which source each number came from.
    turnNet.turns.side1 = 3;
    turnNet.turns.side2 = 2;
    Game().SetPhase(kPhaseDisclose);

    EXPECT_EQ(screen->onBeginEndTurn(), 0);
    EXPECT_EQ(store.writes, 1);
    // The end of turn is recorded before the store is asked, so a refusal finds it in the main
    // history already. It stays there, and the phase stays at the end of the turn. The return
    // value 0 tells nothing, as a turn that was sent returns 0 too.
    EXPECT_EQ(EndTurns(Game().GetMainHistory()), 1);
    EXPECT_EQ(EndTurns(Game().GetPreviousHistory()), 0) << "nothing counted as handed over";
    EXPECT_EQ(Game().GetPhase(), kPhaseEndTurn);
    EXPECT_EQ(log.Count("SendTurn from onBeginEndTurn; player = Ann, opponent = Bob"), 1);
    EXPECT_EQ(log.Count("in history: player turn# 1, opponent turn# 0"), 1);
    EXPECT_EQ(log.Count("in game_record: player turn# 3, opponent turn# 2"), 1);
    EXPECT_EQ(log.Count("could not be stored: No space left on device"), 1);
    ASSERT_EQ(player.boxes.size(), 1u);
    EXPECT_EQ(player.boxes[0], L"not stored: No space left on device");
    EXPECT_TRUE(turnNet.calls.empty()) << "nothing asked of the server";
    EXPECT_FALSE(screen->Network().HasOpponentLeft()) << "the open turn is the player's, not a departure";

    // Ending again while the disk is still full changes nothing and says so again.
    EXPECT_EQ(screen->Phases().EndOfTurn().EndTurnAgain(), 0);
    EXPECT_EQ(store.writes, 2);
    EXPECT_EQ(player.boxes.size(), 2u);
    // A retry uses the end of turn already recorded. A second one would be counted as another turn
    // of this side.
    EXPECT_EQ(EndTurns(Game().GetMainHistory()), 1) << "one end of turn, never recorded twice";

    store.accepts = true;
    // Only the store's answer has changed. The third write is accepted, the turn moves from the
    // main history to the previous one, and the 1 returned here sets a sent turn apart from the 0
    // of the refused retry.
    EXPECT_EQ(screen->Phases().EndOfTurn().EndTurnAgain(), 1);
    EXPECT_EQ(store.writes, 3);
    EXPECT_EQ(EndTurns(Game().GetPreviousHistory()), 1) << "one end of turn, sent once";
    EXPECT_EQ(Game().GetMainHistory().Count(), 0);
    EXPECT_EQ(turnNet.calls, (std::vector<std::string>{"update 1 5 "}));
    EXPECT_EQ(log.Count("!-!-!-!-! Sending turn !-!-!-!-!-!"), 1);
    ASSERT_FALSE(player.tips.empty());
    EXPECT_EQ(player.tips.back().text, L"their turn");
    EXPECT_EQ(XPhasesRoom::TurnEnd().endingTurn, 0);
    EXPECT_EQ(screen->Phases().EndOfTurn().EndTurnAgain(), 0) << "a sent turn is not ended again";
}

TEST_F(EndOfTurnTest, WithTheOpponentAtTheTableTheScreenWaitsForItsTurnInTheMovementDisplay) {
    TurnStore store;
    store.records[5] = XNetGameInfo{0, "Ann", "Bob", 86400.0f};
    TurnNet turnNet;
    UseNetwork(turnNet);
    turnNet.turns.chessClock = 900;
    Game().SetPhase(kPhaseDisclose);
    // Something in the shared stream is no network opponent's turn: it stays unread.
    const uint8_t stray[4] = {1, 2, 3, 4};
    gLocalTurnStream->Write(stray, 4);

    EXPECT_EQ(screen->onBeginEndTurn(), 0);
    EXPECT_EQ(store.writes, 1);
    EXPECT_EQ(Game().GetPhase(), kPhaseShowMovement);
    EXPECT_EQ(log.Count("Receiving turn..."), 1);
    EXPECT_EQ(log.Count("Show Movement"), 1);
    EXPECT_EQ(Game().GetMainHistory().Count(), 0);
    EXPECT_EQ(gLocalTurnStream->Size(), 4);
    // The record's clock, less the frames the turn's tip stood.
    EXPECT_NEAR(Game().chessClockLimit, 900.0f, 0.1f);
}

// The turn handed to the server with the opponent at the table: the tip says it is sent only
// when the server has it.
void EndOfTurnTest::EndTurnWithSendState(XTurnSendState state, const wchar_t* tip, const char* line) {
    TurnStore store;
    store.records[5] = XNetGameInfo{0, "Ann", "Bob", 86400.0f};
    TurnNet turnNet;
    UseNetwork(turnNet);
    turnNet.sendState = state;
    Game().SetPhase(kPhaseDisclose);

    EXPECT_EQ(screen->onBeginEndTurn(), 0);
    EXPECT_EQ(turnNet.calls, (std::vector<std::string>{"update 1 5 "}));
    // How often the state is asked depends on how long the screen waits for the send, so only a
    // lower bound is checked.
    EXPECT_GE(turnNet.sendStateAsked, 1);
    ASSERT_FALSE(player.tips.empty());
    EXPECT_EQ(player.tips.back().text, tip);
    EXPECT_EQ(log.Count(line), 1);
    EXPECT_EQ(XPhasesRoom::TurnEnd().endingTurn, 0);
    EXPECT_EQ(Game().GetPhase(), kPhaseShowMovement) << "the screen waits for the opponent's turn either way";
}

TEST_F(EndOfTurnTest, ATurnTheServerTookIsSaidToBeSent) {
    EndTurnWithSendState(XTurnSendState::kSent, L"their turn", "turn of game 5 sent");
}

TEST_F(EndOfTurnTest, ATurnKeptForWantOfTheServerIsSaidToBeKept) {
    EndTurnWithSendState(XTurnSendState::kKept, L"kept", "turn of game 5 kept, to be sent when the server can be reached");
    EXPECT_EQ(log.Count("turn of game 5 sent"), 0);
}

// A screen off the window tree has no frames to wait for the send with: it says what it knows.
TEST_F(EndOfTurnTest, ATurnStillOnItsWayIsNeverSaidToBeSent) {
    // The state stays at kSending for the whole test, so the wait cannot end with a sent turn. The
    // player then gets the same tip and log line as for a turn that was kept.
    EndTurnWithSendState(XTurnSendState::kSending, L"kept",
                         "turn of game 5 kept, to be sent when the server can be reached");
    EXPECT_EQ(log.Count("turn of game 5 sent"), 0);
}

TEST_F(EndOfTurnTest, WithoutTheOpponentAtTheTableTheScreenIsLeftAfterTheTurn) {
    TurnStore store;
    store.records[5] = XNetGameInfo{0, "Ann", "Bob", 86400.0f};
    TurnNet turnNet;
    UseNetwork(turnNet);
    // Replaces the list set by UseNetwork, leaving the local player alone at the table. The turn
    // is still written to the store, but the screen neither waits for an answer nor enters the
    // movement display.
    turnNet.present = {"Ann"};
    Game().SetPhase(kPhaseDisclose);

    EXPECT_EQ(screen->onBeginEndTurn(), 0);
    EXPECT_EQ(store.writes, 1);
    EXPECT_EQ(log.Count("Receiving turn..."), 0);
    EXPECT_EQ(log.Count("!-!-!-!-! Sending turn !-!-!-!-!-!"), 0);
    EXPECT_NE(Game().GetPhase(), kPhaseShowMovement);
}

TEST_F(EndOfTurnTest, NetworkLagLeavesTheTurnOpen) {
    TurnNet turnNet;
    UseNetwork(turnNet);
    turnNet.arrived = false;
    Game().SetPhase(kPhaseDisclose);
    EXPECT_EQ(screen->onBeginEndTurn(), 0);
    EXPECT_EQ(turnNet.asked, 1);
    ASSERT_EQ(player.tips.size(), 1u);
    EXPECT_EQ(player.tips[0].text, L"lag");
    // The opponent's turn is asked for before anything is recorded. With lag the history stays
    // empty, the phase does not change and both flags checked below are released, so the player
    // can end the turn again later.
    EXPECT_EQ(Game().GetMainHistory().Count(), 0);
    EXPECT_EQ(Game().GetPhase(), kPhaseDisclose);
    EXPECT_EQ(XPhasesRoom::TurnEnd().endingTurn, 0);
    EXPECT_EQ(XPhasesRoom::TurnEnd().lagBoxOpen, 0);
}

TEST_F(EndOfTurnTest, TheCameraFileKeepsAnglesAndPosition) {
    TurnNet turnNet;
    UseNetwork(turnNet);
    turnNet.cameraPath = dir.str() + "/camera.bin";
    // Pitch 0.3 and yaw 1.1 (rows of Rx * Ry), at (10, 20, 30).
    const float sp = std::sin(0.3f), cp = std::cos(0.3f), sy = std::sin(1.1f), cy = std::cos(1.1f);
    // The matrix is stored by rows with the position in elements 12 to 14. The pitch can be read
    // back from element 9, which is -sin(0.3), and the yaw from elements 0 and 2, which are
    // cos(1.1) and -sin(1.1).
    const float camera[16] = {cy, 0, -sy, 0, sp * sy, cp, sp * cy, 0, cp * sy, -sp, cp * cy, 0, 10, 20, 30, 1};
    std::copy(std::begin(camera), std::end(camera), std::begin(view.camera));
    screen->SaveGameCamera();
    const auto bytes = plat::ReadWholeFile(turnNet.cameraPath);
    ASSERT_TRUE(bytes);
    // Three angles and three coordinates of 4 bytes each make 24 bytes, so the file holds them and
    // not the 64 bytes of the whole matrix.
    EXPECT_EQ(bytes->size(), 24u);

    // The view's camera is wiped, so the values read next can only come from the file.
    std::fill(std::begin(view.camera), std::end(view.camera), 0.0f);
    float angles[3], position[3];
    EXPECT_TRUE(screen->LoadGameCamera(angles, position));
    EXPECT_NEAR(angles[0], 0.3f, 1e-5);
    EXPECT_NEAR(angles[1], 1.1f, 1e-5);
    EXPECT_EQ(angles[2], 0.0f);
    EXPECT_EQ(position[0], 10.0f);
    EXPECT_EQ(position[1], 20.0f);
    EXPECT_EQ(position[2], 30.0f);

    // Without a file the current camera stands in.
    turnNet.cameraPath = dir.str() + "/none.bin";
    // Element 12 is the x position. A value that is in neither the file nor the wiped camera shows
    // that the arrays are filled from the view even when the call returns false.
    view.camera[12] = 7.0f;
    EXPECT_FALSE(screen->LoadGameCamera(angles, position)) << "no turn of this game ended here";
    EXPECT_EQ(position[0], 7.0f);
}

}  // namespace
