#pragma once
// The scenario catalogue's share of the front end's registrations.

// Registers the root window's start-up scan of the network scenarios.
void InstallScenarioScreens();
