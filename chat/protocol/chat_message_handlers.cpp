// The game's chat client: what it does with the server's messages about channels, users, public
// and private messages and game rooms, and the stores those messages keep.
#include <algorithm>
#include <array>
#include <cstdlib>

#include "chat/protocol/chat_texts.h"
#include "chat/protocol/my_chat_client.h"
#include "core/base/texts/name_compare.h"
#include "core/base/texts/string_helpers.h"
#include "core/base/texts/text_format.h"
#include "core/base/texts/text_table.h"
#include "core/base/user_data/log.h"
#include "core/base/user_data/settings.h"
#include "model/player.h"
#include "net/store/net_data_store.h"
#include "platform/sys/byte_order.h"
#include "platform/sys/clock.h"

namespace {

// Decimal numbers in texts: leading digits count, anything else reads as 0.
int32_t ChatNumber(const std::string& text) {
    // A leading sign or blank is accepted as well: "12abc" gives 12, "-5" gives -5 and "abc" gives
    // 0. Since 0 stands for "no game" in OnChatName2, an unreadable id counts as no game there.
    return static_cast<int32_t>(std::strtol(text.c_str(), nullptr, 10));
}

// Exactly `size` bytes of the payload, from its position; false (nothing read) when fewer remain.
bool ReadRecordBytes(XMemoryStream& payload, uint8_t* out, size_t size) {
    // Checking before reading keeps a short record from being half consumed.
    if (payload.Remaining() < static_cast<int64_t>(size)) return false;
    return payload.Read(out, static_cast<int32_t>(size)) != 0;
}

// Read from the settings at each call, so a change takes effect with the next join or leave.
// Messages are shown when the setting is missing, and any value other than 0 keeps them on.
bool ShowJoinedMessages() {
    return GetSettingInt("network", "ShowJoinedMessages", 1) != 0;
}

}  // namespace

// --- Stores ---

XChatChannelRecord* XMyChatClient::FindChannel(const std::string& name) {
    // Names match exactly, case included, although the lists are sorted without regard to case.
    // The result points into channels_, so do not keep it across OnChannel or OnChannelClosed,
    // which add and erase records.
    for (auto& c : channels_) {
        if (c.name == name) return &c;
    }
    return nullptr;
}

XChatChannelRecord* XMyChatClient::FindConversation(const std::string& partner) {
    for (auto& c : conversations_) {
        if (c.name == partner) return &c;
    }
    return nullptr;
}

// Opening twice is harmless: the second call finds the record of the first, with its history. The
// reference points into conversations_, so do not keep it while conversations are opened or
// closed.
XChatChannelRecord& XMyChatClient::OpenConversation(const std::string& partner) {
    if (XChatChannelRecord* found = FindConversation(partner)) return *found;
    XChatChannelRecord record;
    record.name = partner;
    conversations_.push_back(std::move(record));
    return conversations_.back();
}

// The history goes with the record. False means there was no conversation with this partner.
bool XMyChatClient::CloseConversation(const std::string& partner) {
    return std::erase_if(conversations_, [&](const XChatChannelRecord& c) { return c.name == partner; }) > 0;
}

XChatUserRecord& XMyChatClient::UserRecord(const std::string& alias) {
    // The lookup creates a missing entry, so calling this for an unknown name adds that user. The
    // alias is set afterwards because a new entry starts without one.
    XChatUserRecord& record = users_[alias];
    record.alias = alias;
    return record;
}

std::vector<std::string> XMyChatClient::SortedUsers() const {
    std::vector<std::string> aliases;
    for (const auto& [alias, record] : users_) aliases.push_back(alias);
    // Sorts a copy of the names, so the result stays as it is when users come and go later.
    std::sort(aliases.begin(), aliases.end(),
              [](const std::string& a, const std::string& b) { return CompareNoCase(a, b) < 0; });
    return aliases;
}

