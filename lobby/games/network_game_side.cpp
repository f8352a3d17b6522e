/*
 * Carries what the chat receives into the game on screen and sends that game's histories back
 * through the chat link. Calls that need a network game look it up anew through RunningNetworkGame
 * and give up without one, so no game pointer is kept between calls. Histories are written to a
 * memory stream, which StreamBytes copies into a byte vector. The chat link is given spans over
 * these vectors, so they must stay alive during the send.
 */
#include "lobby/games/network_game_side.h"

#include <cmath>
#include <string>
#include <vector>

#include "core/base/streams/memory_stream.h"
#include "core/base/texts/string_helpers.h"
#include "core/base/user_data/log.h"
#include "ingame/game_screen.h"
#include "ingame/network/net_play.h"
#include "lobby/games/network_game_start.h"
#include "model/game_data.h"
#include "model/history/shared_command_streams.h"
#include "net/links/chat_link.h"

namespace {

XScreenChatGameSide gScreenChatGameSide;

XGameData* RunningNetworkGame() {
    XGameScreen* screen = CurrentGameScreen();
    if (!screen) return nullptr;
    XGameData* game = screen->GetGame();
    // One of the two mode bits is enough, so a watched game counts as well. The id must be above
    // 0, which leaves 0 free as RunningGameId's answer for no game.
    if (!game || (game->GetModeFlags() & (kModeNetwork | kModeObserving)) == 0 || game->GetGameId() <= 0) return nullptr;
    return game;
}

std::vector<uint8_t> StreamBytes(XMemoryStream& stream) {
    // A negative size would become a huge number in the cast to size_t, so it is raised to 0
    // first.
    std::vector<uint8_t> bytes(static_cast<size_t>(std::max(0, stream.Size())));
    // Writing has left the position behind the data; without going back to the start the read
    // would find nothing.
    stream.Seek(0, 0);
    // A failed read gives an empty vector, not one full of zeros.
    if (!bytes.empty() && stream.Read(bytes.data(), static_cast<int32_t>(bytes.size())) <= 0) bytes.clear();
    return bytes;
}

std::string OpponentAlias(const XGameData& game) {
    return WStringToString(game.GetOpponent().GetName());
}

}  // namespace

XScreenChatGameSide& ScreenChatGameSide() {
    return gScreenChatGameSide;
}

int32_t XScreenChatGameSide::RunningGameId() {
    XGameData* game = RunningNetworkGame();
    return game ? game->GetGameId() : 0;
}

bool XScreenChatGameSide::HasGameScreen() {
    XGameScreen* screen = CurrentGameScreen();
    // Any game on the screen counts here, also one that RunningNetworkGame would turn down.
    return screen && screen->GetGame();
}

void XScreenChatGameSide::AppendToSyncStream(std::span<const uint8_t> bytes) {
    if (!RunningNetworkGame() || bytes.empty()) return;
    // Must come before the write, which uses the shared stream without a test of its own.
    EnsureSharedCommandStreams();
    gLiveCommandStream->Write(bytes.data(), static_cast<int32_t>(bytes.size()));
}

void XScreenChatGameSide::SetChessClock(int32_t seconds) {
    if (XGameData* game = RunningNetworkGame()) game->chessClockLimit = static_cast<float>(seconds);
}

int32_t XScreenChatGameSide::PreviousTurnEndTurns() {
    XGameData* game = RunningNetworkGame();
    if (!game) return 0;
    // The counts of both sides are added: 4 and 3 give 7.
    return game->GetPreviousHistory().CountEndTurns(1, false) + game->GetPreviousHistory().CountEndTurns(2, false);
}

void XScreenChatGameSide::SetObserverCatchUp(int32_t endTurns) {
    // The leading :: picks the free function; without it the method would call itself without end.
    if (CurrentGameScreen()) ::SetObserverCatchUp(endTurns);
}

