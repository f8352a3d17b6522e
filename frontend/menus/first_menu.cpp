#include "frontend/menus/first_menu.h"

#include <cstdio>
#include <functional>

#include "core/base/user_data/log.h"
#include "core/base/user_data/settings.h"
#include "core/base/texts/string_helpers.h"
#include "core/base/texts/text_table.h"
#include "core/base/user_data/user_folders.h"
#include "core/engine/frame_pacer.h"
#include "core/gfx/shaders/vertex_shader.h"
#include "model/games/local_game.h"
#include "frontend/menus/copyright.h"
#include "frontend/profiles/name_input.h"
#include "frontend/profiles/profiles.h"
#include "frontend/root/front_screens.h"
#include "frontend/root/game_screen_link.h"
#include "frontend/root/instant_menu.h"
#include "frontend/root/instant_menu_host.h"
#include "frontend/root/online_links.h"
#include "frontend/root/root_window.h"
#include "platform/sys/files.h"
#include "platform/sys/launcher.h"
#include "ui/controls/buttons/tiled_local_ctrl_item.h"
#include "ui/controls/menus/universal_menu.h"
#include "ui/controls/text/text_ctrl_ex.h"
#include "ui/directory_has_files.h"
#include "ui/focus.h"
#include "ui/looks/ui_fonts.h"
#include "ui/modal_stack.h"
#include "ui/window_tree.h"

float gFirstMenuPulse = 0.0f;
uint8_t gFirstMenuPulseRising = 1;

namespace {

constexpr uint32_t kFirstMenuTitleColour = 0xFFFF6901;
constexpr int32_t kTitleWidth = 225;
constexpr int32_t kTitleHeight = 19;
constexpr uint32_t kTitleFormat = 3;
constexpr int32_t kEntryTextX = 33;
constexpr int32_t kEntryTextY = 5;
// The replays folder is searched for files only, with this suffix.
constexpr uint32_t kReplaySearchFlags = 0x15;
// misc "menu" of the single-player screen: the scenario lists against the computer, hot seat.
constexpr int32_t kMenuSingle = 1;
constexpr int32_t kMenuHotSeat = 32;
// The pulse turns at this value and its frame steps.
constexpr float kPulseTop = 0.6f;
// A pulse reads as smooth at ten frames a second: over an otherwise still menu the frames need not
// come faster (the player's input brings the full rate back at once).
constexpr double kPulseFrameMs = 100.0;

XTextCtrlEx* FirstMenuTitle(const char* key) {
    return new XTextCtrlEx(GetText(key), kFirstMenuTitleColour, kTitleWidth, kTitleHeight, gUIFonts[kSystemFont13],
                           kTitleFormat);
}

bool IsWebAddress(const std::string& address) {
    return address.rfind("http://", 0) == 0 || address.rfind("https://", 0) == 0;
}

}  // namespace

