// The chat window's conversations: channels joined, created and left, private conversations
// opened and closed, the row of tabs with its overflow button, the member list and the join and
// private buttons.
#include <algorithm>

#include "chat/window/chat_dialogs.h"
#include "chat/window/chat_user_item.h"
#include "chat/window/chat_user_rows.h"
#include "chat/window/chat_window.h"
#include "core/base/texts/string_helpers.h"
#include "core/base/texts/text_format.h"
#include "core/base/texts/text_table.h"
#include "core/base/user_data/log.h"
#include "lobby/window/lobby_message_box.h"
#include "model/player.h"
#include "net/rules/name_checks.h"
#include "ui/controls/buttons/chat_channel_button.h"
#include "ui/controls/buttons/tiled_local_ctrl_item.h"
#include "ui/controls/dialogs/std_dialog.h"
#include "ui/controls/lists/simple_list_ctrl.h"
#include "ui/controls/lists/transparent_multi_line_ctrl.h"
#include "ui/controls/text/custom_text_input_ctrl.h"
#include "ui/focus.h"
#include "ui/window_registry.h"

namespace {

constexpr int32_t kTabSkin = 9;
// Used by both TabsWidth and LayoutTabs; the fitting test is only right while the two start from
// the same margin.
constexpr int32_t kTabsLeft = 30;
constexpr int32_t kTabGap = 5;
constexpr int32_t kUserListSortMode = 5;

// When set, these two stand in for the modal dialogs, so the conversation code can run without a
// window waiting for input.
XChatChooser gChooser;
XChatNameAsker gNameAsker;

bool Choose(const std::wstring& caption, const std::vector<XChatChoice>& entries, bool showOk, XChatChoice* chosen) {
    return gChooser ? gChooser(caption, entries, showOk, chosen) : RunChannelListDialog(caption, entries, showOk, chosen);
}

bool AskName(std::string* name) {
    return gNameAsker ? gNameAsker(name) : RunCreateChannelDialog(name);
}

bool Contains(const std::vector<std::string>& list, const std::string& name) {
    return std::find(list.begin(), list.end(), name) != list.end();
}

}  // namespace

// Passing empty callbacks brings the built-in dialogs back, since Choose and AskName test them on
// each call.
void SetChatDialogs(XChatChooser chooser, XChatNameAsker asker) {
    gChooser = std::move(chooser);
    gNameAsker = std::move(asker);
}

// Logging in is not enough: the channel and name lists must have arrived and the rejoining of
// stored channels must be over, because the buttons are judged from those lists.
bool XChat::FullyLoggedIn() {
    return client_->loggedIn && client_->channelsListed && client_->namesListed && client_->rejoinDone &&
           !client_->rejoinRunning;
}

// A channel and a private conversation may share a name, so both the name and the kind must match.
// The pointer leads into tabs_ and holds only until a tab is added or removed.
XChatTab* XChat::FindTab(const std::string& name, bool isPrivate) {
    for (XChatTab& tab : tabs_) {
        if (!tab.overflow && tab.isPrivate == isPrivate && tab.name == name) return &tab;
    }
    return nullptr;
}

// Membership is read from the member lists: a channel counts as joined when the player's own alias
// is among its members. The order is that of the client's list.
std::vector<std::string> XChat::JoinedChannels() {
    std::vector<std::string> out;
    const std::string own = OwnAlias();
    for (const XChatChannelRecord& c : client_->Channels())
        if (Contains(c.members, own)) out.push_back(c.name);
    return out;
}

// Joined channels that have no tab for lack of room. The overflow button offers these, together
// with the result of UntabbedConversations.
std::vector<std::string> XChat::UntabbedChannels() {
    std::vector<std::string> out;
    for (const std::string& name : JoinedChannels())
        if (!FindTab(name, false)) out.push_back(name);
    std::sort(out.begin(), out.end());
    return out;
}

