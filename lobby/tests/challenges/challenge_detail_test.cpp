// A challenge list beside the chat: the open instant challenges of the chat's users become rows
// ahead of the stored challenges (under the page's own rules), and one taken is answered through
// the chat's accept command, not the game server; the detail pane shows the selected challenge's
// terms and follows the selection.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/base/texts/string_helpers.h"
#include "core/base/texts/text_table.h"
#include "core/base/user_data/settings.h"
#include "lobby/challenges/challenge_list_rules.h"
#include "lobby/challenges/play_now/challenge_lists.h"
#include "lobby/games/game_info_ctrl.h"
#include "lobby/games/game_info_text.h"
#include "lobby/tests/lobby_test_support.h"
#include "lobby/window/conn_info.h"
#include "lobby/window/lobby_message_box.h"
#include "lobby/window/multiplayer_bg_win.h"
#include "model/player.h"
#include "net/actions/action_queue.h"
#include "net/rules/lobby_helpers.h"
#include "net/store/net_data_store.h"
#include "net/tests/net_test_support.h"
#include "net/tests/store/store_test_support.h"
#include "ui/controls/buttons/tiled_local_ctrl_item.h"
#include "ui/controls/lists/table.h"
#include "ui/looks/wait_cursor.h"
#include "ui/tests/controls/controls_test_support.h"

namespace {

// An instant challenge as a chat user offers it: no server id, nothing pending, his side agreed.
XChallengeRecord Instant(const char* from, const char* scenario, const char* message) {
    // The fields not set here keep the record's defaults; the test that needs a challenge no
    // longer open changes status afterwards.
    XChallengeRecord r;
    SetFieldText(r.alias1, from);
    SetFieldText(r.scenario, scenario);
    SetFieldText(r.text, message);
    r.agreement = kAgreedSide1;
    r.kindFlags = 0x20;
    return r;
}

std::string Opponent(const XChallengeRecord& r) {
    std::string opponent;
    r.GetOpponentAlias(opponent);
    return opponent;
}

// Plays as Bert, with Anna and Cleo as the other known players and one stored public challenge
// from Anna. The fake chat supplies the instant challenges and records what is accepted through
// it; boxes answers the message boxes and keeps their texts. Each test fills chat.instant before
// it makes a page.
class ChallengeDetailTest : public uitest::ControlsFixture {
protected:
    void SetUp() override {
        ControlsFixture::SetUp();
        scratch = std::make_unique<nettest::NetScratch>("Bert");
        XNetDataStore* store = GetNetDataStore();
        store->SetAccountRecord(nettest::Account("Bert", 3));
        store->SetPlayers({nettest::Player("Anna"), nettest::Player("Bert"), nettest::Player("Cleo")});
        XChallengeRecord stored = nettest::Public(7, "Anna");
        SetFieldText(stored.scenario, "ridavezu.scl");
        SetFieldText(stored.text, "Anna's terms");
        stored.status = 0;  // fetched from the server: nothing pending
        store->SetChallenges({stored});
        // Gives the text table a format with a place for the challenge's message, which the detail
        // pane test looks for in the shown text.
        gTextTable["ni_007"] = L" Message: %s";
        chat.state = kChatConnected;
        // The lobby keeps a pointer to a member of this fixture, so TearDown has to clear it
        // before the fixture goes away.
        SetLobbyChat(&chat);
    }
    void TearDown() override {
        // Accepting an instant challenge leaves a wait cursor and the two pending strings behind.
        // They are globals, so they are reset here or the next test would start with them.
        EndWaitCursor();
        SetLobbyChat(nullptr);
        gPendingChallengeScenario.clear();
        gPendingChallengeOpponent.clear();
        gTextTable.erase("ni_007");
        ReleaseActionQueue();
        if (gConnInfo) {
            gConnInfo->RemoveFromParent();
            gConnInfo->Destroy();
        }
        // Undone in the reverse order of SetUp: the scratch data goes before the controls fixture
        // it was built on.
        scratch.reset();
        ControlsFixture::TearDown();
    }
    // Refreshes the list once the page is under the root, so a caller gets a page whose rows
    // already reflect the chat and the store at that moment.
    XPublicOnlineChallenge* Page() {
        auto* page = new XPublicOnlineChallenge(1000, 700);
        root->AddChild(page, false);
        page->RefreshList(-1);
        return page;
    }
    // Keeps the order of the rows, so a comparison with an expected list also checks that instant
    // challenges come before stored ones.
    static std::vector<std::string> Opponents(const XBaseChallengeInfo* page) {
        std::vector<std::string> out;
        for (const XChallengeRecord& r : page->Rows()) out.push_back(Opponent(r));
        return out;
    }

