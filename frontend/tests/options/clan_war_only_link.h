#pragma once
// A menu with no game, screen or lobby, whose launch may be a clan war: the options that a clan
// war fixes are the ones it changes.
#include "frontend/options/preferences_link.h"

class ClanWarOnlyLink : public XPreferencesLink {
public:
    bool InGameScreenExists() override { return false; }
    bool GameInPlay() override { return false; }
    void SetTextTips(bool) override {}
    bool LobbyExists() override { return false; }
    void ShowMenuBackground() override {}
    bool IsClanWarLaunch() override { return clanWar; }
    bool clanWar = false;
};
