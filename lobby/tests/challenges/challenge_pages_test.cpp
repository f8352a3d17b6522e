// The challenge pages against the test game server over real loopback sockets: a player challenges
// another on the personal tab of the send-challenge page, the other finds it on his personal list
// and accepts it (the server makes the game of the challenge's sides), or says no to the warning,
// or rejects it with a reason the challenger gets back.
#include <gtest/gtest.h>

#include <cstdlib>

#include "core/base/texts/text_table.h"
#include "core/base/user_data/settings.h"
#include "frontend/profiles/profiles.h"
#include "lobby/challenges/challenge_input_box.h"
#include "lobby/challenges/play_now/challenge_lists.h"
#include "lobby/challenges/send/challenge_dialog.h"
#include "lobby/challenges/send/send_challenge_page.h"
#include "lobby/challenges/sent_finished/sent_challenge_lists.h"
#include "lobby/challenges/sent_finished/sent_finished_menu.h"
#include "lobby/tests/lobby_test_support.h"
#include "lobby/window/conn_info.h"
#include "lobby/window/lobby_request_queues.h"
#include "net/actions/action_queue.h"
#include "net/connection/game_server.h"
#include "net/connection/transparent_connection.h"
#include "net/protocol/login_message.h"
#include "net/store/net_data_store.h"
#include "net/tests/protocol/server_fixture.h"
#include "ui/tests/controls/controls_test_support.h"

namespace {

// Plays both sides of a challenge in one process: one server lives for the whole test while the
// player's program changes from Anna to Bert. A page or list queues a request, RunQueue drives it
// against the server, and the test then compares the server's world with the local store and the
// shown rows. Input prompts and message boxes are answered from the fixture's fields, which must
// be set before the page method that asks. Become ends the former session, so a challenge Bert
// sees has come through the server.
class ChallengePagesTest : public uitest::ControlsFixture {
protected:
    void SetUp() override {
        ControlsFixture::SetUp();
        // The server fixture writes its address into the settings: into a scratch profile's, not
        // into a file of the working folder. Each player's program then has its own.
        scratch = std::make_unique<nettest::NetScratch>("Anna");
        fixture = std::make_unique<nettest::ServerFixture>();
        ASSERT_TRUE(fixture->started);
        fixture->server.World().AddAccount("Anna", "secret");
        fixture->server.World().AddAccount("Bert", "pw");
        for (const auto& [key, text] : kTexts) gTextTable[key] = text;
        // Answers in place of the input box: the prompt is recorded, and the text is handed over
        // even when the answer is a cancel. The lambda captures this, so TearDown has to take it
        // out before the fixture object goes.
        SetChallengeInputRunner([this](const std::wstring& prompt, uint32_t flags, std::wstring& text) {
            prompts.push_back(prompt);
            text = typed;
            return inputAnswer;
        });
    }
    // The session ends while the server still exists. The texts are erased because the table is
    // global and would otherwise reach later tests.
    void TearDown() override {
        SetChallengeInputRunner(nullptr);
        Leave();
        for (const auto& [key, text] : kTexts) gTextTable.erase(key);
        fixture.reset();
        ControlsFixture::TearDown();
    }
    void Leave() {
        lobbytest::EndSession();
        scratch.reset();
    }
    // The program of that player: its own profile folder, logged in to the server, knowing both.
    void Become(const char* alias, const char* password) {
        // Assigning a new scratch would build it while the old one still exists, so the old
        // session and profile are released first.
        Leave();
        scratch = std::make_unique<nettest::NetScratch>(alias);
        lobbytest::LogInTo(fixture->server.Port(), alias, password);
        GetNetDataStore()->SetPlayers({nettest::Player("Anna"), nettest::Player("Bert")});
    }
    bool RunQueue() { return lobbytest::RunQueueAgainst(fixture->server); }
    // Anna's personal challenge to Bert, sent through the page.
    void AnnaChallengesBert(int32_t side) {
        Become("Anna", "secret");
        auto* page = new XSendChallenge(1000, 700);
        root->AddChild(page, false);
        page->ChallengePlayer("Bert", side, "ridavezu.scl");
        // A failed ASSERT returns from this helper alone; the calling test still goes on to its
        // own checks.
        ASSERT_TRUE(page->IsPersonalMode());
        ASSERT_EQ(page->Dialog()->SelectedOpponent(), "Bert");
        TickWindows();
        TickWindows();
        typed = L"Good luck";
        ASSERT_EQ(page->Dialog()->SendChallenge(), 1);
        ASSERT_TRUE(RunQueue());
        page->RemoveFromParent();
    }
    // Bert's programme fetches the challenges and shows his personal list.
    XBaseChallengeInfo* BertsList(XBaseChallengeInfo* list) {
        // The list was built before this line, under the former player's session. Its rows are
        // those of the RefreshList below, which has to wait until Bert's fetch is through.
        Become("Bert", "pw");
        // EXPECT and not ASSERT, because this helper returns a pointer and ASSERT compiles only in
        // functions returning void.
        EXPECT_TRUE(MakeSendChallengesQueue(nullptr));
        GetActionQueue()->Start(true);
        EXPECT_TRUE(RunQueue());
        root->AddChild(list, false);
        list->RefreshList(-1);
        list->OnSelectionChanged();
        return list;
    }

