// The pages of the player's games, filled from a data store of a scratch profile: which game
// stands on which page, the server messages pinned above the games, the button set and the
// detail pane a chosen row brings, and the message actions against the test game server (a reply
// the server refuses is kept for the next try; a sent one and a discarded message leave the list).
#include "lobby/games/game_list_pages.h"

#include "lobby/tests/games/game_pages_fixture.h"
#include "net/links/chat_link.h"
#include "net/store/net_store_hooks.h"

namespace {

using gamepagestest::GameListPagesTest;
using gamepagestest::Message;
using gamepagestest::kPageWidth;
using gamepagestest::kPageHeight;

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
    // Nor do the frames bring them: the buttons follow the player's choice of a row, however few
    // rows there are (the filling selects none).
    active->Tick();
    EXPECT_TRUE(Shown(active).empty());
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

namespace {

// The chat's answer about presence, set by the test.
class PresenceLink : public XNoChatLink {
public:
    int32_t GetPlayerPresence(const std::string& alias, int32_t) override {
        auto it = presence.find(alias);
        return it == presence.end() ? kPresenceUnknown : it->second;
    }
    std::map<std::string, int32_t> presence;
};

// The presence kept as the icon cell's key of each row, by row id.
std::map<int32_t, int32_t> RowPresence(XBaseGameInfo* page) {
    std::map<int32_t, int32_t> out;
    XSmartListCtrl* list = page->Table()->List();
    for (int32_t i = 0; i < list->GetRowCount(); ++i) {
        const XListItemData* row = list->GetDataRow(i);
        if (auto* game = dynamic_cast<const XUserDataOf<XNetGameRecord>*>(row->UserData()))
            out[game->value.id] = row->key2;
    }
    return out;
}

TEST_F(GameListPagesTest, APresenceChangeUpdatesEveryRowOfThatOpponent) {
    PresenceLink link;
    SetChatLink(&link);
    XNetDataStore* store = GetNetDataStore();
    store->UpdateGameRecord(4, Game(4, "Bert", "Anna", 1, 0));
    store->UpdateGameRecord(6, Game(6, "Anna", "Cleo", 0, 0));
    XActiveGames* active = Make<XActiveGames>();
    EXPECT_EQ(RowPresence(active), (std::map<int32_t, int32_t>{{1, 5}, {4, 5}, {6, 5}}));
    link.presence["Bert"] = kPresenceOnline;
    active->OnPlayerPresence("Bert", kPresenceOnline);
    EXPECT_EQ(RowPresence(active), (std::map<int32_t, int32_t>{{1, 2}, {4, 2}, {6, 5}}));
    SetChatLink(nullptr);
}

}  // namespace

namespace {

// A refresh chooses the selected game again without taking a turn that arrived meanwhile for
// seen: only the player's click does.
TEST_F(GameListPagesTest, ARefreshKeepsTheSelectionButMarksNothingSeen) {
    XActiveGames* active = Make<XActiveGames>();
    Choose(active, 1);
    XNetDataStore* store = GetNetDataStore();
    EXPECT_FALSE(store->IsNewTurnGame(1));
    // The game comes back as a new turn (Bert moved, then it is Anna's move again).
    store->UpdateGameRecord(1, Game(1, "Anna", "Bert", 1, 0));
    store->UpdateGameRecord(1, Game(1, "Anna", "Bert", 1, 1));
    ASSERT_TRUE(store->IsNewTurnGame(1));
    active->Refresh();
    ASSERT_NE(active->SelectedGame(), nullptr);
    EXPECT_EQ(active->SelectedGame()->id, 1);
    EXPECT_TRUE(active->IsButtonShown(kButtonPlay));
    EXPECT_TRUE(store->IsNewTurnGame(1));
    Choose(active, 70);
    Choose(active, 1);
    EXPECT_FALSE(store->IsNewTurnGame(1));
}

}  // namespace
