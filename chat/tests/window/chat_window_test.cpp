// The chat window through the test chat server: two windows in the lobby's full layout log in,
// join the default channel, see each other in their member lists and talk there and in private;
// the first line of a session goes after the own colour; the spam guard; the in-game strip's size.
#include "chat/window/chat_window.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>

#include "chat/tests/chat_test_support.h"
#include "core/base/streams/memory_stream.h"
#include "model/countries/country_list.h"
#include "net/connection/transparent_connection.h"
#include "net/actions/action_queue.h"
#include "chat/notices/game_notice.h"
#include "chat/window/chat_dialogs.h"
#include "chat/window/chat_geometry.h"
#include "chat/window/chat_install.h"
#include "chat/window/chat_question.h"
#include "ingame/ingame_sounds.h"
#include "chat/window/chat_user_item.h"
#include "core/base/user_data/settings.h"
#include "core/base/texts/string_helpers.h"
#include "core/base/texts/text_table.h"
#include "core/engine/start_up.h"
#include "net/connection/net_session_hooks.h"
#include "frontend/root/online_links.h"
#include "net/store/net_store_hooks.h"
#include "lobby/window/conn_info.h"
#include "lobby/window/internet_game_win.h"
#include "lobby/window/lobby_chat.h"
#include "lobby/window/lobby_links.h"
#include "lobby/window/lobby_message_box.h"
#include "model/player.h"
#include "net/connection/game_server.h"
#include "net/links/chat_game_side.h"
#include "net/records/record_bytes.h"
#include "net/rules/lobby_helpers.h"
#include "net/store/net_data_store.h"
#include "ui/controls/buttons/buttons_file.h"
#include "ui/controls/buttons/tiled_local_ctrl_item.h"
#include "ui/controls/lists/simple_list_ctrl.h"
#include "ui/tests/ui_test_support.h"