    // SetUp and TearDown both walk this table, so a key added here is also removed again. The text
    // of his_txt fills the %s, which gives "he may be away. Accept?".
    const std::vector<std::pair<std::string, std::wstring>> kTexts = {
        {"warning_072", L"Your message"}, {"ni_050", L"Why not?"},
        {"accept_fnu_challenge_warning", L"%s may be away. Accept?"}, {"his_txt", L"he"}};
    std::unique_ptr<nettest::ServerFixture> fixture;
    std::unique_ptr<nettest::NetScratch> scratch;
    lobbytest::BoxAnswers boxes;
    std::vector<std::wstring> prompts;
    std::wstring typed;
    // What the input runner returns: 0 confirms the text, 1 cancels.
    int32_t inputAnswer = 0;
};

TEST_F(ChallengePagesTest, AChallengeSentOnThePersonalTabIsAcceptedFromThePersonalList) {
    AnnaChallengesBert(kSideFirst);
    EXPECT_EQ(prompts, std::vector<std::wstring>{L"Your message"});
    // A copy taken while the challenge exists: accepting removes it from the server, and the
    // game's terms are compared with this copy further down.
    std::vector<XChallengeRecord> held = fixture->server.World().Challenges();
    ASSERT_EQ(held.size(), 1u);
    EXPECT_NE(held[0].id, 0);
    EXPECT_EQ(held[0].Alias1(), "Bert") << "side 0: the challenger takes the second side";
    EXPECT_EQ(held[0].Alias2(), "Anna");
    EXPECT_EQ(held[0].agreement, kAgreedSide2);
    EXPECT_EQ(std::string(held[0].text), "Good luck");
    // Still Anna's session, so this reads her store; the same call after BertsList reads Bert's.
    std::vector<XChallengeRecord> annas;
    GetNetDataStore()->BuildChallengeList(annas, kChallengesAll, nullptr);
    ASSERT_EQ(annas.size(), 1u) << "the challenger keeps the server's copy";
    EXPECT_EQ(annas[0].id, held[0].id);

    auto* online = BertsList(new XPublicOnlineChallenge(1000, 700));
    EXPECT_TRUE(online->Rows().empty()) << "a personal challenge is not a public one";
    online->RemoveFromParent();
    auto* personal = BertsList(new XPersonalChallenge(1000, 700));
    ASSERT_EQ(personal->Rows().size(), 1u);
    EXPECT_EQ(personal->Rows()[0].Alias2(), "Anna");
    ASSERT_EQ(personal->Selection().size(), 1u);
    // The answer buttons stand side by side on one middle line, the taller accept button too.
    // Their skins (not loaded here) differ in height: the accept button's is the taller.
    personal->AcceptButton()->SetSize(127, 42);
    personal->RejectButton()->SetSize(127, 30);
    personal->LayoutPanes();
    const XRect& accept = personal->AcceptButton()->rect;
    const XRect& reject = personal->RejectButton()->rect;
    ASSERT_EQ(personal->RejectButton()->parent, personal);
    // Top plus bottom is twice the middle, which avoids halving: a button from 100 to 142 and one
    // from 106 to 136 both give 242. The 1 allows for half a pixel of rounding.
    EXPECT_LE(std::abs((accept.top + accept.bottom) - (reject.top + reject.bottom)), 1);
    EXPECT_GT(reject.left, accept.right);
    boxes.answer = 0;
    EXPECT_EQ(personal->OnAcceptChallenge(), 1);
    EXPECT_TRUE(boxes.texts.empty()) << "Bert moves first: nobody away keeps him waiting";
    ASSERT_TRUE(RunQueue());

    EXPECT_TRUE(fixture->server.World().Challenges().empty());
    XGameWorld::Game game;
    // Each test has a new server, so the first game made on it has id 1.
    ASSERT_TRUE(fixture->server.World().GetGame(1, &game));
    EXPECT_EQ(game.record.Alias1(), "Bert") << "the game keeps the challenge's sides";
    EXPECT_EQ(game.record.Alias2(), "Anna");
    // ... and its terms: without the in-game limit the screen would count from nothing.
    ASSERT_GT(held[0].ingameLimit, 0);
    EXPECT_EQ(game.record.ingameLimit, held[0].ingameLimit);
    EXPECT_EQ(game.record.revenueRounds, held[0].revenueRounds);
    EXPECT_EQ(game.record.alliesDensity, held[0].alliesDensity);
    XNetGameRecord stored;
    EXPECT_TRUE(GetNetDataStore()->GetGameRecord(1, &stored)) << "the accepting side holds the game";
    std::vector<XChallengeRecord> berts;
    GetNetDataStore()->BuildChallengeList(berts, kChallengesAll, nullptr);
    EXPECT_TRUE(berts.empty());
}

// With kSideSecond Anna holds the first side and moves first, the reverse of the test above, so
// accepting asks Bert before anything is queued.
TEST_F(ChallengePagesTest, NoToTheWarningAcceptsNothing) {
    AnnaChallengesBert(kSideSecond);
    auto* personal = BertsList(new XPersonalChallenge(1000, 700));
    ASSERT_EQ(personal->Rows().size(), 1u);
    boxes.answer = kLobbyAnswerNo;
    EXPECT_EQ(personal->OnAcceptChallenge(), 0);
    ASSERT_EQ(boxes.texts.size(), 1u) << "Anna moves first and is not seen online: asked first";
    EXPECT_EQ(boxes.texts[0], L"he may be away. Accept?");
    EXPECT_EQ(GetActionQueue()->Running(), nullptr);
    // Saying no is not a rejection: the challenge stays on the server unanswered.
    EXPECT_EQ(fixture->server.World().Challenges().size(), 1u);
    XGameWorld::Game game;
    EXPECT_FALSE(fixture->server.World().GetGame(1, &game));
}

// A cancelled prompt makes SendChallenge return 0 before a record enters Anna's store or a request
// starts running.
TEST_F(ChallengePagesTest, CancellingTheMessageSendsNothing) {
    Become("Anna", "secret");
    auto* page = new XSendChallenge(1000, 700);
    root->AddChild(page, false);
    page->ChallengePlayer("Bert", kSideSecond, "ridavezu.scl");
    inputAnswer = 1;
    EXPECT_EQ(page->Dialog()->SendChallenge(), 0);
    std::vector<XChallengeRecord> annas;
    GetNetDataStore()->BuildChallengeList(annas, kChallengesAll, nullptr);
    EXPECT_TRUE(annas.empty());
    // PeekActionQueue may give null here, which counts as nothing running, just like an idle
    // queue.
    EXPECT_EQ(PeekActionQueue() ? PeekActionQueue()->Running() : nullptr, nullptr);
}

TEST_F(ChallengePagesTest, ARejectionCarriesItsReasonBackToTheChallenger) {
    AnnaChallengesBert(kSideSecond);
    auto* personal = BertsList(new XPersonalChallenge(1000, 700));
    ASSERT_EQ(personal->Rows().size(), 1u);
    inputAnswer = 1;
    // The result is 1 here and for the confirmed rejection below, so the rows have to show the
    // difference. SendChallenge, by contrast, returns 0 on a cancel.
    EXPECT_EQ(personal->OnRejectChallenge(), 1) << "cancelled: nothing answered";
    EXPECT_EQ(personal->Rows().size(), 1u);
    inputAnswer = 0;
    typed = L"Not today";
    EXPECT_EQ(personal->OnRejectChallenge(), 1);
    ASSERT_TRUE(RunQueue());
    EXPECT_TRUE(personal->Rows().empty()) << "a declined challenge leaves the list";
    const std::vector<XChallengeRecord> held = fixture->server.World().Challenges();
    // Unlike an accepted challenge, a rejected one stays on the server, with the reason in the
    // field that held "Good luck".
    ASSERT_EQ(held.size(), 1u);
    EXPECT_EQ(std::string(held[0].text), "Not today");
    EXPECT_TRUE(held[0].agreement & kAgreedNotOpen);
    EXPECT_FALSE(held[0].agreement & kAgreedSide2) << "Bert's side never agreed";
    EXPECT_EQ(held[0].status, 0x04) << "answered: closed for everybody";
}

// No Become follows the sending, so the list reads the store of the same session that sent the
// challenge.
TEST_F(ChallengePagesTest, AWithdrawnChallengeLeavesBothSides) {
    AnnaChallengesBert(kSideSecond);
    auto* sent = new XSentPersonalChallenges(1000, 700);
    root->AddChild(sent, false);
    sent->RefreshList(-1);
    sent->OnSelectionChanged();
    ASSERT_EQ(sent->Rows().size(), 1u);
    EXPECT_EQ(sent->Rows()[0].Alias2(), "Bert");
    typed = L"";
    EXPECT_EQ(sent->OnDiscardChallenge(), 1);
    EXPECT_TRUE(prompts.size() == 1) << "my own challenge is withdrawn without a reason";
    ASSERT_TRUE(RunQueue());
    EXPECT_TRUE(sent->Rows().empty());
    sent->RemoveFromParent();
    // Bert logs in afresh and fetches from the server, so an empty list shows that the withdrawal
    // got there and did not just change Anna's store.
    auto* personal = BertsList(new XPersonalChallenge(1000, 700));
    EXPECT_TRUE(personal->Rows().empty()) << "Bert no longer gets the withdrawn challenge";
}

// ChallengePlayer is not called, so the page stays in public mode.
TEST_F(ChallengePagesTest, APublicChallengeIsListedAsSentWithItsSide) {
    Become("Anna", "secret");
    auto* page = new XSendChallenge(1000, 700);
    root->AddChild(page, false);
    ASSERT_TRUE(page->IsPublicMode());
    page->Dialog()->SetSide(kSideSecond);
    ASSERT_EQ(page->Dialog()->SendChallenge(), 1);
    ASSERT_TRUE(RunQueue());
    const std::vector<XChallengeRecord> held = fixture->server.World().Challenges();
    ASSERT_EQ(held.size(), 1u);
    EXPECT_EQ(held[0].Alias1(), "Anna");
    // A public challenge has no opponent yet: the name admin fills the seat and openSeat2 marks it
    // as free.
    EXPECT_EQ(held[0].Alias2(), "admin");
    EXPECT_EQ(held[0].openSeat2, 1);
    page->RemoveFromParent();
    auto* menu = new XSentFinishedMenu(1000, 700);
    root->AddChild(menu, false);
    EXPECT_EQ(menu->GetPage(4), nullptr);
    EXPECT_EQ(menu->GetPage(kSentPublic), nullptr) << "built when its tab is first chosen";
    ASSERT_EQ(menu->OnTabSelected(kSentPublic), 1);
    auto* sentPublic = dynamic_cast<XSentPublicChallenges*>(menu->GetPage(kSentPublic));
    ASSERT_NE(sentPublic, nullptr);
    sentPublic->RefreshList(-1);
    ASSERT_EQ(sentPublic->Rows().size(), 1u);
    menu->OnTabSelected(kSentPersonal);
    auto* sentPersonal = dynamic_cast<XBaseChallengeInfo*>(menu->GetPage(kSentPersonal));
    ASSERT_NE(sentPersonal, nullptr);
    sentPersonal->RefreshList(-1);
    EXPECT_TRUE(sentPersonal->Rows().empty()) << "a public challenge is not a personal one";
}

}  // namespace
