// The game's chat client: instant challenges relayed by the chat server, the built-in AI opponents
// who always offer a game, and colour messages through which users announce their chat colour.
#include <array>
#include <cerrno>
#include <cstdlib>
#include <map>

#include "chat/protocol/chat_texts.h"
#include "chat/protocol/my_chat_client.h"
#include "core/base/user_data/log.h"
#include "core/base/user_data/settings.h"
#include "model/player.h"
#include "net/records/record_bytes.h"
#include "net/rules/lobby_helpers.h"
#include "platform/sys/byte_order.h"

namespace {

// The payload's bytes from its position into a record; false (record unchanged) when fewer remain.
bool ReadChallenge(XMemoryStream& payload, XChallengeRecord& record) {
    // The bytes go through a local buffer so that the record is not touched until a full set has
    // been read.
    std::array<uint8_t, XChallengeRecord::kSize> bytes;
    if (payload.Remaining() < static_cast<int64_t>(bytes.size())) return false;
    if (!payload.Read(bytes.data(), static_cast<int32_t>(bytes.size()))) return false;
    return ParseChallengeRecord(bytes, record);
}

constexpr int32_t kTaggedChallenge = 1;
constexpr std::string_view kColourPrefix = "\\color ";

}  // namespace

// The entries differ only in their alias and share the same challenge content. Assignment replaces
// an entry of the same alias, so a repeated call resets the opponents and does not duplicate them.
void XMyChatClient::AddBuiltInOpponents() {
    for (const char* alias : kAIOpponentNames) {
        XChallengeRecord challenge;
        InitChallengeRecord(challenge, ClientVersionCode());
        SetFieldText(challenge.scenario, DefaultScenarioName());
        // The sides of a game against the built-in opponents: the first one's alias goes second.
        SetFieldText(challenge.alias2, kAIOpponentNames[0]);
        SetFieldText(challenge.alias1, kAIOpponentNames[1]);
        XChatUserRecord record;
        record.alias = alias;
        record.hasInstantChallenge = 1;
        record.instantChallenge = challenge;
        users_[alias] = record;
    }
}

std::vector<XChallengeRecord> XMyChatClient::OpenInstantChallenges() const {
    // The ordered map sorts the result by alias, whatever order users_ yields. Its pointers lead
    // into users_, which must not change until the copies below are made.
    std::map<std::string, const XChallengeRecord*> byAlias;
    for (const auto& [alias, user] : users_)
        if (user.hasInstantChallenge) byAlias[alias] = &user.instantChallenge;
    std::vector<XChallengeRecord> out;
    out.reserve(byAlias.size());
    for (const auto& [alias, challenge] : byAlias) out.push_back(*challenge);
    return out;
}

// These replies change no state and do not reach the owner; the challenges in users_ follow from
// the OnUser handlers further down.
void XMyChatClient::OnInstantChallenge(const std::string&, const std::string&, XMemoryStream&) {}
void XMyChatClient::OnICListed() {}
void XMyChatClient::OnICCreated(const std::string&) {}
void XMyChatClient::OnICCanceled(const std::string&, const std::string&, XMemoryStream&) {}

// An empty payload means the challenge is built from the scenario name alone. Otherwise the
// payload must be a 4-byte little-endian tag of 1 (bytes 01 00 00 00) followed by a record; with
// anything else the acceptance is dropped and the owner is not told.
void XMyChatClient::OnICAccepted(const std::string&, const std::string& scenario, XMemoryStream& payload) {
    XChallengeRecord record;
    if (payload.Size() > 0) {
        uint8_t word[4];
        // The order of these tests matters: reading the tag moves the position to where
        // ReadChallenge expects the record to begin.
        if (payload.Remaining() < 4 || !payload.Read(word, 4) ||
            plat::LoadLeInt32(word) != kTaggedChallenge || !ReadChallenge(payload, record)) {
            LogWarning("Chat: accepted instant challenge of %d bytes is no tagged record; ignored",
                       payload.Size());
            return;
        }
    } else {
        InitChallengeRecord(record, ClientVersionCode());
        SetFieldText(record.scenario, scenario);
        record.sideOption = 1;
    }
    Owner().OnChallengeAccepted(record);
}

