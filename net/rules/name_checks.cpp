/*
 * Checks names, channels and addresses typed by the user, masks obscene words in chat and encodes
 * text for URLs. The checks work on single bytes, with letters beyond ASCII read as code page
 * 1251. Player and channel names share the same tests for forbidden and control bytes, and player
 * names and chat share one list of obscene words. The name check searches for those words anywhere
 * in the text, whereas the chat filter masks them only where they stand alone.
 */
#include "net/rules/name_checks.h"

#include <cstring>
#include <vector>

#include "core/base/texts/string_helpers.h"
#include "core/base/texts/text_format.h"
#include "core/base/texts/text_table.h"

namespace {

constexpr const char* kForbiddenCharacters = "\"'<>\\/|*:;.,@$%^&?";
constexpr const char* kDeviceNames[] = {"CON",  "PRN",  "AUX",  "CLOCK$", "NUL",  "COM1", "COM2", "COM3",
                                        "COM4", "COM5", "COM6", "COM7",   "COM8", "COM9", "LPT1", "LPT2",
                                        "LPT3", "LPT4", "LPT5", "LPT6",   "LPT7", "LPT8", "LPT9"};
constexpr const char* kReservedWords[] = {"conscript", "private", "corporal", "sergeant", "lieutenant",
                                          "captain",   "major",   "colonel",  "general",  "marshal"};
constexpr const char* kObsceneWords[] = {"fuck", "shit", "cunt", "bitch", "asshole", "bastard", "dick", "wanker",
                                         "whore"};
// Code page 1251: upper-case A..YA, lower-case a..ya, and YO in both cases.
constexpr unsigned char kCyrillicFirst = 0xC0;
constexpr unsigned char kCyrillicYoUpper = 0xA8;
constexpr unsigned char kCyrillicYoLower = 0xB8;
// Bytes of a channel name after the first 16 do not affect the result.
constexpr size_t kChannelNameExamined = 16;

bool IsForbidden(char c) {
    // strchr also finds the terminating zero of the list, so a zero byte has to be excluded first.
    return c != 0 && std::strchr(kForbiddenCharacters, c) != nullptr;
}

// Bytes taken as signed, as the name check has always done: everything from 0x80 on is below 0x20.
bool IsControlOrHigh(char c) {
    // 0xC0 becomes -64 and is refused, so names with Cyrillic letters fail the checks that use
    // this; 0x7F passes.
    return static_cast<signed char>(c) < 0x20;
}

std::string Lower(const std::string& text) {
    std::string out = text;
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return out;
}

// Code page 1251 keeps lower-case letters 0x20 above the upper-case ones, so 0xC0 becomes 0xE0. YO
// lies outside that block and needs its own case.
char LowerExtra(char c) {
    const unsigned char u = static_cast<unsigned char>(c);
    if (c >= 'A' && c <= 'Z') return static_cast<char>(c - 'A' + 'a');
    if (u >= 0xC0 && u <= 0xDF) return static_cast<char>(u + 0x20);
    if (u == kCyrillicYoUpper) return static_cast<char>(kCyrillicYoLower);
    return c;
}

}  // namespace

// The first test that matches decides the code, so the order matters when a name breaks several
// rules. An empty name gives 0.
int32_t CheckPlayerName(const std::string& name) {
    for (char c : name) {
        if (IsForbidden(c)) return 1;
    }
    for (char c : name) {
        if (IsControlOrHigh(c)) return 1;
    }
    for (const char* device : kDeviceNames) {
        // Device names must equal the whole name: "CON" gives 3, while "CONRAD" passes.
        if (name == device) return 3;
    }
    const std::string lower = Lower(name);
    for (const char* word : kReservedWords) {
        // Rank words match anywhere in the lower-cased name, so "Majorca" gives 2.
        if (lower.find(word) != std::string::npos) return 2;
    }
    for (const char* word : kObsceneWords) {
        if (lower.find(word) != std::string::npos) return 4;
    }
    return 0;
}

bool IsExtraLetter(char ch) {
    const unsigned char u = static_cast<unsigned char>(ch);
    return u >= kCyrillicFirst || u == kCyrillicYoUpper || u == kCyrillicYoLower;
}

