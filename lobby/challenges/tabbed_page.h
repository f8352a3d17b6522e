#pragma once
// XTabbedLobbyPage: a lobby page that is one tab control of sub-pages (play now, send challenge,
// sent and finished): the tab control covers the page and follows its size and place, and where
// its tabs are is logged for the walks through the window.
#include <cstdint>
#include <string>

#include "lobby/window/multiplayer_bg_win.h"

class XTabCtrl;

class XTabbedLobbyPage : public XMultiplayerBgWin {
public:
    // name: how the page's tab positions are logged.
    XTabbedLobbyPage(int32_t pageWidth, int32_t pageHeight, int32_t width, int32_t height, const char* name);
    ~XTabbedLobbyPage() override;

    void SetSize(int32_t width, int32_t height) override;
    int OnScreenResize() override;
    void Tick() override;

    XTabCtrl* Tabs() const { return tabs_; }

protected:
    XTabCtrl* tabs_ = nullptr;

private:
    std::string name_;
    std::string loggedTabs_;
};
