// The chat's channel tab: its close box, what it asks of the chat, and the close box going away
// and coming back with Disable and Enable.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/base/texts/text_table.h"
#include "ui/chat_service.h"
#include "ui/controls/buttons/chat_channel_button.h"
#include "ui/controls/buttons/local_button.h"
#include "ui/tests/controls/controls_test_support.h"

namespace {

using uitest::ButtonRecords;
using uitest::ControlsFixture;

// Records what the tabs ask of the chat; may end a tab while it is asked.
class RecordingChat : public XChatService {
public:
    // Installs itself as the global chat service for as long as it lives. The fixture holds one as
    // a member, so each test gets a fresh one and the pointer is null again afterwards.
    RecordingChat() { gChatService = this; }
    ~RecordingChat() override { gChatService = nullptr; }
    void ClosePrivateChat(const std::string& caption) override { Note("close " + caption); }
    void LeaveChannel(const std::string& channel) override { Note("leave " + channel); }
    std::vector<std::string> calls;
    std::function<void()> onCall;

private:
    // The call is noted before onCall runs, so it is on record even when onCall removes the tab
    // that made it.
    void Note(const std::string& call) {
        calls.push_back(call);
        if (onCall) onCall();
    }
};

class ChatChannelButtonTest : public ControlsFixture {
protected:
    void SetUp() override {
        ControlsFixture::SetUp();
        // The word in front of the quoted caption in the close box's help text, giving Close
        // "General".
        gTextTable["net_chat_close_channel"] = L"Close";
    }
    void TearDown() override {
        gTextTable.erase("net_chat_close_channel");
        ControlsFixture::TearDown();
    }
    XChatChannelButton* Tab(const std::wstring& caption, bool privateChat, bool closable) {
        auto* tab = new XChatChannelButton(caption, 100, -1, -1, 9, privateChat, closable);
        root->AddChildAt(40, 10, tab, false);
        return tab;
    }
    // Sends both halves of a click straight to the button, without the dispatcher, so nothing
    // outside the button keeps it alive meanwhile.
    static void Click(XLocalButton* button) {
        button->OnLButtonDown({});
        button->OnLButtonUp({});
    }

    ButtonRecords records{{
        L"tab_left 0 0 14 30 a b c d e",
        L"tab_mid 0 0 8 30 a b c d e",
        L"tab_right 0 0 14 30 a b c d e",
        L"chat_close 0 0 14 14 x y z",
    }};
    RecordingChat chat;
};

TEST_F(ChatChannelButtonTest, TheCloseBoxLeavesTheChannelOrClosesTheConversation) {
    XChatChannelButton* tab = Tab(L"General", false, true);
    XLocalButton* box = tab->CloseBox();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->parent, tab);
    // The tab's left 40, plus its width of 100, plus a gap of 5 gives 145. The tab then grows to
    // take in the box, while the tab without a box further down stays exactly 100 wide.
    EXPECT_EQ(box->rect.left, 40 + 100 + 5);
    EXPECT_EQ(box->rect.top, 11);
    EXPECT_EQ(tab->rect.right, box->rect.right) << "the tab reaches to the close box";
    EXPECT_EQ(tab->GetHeight(), 30);
    EXPECT_EQ(std::wstring(box->GetHelpText()), L"Close \"General\"");
    Click(box);
    EXPECT_EQ(chat.calls, (std::vector<std::string>{"leave General"}));

    XChatChannelButton* talk = Tab(L"Bob", true, true);
    Click(talk->CloseBox());
    EXPECT_EQ(chat.calls.back(), "close Bob");

    XChatChannelButton* fixed = Tab(L"Lobby", false, false);
    EXPECT_EQ(fixed->CloseBox(), nullptr);
    EXPECT_EQ(fixed->GetWidth(), 100);
    // Disable and Enable on a tab act on the close box, so with no box there is nothing to change
    // and the call must still be harmless.
    fixed->Disable();
    EXPECT_TRUE(fixed->IsEnabled()) << "the tab's own state is not changed";
}

TEST_F(ChatChannelButtonTest, DisableTakesTheCloseBoxAwayAndEnableBringsItBack) {
    XChatChannelButton* tab = Tab(L"General", false, true);
    XLocalButton* box = tab->CloseBox();
    // Several rounds, because a place worked out from the already widened tab would drift further
    // right each time.
    for (int round = 0; round < 3; ++round) {
        tab->Disable();
        EXPECT_FALSE(tab->IsCloseBoxShown());
        // Detached but not destroyed: the tab keeps the box, so the same pointer is valid when
        // Enable attaches it again.
        EXPECT_EQ(box->parent, nullptr);
        EXPECT_TRUE(box->alive) << "kept for its return";
        EXPECT_EQ(tab->state, XCtrlItem::kNormal);
        tab->Enable();
        EXPECT_EQ(box->parent, tab);
        EXPECT_EQ(box->rect.left, 145) << "at the same place, round " << round;
    }
    tab->Disable();
    Click(box);
    EXPECT_TRUE(chat.calls.empty()) << "a hidden close box asks nothing";
    tab->RemoveFromParent();  // the close box goes with the tab, shown or not
}

TEST_F(ChatChannelButtonTest, TheChatMayEndTheTabWhileItIsAsked) {
    XChatChannelButton* tab = Tab(L"General", false, true);
    // Removes the tab in the middle of its own close box's click. Neither tab nor box is used
    // after this, only the recorded calls.
    chat.onCall = [&] { tab->RemoveFromParent(); };
    Click(tab->CloseBox());
    EXPECT_EQ(chat.calls.size(), 1u);

    // The recorder's destructor sets this pointer to null anyway, so it needs no restoring.
    gChatService = nullptr;
    XChatChannelButton* quiet = Tab(L"Quiet", false, true);
    Click(quiet->CloseBox());
    EXPECT_EQ(chat.calls.size(), 1u) << "no chat, nothing asked";
}

}  // namespace
