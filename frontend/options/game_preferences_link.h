#pragma once
// The preferences' link to the running program: the in-game screen (XGameScreen), the lobby and the
// root window's launch mode as the front end knows them.
#include "frontend/options/preferences_link.h"

class XGamePreferencesLink : public XPreferencesLink {
public:
    bool InGameScreenExists() override;
    bool GameInPlay() override;
    void SetTextTips(bool on) override;
    bool LobbyExists() override;
    void ShowMenuBackground() override;
    bool IsClanWarLaunch() override;
};

// Registers it (start-up).
void InstallGamePreferencesLink();
