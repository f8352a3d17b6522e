// The test game server's accounts: registration by the administrator, the own profile and its
// changes, the pictures (upload, deletion, synchronisation), another player's information and the
// player list.
#include "tools/test_servers/game_world.h"

#include "net/protocol/packet_records.h"
#include "net/protocol/registration_request.h"
#include "net/protocol/server_protocol.h"
#include "net/records/player_record.h"
#include "tools/test_servers/world_helpers.h"

using testworld::ByteSum;
using testworld::CopyText;
using testworld::DescribePicture;
using testworld::Malformed;
using testworld::PopTextMax;
using testworld::Refuse;

namespace {

// An uploaded picture before the server has confirmed it.
constexpr int32_t kAvatarAwaitingConfirmation = 1;

}  // namespace

// Locks by itself, so it is for callers outside the handlers. Numbers come from a counter that
// only goes up: in a new world the first account gets 1 and the second 2, and deleting an account
// does not free its number.
void XGameWorld::AddAccount(const std::string& alias, const std::string& password) {
    std::lock_guard<std::mutex> hold(lock_);
    Account& account = accounts_[alias];
    account.password = password;
    account.record = XNetAccountRecord();
    account.record.accountNumber = nextAccountNumber_++;
    CopyText(account.record.alias, alias);
    account.record.rank = 1;
    // An account the server knows has the date it was opened; a client without one counts as new.
    account.record.accountDate.Set(2026, 0, 14, 12, 0, 0);
}

// The connection keeps its user name after the deletion, so its next request finds no account and
// the handlers get a null own. Games and challenges that name the alias are not touched here.
bool XGameWorld::DeleteAccount(XConnectionState& c, Account* own, XPacket& request, XPacket& reply) {
    if (request.ItemCount() != 0) return Malformed(reply);
    if (!own) return Refuse(reply, "User not found.");
    if (c.user == kTestAdministrator) return Refuse(reply, "The administrator's account cannot be deleted.");
    // This destroys the account that own points to, so own must not be used from here on.
    accounts_.erase(c.user);
    messages_.erase(c.user);
    deliveries_.erase(c.user);
    return true;
}

// Hands out a copy made under the lock, so the caller can read it while requests go on changing
// the world.
bool XGameWorld::GetAccount(const std::string& alias, Account* out) {
    std::lock_guard<std::mutex> hold(lock_);
    const auto it = accounts_.find(alias);
    if (it == accounts_.end()) return false;
    *out = it->second;
    return true;
}

// A taken alias is an understood request: the method returns true and the result number in the
// reply, 0 for registered and 1 for refused, tells the client. False is left for a session without
// the right and for a malformed packet.
bool XGameWorld::Register(XConnectionState& c, XPacket& request, XPacket& reply) {
    // Only the administrator's session registers new accounts.
    if (c.user != kTestAdministrator) return Refuse(reply, "Not allowed.");
    std::string name, email, country, alias, password, systemInfo;
    int32_t notify = 0, gender = 0;
    // The fields are popped in wire order and the chain stops at the first failure. No account is
    // made until all eight are read.
    if (!PopTextMax(request, &name, 31) || !PopTextMax(request, &email, 255) ||
        !PopTextMax(request, &country, 31) || !PopTextMax(request, &alias, 23) ||
        !PopTextMax(request, &password, 14) || !PopTextMax(request, &systemInfo, 254) ||
        !request.PopInt(&notify) || !request.PopInt(&gender)) {
        return Malformed(reply);
    }
    // This test has to come before accounts_[alias] below, which would hand back an existing
    // account to be overwritten. An empty alias gets the same refusal.
    if (alias.empty() || accounts_.count(alias)) {
        // A refusal: its result and the 520-byte message block, the link left empty.
        reply.PushInt(1);
        // Zero-filled, so the bytes after the text end the string and leave the other fields
        // empty. For the alias bob the text takes 23 bytes; a longer one is cut at kFieldSize - 1
        // to keep a closing zero.
        std::vector<uint8_t> block(kRegistrationMessageSize, 0);
        const std::string text = "The alias " + alias + " is taken.";
        std::memcpy(block.data(), text.data(), std::min(text.size(), XNetMessageInfo::kFieldSize - 1));
        PushBlock(reply, block);
        return true;
    }
    Account& account = accounts_[alias];
    // The password is kept beside the record, not in it, because the record is what goes out in
    // replies.
    account.password = password;
    account.record = XNetAccountRecord();
    account.record.accountNumber = nextAccountNumber_++;
    CopyText(account.record.alias, alias);
    CopyText(account.record.name, name);
    CopyText(account.record.email, email);
    CopyText(account.record.country, country);
    account.record.emailNotice = notify;
    account.record.gender = gender;
    account.record.rank = 1;
    account.record.accountDate.Set(2026, 0, 14, 12, 0, 0);
    account.systemInfo = systemInfo;
    reply.PushInt(0);
    return true;
}

