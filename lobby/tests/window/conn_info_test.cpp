// The connection panel: the auto-refresh clamps, the countdown that freezes while offline, the
// log lines it renders (escaped, time-stamped, red errors) and its bounded queue.
#include "lobby/window/conn_info.h"

#include <gtest/gtest.h>

#include <thread>

#include "core/base/texts/text_table.h"
#include "core/base/user_data/settings.h"
#include "frontend/root/online_links.h"
#include "lobby/tests/lobby_test_support.h"
#include "lobby/window/lobby_chat.h"
#include "lobby/window/lobby_links.h"
#include "net/connection/transparent_connection.h"
#include "platform/sys/clock.h"
#include "ui/controls/lists/multi_line_ctrl.h"
#include "ui/tests/ui_test_support.h"

namespace {

// Checks the connection log from its parts up to the whole panel. The ConnLogTest cases need no
// window: they cover the refresh setting, the markup built for one line, the escaping of its text
// and the queue between threads. The ConnInfoTest cases install the lobby and a hand-driven clock,
// then follow a message from the session hooks into the queue and, on a tick, into the panel's
// view. They also cover the countdown, the online button's state and when the panel may open or
// close. Global state such as the clock and the chat pointer must be reset before its object dies.
TEST(ConnLogTest, AutoRefreshClamps) {
    nettest::NetScratch scratch;
    EXPECT_EQ(GetAutoRefreshSeconds(), 0) << "absent";
    // Zero stays zero, other values are held between 30 and 1800 seconds. A negative value lands
    // on the upper bound: -5 gives 1800, not 30.
    const struct {
        int32_t stored;
        int32_t seconds;
    } cases[] = {{0, 0},       {10, 30},     {1, 30},       {29, 30}, {30, 30},
                 {1800, 1800}, {5000, 1800}, {-5, 1800},    {300, 300}};
    for (const auto& tc : cases) {
        SetSettingInt("network", "autorefresh", tc.stored);
        EXPECT_EQ(GetAutoRefreshSeconds(), tc.seconds) << tc.stored;
        // Read with GetSettingInt after the getter has run, so this sees the stored value: 10 has
        // become 30 in the settings themselves.
        EXPECT_EQ(GetSettingInt("network", "autorefresh", 0), tc.seconds) << tc.stored << " is written back";
    }
}

TEST(ConnLogTest, MarkupOfALine) {
    // The stamp's square brackets turn into braces because brackets open tags. The last argument
    // marks the first line, which gets no [br] before it.
    EXPECT_EQ(ConnLogMarkup(L"[12:00:01] ", {L"Connected", 0}, true),
              L"[chapter xxx][color 0xffffffff]{12:00:01} [/color]Connected[/chapter]");
    // A later line starts with [br], and kind 1 wraps the text, but not the stamp, in red.
    EXPECT_EQ(ConnLogMarkup(L"[12:00:02] ", {L"Lost", 1}, false),
              L"[chapter xxx][color 0xffffffff][br]{12:00:02} [/color][color 0xffff0000]Lost[/color][/chapter]");
}

TEST(ConnLogTest, ServerTextCannotBecomeMarkup) {
    // Square brackets become braces and each control character becomes one space, so the length
    // stays the same: the newline gives one space, \r and \x01 the two at the end.
    const struct {
        std::wstring text;
        std::wstring escaped;
    } cases[] = {
        {L"plain words", L"plain words"},
        {L"[/chapter][chapter xxx][color 0xff00ff00]forged", L"{/chapter}{chapter xxx}{color 0xff00ff00}forged"},
        {L"[img ../../etc/passwd]", L"{img ../../etc/passwd}"},
        {L"two\nlines\r\x01", L"two lines  "},
        {L"", L""},
    };
    for (const auto& tc : cases) {
        EXPECT_EQ(EscapeMarkupText(tc.text), tc.escaped);
        const std::wstring markup = ConnLogMarkup(L"", {tc.text, 0}, true);
        // Exactly the tags the line is made of.
        EXPECT_EQ(std::count(markup.begin(), markup.end(), L'['), 4) << markup;
    }
}

TEST(ConnLogTest, TheQueueKeepsItsNewestLinesAndIsSafeAcrossThreads) {
    XConnLogQueue queue;
    std::thread worker([&] {
        for (size_t i = 0; i < kMaxConnLogLines + 20; ++i) queue.Add(L"line " + std::to_wstring(i), 0);
    });
    // The counts are read after the join, when no more lines can arrive.
    worker.join();
    EXPECT_EQ(queue.Size(), kMaxConnLogLines);
    EXPECT_EQ(queue.Dropped(), 20u);
    std::vector<std::wstring> seen;
    EXPECT_EQ(queue.Flush([&](const XConnLogLine& line) { seen.push_back(line.text); }), kMaxConnLogLines);
    EXPECT_EQ(seen.front(), L"line 20");
    EXPECT_EQ(seen.back(), L"line " + std::to_wstring(kMaxConnLogLines + 19));
    EXPECT_EQ(queue.Size(), 0u);
    // An overlong line is cut to the limit, not refused.
    queue.Add(std::wstring(5000, L'x'), 1);
    queue.Flush([](const XConnLogLine& line) { EXPECT_EQ(line.text.size(), kMaxConnLogLineLength); });
}

class ConnInfoTest : public uitest::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        scratch = std::make_unique<nettest::NetScratch>("Anna");
        plat::SetClock(&clock);
        // No server: a session started here fails at once instead of knocking on a real port.
        SetSettingInt("network", "battlenet_port", 0);
        InstallLobby();
        gTextTable["left_connection_time"] = L"Next refresh in %s";
    }
    void TearDown() override {
        // GetConnInfo leaves the panel in a global, so the tests do not destroy it themselves; it
        // goes here, before the lobby is uninstalled.
        if (gConnInfo) {
            gConnInfo->RemoveFromParent();
            gConnInfo->Destroy();
        }
        gTextTable.erase("left_connection_time");
        UninstallLobby();
        // The global clock points at a member of this fixture and must be let go before that
        // member is destroyed.
        plat::SetClock(nullptr);
        scratch.reset();
        UiFixture::TearDown();
    }
    plat::ManualClock clock{100000};
    std::unique_ptr<nettest::NetScratch> scratch;
};

