/*
 * Converts account records between their 776 stored bytes and XAccountRecord, and scrambles or
 * unscrambles the password field. ParseAccountRecord and SerializeAccountRecord walk the fields in
 * the same order, so the unnamed byte ranges return to the file as they were read. Neither touches
 * the scrambling: a reader unscrambles after parsing, and a writer scrambles before serialising.
 */
#include "frontend/profiles/account_record.h"

#include <cstring>
#include <ctime>

#include "platform/sys/byte_order.h"

// Both walks advance by field sizes without further bounds checks, so this sum keeps them inside
// the record. The 274 and 128 repeat the sizes of middle and tail and must change with them.
static_assert(4 + kAccountAliasSize + kAccountNameSize + kAccountEmailSize + kAccountCountrySize +
                      kAccountPasswordSize + 274 + 4 + 128 ==
                  kAccountRecordSize,
              "the account record's fields fill its 776 bytes");

namespace {

// The key of the password field; the same wherever records are read and written.
constexpr char kProfileFieldKey[kAccountPasswordSize + 1] = "Qv7#Lm2!Xa9pRz";

// The scrambler's own generator: the runtime's rand sequence, seeded once from the clock.
class XProfilePadding {
public:
    // The first call replaces the initial state with the clock; later calls continue the sequence.
    // The unsigned arithmetic wraps by design, and the result lies in 0..32767.
    int Next() {
        if (!seeded_) {
            state_ = static_cast<uint32_t>(std::time(nullptr));
            seeded_ = true;
        }
        state_ = state_ * 214013u + 2531011u;
        return static_cast<int>((state_ >> 16) & 0x7FFF);
    }

private:
    uint32_t state_ = 1;
    bool seeded_ = false;
};

XProfilePadding gProfilePadding;

// The length comes from the field's type; the caller must have checked that N bytes are there.
template <size_t N>
void AccountTake(std::array<char, N>& field, const uint8_t* at) {
    std::memcpy(field.data(), at, N);
}
template <size_t N>
void AccountTake(std::array<uint8_t, N>& field, const uint8_t* at) {
    std::memcpy(field.data(), at, N);
}
// Returns the position behind the field, so that the writes can be chained.
template <typename T, size_t N>
uint8_t* AccountPut(uint8_t* at, const std::array<T, N>& field) {
    std::memcpy(at, field.data(), N);
    return at + N;
}

}  // namespace

void SetAccountPassword(XAccountRecord& record, const std::string& password) {
    // Clears what a longer earlier password left: "abc" becomes three characters and eleven zeros.
    record.password.fill(0);
    const size_t length = password.size() < kAccountPasswordSize ? password.size() : kAccountPasswordSize;
    for (size_t i = 0; i < length; ++i) record.password[i] = password[i];
    // Only a full field needs this, having no zero of its own; for a shorter password the middle
    // bytes stay as read.
    if (length == kAccountPasswordSize) record.middle[0] = 0;
}

std::string AccountPassword(const XAccountRecord& record) {
    return AccountFieldText(record.password);
}

bool ParseAccountRecord(std::span<const uint8_t> bytes, XAccountRecord* out) {
    if (bytes.size() < kAccountRecordSize) return false;
    // Filled locally, so that a refused input leaves *out untouched.
    XAccountRecord record;
    const uint8_t* at = bytes.data();
    AccountTake(record.head, at);
    at += record.head.size();
    AccountTake(record.alias, at);
    at += record.alias.size();
    AccountTake(record.name, at);
    at += record.name.size();
    AccountTake(record.email, at);
    at += record.email.size();
    AccountTake(record.country, at);
    at += record.country.size();
    // Still scrambled here. Its last byte is not forced to zero like those of the text fields, as
    // it may belong to a 14-character password.
    AccountTake(record.password, at);
    at += record.password.size();
    AccountTake(record.middle, at);
    at += record.middle.size();
    // Stored little-endian whatever the machine's own byte order.
    record.emailNotify = plat::LoadLeInt32(at);
    at += 4;
    AccountTake(record.tail, at);
    // Text fields hold at most one character less than their size and a terminator, as they are
    // written: an unterminated field would read one character longer than it is written back.
    record.alias.back() = 0;
    record.name.back() = 0;
    record.email.back() = 0;
    record.country.back() = 0;
    *out = record;
    return true;
}

std::array<uint8_t, kAccountRecordSize> SerializeAccountRecord(const XAccountRecord& record) {
    std::array<uint8_t, kAccountRecordSize> raw{};
    uint8_t* at = raw.data();
    at = AccountPut(at, record.head);
    at = AccountPut(at, record.alias);
    at = AccountPut(at, record.name);
    at = AccountPut(at, record.email);
    at = AccountPut(at, record.country);
    at = AccountPut(at, record.password);
    at = AccountPut(at, record.middle);
    plat::StoreLe32(at, static_cast<uint32_t>(record.emailNotify));
    at += 4;
    AccountPut(at, record.tail);
    return raw;
}

// The field must have 14 writable bytes; it need not be terminated.
void ScrambleProfileField(char* field) {
    size_t length = 0;
    while (length < kAccountPasswordSize && field[length] != 0) ++length;
    for (size_t i = 0; i < kAccountPasswordSize; ++i) {
        // The terminator itself is left alone. For "abc" the length is 3: byte 3 stays zero until
        // the XOR, and bytes 4 to 13 become padding, so the text still ends after three characters
        // once unscrambled.
        if (i > length) field[i] = static_cast<char>(gProfilePadding.Next() % 255);
        field[i] = static_cast<char>(field[i] ^ kProfileFieldKey[i]);
    }
}

// The padding stays behind the terminator, where AccountFieldText does not look.
void UnscrambleProfileField(char* field) {
    // Works in pairs, which relies on the field size being even.
    for (size_t i = 0; i < kAccountPasswordSize; i += 2) {
        field[i] = static_cast<char>(field[i] ^ kProfileFieldKey[i]);
        field[i + 1] = static_cast<char>(field[i + 1] ^ kProfileFieldKey[i + 1]);
    }
}