    std::unique_ptr<nettest::NetScratch> scratch;
    lobbytest::FakeLobbyChat chat;
    lobbytest::BoxAnswers boxes;
};

// Anna's stored challenge is expected last in each case, so a case also shows that a rejected
// instant challenge does not disturb the stored rows. Only Cleo's passes: she is a known player,
// is not the own player, and her challenge is still open.
TEST_F(ChallengeDetailTest, InstantChallengesOfChatUsersBecomeRowsUnderThePagesRules) {
    XChallengeRecord cleosLater = Instant("Cleo", "other.scl", "");
    cleosLater.status = kChallengeOpen;  // a change on its way: no longer an open instant challenge
    const struct {
        const char* name;
        std::vector<XChallengeRecord> instant;
        std::vector<std::string> opponents;
    } cases[] = {
        {"none from the chat", {}, {"Anna"}},
        {"another user's comes first", {Instant("Cleo", "other.scl", "")}, {"Cleo", "Anna"}},
        {"the own one is not offered to oneself", {Instant("Bert", "other.scl", "")}, {"Anna"}},
        {"a built-in opponent's is not a public row", {Instant(kAIOpponentNames[0], "other.scl", "")}, {"Anna"}},
        {"one that is no longer open", {cleosLater}, {"Anna"}},
        {"an unknown player's cannot be accepted", {Instant("Dora", "other.scl", "")}, {"Anna"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Set before Page(), whose refresh reads it; a new page for each case keeps the selection
        // of one from reaching the next.
        chat.instant = c.instant;
        XPublicOnlineChallenge* page = Page();
        EXPECT_EQ(Opponents(page), c.opponents);
        page->RemoveFromParent();
    }
}

// Accepts one challenge of each sort on the same page: first Cleo's instant one, which must go to
// the chat and leave queue and store alone, then Anna's stored one, which must not reach the chat.
TEST_F(ChallengeDetailTest, AnInstantChallengeIsAcceptedThroughTheChatAlone) {
    chat.instant = {Instant("Cleo", "other.scl", "")};
    XPublicOnlineChallenge* page = Page();
    ASSERT_EQ(Opponents(page), (std::vector<std::string>{"Cleo", "Anna"}));
    ASSERT_EQ(page->Selection().size(), 1u) << "the first row is selected";
    EXPECT_EQ(Opponent(page->Selection()[0]), "Cleo");
    EXPECT_TRUE(page->PageKind() & kChallengePageInstantSelected);
    EXPECT_EQ(page->RejectButton()->parent, nullptr) << "an instant challenge is taken or left, not rejected";
    // The buttons stay valid objects when they are not offered; their parent pointer tells whether
    // the page shows them.
    EXPECT_EQ(page->AcceptButton()->parent, page);

    EXPECT_EQ(page->OnAcceptChallenge(), 1);
    ASSERT_EQ(chat.accepted.size(), 1u);
    EXPECT_EQ(chat.accepted[0].first, "Cleo");
    EXPECT_EQ(chat.accepted[0].second.Scenario(), "other.scl");
    EXPECT_EQ(gPendingChallengeOpponent, "Cleo");
    EXPECT_EQ(gPendingChallengeScenario, "other.scl");
    EXPECT_NE(gWaitCursor, nullptr) << "the player waits for the challenger's answer";
    // Passes both when no queue has been made yet and when there is one with nothing running.
    EXPECT_EQ(PeekActionQueue() ? PeekActionQueue()->Running() : nullptr, nullptr) << "nothing for the server";
    // Reads the store back rather than the page's rows, to show that accepting Cleo's challenge
    // changed nothing there.
    std::vector<XChallengeRecord> stored;
    GetNetDataStore()->BuildChallengeList(stored, kChallengesAll, nullptr);
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].status, 0) << "the stored challenge is untouched";

    // The stored one is answered the usual way: the chat hears nothing of it.
    page->Table()->ScrollTo(1);
    // Scrolling to row 1 selects Anna's challenge, so the instant flag goes and the reject button
    // returns.
    ASSERT_EQ(page->Selection().size(), 1u);
    EXPECT_FALSE(page->PageKind() & kChallengePageInstantSelected);
    EXPECT_EQ(page->RejectButton()->parent, page);
    // Ends the cursor left by the first acceptance, so the second one starts without it.
    EndWaitCursor();
    // With "no" to the question the acceptance is given up and returns 0. The count of 1 below is
    // still Cleo's, from the first half of the test.
    boxes.answer = kLobbyAnswerNo;
    EXPECT_EQ(page->OnAcceptChallenge(), 0);
    EXPECT_EQ(boxes.texts.size(), 1u) << "asked first: Anna is not seen online";
    EXPECT_EQ(chat.accepted.size(), 1u);
}

// Follows one pane through selection, refresh and an emptied list. Row 0 is Cleo's instant
// challenge and row 1 Anna's stored one, and their different messages tell which of them the pane
// shows.
TEST_F(ChallengeDetailTest, TheDetailPaneShowsTheSelectedChallengeAndFollowsTheSelection) {
    chat.instant = {Instant("Cleo", "other.scl", "Cleo's terms")};
    XPublicOnlineChallenge* page = Page();
    ASSERT_EQ(page->Rows().size(), 2u);
    auto* pane = dynamic_cast<XGameInfoCtrl*>(page->FirstPane());
    ASSERT_NE(pane, nullptr) << "the selected row has its detail pane";
    EXPECT_EQ(pane->parent, page);
    // Equality with the formatter's text alone would also hold if both lacked the message, so the
    // next check looks for the message itself.
    EXPECT_EQ(pane->ShownText(), ChallengeInfoText(page->Rows()[0]));
    EXPECT_NE(pane->ShownText().find(L"Cleo's terms"), std::wstring::npos);
    EXPECT_EQ(pane->GetHeight(), page->GetPaneHeight());
    // The pane stands right of the table; the buttons below it in its column.
    EXPECT_GE(pane->rect.left, page->Table()->rect.right);
    EXPECT_GE(page->AcceptButton()->rect.left, pane->rect.left);
    // Allows the button to reach one pixel past the pane's right edge.
    EXPECT_LE(page->AcceptButton()->rect.right, pane->rect.right + 1);
    EXPECT_GE(page->AcceptButton()->rect.top, pane->rect.bottom);

    page->Table()->ScrollTo(1);
    EXPECT_EQ(page->FirstPane(), pane) << "one pane, refilled";
    EXPECT_EQ(pane->ShownText(), ChallengeInfoText(page->Rows()[1]));
    EXPECT_NE(pane->ShownText().find(L"Anna's terms"), std::wstring::npos);
    // The earlier message must be gone: the pane's text is replaced, not added to.
    EXPECT_EQ(pane->ShownText().find(L"Cleo's terms"), std::wstring::npos);

    // Kept across a refresh of the list, on the kept challenge.
    page->RefreshList(-1);
    // Row 1 is still the selected one after the refresh; a selection falling back to row 0 would
    // show Cleo's text here.
    EXPECT_EQ(pane->ShownText(), ChallengeInfoText(page->Rows()[1]));

    // Nothing left: pane and buttons leave the page.
    chat.instant.clear();
    // The rows come from both the chat and the store, so both have to be emptied before the page
    // can have none.
    GetNetDataStore()->SetChallenges({});
    page->RefreshList(-1);
    EXPECT_TRUE(page->Rows().empty());
    // The pane is detached but not destroyed, so the pointer taken at the start can still be read.
    EXPECT_EQ(pane->parent, nullptr);
    EXPECT_EQ(page->AcceptButton()->parent, nullptr);
}

}  // namespace
