// The chat window's lines and what the player sends: the shown form of a line, information lines,
// the spam guard, colours of users, private conversations arriving, automatic lines expiring.
#include <algorithm>
#include <cstdio>

#include "chat/protocol/chat_texts.h"
#include "chat/window/chat_text_rules.h"
#include "chat/window/chat_window.h"
#include "core/base/user_data/log.h"
#include "core/base/texts/string_helpers.h"
#include "core/base/texts/text_format.h"
#include "core/base/texts/text_table.h"
#include "core/base/user_data/settings.h"
#include "core/engine/engine.h"
#include "ingame/ingame_sounds.h"
#include "lobby/window/internet_game_win.h"
#include "lobby/window/lobby_message_box.h"
#include "net/connection/game_server.h"
#include "net/links/chat_game_side.h"
#include "net/links/chat_link.h"
#include "net/store/net_data_store.h"
#include "platform/sys/clock.h"
#include "ui/controls/buttons/chat_channel_button.h"
#include "ui/controls/lists/simple_list_ctrl.h"
#include "ui/controls/lists/transparent_multi_line_ctrl.h"
#include "ui/controls/text/custom_text_input_ctrl.h"
#include "ui/controls/text/markup_text.h"
#include "ui/focus.h"

namespace {

constexpr uint32_t kAutomaticLineLifeMs = 30000;
constexpr const char* kNewPrivateSound = "./data/new_private.wav";
constexpr uint8_t kAutomaticGameOfferKind = 8;

uint8_t AutomaticKind(const std::string& text) {
    return IsAutomaticMessage(text) ? static_cast<uint8_t>(text.back()) : 0;
}

}  // namespace

void XChat::ClearView() {
    if (!textView_) return;
    textView_->Clear();
    textView_->defaultColour = kChatTextColour;
}

void XChat::AddInfoLine(const std::wstring& text) {
    if (!textView_) return;
    XMarkupText markup(text, true);
    markup.AppendWords(*textView_, kChatInfoColour | 0xFF000000u, false);
    textView_->NewLine();
}

void XChat::ShowInfo(const std::wstring& text) {
    ClearView();
    AddInfoLine(text);
}

void XChat::AddChatLine(const std::string& sender, const std::string& text, const std::string& time,
                        uint32_t colour) {
    if (!textView_) return;
    std::string rank;
    if (!sender.empty()) GetPlayerRankName(sender, rank);
    const bool automatic = IsAutomaticMessage(text);
    const uint32_t shown = !sender.empty() && !automatic ? GetUserColour(sender) : kChatTextColour;
    (void)colour;
    // Peers' texts are shown as they are: never read as markup.
    textView_->AddText(NarrowToWString(FormatChatLine(time, sender, rank, text)), shown);
    textView_->NewLine();
    textView_->ScrollToEnd();
}

void XChat::ShowChannelHistory(const XChatChannelRecord& record) {
    ClearView();
    for (const XChatLineRecord& line : record.history)
        AddChatLine(IsAutomaticMessage(line.text) ? std::string() : line.sender, line.text, line.time, line.colour);
}

std::vector<std::wstring> XChat::ShownLines() const {
    std::vector<std::wstring> lines;
    if (!textView_) return lines;
    std::vector<XTextPiece> pieces;
    textView_->CollectText(pieces);
    std::wstring line;
    for (const XTextPiece& piece : pieces) {
        if (piece.text == L"\n") {
            lines.push_back(line);
            line.clear();
        } else {
            line += piece.text;
        }
    }
    if (!line.empty()) lines.push_back(line);
    return lines;
}

void XChat::SetInputText(const std::wstring& text) {
    if (input_) input_->SetText(text);
}

std::wstring XChat::InputText() const {
    return input_ ? input_->GetText() : std::wstring();
}

bool XChat::CheckOutgoing(const std::string& text, std::string* out) {
    if (text.empty()) return false;
    bool pass = !client_->privatePartner.empty() || IsMeaningfulText(text);
    if (!pass) {
        XChatChannelRecord* channel = client_->FindChannel(client_->currentChannel);
        if (client_->currentChannel.empty() || !channel) return false;
        if (!channel->history.empty() && channel->history.back().sender == OwnAlias() &&
            !IsMeaningfulText(channel->history.back().text)) {
            RunLobbyMessageBox(GetText("spam_chat_warning"), kLobbyBoxOk);
            return false;
        }
        pass = true;
    }
    *out = text;
    return pass;
}

void XChat::OnSend() {
    const std::string typed = WStringToString(InputText());
    std::string text = typed;
    const bool privateTalk = !client_->privatePartner.empty();
    if (!privateTalk && !CheckOutgoing(typed, &text)) return;
    const std::string prefix = MakeAddresseePrefix(addressee_);
    if (IsBlankInput(text, prefix)) {
        SetInputText(NarrowToWString(prefix));
        return;
    }
    if (loginState_ != 2 || !client_->loggedIn) return;
    char colourText[32];
    std::snprintf(colourText, sizeof colourText, "\\color 0x%x", GetUserColour(OwnAlias()));
    if (privateTalk) {
        const std::string& partner = client_->privatePartner;
        if (!client_->Users().count(partner)) {
            RunLobbyMessageBox(FormatText(GetText("send_priv_msg_offline"), NarrowToWString(partner)), kLobbyBoxOk);
            return;
        }
        if (announceColour_) {
            client_->SendPrivMsg(partner, colourText);
            announceColour_ = false;
        }
        client_->SendPrivMsg(partner, text);
    } else if (!client_->currentChannel.empty()) {
        if (announceColour_) {
            client_->SendMsg(client_->currentChannel, colourText);
            announceColour_ = false;
        }
        client_->SendMsg(client_->currentChannel, text);
    } else {
        return;
    }
    SetInputText(L"");
    addressee_.clear();
}

