/*
 * Copies, sides and names players through plain value assignments, so a clone shares no storage
 * with its source.
 */
#include "model/player.h"

std::unique_ptr<XPlayer> XPlayer::Clone() const {
    // A field added to the class keeps its default in every copy unless it is assigned here too.
    auto copy = std::make_unique<XPlayer>();
    copy->faction = faction;
    copy->computer = computer;
    copy->side = side;
    copy->flags = flags;
    copy->counter2 = counter2;
    copy->counter3 = counter3;
    copy->name = name;
    return copy;
}

void XPlayer::SetFaction(int32_t value) {
    faction = value;
    if (value == 1) side = 1;
    if (value == 0) side = 2;
}

void XPlayer::SetName(std::wstring_view text) {
    // A name from outside may carry an embedded terminator; the field ends there.
    const size_t end = text.find(L'\0');
    // Cutting at the terminator comes before the length limit, so "ab\0cd" is stored as two
    // characters.
    if (end != std::wstring_view::npos) text = text.substr(0, end);
    name.assign(text.substr(0, kMaxNameLength));
}

bool IsAIOpponentName(std::string_view name) {
    return name == kAIOpponentNames[0] || name == kAIOpponentNames[1];
}
