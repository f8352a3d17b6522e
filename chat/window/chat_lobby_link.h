#pragma once
// What the chat's user list asks of the lobby's challenge pages: the send-challenge page's dialog
// preset for a user, and the play-now page's selection of a challenge. The chat selects the lobby
// tab itself first. The lobby's pages answer by default; tests set recording actions of their own.
#include <string>

struct XChallengeRecord;

class XChatLobbyActions {
public:
    virtual ~XChatLobbyActions() = default;
    // The send-challenge page (already selected) opens its challenge dialog for the alias with the
    // side and the scenario file name.
    virtual void OpenChallengeDialog(const std::string& alias, int side, const std::string& scenario);
    // The play-now page (already selected) selects the challenge in its list.
    virtual void SelectPlayChallenge(const XChallengeRecord& challenge);
};

// The registered actions, or the lobby pages' own.
XChatLobbyActions& GetChatLobbyActions();
// Null goes back to the lobby pages' own.
void SetChatLobbyActions(XChatLobbyActions* actions);