namespace {

struct WindowUser {
    std::string alias;
    std::string password;
    XChat* window = nullptr;
};

class ChatWindowTest : public uitest::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        scratch = std::make_unique<nettest::NetScratch>("Alice");
        capture = std::make_unique<qrvtest::LogCapture>(scratch->dir.str());
        GetNetDataStore();  // the lobby's store, which the chat reads
        chattest::LoadChatTexts();
        gTextTable["default_channel_name"] = L"General";
        gTextTable["chat_014"] = L"Private: ";
        gTextTable["chat_015"] = L"Channel ";
        gTextTable["net_private_arrived"] = L"%s writes to you";
        gTextTable["spam_chat_warning"] = L"No spam";
        server.AddAccount("Alice", "alicepw");
        server.AddAccount("Bob", "bobpw");
        server.AddChannel("General");
        server.AddChannel("Tactics");
        ASSERT_TRUE(server.Start(0));
        SetSettingString("network", "chat", "127.0.0.1");
        SetSettingString("network", "chat_port", std::to_string(server.Port()).c_str());
        SetLobbyBoxRunner([this](const std::wstring& text, uint32_t) {
            boxes.push_back(text);
            return 0;
        });
        SetChatDialogs(
            [this](const std::wstring&, const std::vector<XChatChoice>& entries, bool, XChatChoice* chosen) {
                offered = entries;
                const auto it = std::find_if(entries.begin(), entries.end(),
                                             [this](const XChatChoice& e) { return e.name == choose; });
                if (it == entries.end()) return false;
                *chosen = *it;
                return true;
            },
            nullptr);
    }
    void TearDown() override {
        for (WindowUser* u : {&alice, &bob}) {
            if (!u->window) continue;
            u->window->RemoveFromParent();
            u->window->Destroy();
            u->window->Release();
            u->window = nullptr;
        }
        if (gConnInfo) {
            gConnInfo->RemoveFromParent();
            gConnInfo->Destroy();
        }
        SetChatDialogs(nullptr, nullptr);
        SetLobbyBoxRunner(nullptr);
        SetChatQuestionRunner(nullptr);
        SetIngameSounds(nullptr);
        server.Stop();
        ReleaseGameServer();
        gOwnPassword.clear();
        capture.reset();
        scratch.reset();
        UiFixture::TearDown();
    }

    void Open(WindowUser& u) {
        As(u, [&] {
            u.window = new XChat(true, 1000, 700);
            u.window->AddRef();
            gDesktop->AddChild(u.window, true);
            u.window->Connect();
        });
    }
    // Alice's window with no chat server, a 60 s reconnect limit and its clock at now.
    void OpenAliceWithoutServer(uint32_t& now) {
        server.Stop();
        SetSettingInt("network", "ReconnectTimeLimit", 60000);
        gTextTable["reconnect_failed_warning"] = L"no chat for %d s";
        now = 1000;
        Open(alice);
        alice.window->SetClock([&now] { return now; });
    }
    // Alice's window runs once in each whole second from..to on its clock.
    void RunAliceSeconds(uint32_t& now, int from, int to) {
        for (int second = from; second <= to; ++second) {
            now = 1000 + static_cast<uint32_t>(second) * 1000;
            As(alice, [&] { alice.window->Run(); });
        }
    }
    // The client logs in with the current player's alias and password.
    template <class F>
    void As(WindowUser& u, F f) {
        gOwnAlias = u.alias;
        gOwnPassword = u.password;
        f();
    }
    bool RunUntil(const std::function<bool()>& condition) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!condition()) {
            if (std::chrono::steady_clock::now() > until) return false;
            for (WindowUser* u : {&alice, &bob})
                if (u->window) As(*u, [&] { u->window->Run(); });
        }
        return true;
    }
    static bool Shows(XChat* w, const std::wstring& part) {
        for (const auto& line : w->ShownLines())
            if (line.find(part) != std::wstring::npos) return true;
        return false;
    }
    static std::vector<std::string> Rows(XChat* w) {
        std::vector<std::string> out;
        for (XCtrlItem* item : w->UserList()->items) out.push_back(static_cast<XChatUserItem*>(item)->Alias());
        return out;
    }
    bool BothInGeneral() {
        const bool ok = RunUntil([&] {
            for (XChat* w : {alice.window, bob.window}) {
                const auto* members = w->Client().ChannelMembers("General");
                if (w->Client().currentChannel != "General" || !members || members->size() < 2) return false;
                // Ready: nothing waits for an answer, so lines may go out.
                if (w->GetLoginState() != 2) return false;
            }
            return true;
        });
        if (!ok) {
            for (const auto& l : capture->Lines()) ADD_FAILURE() << l;
            for (XChat* w : {alice.window, bob.window}) {
                ADD_FAILURE() << "state " << w->GetConnectState() << " login " << w->GetLoginState() << " logged "
                              << w->Client().loggedIn << " lists " << w->Client().channelsListed
                              << w->Client().namesListed << " rejoin " << w->Client().rejoinDone
                              << w->Client().rejoinRunning << " channel '" << w->Client().currentChannel << "'";
                for (const auto& l : w->ShownLines()) ADD_FAILURE() << WStringToString(l);
            }
        }
        return ok;
    }

    std::unique_ptr<nettest::NetScratch> scratch;
    std::unique_ptr<qrvtest::LogCapture> capture;
    XTestChatServer server;
    WindowUser alice{"Alice", "alicepw"};
    WindowUser bob{"Bob", "bobpw"};
    std::vector<std::wstring> boxes;
    std::vector<XChatChoice> offered;
    std::string choose;
};

TEST_F(ChatWindowTest, TwoWindowsTalkInTheDefaultChannel) {
    Open(alice);
    Open(bob);
    ASSERT_TRUE(BothInGeneral());
    EXPECT_EQ(alice.window->GetConnectState(), kChatConnected);
    EXPECT_EQ(alice.window->Title(), L"Channel General");
    // Each member list shows both, with the other online in no game.
    ASSERT_TRUE(RunUntil([&] { return Rows(alice.window).size() == 2 && Rows(bob.window).size() == 2; }));
    EXPECT_EQ(Rows(alice.window), (std::vector<std::string>{"Alice", "Bob"}));
    for (XCtrlItem* item : alice.window->UserList()->items) {
        auto* row = static_cast<XChatUserItem*>(item);
        if (row->Alias() == "Bob") {
            EXPECT_EQ(row->Presence(), kPresenceOnline);
        }
    }

    alice.window->SetInputText(L"hello there, Bob");
    As(alice, [&] { alice.window->OnSend(); });
    EXPECT_EQ(alice.window->InputText(), L"");
    ASSERT_TRUE(RunUntil([&] { return Shows(bob.window, L"<Alice> hello there, Bob"); }));
    ASSERT_TRUE(RunUntil([&] { return Shows(alice.window, L"<Alice> hello there, Bob"); }));
    bob.window->SetInputText(L"hi Alice");
    As(bob, [&] { bob.window->OnSend(); });
    ASSERT_TRUE(RunUntil([&] { return Shows(alice.window, L"<Bob> hi Alice"); }));

    // The first line of each session went after the sender's colour, the second did not.
    std::vector<std::string> aliceMessages;
    for (const auto& entry : server.Log())
        if (entry.nick == "Alice" && entry.command == "/MSG") aliceMessages.push_back(entry.args[1]);
    ASSERT_EQ(aliceMessages.size(), 2u);
    EXPECT_EQ(aliceMessages[0].rfind("\\color 0x", 0), 0u) << aliceMessages[0];
    EXPECT_EQ(aliceMessages[1], "hello there, Bob");
}

