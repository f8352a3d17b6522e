#pragma once
// Registers the in-game screen with the layers below it: the game model's view and command
// screen, the scripts' mission screen, screen link, presentation screen and scene dialog host,
// the scenario-event guard and the end-of-turn wait. Each forwards to the current screen
// (gGameMain) and answers as "no screen" while none exists. Called once at start-up.
void InstallInGame();
// Takes the registrations back (tests, shutdown).
void UninstallInGame();