std::vector<std::string> XChat::UntabbedConversations() {
    std::vector<std::string> out;
    for (const XChatChannelRecord& c : client_->Conversations())
        if (!FindTab(c.name, true)) out.push_back(c.name);
    std::sort(out.begin(), out.end());
    return out;
}

// Counts the left margin and a gap after each tab, the overflow button included: tabs 100 and 80
// wide give 30 + 105 + 85 = 220.
int32_t XChat::TabsWidth() const {
    int32_t x = kTabsLeft;
    for (const XChatTab& tab : tabs_) x += (tab.button ? tab.button->GetWidth() : 0) + kTabGap;
    return x;
}

// Removes only the tab; the channel or conversation behind it stays open. The remaining tabs are
// not moved, so LayoutTabs has to follow if they must close up.
void XChat::RemoveTab(size_t index) {
    if (index >= tabs_.size()) return;
    // The entry goes first, so tabs_ no longer holds the pointer when the button is taken down. A
    // button that has a parent is removed through it, one without is destroyed directly.
    XChatChannelButton* button = tabs_[index].button;
    tabs_.erase(tabs_.begin() + static_cast<std::ptrdiff_t>(index));
    if (button) {
        if (button->parent) button->RemoveFromParent();
        else button->Destroy();
    }
}

void XChat::RemoveAllTabs() {
    while (!tabs_.empty()) RemoveTab(tabs_.size() - 1);
}

// Returns true only if the name got its own tab. When the row is full, the first refusal creates
// the overflow button; after that, replace decides whether older tabs give way or the new one is
// dropped. A name without a tab is still reachable through the overflow list.
bool XChat::AddTab(const std::string& name, bool replace, bool isPrivate) {
    if (mode_ == kChatLayoutSimple) return false;
    const std::wstring label = isPrivate ? GetText("chat_014") + NarrowToWString(name) : NarrowToWString(name);
    const bool common = !isPrivate && IsCommonChannel(name);
    auto* button = new XChatChannelButton(label, -1, -1, -1, kTabSkin, isPrivate, !common);
    // The qualified call runs the base class's Disable, whatever the button class itself may
    // define.
    if (common) button->XTiledLocalCtrlItem::Disable();
    XChatTab tab;
    tab.key = nextTabKey_++;
    tab.button = button;
    tab.isPrivate = isPrivate;
    tab.name = name;
    // The handler keeps the key, not an index or pointer, because positions in tabs_ shift as tabs
    // come and go.
    const int32_t key = tab.key;
    button->SetClickHandler(XCallback<>(std::function<int()>([this, key] {
        OnTabClicked(key);
        return 0;
    })));
    const bool hasOverflow = !tabs_.empty() && tabs_.back().overflow;
    const int32_t room = GetWidth();
    // Measured afresh on each call, so the loop below sees the room freed by every removed tab.
    // With a room of 400 and tabs taking 240, a button of 160 fits and one of 161 does not.
    const auto fits = [&] { return TabsWidth() + button->GetWidth() <= room; };
    if (!fits()) {
        // The new button is given up here and the overflow button takes its place. Tabs are then
        // dropped from the end until that button fits too; their conversations turn up in its
        // list.
        if (!hasOverflow) {
            button->Destroy();
            auto* more = new XChatChannelButton(GetText("chat_more"), -1, -1, -1, kTabSkin, false, false);
            XChatTab overflow;
            overflow.key = nextTabKey_++;
            overflow.button = more;
            overflow.overflow = true;
            const int32_t moreKey = overflow.key;
            more->SetClickHandler(XCallback<>(std::function<int()>([this, moreKey] {
                OnTabClicked(moreKey);
                return 0;
            })));
            while (!tabs_.empty() && TabsWidth() + more->GetWidth() > room) RemoveTab(tabs_.size() - 1);
            tabs_.push_back(overflow);
            AddChild(more, false);
            LayoutTabs();
            return false;
        }
        // With replace set, the tab just left of the overflow button is removed until the new one
        // fits. Of four entries, index 2 goes and index 3, the overflow button, stays.
        if (!replace) {
            button->Destroy();
            return false;
        }
        while (tabs_.size() > 1 && !fits()) RemoveTab(tabs_.size() - 2);
    }
    // The overflow button must remain the last entry: the other methods look for it only at the
    // back of tabs_.
    if (!tabs_.empty() && tabs_.back().overflow) tabs_.insert(tabs_.end() - 1, tab);
    else tabs_.push_back(tab);
    AddChild(button, false);
    LayoutTabs();
    return true;
}