XFirstMenu::XFirstMenu() {
    if (gGame) gGame->launchMode = XGame::kLaunchNormal;

    mainMenu_ = new XUniversalMenu(1, false, false);
    XTextCtrlEx* title = FirstMenuTitle("main_menu");
    mainMenu_->AddChild(title, false);
    title->MoveToInParent(9, 33);
    auto entry = [this](int (XFirstMenu::*handler)(), const char* key) {
        return mainMenu_->AddItem(XCallback<>(handler, this), key, kEntryTextX, kEntryTextY, 0);
    };
    const bool single = static_cast<bool>(gFrontScreens.createSinglePlayerScreen);
    if (single) entry(&XFirstMenu::OnSinglePlayer, "menu_single");
    const std::string last = GetLastProfileAlias();
    if ((last.empty() || last == kDefaultProfileAlias) && gFrontScreens.createProfileCreation) {
        createEntry_ = entry(&XFirstMenu::OnCreateProfile, "menu_createprof");
        createShown_ = 1;
    }
    if (single) entry(&XFirstMenu::OnHotSeat, "menu_hotseat");
    if (gFrontScreens.createProfileRestore) entry(&XFirstMenu::OnRestoreProfile, "menu_restoreprof");
    if (gFrontScreens.runReplayBrowser &&
        DirectoryHasFiles(FillUserPath(gUserPaths.replaysDir), kReplaySearchFlags, ".rep"))
        entry(&XFirstMenu::OnReplay, "menu_replay");
    if (gFrontScreens.runOptionsMenu) entry(&XFirstMenu::OnOptions, "menu_options");
    if (gFrontScreens.runCredits) entry(&XFirstMenu::OnCredits, "menu_credits");
    entry(&XFirstMenu::OnCommunity, "menu_community");
    entry(&XFirstMenu::OnExit, "menu_exit");
    mainMenu_->SetSize(mainMenu_->GetWidth(), mainMenu_->GetHeight() - 16);

    profileMenu_ = new XUniversalMenu(1, false, false);
    XTextCtrlEx* profileTitle = FirstMenuTitle("menu_select_profile");
    profileMenu_->AddChild(profileTitle, false);
    profileTitle->MoveToInParent(9, 30);

    Layout();
    if (!GetGameScreenLink()->IsGameOnScreen()) GetGameScreenLink()->ShowMenuBackground(false);

    notice_ = new XCopyright();
    AddChild(notice_, false);
    leaving_ = 0;

    const XScreenSize screen = GetScreenSize();
    const int32_t y1 = screen.height - mainMenu_->GetHeight() - 12;
    const int32_t y2 = screen.height - GetHeight();
    mainMenu_->StartSlide(screen.width, y1, screen.width - GetWidth(), y1);
    profileMenu_->StartSlide(screen.width, y2, screen.width - GetWidth(), y2);
    SetName("main_menu_name");
}

XFirstMenu::~XFirstMenu() {
    shownNames_.clear();
    moreNames_.clear();
}

void XFirstMenu::Destroy() {
    // The profile menu belongs to the tree only while it is attached.
    if (profileMenu_ && profileMenu_->parent != this) profileMenu_->Destroy();
    profileMenu_ = nullptr;
    mainMenu_ = nullptr;
    createEntry_ = nullptr;
    XWin::Destroy();
}

int XFirstMenu::OnShow() {
    LogDebug("main menu shown");
    if (XInstantMenu* strip = GetInstantMenu()) strip->SetLayout(XInstantMenu::kHidden);
    if (profileMenu_ && profileMenu_->parent == this) {
        SetFocus(profileMenu_);
        mainMenu_->DeselectAll();
    } else if (mainMenu_) {
        SetFocus(mainMenu_);
    }
    return XWin::OnShow();
}

int XFirstMenu::OnScreenResize() {
    if (gone_) return 0;
    Layout();
    return 0;
}

void XFirstMenu::AddProfileEntry(const std::string& alias) {
    shownNames_.push_back(alias);
    profileMenu_->AddItemWithArg(XCallback<XCtrlItem*>(&XFirstMenu::OnProfileItem, this), NarrowToWString(alias),
                                 kEntryTextX, kEntryTextY, 0);
}

bool XFirstMenu::FillProfileMenu() {
    shownNames_.clear();
    moreNames_.clear();
    profileMenu_->Clear();
    const std::vector<std::string> profiles = GetProfileList();
    if (profiles.empty()) return false;
    if (!gOwnAlias.empty()) {
        AddProfileEntry(gOwnAlias);
        if (profiles.size() == 1) return true;
    }
    for (const std::string& alias : profiles) {
        if (alias == gOwnAlias) continue;
        if (profiles.size() > 3 && shownNames_.size() >= kShownProfiles) {
            if (moreNames_.empty())
                profileMenu_->AddItem(XCallback<>(&XFirstMenu::OnMoreProfiles, this), "menu_btn_more", kEntryTextX,
                                      kEntryTextY, 0);
            moreNames_.push_back(alias);
        } else {
            AddProfileEntry(alias);
        }
    }
    return true;
}