void XMyChatClient::OnICNotAccepted(const std::string& alias, const std::string& text) {
    Owner().OnChallengeNotAccepted(alias, text);
}

void XMyChatClient::OnICNotCreated(const std::string& alias, const std::string& text) {
    Owner().OnRequestFailed(alias, text);
}

void XMyChatClient::OnICNotCanceled(const std::string&, const std::string& text) {
    Owner().ShowRequestResult(false, text);
}

// Unlike the payload of OnICAccepted, this one starts directly with the record, without a tag. The
// challenge is stored and announced even when the record cannot be read.
void XMyChatClient::OnUserCreatedIC(const std::string& user, const std::string& scenario,
                                    XMemoryStream& payload) {
    XChallengeRecord challenge;
    SetFieldText(challenge.scenario, scenario);
    // A payload shorter than a record leaves the record with the scenario only.
    if (payload.Size() > 0 && !ReadChallenge(payload, challenge)) {
        LogWarning("Chat: instant challenge of %s carries %d bytes, no record", LogSafe(user).c_str(),
                   payload.Size());
    }
    XChatUserRecord& record = UserRecord(user);
    // The clearing has to precede the two assignments, as it is also what OnUserCanceledIC relies
    // on to take a challenge away.
    record.Clear();
    record.hasInstantChallenge = 1;
    record.instantChallenge = challenge;
    Owner().OnUserCreatedInstantChallenge(user, scenario);
}

void XMyChatClient::OnUserCanceledIC(const std::string& user) {
    UserRecord(user).Clear();
    Owner().OnUserCanceledInstantChallenge(user);
}

// An accepted challenge is no longer open, so it goes the same way as a cancelled one. For the own
// nick the entry stays as it is and the owner hears nothing from here.
void XMyChatClient::OnUserAcceptedIC(const std::string&, const std::string& user) {
    if (user == GetNick()) return;
    OnUserCanceledIC(user);
}

// True means the text was a colour message, even if its colour was refused; false means it was not
// one. For "\color ff8000" the first word is skipped, the rest reads as 0x00FF8000, and if the
// palette has that colour, 0xFFFF8000 is stored for the user.
bool XMyChatClient::ApplyColourMessage(const std::string& user, const std::string& text) {
    if (text.size() <= kColourPrefix.size() || text.compare(0, kColourPrefix.size(), kColourPrefix) != 0)
        return false;
    // A word, then a hexadecimal number that may carry "0x"; read without a fixed word buffer.
    const char* at = text.c_str();
    while (*at == ' ' || *at == '\t' || *at == '\n') ++at;
    while (*at && *at != ' ' && *at != '\t' && *at != '\n') ++at;
    // strtoull reports overflow through errno but does not reset it on success, so an older error
    // would otherwise make a good number look bad.
    errno = 0;
    char* end = nullptr;
    const unsigned long long value = std::strtoull(at, &end, 16);
    if (end == at) return false;
    // Checked before the cast, which would cut a larger number down to 32 bits and might turn it
    // into a palette colour. A minus sign is caught here too: "-1" wraps to the largest 64-bit
    // value.
    if (errno != 0 || value > 0xFFFFFFFFull) return true;
    const uint32_t colour = static_cast<uint32_t>(value);
    // Only palette colours: users cannot force other colours on the chat.
    if (FindPaletteColour(colour) < 0) return true;
    // The top byte is forced to FF for the stored colour, while the palette lookup and count use
    // the number as it was sent.
    const uint32_t shown = colour | 0xFF000000u;
    colours_[user] = shown;
    CountPaletteColour(colour);
    if (user == GetNick()) {
        Owner().SetInputColour(shown);
        // The setting is a signed number, so a stored colour is negative: 0xFFFF8000 is saved as
        // -32768.
        SetSettingInt("network", "ChatColor", static_cast<int32_t>(shown));
    }
    return true;
}