// Places tabs from the left in the order of tabs_. With rect.left at 100 and tabs 80 and 60 wide,
// they start at 130 and 215. Call it after any change to the row, as the positions are not kept up
// to date otherwise.
void XChat::LayoutTabs() {
    int32_t x = rect.left + kTabsLeft;
    // The full page has its tabs above the text; the strip between its text and its input line.
    const int32_t y = mode_ == kChatLayoutFull ? rect.top + 2 : rect.bottom - 62;
    for (XChatTab& tab : tabs_) {
        if (!tab.button) continue;
        if (tab.overflow) continue;
        tab.button->MoveTo(x, y);
        x += tab.button->GetWidth() + kTabGap;
    }
    // The overflow button is set against the right edge, apart from the row, so it stays put when
    // tabs change width or number.
    if (!tabs_.empty() && tabs_.back().overflow && tabs_.back().button) {
        XChatChannelButton* more = tabs_.back().button;
        more->MoveTo(rect.right - more->GetWidth() - kTabGap, y);
    }
}

// Leaves at most the matching tab pressed and releases the rest. If the name has no tab, none
// stays pressed.
void XChat::PressTab(const std::string& name, bool isPrivate) {
    for (XChatTab& tab : tabs_) {
        if (!tab.button || tab.overflow) continue;
        const bool pressed = tab.isPrivate == isPrivate && tab.name == name;
        if (pressed) {
            tab.button->ClearChecked();
            tab.button->Select();
        } else if (tab.button->IsSelected()) {
            tab.button->Deselect();
        }
    }
}

// Builds the row from the client's state alone, for instance when no tab can be kept. The current
// conversation is added first so that it gets its place before the room runs out, then its own
// kind, then the other. With neither a partner nor a channel set, the row stays empty.
void XChat::RebuildTabs() {
    if (mode_ == kChatLayoutSimple) return;
    RemoveAllTabs();
    const std::string partner = client_->privatePartner;
    const std::string channel = client_->currentChannel;
    std::vector<std::string> talks;
    for (const XChatChannelRecord& c : client_->Conversations()) talks.push_back(c.name);
    const auto joined = JoinedChannels();
    if (!partner.empty()) {
        AddTab(partner, false, true);
        for (const auto& t : talks)
            if (t != partner) AddTab(t, false, true);
        for (const auto& c : joined) AddTab(c, false, false);
        PressTab(partner, true);
        SetTitle(GetText("chat_013") + NarrowToWString(partner));
        if (XChatChannelRecord* talk = client_->FindConversation(partner)) ShowChannelHistory(*talk);
    } else if (!channel.empty()) {
        AddTab(channel, false, false);
        for (const auto& c : joined)
            if (c != channel) AddTab(c, false, false);
        for (const auto& t : talks) AddTab(t, false, true);
        PressTab(channel, false);
        SetTitle(NarrowToWString(channel));
        if (XChatChannelRecord* record = client_->FindChannel(channel)) ShowChannelHistory(*record);
    }
}

// The hint about joining is added only while the join button is enabled; callers that show a
// conversation clear the view again to drop it.
void XChat::ResetView() {
    if (mode_ == kChatLayoutFull && userList_) userList_->Clear();
    ClearView();
    SetTitle(GetText("chat_001"));
    if (joinButton_ && joinButton_->IsEnabled()) AddInfoLine(GetText("chat_002"));
}

