#pragma once
// Where the combat stage's commands go: the player appends each to its game through its history
// (and counts what the rules refuse); tests record them. Every command is offered only after the
// rules' own check on the player's game said it can be made, so the sink sees no refusable command.
#include <array>
#include <cstdint>
#include <functional>

#include "model/commands/basic_cmd.h"

class XGameData;

using ai2CommandSink = std::function<int(XBasicCmdPtr command)>;

// Which step of the combat stage made a command the rules refused before it was offered. 1 to 3
// end the issuing of a move (its loads, unloads and remaining hops); the others are dropped alone.
enum class ai2IssueError : int32_t {
    kLoad = 1,
    kUnload = 2,
    kHop = 3,
    kPendingLoad = 4,       // a load left from an earlier pass
    kPendingHop = 5,        // a hop left from an earlier pass
    kStageMove = 6,         // a unit's move of a stage
    kEarlyUnload = 7,       // cargo set down before its carrier moves on
    kSpecialOperation = 8,  // a transport special operation's load, unload or move
    kAirTransfer = 9,
    kFire = 10,             // fire and bombing
};
inline constexpr int32_t kAiIssueErrorCodes = 11;
// Refused commands per code (index = code; 0 unused), summed over every player of the process.
using ai2IssueErrorCounts = std::array<int64_t, kAiIssueErrorCodes>;
ai2IssueErrorCounts GetAiIssueErrors();

// Sets the game as the command's owner and hands it to the sink when the rules accept it now;
// returns what the sink returned, 0 for a command the rules refuse (it is dropped, logged with
// its code and counted).
int ai2OfferCommand(XGameData& game, const ai2CommandSink& sink, XBasicCmdPtr command, ai2IssueError code);