TEST_F(ConnInfoTest, ACountdownPausedOfflineResumesWithTheSameTimeLeft) {
    SetSettingInt("network", "autorefresh", 300);
    XConnInfo* panel = GetConnInfo();
    ASSERT_EQ(GetOnlineLinks()->autoRefreshMs, 300000);
    // The countdown runs from this moment: 300 s less the 150 s that pass next leaves 02:30.
    gConnectionStopTime = clock.NowMs();
    clock.Advance(150000);
    panel->Tick();
    EXPECT_EQ(panel->GetTimeLeftText(), L"02:30");
    GetNetDataStore()->SetChatEnabled(false);
    panel->Tick();
    EXPECT_TRUE(panel->IsPaused());
    EXPECT_EQ(panel->GetTimeLeftText(), L"02:30");
    // This minute passes offline and must not count. The tick after going online again resumes
    // with the same 150 s left.
    clock.Advance(60000);
    GetNetDataStore()->SetChatEnabled(true);
    panel->Tick();
    EXPECT_EQ(panel->GetTimeLeftText(), L"02:30");
    // 160 s is more than the 150 s left, so the text stops at 00:00 instead of going negative. No
    // tick is needed, as the text follows the clock when asked.
    clock.Advance(160000);
    EXPECT_EQ(panel->GetTimeLeftText(), L"00:00");
}

TEST_F(ConnInfoTest, LinesReachTheViewOnlyWhenThePanelTicks) {
    XConnInfo* panel = GetConnInfo();
    // Taken as a baseline, so the test does not depend on how many lines an empty view reports.
    const int32_t empty = panel->LogView()->GetLineCount();
    GetNetSessionHooks().AddMessage(L"Connecting", kMessageNormal);
    EXPECT_EQ(panel->LogView()->GetLineCount(), empty);
    EXPECT_TRUE(panel->firstLine);
    panel->Tick();
    EXPECT_EQ(ConnLog().Size(), 0u);
    EXPECT_FALSE(panel->firstLine);
    const int32_t one = panel->LogView()->GetLineCount();
    GetNetSessionHooks().AddMessage(L"[br][br][color 0xff00ff00]forged", kMessageError);
    panel->Tick();
    // Exactly one line more: the break that ConnLogMarkup puts before a later line counts, the two
    // in the message are escaped.
    EXPECT_EQ(panel->LogView()->GetLineCount(), one + 1) << "the forged breaks did not split the line";
}

