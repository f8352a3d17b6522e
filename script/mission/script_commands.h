#pragma once
// The one entry through which every game script function that changes the game hands over the
// command it built. The scenario event that the running script instance serves decides into
// which history of which game the command goes, whether it is applied at once and whether the
// in-game screen presents it:
//   InitialSetup             previous-turn history of the game being built (gScriptGame), silent
//   InitialMOB, OnEndAITurn  main history of the running game; an unapplied clone goes to the
//                            previous-turn history of the computer player's copy
//   OnEndTurn                main history of the running game
//   any other event          dropped
// Presentation is on outside InitialSetup while no scripted scene is skipped; an end of phase is
// always presented.
#include <cstdint>

#include "model/commands/basic_cmd.h"

class XGameData;

// Takes the command; records it and, where the event asks for it, applies it. No result.
void AddScriptCommand(XBasicCmdPtr command);

// The world point the camera should look at for the command, read from the game's units and
// countries; false for command types that have none.
bool GetCommandCameraFocus(const XBasicCmd& command, const XGameData& game, float out[3]);

// True when script commands are applied with presentation now: the running instance does not
// serve InitialSetup and no scripted scene is being skipped. Without a running instance (a
// script's main chunk while it loads) nothing is shown: false.
bool IsVisual();
