#pragma once
// XFirstMenu: the main menu. Two vertical menus in the bottom-right corner slide in from the
// right edge when it is built and slide down out of the screen when it is left: the main entries
// (single player, hot seat, profile creation and restore, replays, options, credits, community
// page, exit) and above them the local profiles, a click on which makes that profile current
// and opens the lobby. An entry is offered only when the screen it opens is registered
// (front_screens.h). Every screen returns here when it is left; a left menu never comes back, a
// new one is built.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "ui/win.h"

class XCopyright;
class XCtrlItem;
class XTiledLocalCtrlItem;
class XUniversalMenu;

// The pulse of the create-profile entry, shared by every main menu: value and direction (1
// rising).
extern float gFirstMenuPulse;
extern uint8_t gFirstMenuPulseRising;
class XFirstMenu;
// How a leaving menu waits for its slide: its own modal loop unless tests step it.
extern std::function<void(XFirstMenu*)> gFirstMenuLeaveLoop;

class XFirstMenu : public XWin {
public:
    static constexpr int32_t kWidth = 235;
    // The logo shows from this screen height up.
    static constexpr int32_t kLogoScreenHeight = 768;
    // Where the menus leave to: below the screen by this much.
    static constexpr int32_t kLeaveDepth = 155;
    // At most this many profiles are listed by name while more exist.
    static constexpr size_t kShownProfiles = 2;

    XFirstMenu();
    ~XFirstMenu() override;

    void Destroy() override;
    int OnShow() override;
    void Tick() override;
    int OnScreenResize() override;

    void Layout();
    bool FillProfileMenu();
    void LeaveMenu();

    int OnSinglePlayer();
    int OnHotSeat();
    int OnCreateProfile();
    int OnRestoreProfile();
    int OnReplay();
    int OnOptions();
    int OnCredits();
    int OnCommunity();
    int OnExit();
    int OnProfileItem(XCtrlItem* item);
    int OnMoreProfiles();
    void OpenProfileLobby(const std::string& alias);

    XUniversalMenu* MainMenu() const { return mainMenu_; }
    XUniversalMenu* ProfileMenu() const { return profileMenu_; }
    XCopyright* Notice() const { return notice_; }
    bool CreateEntryShown() const { return createShown_ != 0; }
    bool IsLeaving() const { return leaving_ != 0; }
    // Both menus have ended their slide in: a click lands on the entries where they rest, and
    // keys reach them again (the slide holds characters back).
    bool InPlace() const { return inPlace_ != 0; }
    const std::vector<std::string>& ShownNames() const { return shownNames_; }
    const std::vector<std::string>& MoreNames() const { return moreNames_; }

private:
    // The single-player screen with misc "menu" = kind, after the name is asked when missing.
    int StartLocalPlay(int32_t kind);
    // A screen of the factory attached to the menu's parent before the menu leaves.
    int HandOver(XWin* screen);
    void AddProfileEntry(const std::string& alias);

    XUniversalMenu* mainMenu_ = nullptr;
    XUniversalMenu* profileMenu_ = nullptr;
    XCopyright* notice_ = nullptr;
    XTiledLocalCtrlItem* createEntry_ = nullptr;
    uint8_t createShown_ = 0;
    uint8_t leaving_ = 0;
    // Set once the menu slides away: a screen opened meanwhile may run nested in the leave's loop
    // (a game and its dialogs), and a change of display mode then must not lay the entries out
    // in view again.
    uint8_t gone_ = 0;
    uint8_t inPlace_ = 0;
    std::vector<std::string> shownNames_;
    std::vector<std::string> moreNames_;
};