TEST_F(ConnInfoTest, TheOnlineButtonWithoutAChatAndTheWaitingPanel) {
    XConnInfo* panel = GetConnInfo();
    // Starts with a filler text so that the check below proves the key is cleared, not just left
    // untouched.
    std::string key = "unset";
    EXPECT_EQ(panel->GetOnlineButtonTip(&key), kOnlineOff);
    EXPECT_EQ(key, "");
    panel->SetWaiting(true);
    PushModal(panel, true);
    panel->OnOK();
    EXPECT_TRUE(IsInModalStack(panel)) << "a waiting panel stays";
    panel->SetWaiting(false);
    panel->OnOK();
    EXPECT_FALSE(IsInModalStack(panel));
}

TEST_F(ConnInfoTest, TheOnlineButtonByChatAndServerState) {
    XConnInfo* panel = GetConnInfo();
    lobbytest::FakeLobbyChat chat;
    SetLobbyChat(&chat);
    // The online switch outranks the rest: switched off, even a connected chat gives kOnlineOff.
    // Otherwise the key tells which side is missing: chat, server or both.
    const struct {
        bool online;
        int32_t chatState;
        bool serverFailed;
        int32_t result;
        const char* key;
    } cases[] = {
        {false, kChatConnected, false, kOnlineOff, ""},
        {true, 0, false, kOnlinePartly, "onoffline_btn_chat_tt"},
        {true, 1, true, kOnlinePartly, "onoffline_btn_both_tt"},
        {true, kChatConnected, true, kOnlinePartly, "onoffline_btn_server_tt"},
        {true, kChatConnected, false, kOnlineFully, ""},
    };
    for (const auto& tc : cases) {
        GetNetDataStore()->SetChatEnabled(tc.online);
        chat.state = tc.chatState;
        panel->SetServerSession(tc.serverFailed);
        std::string key = "unset";
        EXPECT_EQ(panel->GetOnlineButtonTip(&key), tc.result) << tc.key;
        EXPECT_EQ(key, tc.key);
        // The flag reads back inverted: SetServerSession(true) makes IsServerSessionOff() false,
        // and the table treats that as the server failing.
        EXPECT_EQ(panel->IsServerSessionOff(), !tc.serverFailed);
    }
    // The chat is a local object, so the global pointer is cleared before it goes out of scope.
    SetLobbyChat(nullptr);
}

TEST_F(ConnInfoTest, KeysCloseThePanelOnlyWhenItDoesNotWait) {
    XConnInfo* panel = GetConnInfo();
    lobbytest::FakeLobbyChat chat;
    SetLobbyChat(&chat);
    // Enter, Escape and space. Each round pushes the panel again because the round before closed
    // it.
    for (const uint32_t key : {13u, 27u, 32u}) {
        PushModal(panel, true);
        panel->SetWaiting(true);
        panel->OnChar(key);
        EXPECT_TRUE(IsInModalStack(panel)) << key << " while waiting";
        panel->SetWaiting(false);
        panel->OnChar(key);
        EXPECT_FALSE(IsInModalStack(panel)) << key;
    }
    PushModal(panel, true);
    panel->OnChar('a');
    EXPECT_TRUE(IsInModalStack(panel)) << "other characters go to the dialog";
    SetLobbyChat(nullptr);
    panel->OnChar(13);
    EXPECT_TRUE(IsInModalStack(panel)) << "without the chat window the keys do nothing";
    // The last two checks leave the panel in the modal stack, so it is taken out before TearDown
    // destroys it.
    CloseAllModals();
}

TEST_F(ConnInfoTest, ShowRequestsNeedARealAliasAndTheLobby) {
    XConnInfo* panel = GetConnInfo();
    gOwnAlias = "default";
    // The refused call returns at once without giving the panel a parent, but remembers the
    // request in showPending.
    EXPECT_EQ(panel->DoModal(false), 1);
    EXPECT_TRUE(panel->showPending);
    EXPECT_FALSE(panel->parent);
    // Without a background connection the refused request is dropped on the next tick.
    panel->ShowActivity();
    EXPECT_FALSE(panel->showPending);
}

}  // namespace