const std::vector<std::string>* XMyChatClient::ChannelMembers(const std::string& channel) {
    XChatChannelRecord* record = FindChannel(channel);
    if (!record) return nullptr;
    // Sorts the stored list itself, which is why this method is not const. Names that differ only
    // in case compare equal, and the stable sort keeps them in their order of arrival. An unknown
    // channel gives null, a known one without members an empty list.
    std::stable_sort(record->members.begin(), record->members.end(),
                     [](const std::string& a, const std::string& b) { return CompareNoCase(a, b) < 0; });
    return &record->members;
}

void XMyChatClient::Ignore(const std::string& alias) {
    if (!IsIgnored(alias)) ignored_.push_back(alias);
}

void XMyChatClient::Unignore(const std::string& alias) {
    std::erase(ignored_, alias);
}

bool XMyChatClient::IsIgnored(const std::string& alias) const {
    return std::find(ignored_.begin(), ignored_.end(), alias) != ignored_.end();
}

// Looks only at the colours already kept and gives 0 for an unknown user. OwnerColour is the one
// that asks the owner.
uint32_t XMyChatClient::UserColour(const std::string& alias) const {
    const auto it = colours_.find(alias);
    return it == colours_.end() ? 0 : it->second;
}

uint32_t XMyChatClient::OwnerColour(const std::string& alias) {
    const uint32_t colour = Owner().GetUserColour(alias);
    // Fills a gap but does not replace a colour already kept: with 5 kept and 7 from the owner,
    // the call returns 7 while UserColour goes on giving 5.
    if (colours_.find(alias) == colours_.end()) colours_[alias] = colour;
    return colour;
}

// False covers both an unknown channel and a member already present. OnUserJoined relies on this
// to announce a repeated join just once.
bool XMyChatClient::AddChannelMember(const std::string& channel, const std::string& alias) {
    XChatChannelRecord* record = FindChannel(channel);
    if (!record) return false;
    if (std::find(record->members.begin(), record->members.end(), alias) != record->members.end())
        return false;
    record->members.push_back(alias);
    return true;
}

bool XMyChatClient::RemoveChannelMember(const std::string& channel, const std::string& alias) {
    XChatChannelRecord* record = FindChannel(channel);
    if (!record) return false;
    const auto it = std::find(record->members.begin(), record->members.end(), alias);
    if (it == record->members.end()) return false;
    record->members.erase(it);
    // When the own nick leaves, the channel's lines are dropped but the record and the other
    // members stay.
    if (alias == GetNick()) record->history.clear();
    return true;
}

void XMyChatClient::AddChannelInfoLine(const std::string& channel, const std::string& text) {
    // Taken once, so the line in the view and the one in the history carry the same time. The view
    // gets the line even when the channel has no record.
    const std::string time = CurrentTimeText();
    Owner().AddChatLine({}, text, time, kSystemLineColour);
    if (XChatChannelRecord* record = FindChannel(channel)) {
        XChatLineRecord line;
        line.text = text;
        line.time = time;
        record->history.push_back(line);
    }
}

// A null sender makes a system line: it has no sender and takes the system colour. The rank is
// looked up for the partner in both cases.
void XMyChatClient::AddPrivateLine(const std::string& partner, const std::string& text,
                                   const std::string* sender) {
    XChatLineRecord line;
    GetPlayerRankName(partner, line.rank);
    if (sender) line.sender = *sender;
    line.text = text;
    line.time = CurrentTimeText();
    line.colour = sender ? OwnerColour(*sender) : kSystemLineColour;
    line.tick = plat::TickCountMs();
    // The line is kept only if a conversation is already open. The owner hears of it either way,
    // with false marking a line that is not our own.
    if (XChatChannelRecord* conversation = FindConversation(partner)) conversation->history.push_back(line);
    Owner().OnPrivateMessage(partner, line, false);
}

// --- Channels ---

void XMyChatClient::OnChannel(const std::string& channel) {
    // A channel can be announced more than once, for instance by the listing and by OnCreated.
    // Returning here keeps the existing record with its members and history.
    if (FindChannel(channel)) return;
    XChatChannelRecord record;
    record.name = channel;
    channels_.push_back(std::move(record));
    Owner().UpdateJoinButton();
}