// The game's start text reaches the chat's open conversation through the game-server client's
// hooks as the chat registers them; with no chat window nothing is posted.
TEST_F(ChatWindowTest, TheGamesStartTextGoesToTheOpenConversation) {
    Open(alice);
    Open(bob);
    ASSERT_TRUE(BothInGeneral());
    XStartUpHooks startUp;
    InstallChat(startUp);
    const std::string text = std::string("Alice starts game 7") + "\x01\x02\x04\x07";
    XChat* const opened = gChat;
    gChat = nullptr;
    EXPECT_FALSE(GetNetSessionHooks().PostToConversation(text)) << "no chat window";
    gChat = alice.window;
    bool posted = false;
    As(alice, [&] { posted = GetNetSessionHooks().PostToConversation(text); });
    gChat = nullptr;
    UninstallChat();
    gChat = opened;
    SetNetSessionHooks(nullptr);
    SetNetStoreHooks(nullptr);
    SetOnlineLinks(nullptr);
    EXPECT_TRUE(posted);
    ASSERT_TRUE(RunUntil([&] { return Shows(bob.window, L"Alice starts game 7"); }));
    bool onTheWire = false;
    for (const auto& entry : server.Log())
        if (entry.nick == "Alice" && entry.command == "/MSG" && entry.args[1] == text)
            onTheWire = true;
    EXPECT_TRUE(onTheWire) << "sent to the channel as the text with its automatic-line mark";
}

// Files played, kept apart from the engine's sound controller.
class RecordedSounds : public XIngameSounds {
public:
    bool HasController() override { return true; }
    void QueueSound(int32_t) override {}
    bool IsQueued(int32_t) override { return false; }
    void SetPlaylist(const std::vector<std::string>&, bool) override {}
    void PlayFile(const std::string& path) override { files.push_back(path); }
    // The chat plays no music: nothing to keep.
    void PlayRepeatedTrack(const std::string&, int32_t) override {}
    std::vector<std::string> files;
};

// The channel-list dialog shows every row it counts: a one-user private dialog shows that user
// (rows lower than their entries once left it empty), up to twelve rows, and scrolls beyond.
TEST_F(ChatWindowTest, TheChoiceDialogShowsEveryRowItCounts) {
    // Entries as high as the sample content's (the middle piece of their skin gives the height).
    const std::string middle = XTiledLocalCtrlItem::kSkins[8].middle;
    ASSERT_TRUE(ParseButtonLine(NarrowToWString(middle + " 0 0 10 30")));
    for (const size_t count : {size_t{1}, size_t{2}, size_t{12}, size_t{20}}) {
        std::vector<XChatChoice> entries;
        for (size_t i = 0; i < count; ++i) entries.push_back({"User" + std::to_string(i), true});
        auto* dialog = new XShowChannelsDlg(L"Talk privately with", entries, true);
        XWinRef hold(dialog);
        EXPECT_EQ(dialog->Rows(), static_cast<int32_t>(std::min<size_t>(count, 12))) << count;
        EXPECT_EQ(dialog->ShownEntries(), dialog->Rows()) << count;
        dialog->Destroy();
    }
    gButtonTable.erase(middle);
}

