/*
 * Translates SDL's scan codes into the engine's one-byte key codes. The list of pairs is the part
 * to edit; at compile time it is spread into an array indexed by the SDL code, so a lookup is one
 * bounds check and one read. A result of 0 means that the key has no code here, and
 * InputSystem::keyEvent ignores that value. The array is constant and ready before any constructor
 * runs, so lookups need no set-up call and no lock.
 */
#include "platform/input/sdl_scan_codes.h"

#include <SDL.h>

#include <array>

#include "platform/input/scan_codes.h"

namespace plat {
namespace {

// One row of the list. Two rows may share a code: SDL's backslash and non-US hash keys both give
// kScanBackslash, and print screen and SysRq both give kScanPrintScreen. The mapping therefore
// cannot be turned round to find a single SDL key, and such keys also share one entry wherever
// state is kept by code.
struct Pair {
    // Names a place on the keyboard, not a letter: on a French layout the key that types Q sits
    // where a US keyboard has A, so SDL reports SDL_SCANCODE_A and the row gives kScanA.
    SDL_Scancode sdl;
    // The rows are brace-initialised, so a constant too large for a byte stops the build instead
    // of being cut short.
    uint8_t code;
};

// By key position, so that the physical layout (not the typed letter) picks the code, as the
// keyboard hardware reported it.
constexpr Pair kPairs[] = {
    {SDL_SCANCODE_ESCAPE, kScanEscape},
    {SDL_SCANCODE_1, kScan1},
    {SDL_SCANCODE_2, kScan2},
    {SDL_SCANCODE_3, kScan3},
    {SDL_SCANCODE_4, kScan4},
    {SDL_SCANCODE_5, kScan5},
    {SDL_SCANCODE_6, kScan6},
    {SDL_SCANCODE_7, kScan7},
    {SDL_SCANCODE_8, kScan8},
    {SDL_SCANCODE_9, kScan9},
    {SDL_SCANCODE_0, kScan0},
    {SDL_SCANCODE_MINUS, kScanMinus},
    {SDL_SCANCODE_EQUALS, kScanEquals},
    {SDL_SCANCODE_BACKSPACE, kScanBackspace},
    {SDL_SCANCODE_TAB, kScanTab},
    {SDL_SCANCODE_Q, kScanQ},
    {SDL_SCANCODE_W, kScanW},
    {SDL_SCANCODE_E, kScanE},
    {SDL_SCANCODE_R, kScanR},
    {SDL_SCANCODE_T, kScanT},
    {SDL_SCANCODE_Y, kScanY},
    {SDL_SCANCODE_U, kScanU},
    {SDL_SCANCODE_I, kScanI},
    {SDL_SCANCODE_O, kScanO},
    {SDL_SCANCODE_P, kScanP},
    {SDL_SCANCODE_LEFTBRACKET, kScanLeftBracket},
    {SDL_SCANCODE_RIGHTBRACKET, kScanRightBracket},
    {SDL_SCANCODE_RETURN, kScanReturn},
    {SDL_SCANCODE_LCTRL, kScanLeftCtrl},
    {SDL_SCANCODE_A, kScanA},
    {SDL_SCANCODE_S, kScanS},
    {SDL_SCANCODE_D, kScanD},
    {SDL_SCANCODE_F, kScanF},
    {SDL_SCANCODE_G, kScanG},
    {SDL_SCANCODE_H, kScanH},
    {SDL_SCANCODE_J, kScanJ},
    {SDL_SCANCODE_K, kScanK},
    {SDL_SCANCODE_L, kScanL},
    {SDL_SCANCODE_SEMICOLON, kScanSemicolon},
    {SDL_SCANCODE_APOSTROPHE, kScanApostrophe},
    {SDL_SCANCODE_GRAVE, kScanGrave},
    {SDL_SCANCODE_LSHIFT, kScanLeftShift},
    {SDL_SCANCODE_BACKSLASH, kScanBackslash},
    {SDL_SCANCODE_NONUSHASH, kScanBackslash},
    {SDL_SCANCODE_Z, kScanZ},
    {SDL_SCANCODE_X, kScanX},
    {SDL_SCANCODE_C, kScanC},
    {SDL_SCANCODE_V, kScanV},
    {SDL_SCANCODE_B, kScanB},
    {SDL_SCANCODE_N, kScanN},
    {SDL_SCANCODE_M, kScanM},
    {SDL_SCANCODE_COMMA, kScanComma},
    {SDL_SCANCODE_PERIOD, kScanPeriod},
    {SDL_SCANCODE_SLASH, kScanSlash},
    {SDL_SCANCODE_RSHIFT, kScanRightShift},
    {SDL_SCANCODE_KP_MULTIPLY, kScanPadMultiply},
    {SDL_SCANCODE_LALT, kScanLeftAlt},
    {SDL_SCANCODE_SPACE, kScanSpace},
    {SDL_SCANCODE_CAPSLOCK, kScanCapsLock},
    {SDL_SCANCODE_F1, kScanF1},
    {SDL_SCANCODE_F2, kScanF2},
    {SDL_SCANCODE_F3, kScanF3},
    {SDL_SCANCODE_F4, kScanF4},
    {SDL_SCANCODE_F5, kScanF5},
    {SDL_SCANCODE_F6, kScanF6},
    {SDL_SCANCODE_F7, kScanF7},
    {SDL_SCANCODE_F8, kScanF8},
    {SDL_SCANCODE_F9, kScanF9},
    {SDL_SCANCODE_F10, kScanF10},
    {SDL_SCANCODE_NUMLOCKCLEAR, kScanNumLock},
    {SDL_SCANCODE_SCROLLLOCK, kScanScrollLock},
    {SDL_SCANCODE_KP_7, kScanPad7},
    {SDL_SCANCODE_KP_8, kScanPad8},
    {SDL_SCANCODE_KP_9, kScanPad9},
    {SDL_SCANCODE_KP_MINUS, kScanPadMinus},
    {SDL_SCANCODE_KP_4, kScanPad4},
    {SDL_SCANCODE_KP_5, kScanPad5},
    {SDL_SCANCODE_KP_6, kScanPad6},
    {SDL_SCANCODE_KP_PLUS, kScanPadPlus},
    {SDL_SCANCODE_KP_1, kScanPad1},
    {SDL_SCANCODE_KP_2, kScanPad2},
    {SDL_SCANCODE_KP_3, kScanPad3},
    {SDL_SCANCODE_KP_0, kScanPad0},
    {SDL_SCANCODE_KP_PERIOD, kScanPadPeriod},
    {SDL_SCANCODE_NONUSBACKSLASH, kScanNonUsBackslash},
    {SDL_SCANCODE_F11, kScanF11},
    {SDL_SCANCODE_F12, kScanF12},
    {SDL_SCANCODE_F13, kScanF13},
    {SDL_SCANCODE_F14, kScanF14},
    {SDL_SCANCODE_F15, kScanF15},
    {SDL_SCANCODE_INTERNATIONAL2, kScanKana},
    {SDL_SCANCODE_INTERNATIONAL1, kScanInternational1},
    {SDL_SCANCODE_INTERNATIONAL4, kScanConvert},
    {SDL_SCANCODE_INTERNATIONAL5, kScanNoConvert},
    {SDL_SCANCODE_INTERNATIONAL3, kScanYen},
    {SDL_SCANCODE_KP_EQUALS, kScanPadEquals},
    {SDL_SCANCODE_AUDIOPREV, kScanPrevTrack},
    {SDL_SCANCODE_AUDIONEXT, kScanNextTrack},
    {SDL_SCANCODE_KP_ENTER, kScanPadEnter},
    {SDL_SCANCODE_RCTRL, kScanRightCtrl},
    {SDL_SCANCODE_MUTE, kScanMute},
    {SDL_SCANCODE_CALCULATOR, kScanCalculator},
    {SDL_SCANCODE_AUDIOPLAY, kScanPlayPause},
    {SDL_SCANCODE_AUDIOSTOP, kScanMediaStop},
    {SDL_SCANCODE_VOLUMEDOWN, kScanVolumeDown},
    {SDL_SCANCODE_VOLUMEUP, kScanVolumeUp},
    {SDL_SCANCODE_AC_HOME, kScanWebHome},
    {SDL_SCANCODE_KP_COMMA, kScanPadComma},
    {SDL_SCANCODE_KP_DIVIDE, kScanPadDivide},
    {SDL_SCANCODE_PRINTSCREEN, kScanPrintScreen},
    {SDL_SCANCODE_SYSREQ, kScanPrintScreen},
    {SDL_SCANCODE_RALT, kScanRightAlt},
    {SDL_SCANCODE_PAUSE, kScanPause},
    {SDL_SCANCODE_HOME, kScanHome},
    {SDL_SCANCODE_UP, kScanUp},
    {SDL_SCANCODE_PAGEUP, kScanPageUp},
    {SDL_SCANCODE_LEFT, kScanLeft},
    {SDL_SCANCODE_RIGHT, kScanRight},
    {SDL_SCANCODE_END, kScanEnd},
    {SDL_SCANCODE_DOWN, kScanDown},
    {SDL_SCANCODE_PAGEDOWN, kScanPageDown},
    {SDL_SCANCODE_INSERT, kScanInsert},
    {SDL_SCANCODE_DELETE, kScanDelete},
    {SDL_SCANCODE_LGUI, kScanLeftWin},
    {SDL_SCANCODE_RGUI, kScanRightWin},
    {SDL_SCANCODE_APPLICATION, kScanApps},
    {SDL_SCANCODE_POWER, kScanPower},
    {SDL_SCANCODE_SLEEP, kScanSleep},
    {SDL_SCANCODE_AC_SEARCH, kScanWebSearch},
    {SDL_SCANCODE_AC_BOOKMARKS, kScanWebFavorites},
    {SDL_SCANCODE_AC_REFRESH, kScanWebRefresh},
    {SDL_SCANCODE_AC_STOP, kScanWebStop},
    {SDL_SCANCODE_AC_FORWARD, kScanWebForward},
    {SDL_SCANCODE_AC_BACK, kScanWebBack},
    {SDL_SCANCODE_COMPUTER, kScanMyComputer},
    {SDL_SCANCODE_MAIL, kScanMail},
    {SDL_SCANCODE_MEDIASELECT, kScanMediaSelect},
};

// The list turned into a direct index. Scanning the pairs for each key would give the same
// answers, but this way the order of the rows does not matter as long as no SDL code appears
// twice.
struct Table {
    // The braces zero every entry first, which is what makes a key missing from the list come out
    // as 0.
    std::array<uint8_t, SDL_NUM_SCANCODES> codes{};
    constexpr Table() {
        // SDL_SCANCODE_A is 4, for example, so its row sets codes[4] to kScanA. If an SDL code
        // were listed twice, the later row would win without any warning.
        for (const Pair& p : kPairs) codes[p.sdl] = p.code;
    }
};

// Being constexpr forces the constructor to run in the compiler, where an index outside the array
// is an error rather than a stray write.
constexpr Table kTable;

}  // namespace

// Takes a plain int, so any value may be passed, including ones outside SDL's range; those give 0
// just like a key that is not in the list.
uint8_t ScanCodeFromSdl(int sdlScancode) {
    // The negative test has to come before the cast below, which would turn -1 into a huge index.
    // SDL_NUM_SCANCODES is itself one past the last valid index, hence >=.
    if (sdlScancode < 0 || sdlScancode >= SDL_NUM_SCANCODES) return 0;
    return kTable.codes[static_cast<size_t>(sdlScancode)];
}

}  // namespace plat