void XFirstMenu::Layout() {
    if (!mainMenu_ || !profileMenu_) return;
    const bool hasProfiles = FillProfileMenu();
    const XScreenSize screen = GetScreenSize();
    if (screen.height < kLogoScreenHeight) profileMenu_->ReleaseLogo();
    else profileMenu_->SetLogo(XUniversalMenu::kLogoName);
    SetSize(kWidth, profileMenu_->GetHeight() + mainMenu_->GetHeight());
    if (hasProfiles && profileMenu_->parent != this) AddChild(profileMenu_, false);
    if (mainMenu_->parent != this) AddChild(mainMenu_, false);
    MoveTo(screen.width - GetWidth(), screen.height - GetHeight());
    profileMenu_->MoveTo(rect.left, rect.top);
    mainMenu_->MoveTo(rect.left, rect.top + profileMenu_->GetHeight() - 12);
}

void XFirstMenu::Tick() {
    // The create entry itself pulses, wherever the screens registered put it in the list.
    if (createShown_ && mainMenu_ && createEntry_) {
        plat::gfx::Material material{};
        initMaterialRGBA(material, 0, 0, 0, 0, 0, 0, 0, 0, 0.8f + gFirstMenuPulse / 3.0f, 1, 0, 1);
        createEntry_->SetCaptionData(material);
        const float step = GetInstantMenuHost()->FrameDelta();
        gFirstMenuPulse += gFirstMenuPulseRising ? step : -step;
        if (gFirstMenuPulse >= kPulseTop) {
            gFirstMenuPulse = 2.0f * kPulseTop - gFirstMenuPulse;
            gFirstMenuPulseRising = 0;
        } else if (gFirstMenuPulse <= 0.0f) {
            gFirstMenuPulse = -gFirstMenuPulse;
            gFirstMenuPulseRising = 1;
        }
        // Only while the pulse is all that moves: the entries at rest, and no game or replay on
        // the screen behind the menu (without a replay that screen stays empty).
        if (inPlace_ && !leaving_ && !gone_ && !GetGameScreenLink()->ScreenHasGame())
            RequestGentleFrames(kPulseFrameMs);
    }
    // Said once, on the tick after the frame that drew the end of the slide: until then the
    // entries are still on their way and a click at their resting place meets the background.
    // Whoever drives the menu from outside (the walks through the window) waits for this line.
    if (!inPlace_ && !gone_ && mainMenu_ && !mainMenu_->IsSliding() &&
        !(profileMenu_ && profileMenu_->parent == this && profileMenu_->IsSliding())) {
        inPlace_ = 1;
        LogDebug("main menu in place");
    }
    if (leaving_ && mainMenu_ && !mainMenu_->IsSliding()) {
        leaving_ = 0;
        XWinRef self(this);
        Close(1);
        // Out of the tree at once: a screen's dialog opened meanwhile may still run nested in
        // the leave's loop, which ends only after it, and the notice and the menu's name (which
        // keeps the quick tools' menu button off) must not stay over that screen until then.
        RemoveFromParent();
    }
    XWin::Tick();
}

std::function<void(XFirstMenu*)> gFirstMenuLeaveLoop;

void XFirstMenu::LeaveMenu() {
    XWinRef self(this);
    leaving_ = 1;
    gone_ = 1;
    // The next screen may run inside the loop below (a quick Enter starts a game there): the
    // notice of the menu's screen goes now, not once the loop ends.
    if (notice_) {
        notice_->RemoveFromParent();
        notice_ = nullptr;
    }
    const int32_t below = GetScreenSize().height + kLeaveDepth;
    for (XUniversalMenu* menu : {mainMenu_, profileMenu_})
        if (menu) menu->StartSlide(menu->rect.left, menu->rect.top, menu->rect.left, below);
    if (gFirstMenuLeaveLoop) gFirstMenuLeaveLoop(this);
    else RunModalLoop(this);
    leaving_ = 0;
    LogDebug("main menu left");
    RemoveFromParent();
}

int XFirstMenu::HandOver(XWin* screen) {
    if (screen && parent) parent->AddChild(screen, false);
    LeaveMenu();
    return 0;
}

