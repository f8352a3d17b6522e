#pragma once
// A scratch profile "Anna" talking to the in-process test game server through the real action
// queue and background connection. The done handler records every result and ends the session as
// the lobby's would; RunUntilDone pumps the connection as the root window's tick does.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/base/streams/memory_stream.h"
#include "net/actions/action_queue.h"
#include "net/connection/game_server.h"
#include "net/connection/net_session_hooks.h"
#include "net/connection/transparent_connection.h"
#include "net/protocol/login_message.h"
#include "net/tests/net_test_support.h"
#include "net/tests/protocol/server_fixture.h"

namespace nettest {

// Lines and calls the client makes to the lobby, the panel and the chat.
class RecordingSessionHooks : public XNullNetSessionHooks {
public:
    void AddMessage(const std::wstring& text, int32_t kind) override {
        std::lock_guard<std::mutex> hold(lock);
        lines.push_back({text, kind});
    }
    void SetServerOnline(bool on) override { calls.push_back(on ? "online" : "offline"); }
    void ShowMessage(const std::wstring& text) override { messages.push_back(text); }
    int32_t AskReconnect(const std::wstring&) override {
        calls.push_back("ask reconnect");
        return 0;
    }
    std::vector<std::wstring> ErrorLines() {
        std::lock_guard<std::mutex> hold(lock);
        std::vector<std::wstring> out;
        for (const auto& [text, kind] : lines) {
            if (kind == kMessageError) out.push_back(text);
        }
        return out;
    }

    std::mutex lock;
    std::vector<std::pair<std::wstring, int32_t>> lines;
    std::vector<std::string> calls;
    std::vector<std::wstring> messages;
};

class OnlineSession {
public:
    OnlineSession() {
        EXPECT_TRUE(fixture.started);
        fixture.server.World().AddAccount("Anna", "secret");
        fixture.server.World().AddAccount("Bert", "pw");
        context.password = "secret";
        ResetPreviousLoginAlias();
        SetNetSessionHooks(&hooks);
        GetActionQueue()->SetDoneHandler([this](int32_t result, XPacket*) {
            done.push_back(result);
            GetGameServer()->StopConnection(result);
        });
    }
    ~OnlineSession() {
        GetGameServer()->Shutdown();
        ReleaseActionQueue();
        SetNetSessionHooks(nullptr);
        ResetPreviousLoginAlias();
    }
    OnlineSession(const OnlineSession&) = delete;
    OnlineSession& operator=(const OnlineSession&) = delete;

    // Starts an exchange and pumps until the queue reported a result; that result, or 999 when
    // none came in time. A start that stops at once reports without any pump.
    template <typename Start>
    int32_t Exchange(Start start) {
        const size_t before = done.size();
        start();
        const bool came = WaitFor([&] {
            if (gTransparentConnection) gTransparentConnection->Pump();
            return done.size() > before;
        });
        return came ? done.back() : 999;
    }
    // Becomes another player of the same machine (the store follows the alias).
    void SwitchTo(const std::string& alias, const std::string& password) {
        ReleaseNetDataStore();
        gOwnAlias = alias;
        context.password = password;
    }
    static void WritePacketOut(int32_t gameId, const std::vector<uint8_t>& data) {
        XMemoryStream turn;
        turn.Write(data.data(), static_cast<int32_t>(data.size()));
        turn.Seek(0, 0);
        ASSERT_TRUE(GetNetDataStore()->WritePendingTurn(gameId, turn));
    }

    NetScratch scratch{"Anna"};
    FakeSessionContext context;
    ServerFixture fixture;
    RecordingSessionHooks hooks;
    std::vector<int32_t> done;
};

}  // namespace nettest
