#pragma once
// The screens and dialogs the root window, the quick tools and the main menu open, which the
// parts of the front end that build them register here. An empty entry opens nothing, and the
// main menu offers no entry for a screen that is not registered.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class XWin;

struct XFrontScreens {
    // Each create entry makes a new screen and hands over its creator's reference.
    std::function<XWin*()> createMainMenu;
    std::function<XWin*()> createSinglePlayerScreen;
    std::function<XWin*()> createProfileCreation;
    std::function<XWin*()> createProfileRestore;
    // Runs the in-game quick menu modally; its result (1: leave the game).
    std::function<int32_t()> runQuickMenu;
    // Runs the options menu modally, with its exit entries or without.
    std::function<void(bool exitEntries)> runOptionsMenu;
    // Runs the credits modally.
    std::function<void()> runCredits;
    // Runs the replay browser on the replays folder modally: 0 or 2 (a script is wanted too) with
    // the chosen path, anything else when cancelled.
    std::function<int32_t(std::string* path)> runReplayBrowser;
    // Asks for the player's name (misc "local_alias"), or the second hot-seat player's (misc
    // "second_alias"), modally.
    std::function<void(int32_t player)> runNameInput;
    // Lists the names modally: 0 with the chosen one, anything else when cancelled.
    std::function<int32_t(const std::vector<std::string>& names, std::string* chosen)> runMoreProfiles;
    // Scans the network scenarios once, so that the lobby finds their descriptions cached.
    std::function<void()> scanNetworkScenarios;
    // Told each time a profile selection is shown, before anything else: what the online side
    // keeps of the current profile's clan war is dropped, to be read again for the chosen one.
    std::function<void()> profileSelectionShown;
};
extern XFrontScreens gFrontScreens;

// Attaches a new main menu to parent (not kept alive); false when none is registered.
bool OpenMainMenu(XWin* parent);
