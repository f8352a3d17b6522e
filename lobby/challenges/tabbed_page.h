#pragma once
// XTabbedLobbyPage: a lobby page that is one tab control of sub-pages (play now, send challenge,
// sent and finished): the tab control covers the page and follows its size and place, and where
// its tabs are is logged for the walks through the window.
#include <cstdint>
#include <string>
#include <vector>

#include "lobby/window/multiplayer_bg_win.h"

class XTabCtrl;

// A tab's caption key and tooltip key.
struct XLobbyTabEntry {
    const char* caption;
    const char* tooltip;
};

class XTabbedLobbyPage : public XMultiplayerBgWin {
public:
    // name: how the page's tab positions are logged.
    XTabbedLobbyPage(int32_t pageWidth, int32_t pageHeight, int32_t width, int32_t height, const char* name);
    ~XTabbedLobbyPage() override;

    void Destroy() override;
    void SetSize(int32_t width, int32_t height) override;
    int OnScreenResize() override;
    void Tick() override;
    // Passed to every built page.
    void OnPlayerPresence(const std::string& alias, int32_t state) override;
    void OnDataChanged(int32_t kind) override;

    XTabCtrl* Tabs() const { return tabs_; }
    // The built page of a tab, null for none or outside the tabs.
    XMultiplayerBgWin* Page(int32_t index) const;

protected:
    // One tab per entry, without pages (each has percent of the width).
    void AddTabs(const XLobbyTabEntry* entries, int32_t count, int32_t percent);
    bool ValidTab(int32_t index) const;
    // The page of the tab is kept (and destroyed with this page) and given to the tab control.
    void StorePage(int32_t index, XMultiplayerBgWin* page);

    XTabCtrl* tabs_ = nullptr;
    std::vector<XMultiplayerBgWin*> pages_;

private:
    std::string name_;
    std::string loggedTabs_;
};
