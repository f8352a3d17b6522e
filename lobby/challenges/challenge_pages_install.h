#pragma once
// Registers the challenge pages with the lobby window: the play-now tab and the send-challenge tab.
void InstallChallengePages();
void UninstallChallengePages();
