/*
 * Chooses the quick menu's text keys from the values in XQuickMenuGame alone. A replay flag is
 * tested first and wins over the local modes; whatever matches neither gets the network list. The
 * order of the pushes is the order on screen.
 */
#include "frontend/game_end/quick_menu_entries.h"

#include "frontend/game_end/game_end_link.h"

namespace {

constexpr int32_t kQuickObjectiveModes = 0x02 | 0x08;
constexpr int32_t kQuickSurrenderMode = 0x20;
constexpr int32_t kQuickNoRestartModes = 0x20 | 0x40;
constexpr int32_t kQuickSaveNetworkModes = 0x200 | 0x400;

}  // namespace

std::vector<const char*> QuickMenuEntries(const XQuickMenuGame& g) {
    std::vector<const char*> keys;
    const bool ownPhase = g.phase != kPhaseShowMovement;
    if (g.modeFlags & kModeReplay) {
        keys = {"menu_statistics", "menu_options", "menu_exitwindows", "menu_exittomenu",
                (g.modeFlags & kModeObserving) ? "menu_continwatch" : "menu_continreplay"};
        return keys;
    }
    if (g.modeFlags & kModesLocal) {
        // Stricter than ownPhase: a phase after kPhaseShowMovement passes ownPhase but fails here,
        // so saving, loading and surrender disappear while restarting can remain.
        const bool early = g.phase < kPhaseShowMovement;
        if ((g.modeFlags & kQuickObjectiveModes) && ownPhase) keys.push_back("menu_gameobj");
        keys.push_back("menu_help");
        keys.push_back("menu_options");
        if (early) keys.push_back("menu_savegame");
        if (early && g.hasSavedGames) keys.push_back("menu_loadgame");
        if (early && (g.modeFlags & kQuickSurrenderMode) && g.localEndTurns > 1) keys.push_back("menu_surrender");
        keys.push_back("menu_creatreplay");
        if (!(g.modeFlags & kQuickNoRestartModes) && ownPhase) keys.push_back("menu_restartscen");
        keys.push_back("menu_exitwindows");
        keys.push_back("menu_exittomenu");
        keys.push_back("menu_return");
        return keys;
    }
    keys.push_back("menu_help");
    if (!ownPhase) keys.push_back("menu_statistics");
    keys.push_back("menu_options");
    // One ended turn is enough to save but surrender needs two: with localEndTurns at 1 and 0x200
    // set, only the save entry is offered.
    if ((g.modeFlags & kQuickSaveNetworkModes) && ownPhase && g.localEndTurns >= 1) keys.push_back("menu_savegame");
    if (ownPhase) keys.push_back("menu_sendmessage");
    if (g.sideOneEndTurnsBefore >= 1) keys.push_back("menu_creatreplay");
    // Other game types ignore clockTimeLeft; in a chess-clock game an expired clock removes
    // surrender.
    const bool clockRanOut = (g.gameType & kGameTypeChessClock) && !g.clockTimeLeft;
    if (g.localEndTurns > 1 && ownPhase && !clockRanOut) keys.push_back("menu_surrender");
    keys.push_back("menu_exitwindows");
    keys.push_back("menu_exittomenu");
    keys.push_back("menu_return");
    return keys;
}
