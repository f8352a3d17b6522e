#pragma once
// The computer player's commands in a network game against a built-in computer opponent: its copy
// of the game plays on the computer player's thread, and the in-game screen shows the commands as
// they are made. They wait in the copy's persona command buffer, each as an int32 length followed
// by its command frame, under the game's lock; during combat they are held back until the
// computer player enters deployment (its combat may still be rewritten until then).
#include <cstdint>
#include <vector>

#include "core/base/streams/stream.h"
#include "model/commands/basic_cmd.h"

class XGameData;

// Used only by the computer player. Refused with a debug line while the main history has pending
// commands (the command then stays the caller's); otherwise the history takes it, applies it and,
// in a network game against a built-in opponent, passes it on to the screen. Returns what the
// apply returned, 0 when refused.
int AddToHistory(XGameData& game, XBasicCmdPtr& command, bool show);

// The in-game screen's pump: takes the front frame out of the persona command buffer, under the
// game's lock. False when the buffer holds no whole frame (a buffer whose front length does not
// fit what it holds is emptied with one log line).
bool TakePersonaFrame(XGameData& game, std::vector<uint8_t>& frame);
