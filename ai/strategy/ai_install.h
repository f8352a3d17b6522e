#pragma once
// Registers the computer player with the game model: the factory that the in-game screen, the
// saved-game loader and the computer-against-computer run use, and the kind mapper of the
// scripts' must-buy answers. Called once at start-up (app/main.cpp).
void InstallComputerPlayer();
// Takes the registrations back (tests, shutdown).
void UninstallComputerPlayer();
