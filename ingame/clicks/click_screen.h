#pragma once
// What the clicks room (the selection, the map clicks, the hover, the hints, the threat view and
// the distance tool) needs of the in-game screen, as the screen answers it in one link object.
// Each part of the room holds only the pieces it calls: every part the stage and the screen's
// handlers; the orders the commands and the turn's controls; the pointer the hover's questions;
// the selection the chooser and panels.
#include "ingame/clicks/click_chooser.h"
#include "ingame/clicks/click_commands.h"
#include "ingame/clicks/click_handlers.h"
#include "ingame/clicks/click_hover.h"
#include "ingame/clicks/click_stage.h"
#include "ingame/clicks/click_turn_controls.h"

class XClickScreen : public XClickStage,
                     public XClickHandlers,
                     public XClickCommands,
                     public XClickTurnControls,
                     public XClickHover,
                     public XClickChooser {};
