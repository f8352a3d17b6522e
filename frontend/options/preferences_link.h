#pragma once
// What the gameplay preferences ask of the screens above the front end's options: the in-game
// screen (its game, its hint texts, the menu background) and the root window's launch mode and
// lobby. The front end registers its implementation; without one there is no in-game screen, no
// lobby and the normal launch mode.
class XPreferencesLink {
public:
    virtual ~XPreferencesLink() = default;
    virtual bool InGameScreenExists() = 0;
    // The in-game screen holds a game that is not over.
    virtual bool GameInPlay() = 0;
    virtual void SetTextTips(bool on) = 0;
    virtual bool LobbyExists() = 0;
    // Rebuilds the menu background, so that the intro replay follows the stored choice.
    virtual void ShowMenuBackground() = 0;
    virtual bool IsClanWarLaunch() = 0;
};

void SetPreferencesLink(XPreferencesLink* link);
XPreferencesLink* GetPreferencesLink();
