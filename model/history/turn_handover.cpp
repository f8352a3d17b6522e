/*
 * Passes finished turns between the game copies and into the store of a network game. SendTurn
 * chooses by the network bit: a local turn goes into gLocalTurnStream, a network turn through the
 * net game link. PullSharedCommands is the receiving end for the shared streams. Frames are
 * written out before the main history moves into the previous one, and a failed store returns
 * before that move, so the same turn can be sent again.
 */
#include "model/history/turn_handover.h"

#include <string>

#include "core/base/user_data/log.h"
#include "core/base/streams/memory_stream.h"
#include "core/base/texts/string_helpers.h"
#include "model/game_data.h"
#include "model/game_phases.h"
#include "model/history/history.h"
#include "model/links/local_game_link.h"
#include "model/links/net_game_link.h"
#include "model/player.h"
#include "model/history/shared_command_streams.h"

namespace {

// The main history's frames into the stream, from its start.
void WriteMainHistory(XGameData& game, XMemoryStream& stream) {
    // Emptying the stream first keeps the tail of a longer earlier turn from following a shorter
    // new one.
    stream.Reset();
    stream.Seek(0, 0);
    game.GetMainHistory().Write(stream);
}

// Call this only after the frames have been written out, since it takes them from the main
// history.
void MoveMainIntoPrevious(XGameData& game) {
    game.GetMainHistory().AppendTo(game.GetPreviousHistory(), false, false);
}

// Reads every frame of the stream from its start into the main history; all of it is pending.
void ReadIntoMain(XGameData& game, XMemoryStream& stream) {
    stream.Seek(0, 0);
    XHistory& main = game.GetMainHistory();
    main.Read(stream, false);
    main.MoveToStart();
}

int32_t SendLocalTurn(XGameData& game) {
    const bool hotSeat = (game.GetModeFlags() & kModeHotSeat) != 0;
    if (!hotSeat && !game.GetLocalPlayer().IsComputer()) {
        // The event fires before the history is written, so commands its handlers might add would
        // still travel with this turn.
        if (XLocalGameLink* link = GetLocalGameLink()) link->FireEvent(game, kEventOnEndTurn, 1);
    }
    EnsureSharedCommandStreams();
    WriteMainHistory(game, *gLocalTurnStream);
    MoveMainIntoPrevious(game);
    return 1;
}

// A refused write of the turn: its reason in the log and for the caller.
int32_t TurnNotStored(XNetGameLink& link, int32_t gameId, const char* file, std::string* failure) {
    std::string why = link.LastWriteFailure();
    if (why.empty()) why = "the game's folder refused it";
    LogError("XGameData::SendTurn: the turn of game %d could not be stored as %s: %s", gameId, file,
             why.c_str());
    if (failure) *failure = why;
    return 0;
}

int32_t SendNetworkTurn(XGameData& game, std::string* failure) {
    XNetGameLink* link = GetNetGameLink();
    XNetGameInfo record;
    if (!link || !link->GetGameRecord(game.GetGameId(), record)) {
        LogError("XGameData::SendTurn: no stored record of network game %d", game.GetGameId());
        if (failure) *failure = "the game is not stored on this computer";
        return 0;
    }
    const std::string& ownAlias = game.GetLocalSide() == 1 ? record.alias1 : record.alias2;
    const bool aiGame = IsAIOpponentName(record.alias1) || IsAIOpponentName(record.alias2);
    // True only in the copy that plays the computer's side. If alias2 is the AI name, local side 2
    // takes the mentor path and local side 1 the ordinary one.
    const bool bAIsTurn = aiGame && IsAIOpponentName(ownAlias);
    LogDebug("XGameData::SendTurn(). bAIsTurn = %d, sending turn of %s!", bAIsTurn ? 1 : 0,
             WStringToString(game.GetLocalPlayer().GetName()).c_str());

    // This happens before the turn is stored. A retry after a failed store does not double the
    // frames, because WriteMainHistory starts the stream anew.
    if (gNetworkAIGame) {
        EnsureSharedCommandStreams();
        WriteMainHistory(game, *gPersonaTurnStream);
    }

    XMemoryStream frames(kDefaultMemoryBlockSize);
    if (bAIsTurn) {
        game.GetMainHistory().Write(frames);
        frames.Seek(0, 0);
        if (!link->WritePendingMentorNote(game.GetGameId(), frames))
            return TurnNotStored(*link, game.GetGameId(), "mentor.out", failure);
        MoveMainIntoPrevious(game);
        return 1;
    }

    // The opponent's turn received earlier goes into the game's archive before ours leaves.
    XMemoryStream received(kDefaultMemoryBlockSize);
    if (link->ReadGamePacketIn(game.GetGameId(), received)) {
        received.Seek(0, 0);
        // The received packet is deleted only once the archive holds it. If the append fails, the
        // packet stays for the next send to try again, and our own turn still goes out.
        if (link->AppendGameHistory(game.GetGameId(), received)) {
            link->DeleteGamePacketIn(game.GetGameId());
        } else {
            LogError("Could not store turn. Packet in has been left intact.");
        }
    }
    // A waiting turn is never replaced. The test comes after the archiving, so a stalled upload
    // does not hold back the opponent's received turn.
    if (link->OpenGamePacketOut(game.GetGameId())) {
        LogError("XGameData::SendTurn: an earlier turn of game %d still waits for the server", game.GetGameId());
        if (failure) *failure = "an earlier turn still waits for the server";
        return 0;
    }
    game.GetMainHistory().Write(frames);
    frames.Seek(0, 0);
    if (!link->WritePendingTurn(game.GetGameId(), frames))
        return TurnNotStored(*link, game.GetGameId(), "packet.out", failure);
    MoveMainIntoPrevious(game);
    return 1;
}

}  // namespace

int32_t PullSharedCommands(XGameData& game) {
    EnsureSharedCommandStreams();
    // The network bit 0x100 lies outside this mask: flags 0x100 go on to the persona stream below,
    // while flags 16 read the local one.
    if ((game.GetModeFlags() & 0xFF) != 0) {
        ReadIntoMain(game, *gLocalTurnStream);
        return 1;
    }
    // The size test keeps an emptied stream from being read as a turn, and the reset after reading
    // keeps the same turn from being taken twice.
    if (gNetworkAIGame && gPersonaTurnStream->Size() > 0) {
        ReadIntoMain(game, *gPersonaTurnStream);
        gPersonaTurnStream->Reset();
    }
    return 0;
}

int32_t SendTurn(XGameData& game, std::string* failure) {
    if (game.GetModeFlags() & kModeNetwork) return SendNetworkTurn(game, failure);
    return SendLocalTurn(game);
}

void NormaliseLocalTurnStream(XGameData& game) {
    EnsureSharedCommandStreams();
    XHistory scratch(game);
    gLocalTurnStream->Seek(0, 0);
    scratch.Read(*gLocalTurnStream, false);
    // From here until the write below, the scratch history holds the only copy of the turn, so the
    // read has to come before the reset.
    gLocalTurnStream->Reset();
    scratch.Write(*gLocalTurnStream);
    scratch.Clear();
}
