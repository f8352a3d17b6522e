// The network settings: the reconnection label, what each box shows for its stored value and what
// Apply writes, the in-game chat shown or removed at once, and "opt_back" and Esc writing nothing.
#include "frontend/options/net_settings_dialog.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/base/user_data/settings.h"
#include "frontend/options/net_settings_link.h"
#include "ui/controls/buttons/buttons_block.h"
#include "ui/controls/buttons/check_box.h"
#include "ui/controls/buttons/tiled_local_ctrl_item.h"
#include "ui/controls/text/text_ctrl.h"
#include "ui/controls/text/text_ctrl_ex.h"
#include "ui/tests/controls/modal_script.h"

namespace {

class RecordingNetLink : public XNetSettingsLink {
public:
    bool ChatExists() override { return chat; }
    int32_t ChatReconnectTimeLimit() override { return chatLimit; }
    bool GameRunning() override { return running; }
    uint32_t GameModeFlags() override { return flags; }
    bool IsChatWindowShown() override { return shown; }
    void RemoveChatWindow() override { calls.push_back("remove"); }
    void ShowChatWindowInGame() override { calls.push_back("show"); }
    int32_t ChatLayout() override { return layout; }
    void MakeChatSmall() override { calls.push_back("small"); }
    void MakeChatSimple() override { calls.push_back("simple"); }

