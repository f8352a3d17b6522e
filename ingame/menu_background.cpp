/*
 * Sets up the game screen that stands behind the menu, with music and a backdrop colour, and if
 * allowed plays a randomly picked replay on it. The screen is returned on every path, but it joins
 * the window tree only after a replay has loaded.
 */
#include "ingame/menu_background.h"

#include <algorithm>
#include <cctype>
#include <ctime>
#include <string>
#include <vector>

#include "core/base/random.h"
#include "core/base/user_data/settings.h"
#include "core/engine/engine.h"
#include "ingame/game_main.h"
#include "ingame/ingame_sounds.h"
#include "ingame/view/battlefield_view.h"
#include "model/game_data.h"
#include "model/links/computer_player.h"
#include "platform/sys/files.h"
#include "ui/window_tree.h"

namespace {

constexpr const char* kMenuMusic = "intro.ogg";
// As good as for ever.
constexpr int32_t kMenuMusicRepeats = 1000000;
// The menu's backdrop colour: red 22, green 34, blue 66.
constexpr uint32_t kMenuClearColor = 0x00162242;

bool IsIntroReplayName(const std::string& name) {
    // For a shorter name, size() - 4 would wrap round to a huge position and substr would throw.
    if (name.size() < 4) return false;
    std::string ext = name.substr(name.size() - 4);
    // The unsigned char matters: tolower is undefined for negative values, which plain char can
    // give for non-ASCII letters.
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return ext == ".rep";
}

// The replays of the folder in name order (the order in which the folder lists them).
std::vector<std::string> ListIntroReplays(const std::string& folder) {
    std::vector<std::string> names;
    for (const plat::DirEntry& e : plat::ListDirectory(folder))
        if (!e.isDirectory && IsIntroReplayName(e.name)) names.push_back(e.name);
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace

XGameMain* ShowMenuBackground(bool noReplay, XWin* root, const std::string& folder,
                              const std::function<XGameMain*()>& makeScreen) {
    XGameMain* screen = makeScreen ? makeScreen() : new XGameMain();
    XIngameSounds& sounds = GetIngameSounds();
    if (sounds.HasController()) sounds.PlayRepeatedTrack(kMenuMusic, kMenuMusicRepeats);
    if (gEngine) gEngine->setClearColor(kMenuClearColor);

    if (GetSettingInt("Misc", "ShowIntro", 1) == 0 || noReplay) return screen;
    const std::vector<std::string> replays = ListIntroReplays(folder);
    if (replays.empty()) return screen;
    XSrand(static_cast<uint32_t>(std::time(nullptr)));
    // The empty list was turned away above, so the remainder never divides by zero. With 5
    // replays, a draw of 17 gives index 2, the third name.
    const std::string& name = replays[static_cast<size_t>(XRand()) % replays.size()];
    // Folder and name are joined as they are, so the folder must end with its separator.
    if (!screen->LoadReplay(folder + name, true, 0, 0)) return screen;
    if (!root) root = gAppRootWindow;
    if (root) root->AddChild(screen, false);
    if (XBattlefieldView* view = GetBattlefieldView()) view->SetDrawSwitches(false, false);
    return screen;
}