TEST_F(ChatWindowTest, PrivateTalkOpensATabOnTheOtherSide) {
    RecordedSounds sounds;
    SetIngameSounds(&sounds);
    nullWindow->show(plat::ShowCommand::kMinimize);
    Open(alice);
    Open(bob);
    ASSERT_TRUE(BothInGeneral());
    choose = "Alice";
    As(bob, [&] { bob.window->PrivateDialog(); });
    ASSERT_FALSE(offered.empty());
    EXPECT_TRUE(std::none_of(offered.begin(), offered.end(), [](const XChatChoice& c) { return c.name == "Bob"; }));
    EXPECT_EQ(bob.window->Client().privatePartner, "Alice");
    bob.window->SetInputText(L"psst");
    As(bob, [&] { bob.window->OnSend(); });
    EXPECT_TRUE(Shows(bob.window, L"<Bob> psst"));
    // Alice's window opens the conversation, with its own tab.
    ASSERT_TRUE(RunUntil([&] { return alice.window->Client().FindConversation("Bob") != nullptr; }));
    const auto& tabs = alice.window->Tabs();
    EXPECT_TRUE(std::any_of(tabs.begin(), tabs.end(), [](const XChatTab& t) { return t.isPrivate && t.name == "Bob"; }));
    EXPECT_EQ(alice.window->Client().privatePartner, "Bob");
    ASSERT_TRUE(RunUntil([&] { return Shows(alice.window, L"psst"); }));
    // Private lines are not spam-guarded: the same short text twice goes out twice.
    for (int i = 0; i < 2; ++i) {
        bob.window->SetInputText(L"aaaa");
        As(bob, [&] { bob.window->OnSend(); });
        EXPECT_EQ(bob.window->InputText(), L"");
    }
    ASSERT_TRUE(RunUntil([&] { return Shows(alice.window, L"aaaa"); }));
    // The new conversation rang once; every private line flashed the minimised window.
    EXPECT_EQ(sounds.files, std::vector<std::string>{"./data/new_private.wav"});
    EXPECT_GE(nullWindow->flashes, 4);
    const int flashed = nullWindow->flashes;
    nullWindow->show(plat::ShowCommand::kShow);
    bob.window->SetInputText(L"seen?");
    As(bob, [&] { bob.window->OnSend(); });
    ASSERT_TRUE(RunUntil([&] { return Shows(alice.window, L"seen?"); }));
    EXPECT_EQ(nullWindow->flashes, flashed);
    EXPECT_EQ(sounds.files.size(), 1u);
    SetIngameSounds(nullptr);
}

// The private button with nobody new to offer does not stay silent: alone in the chat it says so;
// with the one other user's conversation already open it goes to that conversation and says so
// there; the chooser is never opened empty.
TEST_F(ChatWindowTest, ThePrivateButtonWithNobodyNewSaysWhyAndGoesToTheOpenTalk) {
    gTextTable["chat_private_nobody"] = L"nobody to talk to";
    gTextTable["chat_private_tab_open"] = L"already talking with %s";
    gTextTable["chat_private_all_open"] = L"all open: %s";
    Open(alice);
    ASSERT_TRUE(RunUntil([&] { return alice.window->Client().currentChannel == "General" && alice.window->GetLoginState() == 2; }));
    As(alice, [&] { alice.window->PrivateDialog(); });
    EXPECT_TRUE(offered.empty()) << "no chooser without a name in it";
    EXPECT_TRUE(Shows(alice.window, L"nobody to talk to"));

    Open(bob);
    ASSERT_TRUE(BothInGeneral());
    choose = "Bob";
    As(alice, [&] { alice.window->PrivateDialog(); });
    ASSERT_EQ(alice.window->Client().privatePartner, "Bob");
    // Back in the channel, the button finds Bob's conversation open: it goes there.
    As(alice, [&] { alice.window->SelectChannel("General"); });
    ASSERT_TRUE(alice.window->Client().privatePartner.empty());
    offered.clear();
    As(alice, [&] { alice.window->PrivateDialog(); });
    EXPECT_TRUE(offered.empty());
    EXPECT_EQ(alice.window->Client().privatePartner, "Bob");
    EXPECT_TRUE(Shows(alice.window, L"already talking with Bob"));
    EXPECT_EQ(capture->Count("chat private: nobody new to talk to, 1 conversations open"), 1);
    for (const char* key : {"chat_private_nobody", "chat_private_tab_open", "chat_private_all_open"})
        gTextTable.erase(key);
}

// A country-list packet as an opponent-joined notice carries it: one compressed buffer.
std::vector<uint8_t> CountryPacketBytes() {
    XCountryList list;
    list.Create(1)->SetName("Alpha");
    XMemoryStream serial;
    EXPECT_TRUE(list.Write(serial));
    XPacket packet;
    packet.PushStream(serial, true);
    XMemoryStream wire;
    packet.Send(wire);
    std::vector<uint8_t> bytes(static_cast<size_t>(wire.Size()));
    wire.Seek(0, 0);
    wire.Read(bytes.data(), static_cast<int32_t>(bytes.size()));
    return bytes;
}

