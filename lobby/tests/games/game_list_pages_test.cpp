// The pages of the player's games, filled from a data store of a scratch profile: which game
// stands on which page, the server messages pinned above the games, the button set and the
// detail pane a chosen row brings, and the message actions against the test game server (a reply
// the server refuses is kept for the next try; a sent one and a discarded message leave the list).
#include "lobby/games/game_list_pages.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>

#include "core/base/memory_stream.h"
#include "core/base/text_table.h"
#include "frontend/profiles/profiles.h"
#include "net/records/record_bytes.h"
#include "lobby/games/game_actions.h"
#include "lobby/games/game_info_ctrl.h"
#include "lobby/tests/lobby_test_support.h"
#include "lobby/window/conn_info.h"
#include "net/dialog/connection_dialog.h"
#include "net/files/profile_files.h"
#include "net/protocol/server_protocol.h"
#include "net/tests/net_test_support.h"
#include "net/tests/protocol/server_fixture.h"
#include "net/tests/store/store_test_support.h"
#include "ui/controls/buttons/tiled_local_ctrl_item.h"
#include "ui/controls/lists/smart_list.h"
#include "ui/controls/lists/table.h"
#include "platform/tests/source_tree.h"
#include "ui/tests/controls/controls_test_support.h"

namespace {

constexpr int32_t kPageWidth = 1014;
constexpr int32_t kPageHeight = 700;

XNetMessageRecord Message(int32_t id, const char* from, const char* text, const char* address) {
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
        XNetDataStore* store = GetNetDataStore();
        store->SetAccountRecord(nettest::Account("Anna", 3));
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

TEST_F(GameListPagesTest, EachGameStandsOnItsPageAndMessagesComeFirst) {
    XActiveGames* active = Make<XActiveGames>();
    XWaitingGames* waiting = Make<XWaitingGames>();
    XFinishedGames* finished = Make<XFinishedGames>();
    EXPECT_EQ(Ids(active), (std::vector<int32_t>{70, 71, 1}));
    EXPECT_EQ(Ids(waiting), (std::vector<int32_t>{2}));
    EXPECT_EQ(Ids(finished), (std::vector<int32_t>{3}));
    // Message rows stay ahead of the games whichever way a column is sorted (the id column
    // excepted: the table puts number cells before all others).
    for (int32_t column : {0, 2, 3, 4})
        for (int32_t direction : {kSortAscending, kSortDescending}) {
            active->Table()->SortBy(column, direction);
            EXPECT_EQ(Ids(active)[2], 1) << column << " " << direction;
        }
    // An unsent turn of the player puts a game the opponent moves in on the active page.
    XNetDataStore* store = GetNetDataStore();
    XMemoryStream turn;
    turn.Write("turn", 4);
    turn.Seek(0, 0);
    ASSERT_TRUE(store->WritePendingTurn(2, turn));
    active->Refresh();
    waiting->Refresh();
    EXPECT_EQ(Ids(active), (std::vector<int32_t>{70, 71, 1, 2}));
    EXPECT_TRUE(Ids(waiting).empty());
}

TEST_F(GameListPagesTest, AChosenGameShowsItsDetailsAndButtons) {
    XActiveGames* active = Make<XActiveGames>();
    EXPECT_TRUE(Shown(active).empty()) << "no buttons before a row is chosen";
    EXPECT_TRUE(GetNetDataStore()->IsNewTurnGame(1));
    Choose(active, 1);
    EXPECT_EQ(Shown(active), (std::vector<XGameButton>{kButtonPlay, kButtonReplay, kButtonDraw, kButtonRepair}));
    EXPECT_TRUE(active->Button(kButtonPlay)->IsEnabled()) << "the player's move in a playable scenario";
    EXPECT_FALSE(active->Button(kButtonReplay)->IsEnabled()) << "no turn ended yet";
    EXPECT_FALSE(GetNetDataStore()->IsNewTurnGame(1)) << "a chosen game is seen";
    auto* pane = dynamic_cast<XGameInfoCtrl*>(active->FirstPane());
    ASSERT_NE(pane, nullptr);
    EXPECT_EQ(pane->DetailMode(), 0);
    EXPECT_FALSE(pane->ShownText().empty());
    // The play button stands above the replay button, at the pane's left.
    const XRect play = active->Button(kButtonPlay)->rect;
    const XRect replay = active->Button(kButtonReplay)->rect;
    EXPECT_EQ(play.left, pane->rect.left);
    EXPECT_EQ(play.bottom, replay.top - 10);
    EXPECT_EQ(replay.bottom, active->Table()->rect.bottom);

    // A scenario this machine cannot play: the play button is disabled on the next frame.
    scratch->hooks.scenarios["eden"] = 0;
    active->Tick();
    EXPECT_FALSE(active->Button(kButtonPlay)->IsEnabled());

    XFinishedGames* finished = Make<XFinishedGames>();
    Choose(finished, 3);
    EXPECT_EQ(Shown(finished), (std::vector<XGameButton>{kButtonReplay}));
    EXPECT_TRUE(finished->Button(kButtonReplay)->IsEnabled());
}

TEST_F(GameListPagesTest, MessageButtonsFollowTheSenderAndTheAddress) {
    XActiveGames* active = Make<XActiveGames>();
    Choose(active, 70);
    EXPECT_EQ(Shown(active), (std::vector<XGameButton>{kButtonDiscard})) << "the system account gets no reply";
    Choose(active, 71);
    EXPECT_EQ(Shown(active), (std::vector<XGameButton>{kButtonVisitSite, kButtonDiscard, kButtonReply}));
    ASSERT_NE(active->SecondPane(), nullptr);
    EXPECT_EQ(static_cast<XGameInfoCtrl*>(active->SecondPane())->ShownText(), L"Good game");
}

TEST_F(GameListPagesTest, AReplyTheServerRefusesIsKeptForTheNextTry) {
    // Nobody has no account: the server refuses the message.
    std::vector<XNetMessageRecord> messages = {Message(72, "Nobody", "Hello", "")};
    ASSERT_TRUE(WriteMessageList(messages));
    XActiveGames* active = Make<XActiveGames>();
    std::vector<std::wstring> offered;
    SetReplyInputRunner([&](const std::wstring&, const std::wstring& typed) -> std::optional<std::wstring> {
        offered.push_back(typed);
        return typed.empty() ? std::wstring(L"Thanks [all]") : typed;
    });
    Choose(active, 72);
    active->OnReplyClicked();
    EXPECT_EQ(StoredMessageIds(), (std::vector<int32_t>{72})) << "kept: the reply was not sent";
    EXPECT_EQ(active->UnsentReply(), L"Thanks [all]");
    ASSERT_GE(active->FindRow(72), 0);

    // The account exists now: the same text is offered again and goes out, and the message goes.
    fixture->server.World().AddAccount("Nobody", "x");
    Choose(active, 72);
    active->OnReplyClicked();
    EXPECT_EQ(offered, (std::vector<std::wstring>{L"", L"Thanks [all]"}));
    EXPECT_TRUE(StoredMessageIds().empty());
    EXPECT_TRUE(active->UnsentReply().empty());
    EXPECT_EQ(active->FindRow(72), -1);
    EXPECT_EQ(fixture->server.Log().back().requestId, kRequestSendMessage);
}

TEST_F(GameListPagesTest, ACancelledReplyStillDiscardsTheMessage) {
    XActiveGames* active = Make<XActiveGames>();
    SetReplyInputRunner([](const std::wstring&, const std::wstring&) { return std::optional<std::wstring>(); });
    const size_t requests = fixture->server.Log().size();
    Choose(active, 71);
    active->OnReplyClicked();
    EXPECT_EQ(StoredMessageIds(), (std::vector<int32_t>{70}));
    EXPECT_EQ(fixture->server.Log().size(), requests) << "nothing sent";
    EXPECT_EQ(Ids(active), (std::vector<int32_t>{70, 1}));
}

}  // namespace

namespace {

// The lobby keeps its pages itself and destroys them when it closes.
TEST_F(GameListPagesTest, APageTheLobbyDestroysLeavesNothingBehind) {
    auto* page = new XActiveGames(kPageWidth, kPageHeight);
    root->AddChild(page, true);
    Choose(page, 1);
    Choose(page, 71);
    page->RemoveFromParent();
    page->Destroy();
}

}  // namespace