// Shows a channel, or the empty page when the name is empty. Together with OpenPrivate it sees to
// it that the current channel and the private partner are not both set. It presses an existing tab
// but creates none, so a tab must be added beforehand.
void XChat::SelectChannel(const std::string& name) {
    ResetView();
    ClearView();
    if (mode_ != kChatLayoutSimple) PressTab(name, false);
    client_->currentChannel = name;
    // Must come before ShowMemberList, which does nothing while a private partner is set.
    client_->privatePartner.clear();
    if (!name.empty()) {
        if (XChatChannelRecord* record = client_->FindChannel(name)) ShowChannelHistory(*record);
        if (mode_ == kChatLayoutFull) ShowMemberList(name, 1);
        SetTitle(GetText("chat_015") + NarrowToWString(name));
        if (input_) SetFocus(input_);
    } else {
        SetTitle(GetText("chat_001"));
        // ResetView may have added the same hint already; clearing once more keeps it from
        // appearing twice.
        ClearView();
        AddInfoLine(GetText("chat_002"));
    }
    // A line begun for someone who is not in the new channel loses its address: with addressee
    // "Alice", "2Alice: hello" becomes "hello". If she is a member, the text stays. Either way the
    // addressee is forgotten, so the check runs once.
    if (!addressee_.empty()) {
        const std::string prefix = "2" + addressee_ + ": ";
        const XChatChannelRecord* record = client_->FindChannel(name);
        const bool member = record && std::find(record->members.begin(), record->members.end(), addressee_) !=
                                          record->members.end();
        std::wstring text = InputText();
        const std::wstring widePrefix = NarrowToWString(prefix);
        if (!member && text.rfind(widePrefix, 0) == 0) SetInputText(text.substr(widePrefix.size()));
        addressee_.clear();
    }
}

// Serves for opening a new private conversation and for going back to one already open. The
// conversation is opened in the client before its history is looked up.
void XChat::OpenPrivate(const std::string& alias) {
    if (alias.empty()) return;
    ResetView();
    ClearView();
    client_->currentChannel.clear();
    client_->privatePartner = alias;
    client_->OpenConversation(alias);
    if (mode_ != kChatLayoutSimple) {
        // Replace is set, so when the overflow button already exists, older tabs make way for this
        // conversation.
        if (!FindTab(alias, true)) AddTab(alias, true, true);
        PressTab(alias, true);
    }
    if (XChatChannelRecord* talk = client_->FindConversation(alias)) ShowChannelHistory(*talk);
    SetTitle(GetText("chat_013") + NarrowToWString(alias));
    // Needs the partner set and the channel cleared above, since the member list picks its content
    // from them. The buttons follow because the number of conversations may have changed.
    if (mode_ == kChatLayoutFull) {
        RefreshMemberList();
        RefreshButtons();
    }
    if (input_) SetFocus(input_);
    LogDebug("private conversation with %s opened", alias.c_str());
}

// Accepts a plain alias or a tab caption, from which the leading "chat_014" text is cut.
void XChat::ClosePrivate(const std::string& captionOrAlias) {
    // The copy is needed: LeaveCurrent passes the client's privatePartner itself, which is cleared
    // further down while the alias is still in use.
    std::string alias = captionOrAlias;
    const std::string prefix = WStringToString(GetText("chat_014"));
    if (!prefix.empty() && alias.rfind(prefix, 0) == 0) alias = alias.substr(prefix.size());
    const bool wasCurrent = alias == client_->privatePartner;
    if (wasCurrent) {
        ResetView();
        client_->privatePartner.clear();
    }
    for (size_t i = 0; i < tabs_.size(); ++i) {
        if (!tabs_[i].overflow && tabs_[i].isPrivate && tabs_[i].name == alias) {
            RemoveTab(i);
            break;
        }
    }
    // Comes before SelectAfterLeaving, which hands a tab to any conversation still listed without
    // one and would bring this one back.
    client_->CloseConversation(alias);
    // "\x01" says that the conversation on screen was left; the partner is already cleared, so a
    // comparison of names could no longer tell. An empty string only refills the row.
    SelectAfterLeaving(wasCurrent ? std::string("\x01") : std::string());
}