bool XChat::PostToConversation(const std::string& text) {
    if (loginState_ != 2 || !client_->loggedIn) return false;
    if (!client_->privatePartner.empty()) return client_->SendPrivMsg(client_->privatePartner, text);
    if (client_->currentChannel.empty()) return false;
    return client_->SendMsg(client_->currentChannel, text);
}

void XChat::AddressUser(const std::string& alias) {
    if (alias.empty() || !input_) return;
    addressee_ = alias;
    SetInputText(NarrowToWString(MakeAddresseePrefix(alias)));
    SetFocus(input_);
}

uint32_t XChat::GetUserColour(const std::string& alias) {
    if (const uint32_t known = client_->UserColour(alias)) return known;
    int32_t chosen = GetSettingInt("network", "ChatColor", -1);
    const uint32_t colour = chosen == -1 ? AllocatePaletteColour(alias) : static_cast<uint32_t>(chosen);
    if (!alias.empty()) client_->SetUserColour(alias, colour);
    return colour;
}

void XChat::RefreshOwnColour() {
    RefreshButtons();
    if (input_) input_->textColor = GetUserColour(OwnAlias());
}

void XChat::SetInputColour(uint32_t colour) {
    if (input_) input_->textColor = colour;
}

void XChat::OnUserDisconnected(const std::string& alias) {
    if (mode_ == kChatLayoutFull && userList_) {
        for (XCtrlItem* item : userList_->items) {
            if (item->GetTextA() && alias == item->GetTextA()) {
                userList_->RemoveItem(item);
                break;
            }
        }
    } else if (GetGameServer()->IsServerSessionOn()) {
        const int32_t running = GetChatGameSide().RunningGameId();
        if (running != 0 && IsPlayerOfGame(PeekNetDataStore(), running, alias) && alias != OwnAlias())
            opponentChanged_ = true;
    }
    UncountPaletteColour(client_->UserColour(alias));
}

void XChat::OnPrivateMessage(const std::string& partner, const XChatLineRecord& line, bool own) {
    const bool automatic = IsAutomaticMessage(line.text);
    // A line the other program wrote by itself (a game's start) says what happened: the log keeps
    // it without its mark, made safe (it comes from outside).
    if (automatic && !own) {
        LogNotice("automatic line from %s: %s", LogSafe(partner).c_str(),
                  LogSafe(line.text.substr(0, line.text.size() - 4)).c_str());
    }
    if (own) {
        AddChatLine(automatic ? std::string() : line.sender, line.text, line.time, line.colour);
        FlashIfMinimised();
        return;
    }
    if (!client_->FindConversation(partner) || client_->FindConversation(partner)->history.empty()) {
        XChatChannelRecord& talk = client_->OpenConversation(partner);
        if (talk.history.empty()) talk.history.push_back(line);
        newPrivateMessage_ = true;
        GetIngameSounds().PlayFile(kNewPrivateSound);
        if (mode_ != kChatLayoutSimple && !FindTab(partner, true)) AddTab(partner, false, true);
    }
    if (partner != client_->privatePartner) {
        AddChatLine({}, FormatChatText("net_private_arrived", partner), line.time, kChatTextColour);
        const bool lobbyShowsChat = mode_ == kChatLayoutFull && XInternetGameWin::GetLobbyTab() == kTabChat;
        if (!lobbyShowsChat) OpenPrivate(partner);
    } else if (!line.sender.empty()) {
        AddChatLine(automatic ? std::string() : line.sender, line.text, line.time, line.colour);
    }
    if (partner != client_->privatePartner && mode_ != kChatLayoutSimple) {
        if (XChatTab* tab = FindTab(partner, true); tab && tab->button) tab->button->SetChecked();
    }
    if (mode_ != kChatLayoutFull && GetChatGameSide().HasGameScreen()) {
        GetChatLink().ShowIngameChat();
    } else if (gLobbyWin && XInternetGameWin::GetLobbyTab() != kTabChat) {
        gLobbyWin->CheckTab(kTabChat);
    }
    FlashIfMinimised();
}

void XChat::FlashIfMinimised() {
    // A private line waits for a player who has put the game away.
    if (gEngine && gEngine->window && gEngine->window->minimized()) gEngine->window->flash();
}

void XChat::ExpireAutomaticLines() {
    XChatChannelRecord* record = !client_->currentChannel.empty() ? client_->FindChannel(client_->currentChannel)
                                                                  : client_->FindConversation(client_->privatePartner);
    if (!record) return;
    const uint32_t now = plat::TickCountMs();
    std::vector<std::string> seen;
    bool removed = false;
    for (size_t i = record->history.size(); i-- > 0;) {
        const XChatLineRecord& line = record->history[i];
        if (!IsAutomaticMessage(line.text) || now - line.tick < kAutomaticLineLifeMs) continue;
        const bool already = std::find(seen.begin(), seen.end(), line.sender) != seen.end();
        if (!already && AutomaticKind(line.text) == kAutomaticGameOfferKind) {
            const auto user = client_->Users().find(line.sender);
            XChatUserPlace place;
            if (user != client_->Users().end() && user->second.gameId == 0 &&
                !(FindUserPlace(PresenceView(), line.sender, &place) && place.watching))
                continue;
        }
        if (!already) seen.push_back(line.sender);
        record->history.erase(record->history.begin() + static_cast<std::ptrdiff_t>(i));
        removed = true;
    }
    if (removed) ShowChannelHistory(*record);
}