// Outside the lobby an open-game notice fetches the game and opens it through the server at once,
// with the session on; the opponent's notice that he sits at the table, arriving meanwhile, then
// offers nothing, so the game is never opened twice.
TEST_F(ChatWindowTest, OpenGameNoticesOpenTheGameThroughTheServer) {
    SetSettingString("network", "battlenet_port", "1");  // nothing answers: the queue only waits
    XNetGameRecord game;
    game.id = 7;
    SetFieldText(game.alias1, "Alice");
    SetFieldText(game.alias2, "Bob");
    game.state1 = game.state2 = kGameStatePlaying;
    for (WindowUser* u : {&alice, &bob}) As(*u, [&] { ASSERT_TRUE(GetNetDataStore()->UpdateGameRecord(7, game)); });
    std::vector<std::wstring> asked;
    SetChatQuestionRunner([&](const std::wstring& text, const std::vector<std::wstring>&) {
        asked.push_back(text);
        return 0;  // join now
    });
    Open(alice);
    Open(bob);
    ASSERT_TRUE(BothInGeneral());
    const auto fetchedGame = [] {
        XAction* fetch = GetActionQueue()->FindAction(kActionGetGames);
        int32_t id = 0;
        return fetch && fetch->ContextCopy().PopInt(&id) ? id : 0;
    };
    const std::vector<uint8_t> countries = CountryPacketBytes();

    As(bob, [&] { bob.window->SendNotice("Alice", "-1", MakeOpenGameNotice(7)); });
    ASSERT_TRUE(RunUntil([&] { return capture->Count("open game notice of game 7: fetching and opening it") == 1; }));
    EXPECT_EQ(capture->Count("game 7: fetched and opened through the server"), 1);
    EXPECT_EQ(fetchedGame(), 7);
    // No server answers here: the queue is put away and the session held on, as while the game is
    // fetched (without the lobby's connection panel, which would see no server and end it).
    GetActionQueue()->Clear(false);
    DestroyTransparentConnection();
    if (gConnInfo) {
        gConnInfo->RemoveFromParent();
        gConnInfo->Destroy();
    }
    ASSERT_EQ(gConnInfo, nullptr);
    GetGameServer()->SetServerSessionOn(true);
    // Bob's table notice, then a line behind it: by the line the notice was handled, asking nothing.
    As(bob, [&] { bob.window->SendNotice("Alice", "-1", MakeOpponentJoinedNotice(game, countries)); });
    bob.window->SetInputText(L"at the table");
    As(bob, [&] { bob.window->OnSend(); });
    ASSERT_TRUE(RunUntil([&] { return Shows(alice.window, L"<Bob> at the table"); }));
    EXPECT_TRUE(asked.empty());

    SetChatQuestionRunner(nullptr);
    GetActionQueue()->Clear(false);
    DestroyTransparentConnection();
    ReleaseActionQueue();
}

// The game side of a program whose screen shows no game: the games it is asked to start.
class StartedGames : public XChatGameSide {
public:
    int32_t RunningGameId() override { return 0; }
    bool HasGameScreen() override { return false; }
    void AppendToSyncStream(std::span<const uint8_t>) override {}
    void SetChessClock(int32_t) override {}
    int32_t PreviousTurnEndTurns() override { return 0; }
    void SetObserverCatchUp(int32_t) override {}
    void OnOpponentJoined(const std::string&) override {}
    void LogOpponentLeft(const std::string&) override {}
    void SendSyncHistory(const std::string&) override {}
    void ExitToMenu() override {}
    void StartNetworkGame(const XNetGameRecord& record) override { started.push_back(record.id); }
    std::vector<int32_t> started;
};