void XMyChatClient::OnChannelsListed() {
    // Set before the owner is called, so that code run from RejoinChannels already sees the list
    // as complete.
    channelsListed = true;
    if (Owner().HasParent()) Owner().RejoinChannels();
}

void XMyChatClient::OnJoined(const std::string& channel) {
    SendNames(channel);
    Owner().OnJoined(channel);
}

void XMyChatClient::OnNotJoined(const std::string& channel, const std::string& reason) {
    // While channels are being rejoined, a refusal just strikes the channel off pendingJoins, and
    // the user sees no line about it.
    if (rejoinRunning) {
        std::erase(pendingJoins, channel);
        return;
    }
    Owner().AddChatLine({}, FormatChatText("chat_fail_join", channel, reason), CurrentTimeText(),
                        kSystemLineColour);
}

void XMyChatClient::OnName(const std::string& channel, const std::string& user) {
    // The own nick is left out here. OnCreated and OnUserJoined can add it as a member.
    if (user == GetNick()) return;
    AddChannelMember(channel, user);
    Owner().ShowMemberList(channel, 0);
}

void XMyChatClient::OnNamesListed() {
    Owner().UpdateJoinButton();
}

void XMyChatClient::OnLeft(const std::string& channel) {
    // Leaving takes the same path as for other users, so the owner's OnChannelLeft is reached only
    // if the own nick was among the members.
    onUserLeft(channel, GetNick());
}

void XMyChatClient::OnCreated(const std::string& channel) {
    // The order matters: AddChannelMember fails without the record OnChannel makes, and OnJoined
    // then asks for the names and tells the owner.
    OnChannel(channel);
    AddChannelMember(channel, GetNick());
    OnJoined(channel);
}

void XMyChatClient::OnNotCreated(const std::string& channel, const std::string& reason) {
    Owner().AddChatLine({}, FormatChatText("chat_fail_create", channel, reason), CurrentTimeText(),
                        kSystemLineColour);
}

void XMyChatClient::OnChannelCreated(const std::string& channel) {
    OnChannel(channel);
}

void XMyChatClient::OnChannelClosed(const std::string& channel) {
    const auto it = std::find_if(channels_.begin(), channels_.end(),
                                 [&](const XChatChannelRecord& c) { return c.name == channel; });
    // Members and history disappear with the record. For an unknown channel only the button is
    // updated.
    if (it != channels_.end()) channels_.erase(it);
    Owner().UpdateJoinButton();
}

// --- Messages ---

void XMyChatClient::OnShowMsg(const std::string& channel, const std::string& sender, const std::string& text,
                              const XDateTime& time) {
    // Comes before the colour check, so a colour message from an ignored user has no effect
    // either. A colour message that was applied ends here and appears neither in the history nor
    // in the view.
    if (IsIgnored(sender)) return;
    if (ApplyColourMessage(sender, text)) return;
    // Stays 0 without a data store, and the server's time is then used unshifted.
    int64_t offset = 0;
    if (XNetDataStore* store = GetNetDataStore()) store->GetTimeOffset(offset);
    const int64_t stamp = time.ToTime();
    XChatLineRecord line;
    // A negative stamp marks a time that cannot be used, and the local clock replaces it. With
    // stamp 1000 and offset 3600 the text is made from 4600.
    line.time = stamp >= 0 ? TimeText(stamp + offset) : CurrentTimeText();
    GetPlayerRankName(sender, line.rank);
    line.sender = sender;
    line.text = text;
    line.colour = OwnerColour(sender);
    line.tick = plat::TickCountMs();
    // Lines for channels other than the current one are stored as well, so they are there when the
    // user switches.
    if (XChatChannelRecord* record = FindChannel(channel)) record->history.push_back(line);
    if (channel == currentChannel) {
        // Automatic messages appear as system lines in the view, while the stored line keeps its
        // sender.
        Owner().AddChatLine(IsAutomaticMessage(text) ? std::string() : sender, text, line.time, line.colour);
    }
}

