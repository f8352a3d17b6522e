/*
 * Works on single bytes of code page 1251 text and keeps no state, so each function depends on its
 * arguments alone.
 */
#include "chat/window/chat_text_rules.h"

#include "chat/protocol/chat_texts.h"

namespace {

bool IsChatLetter(unsigned char byte) {
    // The Cyrillic letters fill 0xC0 to 0xFF, except for the two forms of Ё at 0xA8 and 0xB8.
    return (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') || byte >= 0xC0 || byte == 0xA8 ||
           byte == 0xB8;
}

}  // namespace

bool IsMeaningfulText(const std::string& text) {
    if (text.empty()) return false;
    bool letter = false;
    for (char c : text) letter = letter || IsChatLetter(static_cast<unsigned char>(c));
    if (!letter) return false;
    // Short texts may repeat a letter: "aa" passes, "aaa" fails and "aab" passes.
    if (text.size() <= 2) return true;
    for (size_t i = 1; i < text.size(); ++i) {
        if (text[i] != text[i - 1]) return true;
    }
    return false;
}

std::string MakeAddresseePrefix(const std::string& alias) {
    return alias.empty() ? std::string() : "2" + alias + ": ";
}

bool IsBlankInput(const std::string& text, const std::string& prefix) {
    size_t start = 0;
    if (!prefix.empty()) {
        const size_t at = text.find(prefix);
        if (at != std::string::npos) start = at + prefix.size();
    }
    for (size_t i = start; i < text.size(); ++i) {
        // Without the cast, Cyrillic bytes would be negative where char is signed and would count
        // as blanks.
        if (static_cast<unsigned char>(text[i]) > 32) return false;
    }
    return true;
}

std::string FormatChatLine(const std::string& time, const std::string& sender, const std::string& rank,
                           const std::string& text) {
    const bool framed = sender.empty() || IsAutomaticMessage(text);
    std::string line = "[" + time + "] ";
    if (!sender.empty()) line += rank.empty() ? "<" + sender + "> " : "<" + rank + " " + sender + "> ";
    return line + (framed ? DecorateSystemText(text) : text);
}