int XFirstMenu::StartLocalPlay(int32_t kind) {
    // Each person at the machine is asked for a name once; a hot seat has two of them.
    if (GetSettingString("misc", kLocalPlayerNameKey, "").empty() && gFrontScreens.runNameInput)
        gFrontScreens.runNameInput(XNameInput::kFirstPlayer);
    if (kind == kMenuHotSeat && GetSettingString("misc", kSecondPlayerNameKey, "").empty() &&
        gFrontScreens.runNameInput)
        gFrontScreens.runNameInput(XNameInput::kSecondPlayer);
    SetSettingInt("misc", "menu", kind);
    leaving_ = 1;
    return HandOver(gFrontScreens.createSinglePlayerScreen ? gFrontScreens.createSinglePlayerScreen() : nullptr);
}

int XFirstMenu::OnSinglePlayer() {
    return StartLocalPlay(kMenuSingle);
}

int XFirstMenu::OnHotSeat() {
    return StartLocalPlay(kMenuHotSeat);
}

int XFirstMenu::OnCreateProfile() {
    return HandOver(gFrontScreens.createProfileCreation ? gFrontScreens.createProfileCreation() : nullptr);
}

int XFirstMenu::OnRestoreProfile() {
    return HandOver(gFrontScreens.createProfileRestore ? gFrontScreens.createProfileRestore() : nullptr);
}

int XFirstMenu::OnReplay() {
    std::string path;
    const int32_t result = gFrontScreens.runReplayBrowser ? gFrontScreens.runReplayBrowser(&path) : 1;
    if (result != 0 && result != 2) {
        SetFocus(mainMenu_);
        return 0;
    }
    if (!plat::IsReadableRegularFile(path)) {
        SetFocus(mainMenu_);
        return 0;
    }
    XWin* home = parent;
    XWinRef keepHome(home);
    LeaveMenu();
    if (!home) return 0;
    if (!GetGameScreenLink()->PlayReplay(home, path)) {
        // The menu has gone: without this the screen would stay empty.
        LogError("the replay %s could not be played", path.c_str());
        GetInstantMenuHost()->RunMessageBox(GetText("warning_replay_failed"), 4, nullptr);
        OpenMainMenu(home);
    }
    return 0;
}

int XFirstMenu::OnOptions() {
    if (gFrontScreens.runOptionsMenu) gFrontScreens.runOptionsMenu(false);
    SetFocus(mainMenu_);
    return 0;
}

int XFirstMenu::OnCredits() {
    XWinRef self(this);
    GetGameScreenLink()->CloseCurrentGame();
    if (gFrontScreens.runCredits) gFrontScreens.runCredits();
    GetGameScreenLink()->ShowMenuBackground(false);
    return 0;
}

int XFirstMenu::OnCommunity() {
    const std::string address = WStringToString(GetText("game_site"));
    if (IsWebAddress(address)) plat::GetLauncher().openAddress(address);
    else LogWarning("the community page \"%s\" is no web address", address.c_str());
    return 0;
}

int XFirstMenu::OnExit() {
    LeaveMenu();
    GetInstantMenuHost()->CloseMainWindow();
    return 0;
}

int XFirstMenu::OnProfileItem(XCtrlItem* item) {
    for (size_t i = 0; i < shownNames_.size(); ++i) {
        if (profileMenu_->GetItem(static_cast<int32_t>(i)) == item) {
            const std::string alias = shownNames_[i];
            OpenProfileLobby(alias);
            return 0;
        }
    }
    return 0;
}

int XFirstMenu::OnMoreProfiles() {
    std::string chosen;
    const int32_t result =
        gFrontScreens.runMoreProfiles ? gFrontScreens.runMoreProfiles(moreNames_, &chosen) : 1;
    if (result == 0 && !chosen.empty()) {
        OpenProfileLobby(chosen);
        return 0;
    }
    if (profileMenu_ && profileMenu_->parent == this) SetFocus(profileMenu_);
    return 0;
}

void XFirstMenu::OpenProfileLobby(const std::string& alias) {
    XWin* home = parent;
    if (!home) return;
    XWinRef keepHome(home);
    LeaveMenu();
    SwitchProfile(alias, false);
    SetCurrentAlias(alias);
    if (XWin* lobby = GetOnlineLinks()->CreateLobbyWindow()) {
        home->AddChild(lobby, true);
        return;
    }
    // Without a lobby the profile is current and the menu comes back showing it.
    OpenMainMenu(home);
}
