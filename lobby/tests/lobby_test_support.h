#pragma once
// Support of the lobby's tests: the queued actions of the action queue read back as short names,
// a scratch profile "Anna" with its account, and the lobby's message boxes answered by the test.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/base/user_data/settings.h"
#include "frontend/profiles/profiles.h"
#include "lobby/window/conn_info.h"
#include "lobby/window/connection_dialog.h"
#include "lobby/window/lobby_chat.h"
#include "lobby/window/lobby_message_box.h"
#include "net/actions/action_queue.h"
#include "net/connection/game_server.h"
#include "net/connection/transparent_connection.h"
#include "net/protocol/login_message.h"
#include "net/records/record_bytes.h"
#include "net/store/net_data_store.h"
#include "net/tests/net_test_support.h"
#include "net/tests/protocol/server_fixture.h"
#include "net/tests/store/store_test_support.h"

namespace lobbytest {

// An action as "kind" or, for log-ins and turns, "open USER" and "turn ID ai|own".
inline std::string Describe(XAction& action) {
    switch (action.kind) {
        case kActionOpenSession: {
            std::string user;
            action.RequestCopy().PopText(&user);
            return "open " + user;
        }
        case kActionSendTurn: {
            int32_t id = 0, ai = 0;
            XPacket& request = action.RequestCopy();
            request.PopInt(&id);
            request.PopInt(&ai);
            return "turn " + std::to_string(id) + (ai ? " ai" : " own");
        }
        case kActionSyncGames: return "sync games";
        case kActionChessClockGames: return "chess clocks";
        case kActionSyncChallenges: return "challenges";
        case kActionBrokenGames: return "broken games";
        case kActionTimeoutGames: return "time-outs";
        case kActionGetGames: return "get games";
        case kActionMessages: return "messages";
        case kActionSyncAvatars: return "avatars";
        case kActionPlayerList: return "players";
        case kActionOwnProfile: return "profile";
        case kActionAcceptedGame: return "accepted game";
        case kActionObserveGame: return "observe";
        default: return "kind " + std::to_string(action.kind);
    }
}

inline std::vector<std::string> Queued(XActionQueue* queue) {
    std::vector<std::string> out;
    for (const auto& action : queue->Actions()) out.push_back(Describe(*action));
    return out;
}

// The program of ALIAS logged in to the test game server at PORT: its account, the chat enabled
// and, as the lobby window has it, the connection ending with the queue.
inline void LogInTo(uint16_t port, const char* alias, const char* password) {
    SetSettingString("network", "battlenet", "127.0.0.1");
    SetSettingInt("network", "battlenet_port", port);
    gOwnPassword = password;
    ResetPreviousLoginAlias();
    XNetDataStore* store = GetNetDataStore();
    store->SetAccountRecord(nettest::Account(alias, 3));
    store->SetChatEnabled(true);
    GetActionQueue()->SetDoneHandler([](int32_t result, XPacket*) { GetGameServer()->StopConnection(result); });
}

// Runs the queue until it and its connection are done; when they never are, what the server was
// asked and what stays queued.
inline bool RunQueueAgainst(XTestGameServer& server) {
    const bool ran = nettest::WaitFor([] {
        if (gTransparentConnection) gTransparentConnection->Pump();
        return !gTransparentConnection && (!PeekActionQueue() || !PeekActionQueue()->Running());
    });
    if (!ran) {
        for (const XServerLogEntry& e : server.Log()) ADD_FAILURE() << e.user << " " << e.requestId;
        if (PeekActionQueue())
            for (const std::string& a : Queued(PeekActionQueue())) ADD_FAILURE() << a;
        ADD_FAILURE() << "connection " << (gTransparentConnection != nullptr);
    }
    return ran;
}

// The end of the program's session: the connection panel, the queue, the server and the password.
inline void EndSession() {
    if (gConnInfo) {
        gConnInfo->RemoveFromParent();
        gConnInfo->Destroy();
    }
    ReleaseActionQueue();
    ReleaseGameServer();
    gOwnPassword.clear();
}

// The modal wait of a connection dialog in a test: its worker is pumped until the reply came; a
// failure leaves the dialog waiting for the player's cancel (the lines of the server's error come
// after the two of the log-in and the request), which is given.
inline void PumpConnectionDialog(XWin* win) {
    auto* dialog = static_cast<XConnectionDialog*>(win);
    const bool ended = nettest::WaitFor([&] {
        dialog->Tick();
        if (dialog->Lines().size() >= 3 && !dialog->IsLoggedIn()) dialog->OnChar(27);
        return !dialog->IsWaiting();
    });
    EXPECT_TRUE(ended);
    if (!ended)
        for (const std::wstring& line : dialog->Lines()) ADD_FAILURE() << std::string(line.begin(), line.end());
}

// Answers the lobby's boxes with `answer` (or the next of `answers`) and notes their texts.
class BoxAnswers {
public:
    BoxAnswers() {
        SetLobbyBoxRunner([this](const std::wstring& text, uint32_t flags) {
            texts.push_back(text);
            flagsSeen.push_back(flags);
            if (!answers.empty()) {
                const int32_t next = answers.front();
                answers.erase(answers.begin());
                return next;
            }
            return answer;
        });
    }
    ~BoxAnswers() { SetLobbyBoxRunner(nullptr); }
    BoxAnswers(const BoxAnswers&) = delete;
    BoxAnswers& operator=(const BoxAnswers&) = delete;

    int32_t answer = 0;
    std::vector<int32_t> answers;
    std::vector<std::wstring> texts;
    std::vector<uint32_t> flagsSeen;
};

// A chat window as far as the lobby's pages ask it: its connection state.
class FakeLobbyChat : public XLobbyChat {
public:
    XMultiplayerBgWin* Window() override { return nullptr; }
    int32_t GetConnectState() override { return state; }
    bool IsFullLayout() override { return true; }
    void MakeFull(int32_t, int32_t) override {}
    void ShowAsLobbyTab() override {}
    void RefreshMemberList() override {}
    void RereadPresence() override {}
    void ClearOpponentChanged() override {}
    void AnnounceWantToPlay() override {}
    void CancelInstantChallenge() override {}
    std::vector<XChallengeRecord> OpenInstantChallenges() override { return instant; }
    bool AcceptInstantChallenge(const std::string& challenger, const XChallengeRecord& record) override {
        accepted.emplace_back(challenger, record);
        return true;
    }
    void AnnounceLeaveWaitingGame() override {}
    void PollOnce() override {}
    void Disconnect(bool) override {}
    void DestroyWindow() override {}
    int32_t state = 0;
    std::vector<XChallengeRecord> instant;
    std::vector<std::pair<std::string, XChallengeRecord>> accepted;
};

}  // namespace lobbytest