// First gives the freed room to conversations without a tab, then, if the one on screen was left,
// picks a successor: the first joined channel, else the first private conversation, else the empty
// page.
void XChat::SelectAfterLeaving(const std::string& leftName) {
    const auto channels = UntabbedChannels();
    const auto talks = UntabbedConversations();
    if (!channels.empty() || !talks.empty()) {
        // The overflow button is taken out first so that it uses up no width; AddTab creates it
        // again if the row still overflows.
        if (!tabs_.empty() && tabs_.back().overflow) RemoveTab(tabs_.size() - 1);
        for (const auto& c : channels) AddTab(c, false, false);
        for (const auto& t : talks) AddTab(t, false, true);
        LayoutTabs();
    }
    const bool leftCurrent = leftName == "\x01" || (!leftName.empty() && leftName == client_->currentChannel);
    if (!leftCurrent) return;
    const auto joined = JoinedChannels();
    if (!joined.empty()) {
        SelectChannel(joined.front());
    } else if (!client_->Conversations().empty()) {
        OpenPrivate(client_->Conversations().front().name);
    } else {
        SelectChannel({});
    }
}

// The client's member list must no longer hold the player's own alias by now, or the channel
// counts as joined without a tab and gets one again.
void XChat::OnChannelLeft(const std::string& channel) {
    if (mode_ == kChatLayoutFull) RefreshMemberList();
    for (size_t i = 0; i < tabs_.size(); ++i) {
        if (!tabs_[i].overflow && !tabs_[i].isPrivate && tabs_[i].name == channel) {
            RemoveTab(i);
            break;
        }
    }
    if (channel == client_->currentChannel) {
        // Cleared before the successor is chosen, hence the "\x01" marker in place of the name.
        client_->currentChannel.clear();
        SelectAfterLeaving("\x01");
    } else {
        SelectAfterLeaving({});
    }
    UpdateJoinButton();
}

// Only sends the request; the tab stays until OnChannelLeft removes it.
void XChat::LeaveChannel(const std::string& name) {
    client_->SendLeave(name);
}

// Common channels cannot be left this way. Another channel waits for the client's answer, while a
// private conversation is closed at once.
void XChat::LeaveCurrent() {
    if (!client_->currentChannel.empty()) {
        if (IsCommonChannel(client_->currentChannel)) return;
        client_->SendLeave(client_->currentChannel);
    } else if (!client_->privatePartner.empty()) {
        ClosePrivate(client_->privatePartner);
    }
}

// A key that no longer belongs to a tab is ignored. A click on the current channel does nothing,
// so its view is not rebuilt.
void XChat::OnTabClicked(int32_t key) {
    for (const XChatTab& tab : tabs_) {
        if (tab.key != key) continue;
        if (tab.overflow) SelectFromOverflow();
        else if (tab.isPrivate) OpenPrivate(tab.name);
        else if (tab.name != client_->currentChannel) SelectChannel(tab.name);
        // The loop must end here, because the calls above can add or remove tabs and leave its
        // iterator invalid.
        return;
    }
}

// While a /JOIN or /NAMES command is pending the member lists may be about to change, so the
// answer is no. Otherwise one channel without the player's own alias is enough.
bool XChat::CanJoinMore() {
    if (!FullyLoggedIn()) return false;
    for (const auto& pending : client_->PendingCommands()) {
        const std::string command = pending.packet ? pending.packet->Command() : std::string();
        if (command.rfind("/JOIN", 0) == 0 || command.rfind("/NAMES", 0) == 0) return false;
    }
    const std::string own = OwnAlias();
    for (const XChatChannelRecord& c : client_->Channels())
        if (c.members.empty() || !Contains(c.members, own)) return true;
    return false;
}

void XChat::UpdateJoinButton() {
    SetButtonEnabled(joinButton_, CanJoinMore());
}

