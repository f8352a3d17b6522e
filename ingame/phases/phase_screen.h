#pragma once
// Everything the phases room asks of the in-game screen: the narrow interfaces of its parts, each
// in its own header. The screen's one link answers them all; the room hands each part only its own.
#include "ingame/phases/end_of_turn/end_of_turn_screen.h"
#include "ingame/phases/movement_display_screen.h"
#include "ingame/phases/phase_flow_screen.h"
#include "ingame/phases/victory/victory_screen.h"

class XPhaseScreen : public XPhaseFlowScreen,
                     public XVictoryScreen,
                     public XMovementDisplayScreen,
                     public XEndOfTurnScreen {};