// The alias is popped as part of the request's form, but the record sent is that of the session's
// own account.
bool XGameWorld::OwnProfile(Account* own, XPacket& request, XPacket& reply) {
    std::string alias;
    if (own == nullptr || !PopTextMax(request, &alias, 31)) return Malformed(reply);
    XPacket nested;
    PushAccountRecord(nested, own->record);
    nested.PushInt(0);
    PushNestedPacket(reply, nested, true);
    return true;
}

// The client's record replaces the stored one whole, after the fields the server holds are copied
// back into it. The alias must be among them, since it is also the key in accounts_. Another field
// that the client may not set has to be restored before the assignment as well.
bool XGameWorld::ChangeProfile(Account* own, XPacket& request, XPacket& reply) {
    XNetAccountRecord record;
    if (own == nullptr || !PopAccountRecord(request, record)) return Malformed(reply);
    // The alias, the number and the picture stay the server's whatever the record says.
    std::memcpy(record.alias, own->record.alias, sizeof record.alias);
    record.accountNumber = own->record.accountNumber;
    // A new password in the record becomes the account's; the record never keeps it.
    const std::string password(record.password, strnlen(record.password, sizeof record.password));
    if (!password.empty()) own->password = password;
    std::memset(record.password, 0, sizeof record.password);
    record.pictureState = own->record.pictureState;
    record.pictureByteSum = own->record.pictureByteSum;
    record.pictureCrc = own->record.pictureCrc;
    own->record = record;
    return true;
}

// The nested packet holds size, CRC and byte sum, then the picture's bytes. Everything is checked
// before the account is touched, so a refused upload leaves the old picture in place.
bool XGameWorld::UploadAvatar(Account* own, XPacket& request, XPacket& reply) {
    XPacket nested;
    int32_t size = 0, crc = 0, sum = 0;
    if (own == nullptr || !PopNestedPacket(request, nested) || !nested.PopInt(&size) || !nested.PopInt(&crc) ||
        !nested.PopInt(&sum))
        return Malformed(reply);
    std::vector<uint8_t> picture;
    // The range test comes first: a negative size would turn into a huge one in the cast to
    // size_t. Sizes from 1 to 1048576 bytes pass.
    if (size <= 0 || size > 1024 * 1024 || !PopExactRaw(nested, static_cast<size_t>(size), picture) ||
        ByteSum(picture) != sum || Crc32(picture.data(), picture.size()) != static_cast<uint32_t>(crc))
        return Malformed(reply);
    // A picture that is no JPEG is refused with result 0, as the real server refuses pictures it
    // will not show.
    if (picture.size() < 2 || picture[0] != 0xFF || picture[1] != 0xD8) {
        // One byte is enough to pass the checks above, hence the length test before picture[1] is
        // read. The request itself was understood, so the return is true.
        reply.PushInt(0);
        return true;
    }
    own->picture = std::move(picture);
    // Must run before the state is set below, because it sets pictureState to kAvatarWithPicture
    // itself.
    RefreshPicture(*own);
    // A new picture waits for the server's confirmation.
    own->record.pictureState = kAvatarAwaitingConfirmation;
    reply.PushInt(1);
    PushAccountRecord(reply, own->record);
    return true;
}

// Succeeds without a stored picture too, and answers in the same form as an accepted upload: 1,
// then the record with its refreshed picture fields.
bool XGameWorld::DeleteAvatar(Account* own, XPacket& reply) {
    if (own == nullptr) return Malformed(reply);
    own->picture.clear();
    RefreshPicture(*own);
    reply.PushInt(1);
    PushAccountRecord(reply, own->record);
    return true;
}

