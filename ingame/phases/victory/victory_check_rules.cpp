/*
 * Turns the facts of an ended game into the victory screen's flag word, and picks the scenario
 * that follows the current one in a catalogue. Both functions work only on their arguments and
 * keep no state between calls. Scenario names are compared in lower case, so letter case does not
 * decide a match.
 */
#include "ingame/phases/victory/victory_check_rules.h"

#include <algorithm>
#include <cctype>

#include "model/game_phases.h"

uint32_t VictoryDialogFlags(const XVictoryFacts& facts, bool* markCompleted) {
    if (markCompleted) *markCompleted = false;
    // 0x423 is replay, play again, statistics and load, for a game not won against the computer;
    // 0x21 is replay and statistics alone.
    uint32_t flags = facts.opponentIsComputer && !facts.victory ? 0x423u : 0x21u;
    const bool hotSeatWatching = (facts.modeFlags & kModeHotSeat) && facts.phase == kPhaseShowMovement;
    flags |= hotSeatWatching ? kVictoryContinue : kVictoryExit;
    if (facts.opponentSurrendered) flags |= kVictorySurrenderText;
    if (facts.victory) {
        if (facts.modeFlags & (kModeTraining | kModeSingle)) {
            flags |= kVictoryNext;
            if (markCompleted) *markCompleted = true;
        }
        if (facts.modeFlags & 0x40) flags |= kVictoryNextCareer;
    }
    if (facts.noTurnOnServer) flags |= kVictoryNoTurnOnServer;
    return flags;
}

namespace {

std::string LowerText(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// The file name without its folders.
std::string BaseNameOf(const std::string& path) {
    const size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

int32_t FindNextScenario(const std::vector<XScenarioMark>& catalogue, const std::string& scenarioFile) {
    const int32_t count = static_cast<int32_t>(catalogue.size());
    if (count == 0) return -1;
    const std::string file = LowerText(scenarioFile);
    const std::string base = BaseNameOf(file);
    int32_t current = -1;
    // "m1" must not be taken for "m10": an exact base name first.
    for (int32_t i = 0; i < count && current < 0; ++i)
        if (LowerText(catalogue[static_cast<size_t>(i)].fileName) == base) current = i;
    for (int32_t i = 0; i < count && current < 0; ++i) {
        const std::string name = LowerText(catalogue[static_cast<size_t>(i)].fileName);
        // An empty name occurs in every string and would match any file, so it is skipped.
        if (!name.empty() && file.find(name) != std::string::npos) current = i;
    }
    // After the current entry to the end, then from the beginning up to and with the current.
    const int32_t start = current + 1;
    // With three entries and current 2, start is 3 and the order is 0, 1, 2. Without a match
    // current is -1, so the search begins at 0.
    for (int32_t step = 0; step < count; ++step) {
        const int32_t i = (start + step) % count;
        if (!catalogue[static_cast<size_t>(i)].completed) return i;
    }
    return -1;
}
