#pragma once
// Registers the challenge pages with the lobby window: the play-now tab, the send-challenge tab and the sent/finished tab.
void InstallChallengePages();
void UninstallChallengePages();
