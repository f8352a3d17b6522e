#pragma once
// Starting the window library's video on a window system the player can see.
#include <cstdint>
#include <string>

namespace plat {

// Starts the window library's video subsystems (`sdlFlags`, SDL_INIT_* values). When the display
// cannot be reached the library does not fail: it quietly falls back to a driver that draws into
// memory, where a window is never seen and its own message box crashes. Such a start is undone
// and counts as failed, with the reason in *error, unless that driver was asked for by name
// (SDL_VIDEODRIVER, as the tests' offscreen runs do).
bool StartVideoOnWindowSystem(uint32_t sdlFlags, std::string* error);

// Whether `driver`, a driver name of the window library, draws only into memory.
bool IsMemoryOnlyVideoDriver(const std::string& driver);

// Whether the comma-separated list of driver names `requested` (SDL_VIDEODRIVER's value) names
// `driver`; case does not matter.
bool VideoDriverRequested(const char* requested, const std::string& driver);

}  // namespace plat
