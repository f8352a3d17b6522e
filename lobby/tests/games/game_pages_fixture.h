#pragma once
// The game list pages' tests: a scratch profile "Anna" with an account, three games (1: Anna to
// move; 2: Bert to move; 3: lost by Anna) and two server messages (70 from the system account,
// 71 from Bert with a web address) in its store, the test game server with Anna's and Bert's
// accounts on a loopback port, and the sample text table.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>

#include "core/base/streams/memory_stream.h"
#include "core/base/texts/text_table.h"
#include "frontend/profiles/profiles.h"
#include "lobby/games/game_actions.h"
#include "lobby/games/game_info_ctrl.h"
#include "lobby/games/game_list_pages.h"
#include "lobby/tests/lobby_test_support.h"
#include "lobby/window/conn_info.h"
#include "lobby/window/connection_dialog.h"
#include "net/actions/action_queue.h"
#include "net/connection/game_server.h"
#include "net/connection/transparent_connection.h"
#include "net/files/profile_files.h"
#include "net/protocol/server_protocol.h"
#include "net/records/record_bytes.h"
#include "net/tests/net_test_support.h"
#include "net/tests/protocol/server_fixture.h"
#include "net/tests/store/store_test_support.h"
#include "platform/tests/source_tree.h"
#include "ui/controls/buttons/tiled_local_ctrl_item.h"
#include "ui/controls/lists/smart_list.h"
#include "ui/controls/lists/table.h"
#include "ui/tests/controls/controls_test_support.h"

namespace gamepagestest {

constexpr int32_t kPageWidth = 1014;
constexpr int32_t kPageHeight = 700;

inline XNetMessageRecord Message(int32_t id, const char* from, const char* text, const char* address) {
    XNetMessageRecord m;
    m.id = id;
    SetFieldText(m.alias, from);
    std::strncpy(m.text, text, 255);
    std::strncpy(m.text + 256, address, 255);
    return m;
}

class GameListPagesTest : public uitest::ControlsFixture {
protected:
    void SetUp() override {
        ControlsFixture::SetUp();
        savedTexts = std::move(gTextTable);
        gTextTable.clear();
        std::ifstream in(qrvtest::SourcePath("content/local/misc.txt"), std::ios::binary);
        const std::vector<uint8_t> bytes(std::istreambuf_iterator<char>(in), {});
        ParseTextFile(gTextTable, bytes, "misc.txt");
        scratch = std::make_unique<nettest::NetScratch>("Anna");
        fixture = std::make_unique<nettest::ServerFixture>();
        ASSERT_TRUE(fixture->started);
        fixture->server.World().AddAccount("Anna", "secret");
        fixture->server.World().AddAccount("Bert", "pw");
        gOwnPassword = "secret";
        XConnectionDialog::SetModalRunner(lobbytest::PumpConnectionDialog);
        GetGameServer();
        // As the lobby window does: the connection ends when the queue ran out.
        GetActionQueue()->SetDoneHandler([](int32_t result, XPacket*) { GetGameServer()->StopConnection(result); });
        XNetDataStore* store = GetNetDataStore();
        store->SetAccountRecord(nettest::Account("Anna", 3));
        // A page asks for the player list while the store has none.
        store->SetPlayers({nettest::Player("Anna"), nettest::Player("Bert")});
        // 1: Anna to move; 2: Bert to move; 3: lost by Anna; 4: Bert to move, Anna's turn unsent.
        store->UpdateGameRecord(1, Game(1, "Anna", "Bert", 0, 0));
        store->UpdateGameRecord(2, Game(2, "Anna", "Bert", 1, 0));
        XNetGameRecord lost = Game(3, "Bert", "Anna", 4, 3);
        lost.state1 = kGameStateWon;
        lost.state2 = kGameStateLost;
        store->UpdateGameRecord(3, lost);
        const std::vector<XNetMessageRecord> messages = {Message(70, "Feldcrest_Net", "Welcome", ""),
                                                         Message(71, "Bert", "Good game", "https://example.org/")};
        ASSERT_TRUE(WriteMessageList(messages));
    }
    void TearDown() override {
        // Every page makes the connection panel of the lobby.
        if (gConnInfo) {
            gConnInfo->RemoveFromParent();
            gConnInfo->Destroy();
        }
        SetReplyInputRunner(nullptr);
        ReleaseGameServer();
        ReleaseActionQueue();
        XConnectionDialog::SetModalRunner(nullptr);
        gOwnPassword.clear();
        fixture.reset();
        scratch.reset();
        gTextTable = std::move(savedTexts);
        ControlsFixture::TearDown();
    }
    template <typename Page>
    Page* Make() {
        auto* page = new Page(kPageWidth, kPageHeight);
        root->AddChild(page, false);
        return page;
    }
    // The ids of the rows in their order (message ids for message rows).
    static std::vector<int32_t> Ids(XBaseGameInfo* page) {
        std::vector<int32_t> ids;
        XSmartListCtrl* list = page->Table()->List();
        for (int32_t i = 0; i < list->GetRowCount(); ++i) {
            const XUserDataBlock* data = list->GetDataRow(i)->UserData();
            if (auto* game = dynamic_cast<const XUserDataOf<XNetGameRecord>*>(data)) ids.push_back(game->value.id);
            if (auto* m = dynamic_cast<const XUserDataOf<XNetMessageRecord>*>(data)) ids.push_back(m->value.id);
        }
        return ids;
    }
    static void Choose(XBaseGameInfo* page, int32_t id) {
        const int32_t row = page->FindRow(id);
        ASSERT_GE(row, 0) << id;
        page->Table()->ScrollTo(row);
        page->Tick();
    }
    static std::vector<XGameButton> Shown(XBaseGameInfo* page) {
        std::vector<XGameButton> shown;
        for (int32_t b = 0; b < kGameButtonCount; ++b)
            if (page->IsButtonShown(static_cast<XGameButton>(b))) shown.push_back(static_cast<XGameButton>(b));
        return shown;
    }
    static std::vector<int32_t> StoredMessageIds() {
        std::vector<XNetMessageRecord> list;
        ReadMessageList(list);
        std::vector<int32_t> ids;
        for (const XNetMessageRecord& m : list) ids.push_back(m.id);
        return ids;
    }

    // Pumps the background connection as the root window's tick does until the queue ran out.
    static bool RunQueue() {
        return nettest::WaitFor([] {
            if (gTransparentConnection) gTransparentConnection->Pump();
            return !gTransparentConnection && (!PeekActionQueue() || !PeekActionQueue()->Running());
        });
    }

    // A game moved in a minute ago on the scratch clock: no turn time is used up.
    static XNetGameRecord Game(int32_t id, const char* a1, const char* a2, int32_t e1, int32_t e2) {
        XNetGameRecord game = nettest::GameRecord(id, a1, a2, e1, e2);
        game.lastMove1.Set(2023, 10, 13, 22, 12, 20);
        game.lastMove2 = game.lastMove1;
        game.gameDate.Set(2023, 10, 1, 0, 0, 0);
        return game;
    }

    XTextTable savedTexts;
    std::unique_ptr<nettest::NetScratch> scratch;
    std::unique_ptr<nettest::ServerFixture> fixture;
};

}  // namespace gamepagestest