// Bob accepted Alice's challenge and sits down at the new game's table, moving first; Alice waits
// in her lobby. His open-game notice only has the game fetched for her lobby; his table notice,
// which follows, offers her to join him, and joining opens the game at once and posts its start
// text in her conversation with him. Had the first notice fetched and opened the game through the
// server, it would not be hers to play yet, her session would still be on when his table notice
// came, and that notice would be dropped: no offer, no game, no start text.
TEST_F(ChatWindowTest, ALobbyPlayerJoinsTheOpponentAtTheTableAndTellsHimInTheChat) {
    SetSettingString("network", "battlenet_port", "1");  // nothing answers: a fetch only waits
    SetSettingInt("network", "ConnectToServer", 0);
    SetSettingInt("network", "GetPlayersList", 0);
    gTextTable["net_start_game"] = L"%s and %s begin %s";
    XNetGameRecord game;
    game.id = 7;
    SetFieldText(game.alias1, "Bob");
    SetFieldText(game.alias2, "Alice");
    SetFieldText(game.scenario, "duel");
    game.state1 = game.state2 = kGameStatePlaying;
    // The challenge of Alice's that Bob accepted: the game made of it is not in her store yet.
    XChallengeRecord challenge;
    challenge.id = 3;
    std::strcpy(challenge.alias1, "Alice");
    std::strcpy(challenge.alias2, "Bob");
    challenge.status = 2;
    std::vector<std::wstring> asked;
    SetChatQuestionRunner([&](const std::wstring& text, const std::vector<std::wstring>&) {
        asked.push_back(text);
        return 0;  // join now
    });
    Open(alice);
    Open(bob);
    ASSERT_TRUE(BothInGeneral());
    StartedGames side;
    XStartUpHooks startUp;
    As(alice, [&] {
        InstallLobby();
        GetConnInfo();
        gDesktop->AddChild(new XInternetGameWin(false), true);
    });
    // The one store of the two windows reads its files as whoever runs: both have the challenge.
    for (WindowUser* u : {&alice, &bob}) As(*u, [&] { ASSERT_TRUE(GetNetDataStore()->SetChallenges({challenge})); });
    InstallChat(startUp);
    SetChatGameSide(&side);
    XChat* const opened = gChat;
    gChat = alice.window;

    As(bob, [&] { bob.window->SendNotice("Alice", "-1", MakeOpenGameNotice(7)); });
    const bool fetched =
        RunUntil([&] { return capture->Count("game 7 of an accepted challenge: fetched, the join offer follows") == 1; });
    if (!fetched)
        for (const auto& l : capture->Lines()) ADD_FAILURE() << l;
    As(bob, [&] { bob.window->SendNotice("Alice", "-1", MakeOpponentJoinedNotice(game, CountryPacketBytes())); });
    const std::string expected = "Alice and Bob begin duel";
    const auto toldBob = [&] {
        const XChatChannelRecord* talk = bob.window->Client().FindConversation("Alice");
        if (!talk) return false;
        return std::any_of(talk->history.begin(), talk->history.end(),
                           [&](const XChatLineRecord& line) { return line.text.find(expected) != std::string::npos; });
    };
    const bool told = RunUntil(toldBob);
    const std::string partner = alice.window->Client().privatePartner;

    gChat = nullptr;
    SetChatGameSide(nullptr);
    if (gLobbyWin) CloseLobbyWindow(XInternetGameWin::kWindowName, false);
    UninstallChat();
    gChat = opened;
    UninstallLobby();
    SetNetSessionHooks(nullptr);
    SetNetStoreHooks(nullptr);
    SetOnlineLinks(nullptr);
    SetChatQuestionRunner(nullptr);
    GetActionQueue()->Clear(false);
    DestroyTransparentConnection();
    ReleaseActionQueue();
    gTextTable.erase("net_start_game");

    EXPECT_EQ(asked.size(), 1u) << "offered to join once";
    EXPECT_EQ(side.started, std::vector<int32_t>{7});
    EXPECT_TRUE(told) << "the start text never reached Bob";
    EXPECT_EQ(capture->Count("start text of game 7 posted to the chat"), 1);
    EXPECT_EQ(partner, "Bob") << "the conversation with him opened";
}

TEST_F(ChatWindowTest, SpamGuardAndBlankInput) {
    Open(alice);
    Open(bob);
    ASSERT_TRUE(BothInGeneral());
    const auto send = [&](const wchar_t* text) {
        alice.window->SetInputText(text);
        As(alice, [&] { alice.window->OnSend(); });
    };
    send(L"!!!!");
    ASSERT_TRUE(RunUntil([&] { return Shows(alice.window, L"<Alice> !!!!"); }));
    send(L"aaaa");
    EXPECT_EQ(boxes.size(), 1u);
    EXPECT_EQ(alice.window->InputText(), L"aaaa");
    send(L"word");
    ASSERT_TRUE(RunUntil([&] { return Shows(alice.window, L"<Alice> word"); }));
    send(L"aaaa");
    EXPECT_EQ(boxes.size(), 1u);
    EXPECT_EQ(alice.window->InputText(), L"");
    // An addressee's prefix followed by blanks sends nothing and leaves the prefix.
    alice.window->AddressUser("Bob");
    EXPECT_EQ(alice.window->InputText(), L"2Bob: ");
    alice.window->SetInputText(L"2Bob:    ");
    const size_t before = server.CountReceived("/MSG");
    As(alice, [&] { alice.window->OnSend(); });
    EXPECT_EQ(alice.window->InputText(), L"2Bob: ");
    EXPECT_EQ(server.CountReceived("/MSG"), before);
}

