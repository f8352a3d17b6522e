#pragma once
// The small map picture of a network scenario for the lobby's challenge dialogs, greyed with the
// reason when the scenario cannot be played.
class XSmallMapIcon;

// A new icon (the caller's reference), or null for an empty name or a scenario whose information
// cannot be read.
XSmallMapIcon* MakeNetMapIcon(const char* scenarioFileName);
