/*
 * Splits description text into lower-cased token lines once, then answers section and key lookups
 * by scanning those lines. findSection moves a selection held in depth_ and sectionLine_, and
 * getInt and getString search from there, so a section has to be selected before a key is read.
 * Requested names are lowered too, which makes plain string comparison enough.
 */
#include "core/files/ini_resource.h"

#include <climits>

#include "core/base/result_codes.h"
#include "core/base/texts/name_compare.h"

namespace {

bool IsSeparator(char c) {
    return c == ' ' || c == '=';
}

std::string LowerAscii(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = static_cast<char>(FoldNameChar(static_cast<unsigned char>(c)));
    return out;
}

}  // namespace

enIniString::enIniString(std::string_view line) {
    block_.reserve(line.size());
    starts_.push_back(0);
    size_t i = 0;
    while (i < line.size()) {
        // A separator at either end still makes a boundary: " a=5" gives an empty token 0 and "a"
        // as token 1, while "a=" gives "a" and an empty value.
        if (IsSeparator(line[i])) {
            // A run of separators is one boundary.
            while (i < line.size() && IsSeparator(line[i])) ++i;
            block_.push_back('\0');
            // Offsets, unlike pointers, stay right when the line is copied or moved: "a = 10"
            // stores starts 0 and 2.
            starts_.push_back(static_cast<uint32_t>(block_.size()));
            continue;
        }
        block_.push_back(static_cast<char>(FoldNameChar(static_cast<unsigned char>(line[i]))));
        ++i;
    }
}

const char* enIniString::token(int index) const {
    if (index < 0 || index >= tokenCount()) return nullptr;
    return block_.c_str() + starts_[index];
}

int32_t enIniString::tokenInt(int index) const {
    const char* t = token(index);
    return t ? IniAtoi(t) : 0;
}

int enIniString::headerDepth() const {
    if (!isHeader()) return -1;
    int brackets = 0;
    while (brackets < static_cast<int>(block_.size()) && block_[brackets] == '[') ++brackets;
    return brackets - 1;
}

int32_t IniAtoi(const char* text) {
    const char* p = text;
    while (*p == ' ' || (*p >= '\t' && *p <= '\r')) ++p;
    bool negative = false;
    if (*p == '+' || *p == '-') negative = *p++ == '-';
    int64_t value = 0;
    for (; *p >= '0' && *p <= '9'; ++p) {
        value = value * 10 + (*p - '0');
        // Stopping at 2147483648, one past the largest int32, keeps the next multiplication within
        // 64 bits and still lets -2147483648 come out exactly.
        if (value > static_cast<int64_t>(INT32_MAX) + 1) value = static_cast<int64_t>(INT32_MAX) + 1;
    }
    if (negative) value = -value;
    if (value > INT32_MAX) value = INT32_MAX;
    return static_cast<int32_t>(value);
}

enIniFileParser::enIniFileParser(const uint8_t* text, size_t size) {
    typeCode = kTypeCode;
    const char* chars = reinterpret_cast<const char*>(text);
    size_t start = 0;
    for (size_t i = 0; text && i < size; ++i) {
        if (chars[i] != '\r') continue;
        lines_.emplace_back(std::string_view(chars + start, i - start));
        // The character after the carriage return (the line feed) is dropped, whatever it is.
        if (i + 1 < size) ++i;
        start = i + 1;
    }
}

int32_t enIniFileParser::findSection(std::string_view name, int depth) {
    // Depths are entered one at a time, so after a section of depth 0 another one needs reset()
    // first; the bound keeps sectionLine_[depth] in range.
    if (depth != depth_ + 1 || depth > kMaxDepth) return E_FAIL;
    // Depth 1 and "Wheel" become "[[wheel]]". Only token 0 is compared, so a name containing a
    // blank or '=' cannot match.
    std::string header(static_cast<size_t>(depth) + 1, '[');
    header += LowerAscii(name);
    header.append(static_cast<size_t>(depth) + 1, ']');

    const size_t first = depth_ < 0 ? 0 : sectionLine_[depth_] + 1;
    for (size_t i = first; i < lines_.size(); ++i) {
        const enIniString& line = lines_[i];
        if (!line.isHeader()) continue;
        const int lineDepth = line.headerDepth();
        if (lineDepth <= depth_) return E_FAIL;  // the current section has ended
        if (lineDepth == depth && header == line.token(0)) {
            sectionLine_[depth] = i;
            depth_ = depth;
            return 0;
        }
    }
    return E_FAIL;
}

const enIniString* enIniFileParser::findKey(std::string_view key, int occurrence,
                                            bool stopAtAnyHeader) const {
    if (depth_ < 0 || occurrence < 0) return nullptr;
    const std::string wanted = LowerAscii(key);
    int passed = 0;
    for (size_t i = sectionLine_[depth_] + 1; i < lines_.size(); ++i) {
        const enIniString& line = lines_[i];
        if (line.isHeader()) {
            // getInt stops at a subsection too, so its keys must stand before any nested header;
            // getString walks on only over headers of its own depth.
            if (stopAtAnyHeader || line.headerDepth() != depth_) return nullptr;
            continue;  // a sibling section's header: passed over, never a key
        }
        if (wanted != line.token(0)) continue;
        if (passed == occurrence) return &line;
        ++passed;
    }
    return nullptr;
}

int32_t enIniFileParser::getInt(int32_t& out, std::string_view key, int occurrence, int index) {
    const enIniString* line = findKey(key, occurrence, true);
    // A line without the requested value counts as not found.
    if (!line || index < 0 || index >= line->tokenCount() - 1) return E_FAIL;
    // Token 0 is the key, so in "size=4 8" index 1 reads token 2, giving 8; text that is no number
    // gives 0 and still succeeds.
    out = line->tokenInt(index + 1);
    return 0;
}

int32_t enIniFileParser::getString(const char*& out, std::string_view key, int occurrence, int index) {
    const enIniString* line = findKey(key, occurrence, false);
    if (!line || index < 0 || index >= line->tokenCount() - 1) return E_FAIL;
    out = line->token(index + 1);
    return 0;
}