void XMyChatClient::OnShowBin(const std::string&, const std::string&, XMemoryStream&) {
    // Plain binary messages are not for this client: the server turns them into private ones.
}

void XMyChatClient::OnShowPrivMsg(const std::string& sender, const std::string& text) {
    if (IsIgnored(sender)) return;
    if (ApplyColourMessage(sender, text)) return;
    AddPrivateLine(sender, text, &sender);
}

void XMyChatClient::OnShowPrivBin(const std::string& sender, const std::string& gameId,
                                  const std::string& joinNumber, XMemoryStream& notice) {
    // Handed on unread: the client keeps no record of the notice, and the stream reaches the owner
    // at the position it arrived with.
    Owner().OnBinaryNotice(sender, gameId, joinNumber, notice);
}

bool XMyChatClient::SendPrivMsg(const std::string& recipient, const std::string& text) {
    // Built-in opponents have no connection behind them, so nothing is stored or queued and the
    // call counts as a success.
    if (IsAIOpponentName(recipient)) return true;
    const std::string& own = GetNick();
    XChatLineRecord line;
    GetPlayerRankName(own, line.rank);
    line.sender = own;
    line.text = text;
    line.time = CurrentTimeText();
    line.colour = OwnerColour(own);
    line.tick = plat::TickCountMs();
    bool colourMessage = false;
    if (XChatChannelRecord* conversation = FindConversation(recipient)) {
        // In an open conversation, a text that sets the own colour is applied locally and still
        // sent, but kept out of the history and the view.
        colourMessage = ApplyColourMessage(own, text);
        if (!colourMessage) conversation->history.push_back(line);
    } else {
        XChatChannelRecord record;
        record.name = recipient;
        // The first message to a recipient opens the conversation with the line already in it.
        record.history.push_back(line);
        conversations_.push_back(std::move(record));
    }
    // The window is told only when this recipient is the partner currently selected. Other
    // conversations just keep the line.
    if (recipient == privatePartner && !colourMessage) Owner().OnPrivateMessage(recipient, line, true);
    XChatPacket packet("/PRIV_MSG", recipient.c_str(), text.c_str());
    // The stores are updated before this point, so the line stays in the history even when the
    // result is false.
    return SendTracked(packet);
}

// --- Users ---

void XMyChatClient::OnChatName(const std::string& user) {
    XMemoryStream none;
    // "0" with an empty stream is the form OnChatName2 takes for a user without a game or
    // challenge, so both list variants share one path.
    OnChatName2(user, "0", none);
}

void XMyChatClient::OnChatName2(const std::string& user, const std::string& gameId, XMemoryStream& payload) {
    // A user already known keeps the present record, so a listing does not overwrite what join and
    // leave messages have recorded.
    if (users_.find(user) == users_.end()) {
        const int32_t id = ChatNumber(gameId);
        XChatUserRecord record;
        record.alias = user;
        bool add = false;
        uint8_t word[4];
        if (payload.Size() == 0) {
            // Without a payload only id 0 makes sense. A user with game id 5 and no game record is
            // not added, and no warning is logged.
            add = id == 0;
        } else if (ReadRecordBytes(payload, word, 4)) {
            const int32_t kind = plat::LoadLeInt32(word);
            // The kind has to agree with the id: 0 needs a game id and a game record, 1 needs id 0
            // and a challenge record. Any other pair leaves add false.
            if (id != 0 && kind == 0) {
                std::array<uint8_t, XNetGameRecord::kSize> bytes;
                add = ReadRecordBytes(payload, bytes.data(), bytes.size()) &&
                      ParseGameRecord(bytes, record.game);
                // Set whether or not the record could be parsed. That does no harm, because the
                // local record is thrown away unless add is true.
                record.gameId = id;
            } else if (id == 0 && kind == 1) {
                std::array<uint8_t, XChallengeRecord::kSize> bytes;
                add = ReadRecordBytes(payload, bytes.data(), bytes.size()) &&
                      ParseChallengeRecord(bytes, record.instantChallenge);
                record.hasInstantChallenge = 1;
            }
        }
        if (add) {
            users_[user] = record;
        } else if (payload.Size() != 0) {
            LogWarning("Chat user %s: payload of %d bytes fits no user record; not added",
                       LogSafe(user).c_str(), payload.Size());
        }
    }
    // From here on the steps also run for users who were already known or whose payload did not
    // fit.
    OwnerColour(user);
    Owner().RefreshButtons();
    Owner().ReportPresence(user);
}

