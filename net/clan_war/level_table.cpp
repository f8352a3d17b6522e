/*
 * Turns the text of "levels.txt" into a map from level number to record and looks up single levels
 * in it. GetLevelInfo loads the whole table on each call, LoadLevelTable reads the file's bytes
 * and ParseLevelTable runs the record attempts over them. One scanner with one read position
 * serves all attempts, so the place where a failed attempt stops decides what the next one sees.
 */
#include "net/clan_war/level_table.h"

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

#include "core/base/user_data/log.h"
#include "net/files/file_io.h"

namespace {

// A level file is a few lines; anything beyond this is no level file and is not read whole.
constexpr size_t kMaxLevelFileBytes = 1u << 20;

// Reads numbers and commas from the text and moves the caller's position as it goes. A failed read
// does not rewind, so characters already accepted, such as a lone sign, stay consumed.
class XLevelScanner {
public:
    XLevelScanner(std::span<const uint8_t> text, size_t& at) : text_(text), at_(at) {}

    bool Int(int32_t& out) {
        SkipSpace();
        const size_t start = at_;
        if (at_ < text_.size() && (text_[at_] == '+' || text_[at_] == '-')) ++at_;
        const size_t digits = at_;
        while (at_ < text_.size() && IsDigit(text_[at_])) ++at_;
        if (at_ == digits) return false;
        // Out of range saturates, as the runtime's conversion does.
        const long long value = std::strtoll(Slice(start).c_str(), nullptr, 10);
        out = static_cast<int32_t>(std::clamp<long long>(value, std::numeric_limits<int32_t>::min(),
                                                         std::numeric_limits<int32_t>::max()));
        return true;
    }

    // Digits on both sides of the point are counted together, so "5." and ".5" are numbers and "."
    // is not.
    bool Real(float& out) {
        SkipSpace();
        const size_t start = at_;
        if (at_ < text_.size() && (text_[at_] == '+' || text_[at_] == '-')) ++at_;
        size_t digits = 0;
        while (at_ < text_.size() && IsDigit(text_[at_])) ++at_, ++digits;
        if (at_ < text_.size() && text_[at_] == '.') {
            ++at_;
            while (at_ < text_.size() && IsDigit(text_[at_])) ++at_, ++digits;
        }
        if (digits == 0) return false;
        if (at_ < text_.size() && (text_[at_] == 'e' || text_[at_] == 'E')) {
            // The exponent is looked at ahead of the position and taken only when a digit follows:
            // "2e," gives 2 and leaves the position on the "e".
            size_t exponent = at_ + 1;
            if (exponent < text_.size() && (text_[exponent] == '+' || text_[exponent] == '-')) ++exponent;
            if (exponent < text_.size() && IsDigit(text_[exponent])) {
                at_ = exponent;
                while (at_ < text_.size() && IsDigit(text_[at_])) ++at_;
            }
        }
        out = std::strtof(Slice(start).c_str(), nullptr);
        return true;
    }

    // The separator: a comma right behind the number, then any white space.
    bool Comma() {
        if (at_ >= text_.size() || text_[at_] != ',') return false;
        ++at_;
        SkipSpace();
        return true;
    }

private:
    static bool IsDigit(uint8_t c) { return c >= '0' && c <= '9'; }
    static bool IsSpace(uint8_t c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
    void SkipSpace() {
        while (at_ < text_.size() && IsSpace(text_[at_])) ++at_;
    }
    // The copy ends with a null, which strtoll and strtof need and the span does not promise.
    std::string Slice(size_t start) const {
        return std::string(reinterpret_cast<const char*>(text_.data()) + start, at_ - start);
    }

    std::span<const uint8_t> text_;
    size_t& at_;
};

// On false the record may be half filled, so the caller stores it only on true.
bool ReadLevelRecord(XLevelScanner& scan, XLevelRecord& r) {
    int32_t* ints[] = {&r.int1, &r.raiseMoney, &r.int3, &r.clanMoney, &r.int5};
    if (!scan.Int(r.level) || !scan.Comma() || !scan.Real(r.real1)) return false;
    for (int32_t* field : ints) {
        if (!scan.Comma() || !scan.Int(*field)) return false;
    }
    return true;
}

}  // namespace

void ParseLevelTable(std::span<const uint8_t> text, XLevelTable& table) {
    size_t at = 0;
    XLevelScanner scan(text, at);
    // A line that ends too early, right behind a number, costs one attempt: the next skips the
    // line end and starts on the following line. A letter where a level should stand is not
    // passed, so the later attempts fail there too.
    for (int32_t attempt = 0; attempt < kMaxLevelRecords; ++attempt) {
        XLevelRecord record;
        if (ReadLevelRecord(scan, record)) table[record.level] = record;
    }
}

bool LoadLevelTable(XLevelTable& table) {
    std::vector<uint8_t> bytes;
    if (!ReadFileBytes(kLevelFileName, bytes)) return false;
    if (bytes.size() > kMaxLevelFileBytes) bytes.resize(kMaxLevelFileBytes);
    ParseLevelTable(bytes, table);
    return true;
}

bool GetLevelInfo(int32_t level, XLevelRecord& out) {
    XLevelTable table;
    if (!LoadLevelTable(table)) {
        LogError("No levels info!");
        return false;
    }
    const auto it = table.find(level);
    if (it == table.end()) {
        LogError("No level info for level %d!", level);
        return false;
    }
    out = it->second;
    return true;
}
