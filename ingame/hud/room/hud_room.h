#pragma once
// The HUD room: what the screen's heads-up display keeps between frames. Every frame it sets the
// right panel's mode and buttons, the camera limits and the drawing switches the moment calls for,
// and lays the header out: the scenario's title (the strength balance in deathmatch games) with
// the auxiliary line under it, and in the middle the versus line, the turn banner, and the network
// room's chess clock and pictures. It also keeps the screen's own labels over the battlefield: the
// turns-left label and the developer text. What it needs of the screen goes through XHudScreen.
#include <cstdint>
#include <string>

#include "ingame/screen_widgets.h"

class XHudScreen;
class XTextCtrl;
class XTextCtrlEx;

// The header's one-line texts.
enum XHeaderText { kHeaderTitle = 0, kHeaderAuxiliary = 1, kHeaderVersus = 2, kHeaderTextCount = 3 };

class XHudRoom {
public:
    explicit XHudRoom(XHudScreen& screen);
    XHudRoom(const XHudRoom&) = delete;
    XHudRoom& operator=(const XHudRoom&) = delete;

    // ---- Per frame (hud_refresh.cpp) -----------------------------------------------------------
    // The right panel's mode and buttons, the camera limits, the panels and drawing switches.
    void Refresh();
    // The player's turn was signalled (a beep in network games once the opponent's end of turn
    // is queued); the refresh sets it while the player acts.
    bool TurnSignalled() const { return turnSignalled_; }
    void SetTurnSignalled(bool signalled) { turnSignalled_ = signalled; }

    // ---- The header (header_layout.cpp) --------------------------------------------------------
    // The title or balance, the auxiliary line, the versus line and turn banner, and the network
    // room's clock and pictures under them.
    void LayoutHeader();
    // The turn banner, width wide and centred on centreX with its top at y; a shown chess clock
    // under it.
    void UpdateTurnBanner(int32_t centreX, int32_t width, int32_t y);
    // The banner's text wrapped into width x 13 pixels; nothing changes when both are the same.
    void SetTurnBannerText(const std::wstring& text, int32_t width);
    // A new game: the header's texts are emptied (the labels stay).
    void ClearHeader();
    // The screen goes: the texts and the banner are destroyed.
    void DestroyHeader();
    // Null before the first layout.
    XTextCtrl* HeaderText(XHeaderText which) const { return headerTexts_[which]; }
    XTextCtrlEx* TurnBanner() const { return turnBanner_; }
    const std::wstring& TurnBannerText() const { return turnBannerText_; }
    // The players' genders, -1 unknown (the turn banner's pronouns): set at each start of play.
    void SetPlayerGenders(int32_t local, int32_t opponent);
    int32_t PlayerGender(int32_t index) const { return playerGenders_[index]; }

    // ---- The screen's labels (hud_labels.cpp, turns_left.cpp) --------------------------------------
    // The turns-left label with the number the scenario's GetTurnsLeft() gives (nothing in watch
    // mode, in replays or without such a function).
    void UpdateTurnsLeft();
    // The turns-left label shows the text, made on first use (an empty text makes none) and put
    // back on the screen when it was taken off.
    void ShowTurnsLeft(const std::wstring& text);
    // Null until first shown.
    XTextCtrl* TurnsLeftLabel() const { return labels_.turnsLeftText.get(); }
    // The developer text of [Misc] ShowAI, made once; destroyed when the screen goes.
    void ShowDebugText();
    void DestroyDebugText();

    // ---- The new-unit chooser and the replay bar's end (hud_chooser.cpp) ------------------------
    // The chooser shown beside the hint panel, or hidden with the hint panel back at the left.
    void ShowNewUnitChooser();
    void HideNewUnitChooser();
    // The replay bar shows the end of the replay.
    void ShowReplayEnd();

private:
    // Step 4 of the refresh: whether the screen is busy with something the player watches.
    bool IsBusy() const;

    XHudScreen& screen_;

    // Scenario title or balance, auxiliary line, versus line; the turn banner wraps its text.
    XTextCtrl* headerTexts_[kHeaderTextCount] = {nullptr, nullptr, nullptr};
    XTextCtrlEx* turnBanner_ = nullptr;
    std::wstring turnBannerText_;
    std::wstring auxiliaryText_;
    int32_t playerGenders_[2] = {-1, -1};
    bool turnSignalled_ = false;
    // The quick menu's grid was shown at the last refresh (the hover is redrawn when it goes).
    bool gridShownBefore_ = false;
    XScreenWidgets labels_;
};