void XMyChatClient::OnChatNamesListed() {
    // The built-in opponents join the list before namesListed is set, so whoever checks that flag
    // finds them included.
    AddBuiltInOpponents();
    namesListed = true;
    Owner().RefreshOwnColour();
}

void XMyChatClient::OnChatNames2Listed() {
    OnChatNamesListed();
}

void XMyChatClient::OnUserLoggedIn(const std::string& user) {
    // A user already present keeps the record and colour held so far.
    if (users_.find(user) == users_.end()) {
        UserRecord(user);
        OwnerColour(user);
    }
    LogDebug("USER %s CONNECTED", LogSafe(user).c_str());
    if (user != GetNick()) {
        // Tells the newcomer our colour, which an earlier broadcast could not have reached. The
        // unsigned value is sent as signed decimal text: 0xFF000000 becomes "-16777216". The own
        // log-in is skipped.
        Owner().SendChatColour(user, std::to_string(static_cast<int32_t>(Owner().GetUserColour(GetNick()))));
    }
    Owner().RefreshButtons();
    Owner().RefreshMemberList();
    Owner().ReportPresence(user);
}

void XMyChatClient::OnUserDisconnected(const std::string& user) {
    LogDebug("USER %s DISCONNECTED", LogSafe(user).c_str());
    const std::string text = "USER " + user + " DISCONNECTED";
    // Buttons are refreshed only if the user was in the store. The clean-up of channels and
    // conversations below runs in either case.
    if (users_.erase(user) > 0) Owner().RefreshButtons();
    // The user leaves all channels without a line in their histories.
    for (auto& channel : channels_) std::erase(channel.members, user);
    for (auto& conversation : conversations_) {
        if (conversation.name != user) continue;
        XChatLineRecord line;
        line.text = text;
        line.time = CurrentTimeText();
        line.colour = OwnerColour(user);
        // The conversation outlives its partner and ends with this note, stored in the user's
        // colour but shown in the system colour.
        conversation.history.push_back(line);
        if (conversation.name == currentChannel) Owner().AddChatLine({}, text, line.time, kSystemLineColour);
    }
    Owner().OnUserDisconnected(user);
    Owner().RefreshMemberList();
    if (user == GetNick()) LogNotice("Disconnect OnUserDisconnected, nickname: %s", LogSafe(user).c_str());
    Owner().ReportPresence(user);
}

void XMyChatClient::OnUserJoined(const std::string& channel, const std::string& user) {
    // Stops for an unknown channel and for a user already listed, so neither produces a line or a
    // redraw.
    if (!AddChannelMember(channel, user)) return;
    const std::string text = FormatChatText("chat_success_join", user, channel);
    // For other channels, or with the setting off, the join is not written to the history either.
    if (channel == currentChannel && ShowJoinedMessages()) AddChannelInfoLine(channel, text);
    Owner().ShowMemberList(channel, 0);
}

void XMyChatClient::onUserLeft(const std::string& channel, const std::string& user) {
    LogNotice("onUserLeft-1");
    // Has to come before the "left" line is added: for the own nick it clears the history, and a
    // line added earlier would be lost with it.
    const bool wasMember = RemoveChannelMember(channel, user);
    LogNotice("onUserLeft-2");
    if (!wasMember) return;
    const bool show = ShowJoinedMessages();
    const std::string text = FormatChatText("chat_success_left", user, channel);
    LogNotice("onUserLeft-3");
    if (channel == currentChannel && show) {
        LogNotice("onUserLeft-4");
        AddChannelInfoLine(channel, text);
    }
    LogNotice("onUserLeft-5");
    // Another user's leaving redraws the member list, with flag 1 where joins pass 0. Our own is
    // reported as the end of the channel instead.
    if (user != GetNick()) {
        Owner().ShowMemberList(channel, 1);
    } else {
        Owner().OnChannelLeft(channel);
    }
}

