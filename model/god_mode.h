#pragma once
// Developer mode: set by the root window from the command line ("GOD_MODE"). Each game copies it
// when it is created, so switching it later never changes a running game's rules.
#include <cstdint>

extern int32_t gGodMode;