// Reads the whole request before it builds any entry, so a malformed one leaves no half-made
// answer. The reply has one entry for each alias asked for, in the same order and with repeats; an
// unknown alias looks like an account without a picture, state 0 and no bytes.
bool XGameWorld::SyncAvatars(XPacket& request, XPacket& reply) {
    int32_t n = 0;
    if (!request.PopInt(&n) || n < 0 || n > 10000) return Malformed(reply);
    std::vector<std::string> aliases;
    // With a count of 0 there is no nested packet, neither in the request nor in the reply.
    if (n > 0) {
        XPacket nested;
        if (!PopNestedPacket(request, nested)) return Malformed(reply);
        for (int32_t i = 0; i < n; ++i) {
            AVATAR_INFO info;
            // The client's state is popped only to reach the next entry; it has no part in the
            // answer.
            int32_t state = 0;
            if (!PopAvatarInfo(nested, info) || !nested.PopInt(&state)) return Malformed(reply);
            aliases.emplace_back(info.alias, strnlen(info.alias, sizeof info.alias));
        }
    }
    XPacket entries;
    for (const std::string& alias : aliases) {
        const auto it = accounts_.find(alias);
        // Must live as long as the reference below, which binds to it or to the stored picture
        // without copying either.
        const std::vector<uint8_t> none;
        const std::vector<uint8_t>& picture = it == accounts_.end() ? none : it->second.picture;
        PushAvatarInfo(entries, DescribePicture(alias, picture));
        entries.PushInt(picture.empty() ? 0 : kAvatarWithPicture);
        if (!picture.empty()) PushBlock(entries, picture);
    }
    reply.PushInt(static_cast<int32_t>(aliases.size()));
    if (!aliases.empty()) PushNestedPacket(reply, entries, true);
    return true;
}

// The client tells which picture it has: sum and CRC follow only when state is kAvatarWithPicture,
// and stay 0 otherwise.
bool XGameWorld::PlayerInfo(XPacket& request, XPacket& reply) {
    std::string alias;
    int32_t state = 0, sum = 0, crc = 0;
    if (!PopTextMax(request, &alias, 31) || !request.PopInt(&state) ||
        (state == kAvatarWithPicture && (!request.PopInt(&sum) || !request.PopInt(&crc)))) {
        return Malformed(reply);
    }
    const auto it = accounts_.find(alias);
    if (it == accounts_.end()) return Refuse(reply, "User not found.");
    XPacket nested;
    // A copy, so that blanking the password does not alter the stored record.
    XNetAccountRecord shown = it->second.record;
    std::memset(shown.password, 0, sizeof shown.password);
    PushAccountRecord(nested, shown);
    const std::vector<uint8_t>& picture = it->second.picture;
    // The picture is sent only when sum or CRC differs from the client's. A reply without it means
    // that the client's copy is current or that the account has none.
    if (!picture.empty() &&
        (sum != ByteSum(picture) || static_cast<uint32_t>(crc) != Crc32(picture.data(), picture.size()))) {
        PushAvatarInfo(nested, DescribePicture(alias, picture));
        nested.PushInt(kAvatarWithPicture);
        PushBlock(nested, picture);
    }
    PushNestedPacket(reply, nested, true);
    return true;
}

void XGameWorld::PlayerList(XPacket& reply) {
    XPacket nested;
    nested.PushInt(static_cast<int32_t>(accounts_.size()));
    const float unused = 0.0f;
    nested.Push(kPacketRaw, &unused, 4);
    // Ratings are made up from the place in the map's alias order: 1500, 1510, 1520 and so on.
    // They shift when an account is added or deleted before them.
    int32_t rating = 1500;
    for (const auto& [alias, account] : accounts_) {
        XNetPlayerRecord player;
        CopyText(player.alias, alias);
        player.rating = rating;
        player.rank = account.record.rank;
        rating += 10;
        PushPlayerRecord(nested, player);
    }
    PushNestedPacket(reply, nested, true);
}

// Derives the record's three picture fields from the stored bytes. It has to run after every
// change of account.picture, or clients would compare their copy with stale sums.
void XGameWorld::RefreshPicture(Account& account) {
    account.record.pictureState = account.picture.empty() ? 0 : kAvatarWithPicture;
    account.record.pictureByteSum = ByteSum(account.picture);
    account.record.pictureCrc =
        account.picture.empty() ? 0 : Crc32(account.picture.data(), account.picture.size());
}