// --- Game rooms ---

void XMyChatClient::RecordUserInGame(const std::string& user, const std::string& gameId,
                                     const std::string& joinNumber, XMemoryStream& game, bool observer) {
    XChatUserRecord& record = UserRecord(user);
    // Needed because observer is set below only for observers and is not reset for players.
    record.Clear();
    record.gameId = ChatNumber(gameId);
    record.joinNumber = ChatNumber(joinNumber);
    if (observer) record.observer = 1;
    std::array<uint8_t, XNetGameRecord::kSize> bytes{};
    // A short payload leaves the rest of the record zero.
    const int32_t take = static_cast<int32_t>(std::min<int64_t>(game.Remaining(), bytes.size()));
    if (take > 0) game.Read(bytes.data(), take);
    ParseGameRecord(bytes, record.game);
}

void XMyChatClient::OnUserJoinedGame(const std::string& user, const std::string& gameId,
                                     const std::string& joinNumber, XMemoryStream& game) {
    // The own nick is not recorded from the server's echo, and the owner is not told about it.
    if (user == GetNick()) return;
    RecordUserInGame(user, gameId, joinNumber, game, false);
    LogDebug("USER %s JOINED GAME #%s", LogSafe(user).c_str(), LogSafe(gameId).c_str());
    Owner().OnUserJoinedGame(user, gameId, joinNumber);
}

void XMyChatClient::OnUserJoinedGameObserve(const std::string& user, const std::string& gameId,
                                            const std::string& joinNumber, XMemoryStream& game) {
    if (user == GetNick()) return;
    RecordUserInGame(user, gameId, joinNumber, game, true);
    Owner().OnUserJoinedGameObserve(user, gameId, joinNumber);
}

void XMyChatClient::OnUserLeftGame(const std::string& user, const std::string& gameId,
                                   const std::string& text) {
    LogDebug("USER %s LEFT GAME #%s", LogSafe(user).c_str(), LogSafe(gameId).c_str());
    XChatUserRecord& record = UserRecord(user);
    // Guards against a late message: if the user is now in game 12 and the message is about game
    // 7, the record of game 12 stays.
    if (record.gameId == ChatNumber(gameId)) record.Clear();
    Owner().OnUserLeftGame(user, gameId, text);
}

void XMyChatClient::OnUserLeftGameObserve(const std::string& user, const std::string& gameId,
                                          const std::string& text) {
    // Clears the record whatever the id says. The id is only passed on to the owner.
    UserRecord(user).Clear();
    Owner().OnUserLeftGameObserve(user, gameId, text);
}

// --- Automatic announcements ---

void XMyChatClient::AnnounceWaiting(bool waiting) {
    const std::string& own = GetNick();
    std::string text = WStringToString(
        FormatText(GetText(waiting ? "net_wanna_play" : "net_exit_waiting_game"), NarrowToWString(own)));
    // Four control bytes close the text. The first three are fixed and the last tells the two
    // cases apart: 8 when waiting starts, 9 when it ends.
    text += std::string{'\x01', '\x02', '\x04', waiting ? '\x08' : '\x09'};
    // Remembered so that the end is announced where the start was: start waiting in channel A,
    // switch to B, and the second announcement still goes to A. Without a channel at the start the
    // name stays empty, and the text goes to the current channel or, failing that, to the private
    // partner.
    if (waiting) waitingAnnounceChannel = currentChannel;
    if (!waitingAnnounceChannel.empty()) {
        SendMsg(waitingAnnounceChannel, text);
    } else if (!currentChannel.empty()) {
        SendMsg(currentChannel, text);
    } else if (!privatePartner.empty()) {
        SendPrivMsg(privatePartner, text);
    }
}