TEST(ChatGeometryTest, StripSizes) {
    XChatScreen screen;
    screen.width = 1024;
    screen.height = 768;
    XChatStripLayout strip = LayOutChatStrip(screen, 0);
    EXPECT_EQ(strip.width, 608);
    EXPECT_EQ(strip.height, 242);
    EXPECT_EQ(ChatLinesShown(strip.height), 10);
    // The top stores the unbounded count, which the next layout brings down to the maximum.
    const int32_t max = ChatMaxLineCount(screen);
    EXPECT_EQ(ChatLinesAfterMaxHeight(screen, ChatHeightForLines(screen, max - 1)), kChatLinesUnbounded);
    strip = LayOutChatStrip(screen, kChatLinesUnbounded);
    EXPECT_EQ(ChatLinesShown(strip.height), max);
    // Never below four lines.
    EXPECT_EQ(ChatLinesAfterStdHeight(ChatHeightForLines(screen, 4)), 4);
    EXPECT_EQ(ChatLinesAfterStdHeight(ChatHeightForLines(screen, 6)), 5);
}

}  // namespace

namespace {

TEST_F(ChatWindowTest, GameRoomsGiveJoinNumbersAndPresence) {
    XNetGameRecord game;
    game.id = 7;
    SetFieldText(game.alias1, "Alice");
    SetFieldText(game.alias2, "Bob");
    game.state1 = game.state2 = kGameStatePlaying;
    // Both programs know the game; here they share one process, whose store follows the player.
    for (WindowUser* u : {&alice, &bob}) As(*u, [&] { ASSERT_TRUE(GetNetDataStore()->UpdateGameRecord(7, game)); });
    Open(alice);
    Open(bob);
    ASSERT_TRUE(BothInGeneral());
    // The first player in the room announces 0, the second a fresh number.
    As(bob, [&] { bob.window->JoinGame("7", game); });
    ASSERT_TRUE(RunUntil([&] { return alice.window->GetPlayerPresence("Bob", 7) == kPresenceInThisGame; }));
    EXPECT_EQ(alice.window->GetPlayerPresence("Bob", 9), kPresenceOtherGame);
    EXPECT_EQ(alice.window->GetPlayerPresence("Bob", 0), kPresenceInThisGame);
    EXPECT_EQ(bob.window->Client().Users()["Bob"].joinNumber, 0);
    As(alice, [&] { alice.window->JoinGame("7", game); });
    EXPECT_NE(alice.window->Client().Users()["Alice"].joinNumber, 0);
    ASSERT_TRUE(RunUntil([&] { return bob.window->GetPlayerPresence("Alice", 7) == kPresenceInThisGame; }));
    // Leaving the room: online in no game again.
    As(bob, [&] { bob.window->LeaveGame("7"); });
    ASSERT_TRUE(RunUntil([&] { return alice.window->GetPlayerPresence("Bob", 0) == kPresenceOnline; }));
}

TEST_F(ChatWindowTest, TheLobbyListsAUsersInstantChallengeAndTakesItThroughTheChat) {
    Open(alice);
    Open(bob);
    ASSERT_TRUE(BothInGeneral());
    XStartUpHooks hooks;
    InstallChat(hooks);
    XLobbyChat* lobbyChat = GetLobbyChat();
    ASSERT_NE(lobbyChat, nullptr);
    XChallengeRecord offer;
    SetFieldText(offer.alias1, "Bob");
    SetFieldText(offer.scenario, "ridavezu");
    const auto bytes = SerializeChallengeRecord(offer);
    XMemoryStream stream;
    stream.Write(bytes.data(), static_cast<int32_t>(bytes.size()));
    As(bob, [&] { bob.window->Client().SendCreateInstantChallenge("", &stream); });
    const auto bobsOffers = [&] {
        const std::vector<XChallengeRecord> open = lobbyChat->OpenInstantChallenges();
        return std::count_if(open.begin(), open.end(), [](const XChallengeRecord& r) { return r.Alias1() == "Bob"; });
    };
    ASSERT_TRUE(RunUntil([&] { return bobsOffers() == 1; }));
    // Alice's window is the chat the lobby asks: one offer per user, the built-in opponents' too.
    const std::vector<XChallengeRecord> open = lobbyChat->OpenInstantChallenges();
    EXPECT_EQ(open.size(), 1 + std::size(kAIOpponentNames));
    const auto bobs = std::find_if(open.begin(), open.end(), [](const XChallengeRecord& r) { return r.Alias1() == "Bob"; });
    ASSERT_NE(bobs, open.end());
    EXPECT_EQ(bobs->Scenario(), "ridavezu");

    bool sent = false;
    As(alice, [&] { sent = lobbyChat->AcceptInstantChallenge("Bob", *bobs); });
    EXPECT_TRUE(sent);
    // The server takes only a whole record; then the offer is gone for everybody.
    ASSERT_TRUE(RunUntil([&] { return bobsOffers() == 0; }));
    EXPECT_EQ(alice.window->Client().Users()["Bob"].hasInstantChallenge, 0);
    // Uninstalling destroys the registered window, Alice's.
    UninstallChat();
    EXPECT_EQ(GetLobbyChat(), nullptr);
    alice.window->Release();
    alice.window = nullptr;
}

TEST_F(ChatWindowTest, LeavingTheCurrentChannelSelectsTheOtherOne) {
    Open(alice);
    Open(bob);
    ASSERT_TRUE(BothInGeneral());
    choose = "Tactics";
    As(alice, [&] { alice.window->JoinChannelDialog(); });
    ASSERT_TRUE(RunUntil([&] { return alice.window->Client().currentChannel == "Tactics"; }));
    const auto& tabs = alice.window->Tabs();
    EXPECT_EQ(std::count_if(tabs.begin(), tabs.end(), [](const XChatTab& t) { return !t.isPrivate; }), 2);
    As(alice, [&] { alice.window->LeaveCurrent(); });
    ASSERT_TRUE(RunUntil([&] { return alice.window->Client().currentChannel == "General"; }));
    EXPECT_EQ(alice.window->Title(), L"Channel General");
    EXPECT_EQ(alice.window->Tabs().size(), 1u);
}

}  // namespace