void XScreenChatGameSide::OnOpponentJoined(const std::string& alias) {
    XGameData* game = RunningNetworkGame();
    if (!game) return;
    XNetPlay& net = GetNetPlay();
    // Needs no null test, since RunningNetworkGame has just found its game through this screen.
    XGameScreen* screen = CurrentGameScreen();
    if (screen->GetPlayersOnlineState() < 2 && net.IsServerSessionOn()) {
        screen->StopWaitingForOpponent();
        // The game is looked up again because the pointer from before StopWaitingForOpponent may
        // no longer hold.
        game = RunningNetworkGame();
        if (!game) return;
    }
    const int32_t phase = game->GetPhase();
    // In these two phases the opponent gets neither the history nor the clock.
    if (phase == kPhaseEndTurn || phase == kPhaseShowMovement) return;
    XMemoryStream history(kDefaultMemoryBlockSize);
    game->GetMainHistory().Write(history);
    const std::string gameIdText = std::to_string(game->GetGameId());
    // The receiver is the opponent named by the game itself; the alias passed in only goes to the
    // log.
    const std::string opponent = OpponentAlias(*game);
    XChatLink& chat = GetChatLink();
    const std::vector<uint8_t> bytes = StreamBytes(history);
    chat.SendHistoryChunk(gameIdText, std::span<const uint8_t>(bytes), opponent);
    // The clock travels in whole seconds, so a limit of 89.7 is sent as 89.
    chat.SendGameValue(opponent, gameIdText, static_cast<int32_t>(game->chessClockLimit));
    LogNotice("Opponent joined game # %d (%s)", game->GetGameId(), alias.c_str());
}

void XScreenChatGameSide::LogOpponentLeft(const std::string& alias) {
    if (XGameData* game = RunningNetworkGame()) LogNotice("Opponent left game #%d (%s)", game->GetGameId(), alias.c_str());
}

void XScreenChatGameSide::SendSyncHistory(const std::string& watcher) {
    XGameData* game = RunningNetworkGame();
    if (!game) return;
    // A watcher is answered only while it is the local player's turn, except in a persona game,
    // which answers on either turn.
    if (!game->IsLocalTurn() && !GetNetPlay().IsPersonaGame()) return;
    XHistory& previous = game->GetPreviousHistory();
    XHistory& main = game->GetMainHistory();
    // The end turns of both sides are summed for each history, so the watcher gets one counter
    // with each block of bytes.
    const int32_t olderCount = previous.CountEndTurns(1, false) + previous.CountEndTurns(2, false);
    const int32_t newerCount = main.CountEndTurns(1, false) + main.CountEndTurns(2, false);
    XMemoryStream older(kDefaultMemoryBlockSize);
    XMemoryStream newer(kDefaultMemoryBlockSize);
    previous.Write(older);
    main.Write(newer);
    const std::vector<uint8_t> olderBytes = StreamBytes(older);
    const std::vector<uint8_t> newerBytes = StreamBytes(newer);
    GetChatLink().SendSyncCounters(watcher, std::to_string(game->GetGameId()), olderCount, newerCount,
                                   std::span<const uint8_t>(olderBytes), std::span<const uint8_t>(newerBytes));
    // The three numbers are the older end turns, the newer end turns and the bytes of both
    // histories together.
    LogNotice("SendSyncHistory: %d/%d/%d", olderCount, newerCount,
              static_cast<int32_t>(olderBytes.size() + newerBytes.size()));
}

void XScreenChatGameSide::ExitToMenu() {
    if (XGameScreen* screen = CurrentGameScreen()) screen->ExitToMenu();
}

// Passes the record to the free function of the same name, chosen by the leading ::. No game
// screen has to exist before, as that function opens one after its own checks of the chat, the
// scenario and the country list.
void XScreenChatGameSide::StartNetworkGame(const XNetGameRecord& record) {
    ::StartNetworkGame(record);
}
