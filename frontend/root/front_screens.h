#pragma once
// The screens and dialogs the root window and the quick tools open, which later parts of the
// front end build and register here. An empty entry opens nothing.
#include <cstdint>
#include <functional>
#include <string>

class XWin;

struct XFrontScreens {
    // A new main menu (one reference for the caller).
    std::function<XWin*()> createMainMenu;
    // Runs the in-game quick menu modally; its result (1: leave the game).
    std::function<int32_t()> runQuickMenu;
    // Runs the options menu modally with its exit entries.
    std::function<void()> runOptionsMenu;
    // Scans the network scenarios once, so that the lobby finds their descriptions cached.
    std::function<void()> scanNetworkScenarios;
};
extern XFrontScreens gFrontScreens;

// Attaches a new main menu to parent (not kept alive); false when none is registered.
bool OpenMainMenu(XWin* parent);
