#pragma once
// Where the combat stage's commands go: the player appends each to its game through its history
// (and counts what the rules refuse); tests record them. Every command is offered only after the
// rules' own check on the player's game said it can be made, so the sink sees no refusable command.
#include <functional>

#include "model/commands/basic_cmd.h"

class XGameData;

using ai2CommandSink = std::function<int(XBasicCmdPtr command)>;

// Sets the game as the command's owner and hands it to the sink when the rules accept it now;
// returns what the sink returned, 0 for a command the rules refuse (it is dropped).
int ai2OfferCommand(XGameData& game, const ai2CommandSink& sink, XBasicCmdPtr command);