namespace {

// Without a chat server: retries every 15 s within the limit, then the question; "No" switches the
// chat off.
TEST_F(ChatWindowTest, TheReconnectLimitAsksAndNoGoesOffline) {
    uint32_t now = 0;
    OpenAliceWithoutServer(now);
    gTextTable["reconnect_btn"] = L"again";
    gTextTable["offline_btn"] = L"off";
    std::vector<std::wstring> asked;
    SetChatQuestionRunner([&](const std::wstring& text, const std::vector<std::wstring>& buttons) {
        asked.push_back(text);
        EXPECT_EQ(buttons, (std::vector<std::wstring>{L"again", L"off"}));
        return 1;
    });
    RunAliceSeconds(now, 0, 61);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0], L"no chat for 60 s");
    EXPECT_FALSE(GetNetDataStore()->IsChatEnabled());
    EXPECT_EQ(alice.window->GetConnectState(), 0);
    // Switched off, the chat neither retries nor asks again.
    RunAliceSeconds(now, 62, 200);
    EXPECT_EQ(asked.size(), 1u);
    EXPECT_EQ(alice.window->GetConnectState(), 0);
}

TEST_F(ChatWindowTest, TheReconnectButtonAsksAgainAfterAFreshLimit) {
    uint32_t now = 0;
    OpenAliceWithoutServer(now);
    std::vector<uint32_t> askedAt;
    SetChatQuestionRunner([&](const std::wstring&, const std::vector<std::wstring>& buttons) {
        EXPECT_EQ(buttons.size(), 2u);
        askedAt.push_back(now);
        return 0;
    });
    RunAliceSeconds(now, 0, 125);
    ASSERT_EQ(askedAt.size(), 2u);
    EXPECT_EQ(askedAt[0], 62000u);
    EXPECT_EQ(askedAt[1], 123000u);
    EXPECT_TRUE(GetNetDataStore()->IsChatEnabled());
}

}  // namespace
