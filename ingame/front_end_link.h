#pragma once
// What the in-game screen asks of the front end, which sits above it: the menu opened when a
// local game is left, the quick tools menu, the help, the objectives' neighbours (statistics) and
// the god-mode switch. The front end registers its implementation at start-up; without one the
// screen opens nothing and the quick tools answer as absent.
#include <cstdint>

class XWin;

class XFrontEndLink {
public:
    virtual ~XFrontEndLink() = default;

    // The menu of a left local game, added to the given parent without keep-alive: the first
    // menu (replays, or [misc] menu2 = 1), else the training menu; then the menu background
    // replay starts.
    virtual void OpenMenuAfterGame(XWin* parent, bool firstMenu) = 0;
    // The lobby of a left network game, added to the given parent (or the root window) kept
    // alive, with its game lists refreshed.
    virtual void OpenLobbyAfterGame(XWin* parent) = 0;
    // Asks the lobby to refresh from the server.
    virtual void RequestLobbyRefresh() = 0;

    // ---- Quick tools menu -----------------------------------------------------------------------
    virtual bool HasQuickMenu() = 0;
    virtual void OpenQuickMenu() = 0;
    virtual void ShowHelp() = 0;
    virtual bool IsGridShown() = 0;
    virtual bool IsDistanceToolOn() = 0;
    virtual void SetDistanceTool(bool on) = 0;
    // 1 hides the quick tools' buttons, 0 brings them back.
    virtual void SetQuickToolsHidden(bool hidden) = 0;
    // The bottom edge of the quick tools window; 0 without one.
    virtual int32_t QuickMenuBottom() = 0;
    // The width of the wider of the two version texts drawn at the top of the screen.
    virtual int32_t VersionTextWidth() = 0;

    // Developer keys from the command line word "GOD_MODE".
    virtual bool IsGodMode() = 0;
};

void SetFrontEndLink(XFrontEndLink* link);
// The registered front end, or null.
XFrontEndLink* GetFrontEndLink();
