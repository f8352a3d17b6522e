#pragma once
// What the chat's user list asks of the lobby's challenge pages, which the lobby registers when it
// has them: the send-challenge page's dialog preset for a user, and the play-now page's selection
// of a challenge. The chat selects the lobby tab itself first. Without a registration nothing more
// happens than the tab switch.
#include <string>

struct XChallengeRecord;

class XChatLobbyActions {
public:
    virtual ~XChatLobbyActions() = default;
    // The send-challenge page (already selected) opens its challenge dialog for the alias with the
    // flag and the scenario file name.
    virtual void OpenChallengeDialog(const std::string& alias, int flag, const std::string& scenario) {}
    // The play-now page (already selected) selects the challenge.
    virtual void SelectPlayChallenge(const XChallengeRecord& challenge) {}
};

// The registered actions, or the do-nothing defaults.
XChatLobbyActions& GetChatLobbyActions();
// Null goes back to the defaults.
void SetChatLobbyActions(XChatLobbyActions* actions);
