/*
 * Turns a list of names into one line of text for a message, either joined by commas or with a
 * conjunction before the last name; an empty list gives an empty string.
 */
#include "ingame/phases/phase_flow_texts.h"

#include "core/base/texts/text_format.h"

std::wstring JoinNamesWithCommas(const std::vector<std::wstring>& names) {
    std::wstring joined;
    for (size_t i = 0; i < names.size(); ++i) {
        if (i) joined += L", ";
        joined += names[i];
    }
    return joined;
}

std::wstring JoinNamesWithConjunction(const std::vector<std::wstring>& names, const std::wstring& conjunction) {
    if (names.empty()) return std::wstring();
    if (names.size() == 1) return names[0];
    std::wstring joined;
    // Names before the closing pair: with A, B, C, D it is 2, giving "A, B", then ", ", then "C
    // and D". The early returns keep it from wrapping below zero.
    const size_t head = names.size() - 2;
    for (size_t i = 0; i < head; ++i) {
        if (i) joined += L", ";
        joined += names[i];
    }
    if (head) joined += L", ";
    joined += FormatText(L"%s %s %s", names[head], conjunction, names[head + 1]);
    return joined;
}
