// The lobby's answers to the game-server client and the front end that the player sees: the
// question when the server connection is lost (reconnect, or go on off line, which switches the
// chat off), and the connection panel that F9 in a game asks for.
#include <gtest/gtest.h>

#include <memory>

#include "core/base/texts/text_table.h"
#include "core/base/user_data/settings.h"
#include "frontend/root/online_links.h"
#include "lobby/tests/lobby_test_support.h"
#include "lobby/window/conn_info.h"
#include "lobby/window/lobby_links.h"
#include "net/connection/game_server.h"
#include "net/store/net_data_store.h"
#include "ui/modal_stack.h"
#include "ui/tests/ui_test_support.h"

namespace lobby_session_hooks_test {

class LobbySessionHooksTest : public uitest::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        scratch = std::make_unique<nettest::NetScratch>("Anna");
        // No server: a session started here fails at once instead of knocking on a real port.
        SetSettingInt("network", "battlenet_port", 0);
        InstallLobby();
        for (const auto& [key, text] : kTexts) gTextTable[key] = text;
    }
    void TearDown() override {
        CloseAllModals();
        if (gConnInfo) {
            gConnInfo->RemoveFromParent();
            gConnInfo->Destroy();
        }
        for (const auto& [key, text] : kTexts) gTextTable.erase(key);
        ReleaseGameServer();
        UninstallLobby();
        scratch.reset();
        UiFixture::TearDown();
    }

    const std::vector<std::pair<std::string, std::wstring>> kTexts = {
        {"server_reconnect_warning_auto", L"Lost. Again within %d %s?"},
        {"sec_str", L"s"},
        {"min_str", L"min"},
        {"reconnect_btn", L"Reconnect"},
        {"offline_btn", L"Off line"},
        {"chat_info_not_connected", L"No chat"},
    };
    std::unique_ptr<nettest::NetScratch> scratch;
    lobbytest::BoxAnswers boxes;
};

TEST_F(LobbySessionHooksTest, TheLostConnectionAsksAndOffLineSwitchesTheChatOff) {
    const struct {
        const char* name;
        int32_t answer;
        bool chatAfter;
    } cases[] = {
        {"reconnect", 0, true},
        {"go on off line", 1, false},
    };
    for (const auto& c : cases) {
        SetSettingInt("network", "ReconnectTimeLimit", 20000);
        GetNetDataStore()->SetChatEnabled(true);
        boxes.texts.clear();
        boxes.answer = c.answer;
        GetGameServer()->StopConnection(-1);
        ASSERT_EQ(boxes.texts.size(), 1u) << c.name;
        EXPECT_EQ(boxes.texts[0], L"Lost. Again within 20 s?") << c.name;
        EXPECT_EQ(GetNetDataStore()->IsChatEnabled(), c.chatAfter) << c.name;
    }
}

// F9 in a game reaches the panel through the front end's online links: it is marked as opened by
// the player (so that the end of the session closes it again) and asked to show; with no lobby
// behind the game it waits to show until the lobby is there.
TEST_F(LobbySessionHooksTest, TheConnectionPanelOfF9IsMarkedAsOpenedByThePlayer) {
    XConnInfo* panel = GetConnInfo();
    ASSERT_NE(panel, nullptr);
    panel->closeAfterSession = false;
    panel->showPending = false;
    GetOnlineLinks()->ShowConnectionPanel();
    EXPECT_TRUE(panel->closeAfterSession);
    EXPECT_TRUE(panel->showPending) << "no lobby yet: the panel waits to show";
    EXPECT_TRUE(GetNetSessionHooks().IsConnInfoOpenedByUser());
}

}  // namespace lobby_session_hooks_test
