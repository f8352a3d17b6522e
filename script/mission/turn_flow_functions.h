#pragma once
// The script functions that end the player's turn, undo the current phase, decide the outcome,
// finish a scripted scene and collect the objective texts of the briefing. EndTurn and Undo
// queue their command at the end of the running game's main history without applying it: the
// in-game screen's tick applies it like a player's.
#include <string>
#include <vector>

void EndTurn();
void Undo();
void Victory();
void Defeat();
void _FinishMOB();
// A null text does nothing; any other is copied to the pending objectives.
void AddObjective(const char* text);

// The objectives collected since they were last shown, in call order; the list is empty after.
std::vector<std::string> TakePendingObjectives();
const std::vector<std::string>& GetPendingObjectives();