void XChat::RefreshButtons() {
    if (!privateButton_) return;
    if (!FullyLoggedIn()) {
        SetButtonEnabled(privateButton_, false);
        return;
    }
    const size_t users = client_->Users().size();
    const size_t talks = client_->Conversations().size();
    // Compares the user count with the open conversations plus four: with two conversations, six
    // users enable the button and five do not.
    SetButtonEnabled(privateButton_, users >= talks + 4);
}

// Updates the row of an alias or appends one if there is none, so repeated calls make no
// duplicates. A new row lands unsorted; callers that add several sort and lay out afterwards.
void XChat::UpdateUserItem(const std::string& alias) {
    if (mode_ != kChatLayoutFull || !userList_) return;
    const int32_t presence = GetPlayerPresence(alias, 0);
    for (XCtrlItem* item : userList_->items) {
        // The cast is unchecked, so the list may hold nothing but XChatUserItem rows.
        auto* row = static_cast<XChatUserItem*>(item);
        if (row->Alias() == alias) {
            row->Update(client_->IsIgnored(alias), XChatRows::MayChallenge(alias), presence);
            return;
        }
    }
    userList_->AddItem(new XChatUserItem(alias, alias == OwnAlias(), client_->IsIgnored(alias),
                                         XChatRows::MayChallenge(alias), presence, rows_.get()));
}

// Ignores a channel that is not on screen, so news about another one cannot fill the list with the
// wrong people. With clear at 0, existing rows are updated in place and those of members who have
// gone remain.
void XChat::ShowMemberList(const std::string& channel, int32_t clear) {
    if (mode_ != kChatLayoutFull || !userList_ || !client_->privatePartner.empty()) return;
    if (channel != client_->currentChannel) return;
    UpdateJoinButton();
    if (clear) userList_->Clear();
    if (const auto* members = client_->ChannelMembers(channel))
        for (const std::string& alias : *members) UpdateUserItem(alias);
    // The player's own row is ensured separately from the channel record; if the loop has added it
    // already, it is only updated.
    const std::string own = OwnAlias();
    if (const XChatChannelRecord* record = client_->FindChannel(channel); record && Contains(record->members, own))
        UpdateUserItem(own);
    userList_->Sort(kUserListSortMode);
    userList_->Relayout();
}

void XChat::RefreshMemberList() {
    if (mode_ != kChatLayoutFull || !userList_) return;
    if (!client_->currentChannel.empty()) {
        ShowMemberList(client_->currentChannel, 1);
    } else if (!client_->privatePartner.empty()) {
        userList_->Clear();
        UpdateUserItem(OwnAlias());
        // A partner whose presence is unknown gets no row, so the list may show the player alone.
        if (GetPlayerPresence(client_->privatePartner, 0) != kPresenceUnknown) UpdateUserItem(client_->privatePartner);
        userList_->Sort(kUserListSortMode);
        userList_->Relayout();
    } else {
        userList_->Clear();
    }
}

// The button is updated after sending, because the pending /JOIN command is what makes CanJoinMore
// refuse.
void XChat::JoinChannel(const std::string& name) {
    client_->SendJoin(name);
    AddInfoLine(GetText("chat_info_join_channel"));
    UpdateJoinButton();
}

// True means the request was sent, not that the channel exists yet. A name already in use is
// reported before its form is checked.
bool XChat::CreateChannel(const std::string& name) {
    if (client_->FindChannel(name)) {
        RunLobbyMessageBox(FormatText(GetText("create_exits_channel"), NarrowToWString(name)), kLobbyBoxOk);
        return false;
    }
    if (!IsValidChannelName(name)) {
        ShowTipDialog(1, GetText("warning_channelname_invalid").c_str(), nullptr);
        return false;
    }
    client_->SendCreate(name);
    return true;
}

