#pragma once
// XSendChallenge: the lobby's send-challenge tab: two tabs, public and personal challenges, that
// both show one XChallengeDialog in the tab's mode. The chat opens it preset for a player.
#include <cstdint>
#include <string>

#include "lobby/challenges/tabbed_page.h"

class XChallengeDialog;

class XSendChallenge : public XTabbedLobbyPage {
public:
    XSendChallenge(int32_t width, int32_t height);
    ~XSendChallenge() override;

    void Destroy() override;
    void OnPlayerPresence(const std::string& alias, int32_t state) override;
    void OnDataChanged(int32_t kind) override;

    // The personal tab, preset for the player with the side and the scenario file.
    void ChallengePlayer(const std::string& alias, int32_t side, const std::string& scenarioFile);
    int OnTabChanged(int32_t index);
    void RefreshOpponents(bool resort, const std::string* alias);
    bool IsPersonalMode() const;
    bool IsPublicMode() const;

    XChallengeDialog* Dialog() const { return dialog_; }
private:
    XChallengeDialog* dialog_ = nullptr;
};