    // The defaults describe the main menu without a chat, where the reconnection limit shown comes
    // from the file.
    bool chat = false;
    // In milliseconds, and used only while `chat` is true.
    int32_t chatLimit = 30000;
    bool running = false;
    uint32_t flags = 0;
    bool shown = false;
    int32_t layout = 0;
    // Kept in call order, because the order is part of what is expected: the window is shown
    // before it is made small or simple.
    std::vector<std::string> calls;
};

class NetSettingsDialogTest : public uitest::ModalScriptFixture {
protected:
    void SetUp() override {
        ModalScriptFixture::SetUp();
        Text("no_reconnect_settings", L"No reconnection");
        Text("always_reconnect_settings", L"Always reconnect");
        // Takes the number first and then the unit word, so a dialog needs this text and both unit
        // texts before it builds its label.
        Text("reconnect_settings", L"Reconnect for %d %s");
        Text("sec_str", L"seconds");
        Text("min_str", L"minutes");
        SetNetSettingsLink(&link);
    }
    // Clears the program's pointer while the link, a member of this fixture, still exists.
    void TearDown() override {
        SetNetSettingsLink(nullptr);
        ModalScriptFixture::TearDown();
    }
    // Replaces the whole file, so a key that the text doesn't name counts as missing.
    void WriteSettings(const std::string& text) {
        std::ofstream(GetSettingsPath(), std::ios::binary | std::ios::trunc) << text;
        ClearSettingsCache();
    }
    std::string SettingsBytes() const {
        std::ifstream in(GetSettingsPath(), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // The label breaks its text into lines to fit its width; joining them with single spaces keeps
    // the comparison independent of where the breaks fall.
    static std::wstring LabelText(XTextCtrlEx* label) {
        std::wstring text;
        for (const XTextCtrlEx::XLine& line : label->Lines()) text += (text.empty() ? L"" : L" ") + line.label->GetText();
        return text;
    }
    // Enter is queued first because DoModal returns only when the dialog is done. The cache is
    // dropped afterwards so that the caller's checks read the file. Callers build a new dialog for
    // the next round.
    void ApplyWithEnter(XNetSettingsDialog* dialog) {
        Type('\r');
        dialog->DoModal(true);
        ClearSettingsCache();
    }
    RecordingNetLink link;
};

TEST_F(NetSettingsDialogTest, ReconnectLabelAndBox) {
    // Limits are in milliseconds and are cut, not rounded: 59999 gives 59 seconds, and 90000 gives
    // 1 minute. Minutes start at 60000. Only the exact value 10000000 reads as "always"; 20000000
    // is again a plain limit, 20000000 / 60000 = 333 minutes. Values of 20000 and below leave the
    // box clear.
    const struct {
        int32_t stored;
        bool ticked;
        const wchar_t* text;
    } table[] = {{20000, false, L"No reconnection"},     {0, false, L"No reconnection"},
                 {-5, false, L"No reconnection"},        {30000, true, L"Reconnect for 30 seconds"},
                 {45000, true, L"Reconnect for 45 seconds"}, {59999, true, L"Reconnect for 59 seconds"},
                 {60000, true, L"Reconnect for 1 minutes"},  {90000, true, L"Reconnect for 1 minutes"},
                 {10000000, true, L"Always reconnect"},  {20000000, true, L"Reconnect for 333 minutes"}};
    for (const auto& c : table) {
        WriteSettings("[network]\nReconnectTimeLimit=" + std::to_string(c.stored) + "\n");
        auto* dialog = new XNetSettingsDialog();
        EXPECT_EQ(dialog->GetReconnectBox()->checked != 0, c.ticked) << c.stored;
        EXPECT_EQ(LabelText(dialog->GetReconnectLabel()), c.text) << c.stored;
        dialog->Destroy();
    }
    // While the chat exists its own clamped value counts.
    link.chat = true;
    link.chatLimit = 120000;
    // The file says 0, which alone would clear the box, so the tick and the 2 minutes can only
    // come from the chat's 120000.
    WriteSettings("[network]\nReconnectTimeLimit=0\n");
    auto* dialog = new XNetSettingsDialog();
    EXPECT_TRUE(dialog->GetReconnectBox()->checked);
    EXPECT_EQ(LabelText(dialog->GetReconnectLabel()), L"Reconnect for 2 minutes");
    dialog->Destroy();
}

TEST_F(NetSettingsDialogTest, LayoutFollowsTheRefreshLabel) {
    auto* dialog = new XNetSettingsDialog();
    EXPECT_EQ(dialog->GetName(), "Network Settings Dialog");
    EXPECT_EQ(dialog->GetWidth(), 600);
    EXPECT_EQ(dialog->GetHeight(), 380);
    const int32_t top = dialog->rect.top;
    // Measured instead of fixed, because the two boxes below the refresh label move with its
    // height. The label starts at 172 and the next box follows 7 below its end: 172 + h + 7 = h +
    // 179.
    const int32_t h = dialog->GetRefreshLabel()->GetTextHeight(false);
    const std::pair<XCheckBox*, int32_t> boxes[] = {
        {dialog->GetReconnectBox(), 28}, {dialog->GetIngameChatBox(), 75}, {dialog->GetJoinNoticesBox(), 105},
        {dialog->GetPlayersListBox(), 135}, {dialog->GetRefreshBox(), 165}, {dialog->GetConnectBox(), h + 179},
        {dialog->GetConnectionInfoBox(), h + 209}};
    for (const auto& [box, y] : boxes) {
        EXPECT_EQ(box->rect.top - top, y);
        EXPECT_EQ(box->rect.left - dialog->rect.left, 43);
    }
    // A label stands 30 to the right of its box and 7 lower: 43 + 30 = 73 and 28 + 7 = 35.
    EXPECT_EQ(dialog->GetReconnectLabel()->rect.left - dialog->rect.left, 73);
    EXPECT_EQ(dialog->GetReconnectLabel()->rect.top - top, 35);
    EXPECT_EQ(dialog->GetRefreshLabel()->rect.top - top, 172);
    EXPECT_EQ(dialog->GetButtons()->rect.left - dialog->rect.left, 190);
    EXPECT_EQ(dialog->GetButtons()->rect.top - top, 322);
    dialog->Destroy();
}

TEST_F(NetSettingsDialogTest, StoredShownWritten) {
    // Missing keys don't all mean the same: chat, join notices and automatic refresh start off,
    // the other three on. A stored 4 for the chat comes back as 1, but the refresh box keeps its
    // stored 600, since that is an amount and not a flag.
    const struct {
        const char* key;
        const char* stored;  // null: missing
        bool shown;
        int32_t written;
    } table[] = {
        {"ShowIngameChat", nullptr, false, 0},    {"ShowIngameChat", "4", true, 1},
        {"ShowJoinedMessages", nullptr, false, 0}, {"ShowJoinedMessages", "1", true, 1},
        {"GetPlayersList", nullptr, true, 1},      {"GetPlayersList", "0", false, 0},
        {"ConnectToServer", nullptr, true, 1},     {"ConnectToServer", "0", false, 0},
        {"ShowConnectionInfo", nullptr, true, 1},  {"ShowConnectionInfo", "0", false, 0},
        {"autorefresh", nullptr, false, 0},        {"autorefresh", "600", true, 600},
    };
    for (const auto& c : table) {
        WriteSettings(c.stored ? std::string("[network]\n") + c.key + "=" + c.stored + "\n" : "[network]\n");
        auto* dialog = new XNetSettingsDialog();
        const std::string key = c.key;
        // Any key not named in this chain ends at the refresh box, so a new row needs its own
        // branch here.
        XCheckBox* box = key == "ShowIngameChat"       ? dialog->GetIngameChatBox()
                         : key == "ShowJoinedMessages" ? dialog->GetJoinNoticesBox()
                         : key == "GetPlayersList"     ? dialog->GetPlayersListBox()
                         : key == "ConnectToServer"    ? dialog->GetConnectBox()
                         : key == "ShowConnectionInfo" ? dialog->GetConnectionInfoBox()
                                                       : dialog->GetRefreshBox();
        ASSERT_NE(box, nullptr) << c.key;
        EXPECT_EQ(box->checked != 0, c.shown) << c.key << " " << (c.stored ? c.stored : "missing");
        ApplyWithEnter(dialog);
        // The key is expected even where it was missing, because Apply writes it from the box; -1
        // would mean it was never stored.
        EXPECT_EQ(GetSettingInt("network", c.key, -1), c.written) << c.key;
    }
    // Newly ticked automatic refresh stores 300; cleared, 0.
    WriteSettings("[network]\nautorefresh=0\n");
    auto* dialog = new XNetSettingsDialog();
    dialog->GetRefreshBox()->checked = 1;
    ApplyWithEnter(dialog);
    EXPECT_EQ(GetSettingInt("network", "autorefresh", -1), 300);
    // Starts from the 300 stored just above, so the cleared box has something to overwrite.
    dialog = new XNetSettingsDialog();
    dialog->GetRefreshBox()->checked = 0;
    ApplyWithEnter(dialog);
    EXPECT_EQ(GetSettingInt("network", "autorefresh", -1), 0);
    EXPECT_EQ(unanswered, 0);
}

TEST_F(NetSettingsDialogTest, ReconnectLimitOnlyInANetworkGameOrWithTheChat) {
    // Without a running game the chat's presence decides whether the limit is written. In a
    // running game the mode flags decide: 0x1 blocks the write even with the chat there, while
    // 0x100 allows it without one.
    const struct {
        const char* what;
        bool chat, running;
        uint32_t flags;
        bool written;
    } table[] = {{"main menu, no chat", false, false, 0, false},
                 {"main menu with the chat", true, false, 0, true},
                 {"local game with the chat", true, true, 0x1, false},
                 {"network game", false, true, 0x100, true},
                 {"network game with the chat", true, true, 0x800, true}};
    for (const auto& c : table) {
        WriteSettings("[network]\nReconnectTimeLimit=45000\n");
        link.chat = c.chat;
        // Equal to the value in the file, so the box starts ticked whichever of the two sources
        // the dialog uses.
        link.chatLimit = 45000;
        link.running = c.running;
        link.flags = c.flags;
        auto* dialog = new XNetSettingsDialog();
        // A cleared box stores 0, so finding 45000 afterwards means that Apply left the key alone.
        dialog->GetReconnectBox()->checked = 0;
        ApplyWithEnter(dialog);
        EXPECT_EQ(GetSettingInt("network", "ReconnectTimeLimit", -1), c.written ? 0 : 45000) << c.what;
    }
    EXPECT_EQ(unanswered, 0);
}

TEST_F(NetSettingsDialogTest, InGameChatShownOrRemoved) {
    // The window is touched only where the tick and its present state differ. Layout 2 adds
    // "small" after "show", the flags 0x200 and 0x400 add "simple" last, and layout 1 with 0x100
    // adds nothing.
    const struct {
        bool ticked, shown;
        int32_t layout;
        uint32_t flags;
        std::vector<std::string> calls;
    } table[] = {{false, true, 0, 0x100, {"remove"}},
                 {true, true, 0, 0x100, {}},
                 {false, false, 0, 0x100, {}},
                 {true, false, 1, 0x100, {"show"}},
                 {true, false, 2, 0x100, {"show", "small"}},
                 {true, false, 2, 0x200, {"show", "small", "simple"}},
                 {true, false, 0, 0x400, {"show", "simple"}}};
    for (const auto& c : table) {
        link.chat = true;
        link.running = true;
        link.flags = c.flags;
        link.shown = c.shown;
        link.layout = c.layout;
        // The link outlives the row, so calls of the previous one would otherwise be counted
        // again.
        link.calls.clear();
        auto* dialog = new XNetSettingsDialog();
        // Set outright in each row, because the file still holds what the previous row applied.
        dialog->GetIngameChatBox()->checked = c.ticked ? 1 : 0;
        ApplyWithEnter(dialog);
        EXPECT_EQ(link.calls, c.calls);
    }
}

TEST_F(NetSettingsDialogTest, BackAndEscWriteNothing) {
    const std::string before = "[network]\nautorefresh=0\nReconnectTimeLimit=20000\n";
    // With these fields an Apply would store the limit and show the chat, so the unchanged file
    // and the empty list prove that neither happened.
    link.chat = true;
    link.running = true;
    link.flags = 0x100;
    for (int way = 0; way < 2; ++way) {
        WriteSettings(before);
        auto* dialog = new XNetSettingsDialog();
        dialog->GetRefreshBox()->checked = 1;
        dialog->GetIngameChatBox()->checked = 1;
        if (way == 0)
            Click(dialog->GetButtons()->GetButton(1)->button);
        else
            Type(27);
        dialog->DoModal(true);
        EXPECT_EQ(SettingsBytes(), before) << way;
    }
    // The list isn't cleared between the rounds, so one check covers both "opt_back" and Esc.
    EXPECT_TRUE(link.calls.empty());
    EXPECT_EQ(unanswered, 0);
}

}  // namespace