void XChat::JoinChannelDialog() {
    std::vector<XChatChoice> entries;
    const std::string own = OwnAlias();
    for (const XChatChannelRecord& c : client_->Channels())
        if (!Contains(c.members, own)) entries.push_back({c.name, false});
    XChatChoice chosen;
    if (!entries.empty() && Choose(GetText("chat_join"), entries, true, &chosen) && !chosen.name.empty())
        JoinChannel(chosen.name);
    // Closed whether or not a channel was chosen, and also when there was none to offer.
    if (XWin* menu = FindWindowByName("Chat Menu")) menu->Close(1);
}

void XChat::CreateChannelDialog() {
    std::string name;
    if (AskName(&name)) CreateChannel(name);
}

void XChat::PrivateDialog() {
    std::vector<XChatChoice> entries;
    const std::string own = OwnAlias();
    for (const std::string& alias : client_->SortedUsers()) {
        // Leaves out the player, AI opponents and partners with an open conversation, so each
        // entry would start a new one.
        if (alias == own || client_->FindConversation(alias) || IsAIOpponentName(alias)) continue;
        entries.push_back({alias, true});
    }
    if (entries.empty()) {
        // The list can run empty although the button was enabled, as that goes by counts alone;
        // its state is brought up to date before the message.
        RefreshButtons();
        NobodyNewToTalkTo();
        return;
    }
    XChatChoice chosen;
    if (Choose(GetText("chat_private_w"), entries, true, &chosen) && !chosen.name.empty()) OpenPrivate(chosen.name);
}

void XChat::NobodyNewToTalkTo() {
    // The button found nobody to offer: it says why, and with one conversation open already it
    // goes there, which is all it can offer.
    std::vector<std::string> partners;
    for (const XChatChannelRecord& talk : client_->Conversations())
        if (!IsAIOpponentName(talk.name)) partners.push_back(talk.name);
    LogDebug("chat private: nobody new to talk to, %zu conversations open", partners.size());
    std::wstring text;
    if (partners.empty()) {
        text = GetText("chat_private_nobody");
    } else if (partners.size() == 1) {
        // Skipped if that conversation is already on screen. The message is added after this call,
        // since OpenPrivate clears the view and would wipe it out.
        if (client_->privatePartner != partners.front()) OpenPrivate(partners.front());
        text = FormatText(GetText("chat_private_tab_open"), NarrowToWString(partners.front()));
    } else {
        std::wstring names;
        for (const std::string& name : partners) names += (names.empty() ? L"" : L", ") + NarrowToWString(name);
        text = FormatText(GetText("chat_private_all_open"), names);
    }
    // Aliases are shown as they are, never read as markup.
    if (!textView_) return;
    textView_->AddText(text, kChatInfoColour | 0xFF000000u);
    textView_->NewLine();
    textView_->ScrollToEnd();
}

void XChat::SelectFromOverflow() {
    std::vector<XChatChoice> entries;
    for (const auto& c : UntabbedChannels()) entries.push_back({c, false});
    for (const auto& t : UntabbedConversations()) entries.push_back({t, true});
    XChatChoice chosen;
    if (entries.empty() || !Choose(GetText("chat_select"), entries, true, &chosen) || chosen.name.empty()) return;
    // The tab must be added first: SelectChannel creates none, and OpenPrivate then finds this one
    // instead of adding a second.
    AddTab(chosen.name, true, chosen.isPrivate);
    if (chosen.isPrivate) OpenPrivate(chosen.name);
    else SelectChannel(chosen.name);
}

void XChat::ShowMembers() {
    std::vector<XChatChoice> entries;
    if (!client_->currentChannel.empty()) {
        if (const XChatChannelRecord* record = client_->FindChannel(client_->currentChannel))
            for (const auto& m : record->members) entries.push_back({m, false});
    } else if (!client_->privatePartner.empty()) {
        entries.push_back({OwnAlias(), false});
        entries.push_back({client_->privatePartner, false});
    }
    // The list is only for reading: it is opened without the OK button and whatever comes back is
    // dropped.
    XChatChoice ignored;
    if (!entries.empty()) Choose(GetText("chat_members"), entries, false, &ignored);
}
