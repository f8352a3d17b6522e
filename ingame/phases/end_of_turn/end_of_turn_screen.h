#pragma once
// What the end of the local side's turn asks of the in-game screen, as the screen's one link
// answers it. Each step holds only the pieces it calls: the phase flow's handlers, the recorded
// end, the hand-over to the computer player and the server, and the hot-seat swap.
#include "ingame/phases/end_of_turn/end_of_turn_flow.h"
#include "ingame/phases/end_of_turn/end_of_turn_handover.h"
#include "ingame/phases/end_of_turn/end_of_turn_recording.h"
#include "ingame/phases/end_of_turn/hot_seat_swap.h"
#include "ingame/phases/phase_host_screen.h"

class XEndOfTurnScreen : public virtual XPhaseHostScreen,
                         public XEndOfTurnFlow,
                         public XEndOfTurnRecording,
                         public XEndOfTurnHandover,
                         public XHotSeatSwap {};
