/*
 * Builds a readable file name from a game record. ReplayFileName cleans the initials and both
 * aliases one by one, joins them with dashes, then cuts the result before adding the extension, so
 * the extension survives however long the aliases are.
 */
#include "lobby/games/replay_name.h"

#include <algorithm>
#include <cstring>

#include "net/rules/lobby_helpers.h"

namespace {

constexpr const char* kReplayExtension = ".rep";

bool IsDecided(int32_t state) {
    return state == kGameStateWon || state == kGameStateLost || state == kGameStateLostToo;
}

bool IsLoss(int32_t state) {
    return state == kGameStateLost || state == kGameStateLostToo;
}

}  // namespace

std::string SafeReplayNamePart(const std::string& text) {
    std::string out;
    for (char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        const bool unsafe = byte < 32 || byte >= 127 || std::strchr("/\\:*?\"<>|", c) != nullptr;
        // Example: "../a:b" becomes ".._a_b" here and "_a_b" once the leading dots are dropped; a
        // text of dots alone ends up empty.
        out.push_back(unsafe ? '_' : c);
    }
    // A name starting with dots could be "." or ".." or hidden.
    const size_t firstKept = out.find_first_not_of('.');
    return firstKept == std::string::npos ? std::string() : out.substr(firstKept);
}

std::string ReplayFileName(const XNetGameRecord& game) {
    const std::string initials = SafeReplayNamePart(ScenarioInitials(game.Scenario()));
    const std::string alias1 = SafeReplayNamePart(game.Alias1());
    const std::string alias2 = SafeReplayNamePart(game.Alias2());
    const int32_t turns = std::max(game.ended1, game.ended2);
    std::string name;
    if (IsDecided(game.state1) || IsDecided(game.state2)) {
        // One decided side settles both marks: with state1 lost and state2 still open, the first
        // alias gets L and the second W.
        const char* mark1 = game.state1 == kGameStateWon || IsLoss(game.state2) ? "W" : "L";
        const char* mark2 = game.state2 == kGameStateWon || IsLoss(game.state1) ? "W" : "L";
        name = std::to_string(game.id) + "-" + initials + "-" + alias1 + "(" + mark1 + ")-" + alias2 + "(" + mark2 +
               ")-" + std::to_string(turns);
    } else {
        name = std::to_string(game.id) + "-" + initials + "-" + alias1 + "-" + alias2 + "-" + std::to_string(turns);
    }
    // 199 - 4 leaves 195 characters, and a longer name loses its end, the turn count first.
    const size_t room = kReplayNameMax - std::strlen(kReplayExtension);
    if (name.size() > room) name.resize(room);
    return name + kReplayExtension;
}
