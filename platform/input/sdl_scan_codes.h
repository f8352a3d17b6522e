#pragma once
// Translation of SDL's key positions (SDL_Scancode values) to the engine's scan codes.
#include <cstdint>

namespace plat {

// The engine's scan code of an SDL scancode, 0 for keys the engine has no code for.
uint8_t ScanCodeFromSdl(int sdlScancode);

}  // namespace plat