bool IsLetter(char ch, bool withExtraLetters) {
    if ((ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z')) return true;
    return withExtraLetters && IsExtraLetter(ch);
}

// Tests only the first six letters, in either case, so "Common room" and "commonwealth" both
// count.
bool IsCommonChannel(const std::string& name) {
    return name.size() >= 6 && Lower(name.substr(0, 6)) == "common";
}

bool IsValidChannelName(const std::string& name) {
    if (name.empty()) return false;
    const std::string head = name.substr(0, kChannelNameExamined);
    // head[0] is valid because the empty name has already been refused.
    if (IsCommonChannel(head) || head[0] == ' ' || head.find("  ") != std::string::npos) return false;
    for (char c : head) {
        if (IsForbidden(c) || IsControlOrHigh(c)) return false;
    }
    return true;
}

bool IsDefaultChannel(const std::string& name) {
    return WStringToString(GetText("default_channel_name")) == name;
}

bool IsValidEmail(const std::string& text) {
    if (text.empty()) return false;
    const size_t at = text.find('@');
    const size_t dot = text.rfind('.');
    if (at == std::string::npos || dot == std::string::npos || at == 0) return false;
    if (dot <= at + 1 || dot + 1 == text.size()) return false;
    // Leading and trailing spaces pass; a space between two non-spaces does not.
    bool seenText = false, spaceAfterText = false;
    for (char c : text) {
        if (c == ' ') {
            if (seenText) spaceAfterText = true;
        } else {
            if (spaceAfterText) return false;
            seenText = true;
        }
    }
    return true;
}

bool IsUnitSetAllowed(uint32_t unitBits) {
    // At least one of bits 1, 3, 5 and 6 must be set; 0x15, which has none of them, is refused.
    return (unitBits & 0x6a) != 0;
}

bool MayMentor(const XNetAccountRecord& account) {
    return account.rank > kMentorRankAbove;
}

bool MayBeStudent(const XNetAccountRecord& account) {
    return account.rank < kStudentRankBelow;
}

// Searches the letters alone, then maps the hits back to the input. "d.i.c.k!" becomes "#.#.#.#!",
// while "dickens" stays because a letter directly follows the match. The result is always true.
// The input is copied before out is cleared, so one string may serve as both.
bool FilterChatText(const std::string& in, std::string& out) {
    // The letters of the input in order, with whether a letter stands right before and after each.
    std::string letters;
    // where[k] is the input position of letters[k]; the flag vectors run parallel to it and must
    // grow in the same step.
    std::vector<size_t> where;
    std::vector<bool> letterBefore, letterAfter;
    for (size_t i = 0; i < in.size(); ++i) {
        if (!IsLetter(in[i], true)) continue;
        letters += in[i];
        where.push_back(i);
        letterBefore.push_back(i > 0 && IsLetter(in[i - 1], true));
        letterAfter.push_back(i + 1 < in.size() && IsLetter(in[i + 1], true));
    }
    std::string lower = letters;
    // Lowering replaces byte for byte, so positions in lower are also positions in letters.
    for (char& c : lower) c = LowerExtra(c);
    for (const char* word : kObsceneWords) {
        const size_t length = std::strlen(word);
        // The search moves on by one letter and lower is never masked, so a skipped match does not
        // hide a later one.
        for (size_t at = lower.find(word); at != std::string::npos; at = lower.find(word, at + 1)) {
            const size_t last = at + length - 1;
            if (letterBefore[at] || letterAfter[last]) continue;
            for (size_t k = at; k <= last; ++k) letters[k] = '#';
        }
    }
    std::string result = in;
    for (size_t k = 0; k < where.size(); ++k) result[where[k]] = letters[k];
    out.clear();
    for (char c : result) {
        // Zero bytes and bytes from 0x80 up are kept, whether char is signed or not.
        if (c >= 1 && c <= 31) continue;
        out += c;
    }
    return true;
}

std::string UrlEncode(const std::string& text) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (char ch : text) {
        // The nibbles index kHex, so the byte must be unsigned; a negative char would index before
        // the table.
        const unsigned char c = static_cast<unsigned char>(ch);
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) {
            out += ch;
        } else if (c == ' ') {
            out += '+';
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

std::wstring DensityText(int32_t n) {
    // The zero is part of the format, not padding: 3 gives "density_03" and 12 gives
    // "density_012".
    const std::string key = FormatTextNarrow("density_0%d", n);
    if (!GetTextNarrow(std::string_view(key))) return L"?";
    return GetText(std::string_view(key));
}
