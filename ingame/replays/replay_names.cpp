/*
 * Turns a set of game facts into a proposed replay file name without touching the game itself.
 * ProposeReplayName first turns away games that get no name, then joins the shortened title, the
 * cleaned player names, the outcome and the turn. ReplayOutcome can also be asked alone, which
 * lets a caller find out whether further facts are needed.
 */
#include "ingame/replays/replay_names.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "core/base/texts/string_helpers.h"

namespace {

constexpr int32_t kDeathmatchScenario = 2;
constexpr int32_t kNetworkGameFlag = 0x100;
constexpr int32_t kReplayStateWon = 2;

// Only characters that keep a file name inside its folder and visible.
std::string ReplayNamePart(const std::string& text) {
    // The unsigned type matters: bytes from 0x80 up, as in UTF-8 names, would be negative in a
    // signed char and be dropped by the test against 0x20.
    std::string out;
    for (unsigned char c : text) {
        if (c == '/' || c == '\\' || c == ':' || c < 0x20 || c == 0x7F) continue;
        out.push_back(static_cast<char>(c));
    }
    return out;
}

}  // namespace

std::string ReplayMapAbbreviation(const std::string& title) {
    std::string out;
    if (title.find(' ') != std::string::npos) {
        bool wordStart = true;
        // Repeated blanks just leave wordStart set, so "Red  Sea" gives "RS".
        for (char c : title) {
            if (c == ' ') {
                wordStart = true;
            } else if (wordStart) {
                out.push_back(c);
                wordStart = false;
            }
        }
    } else {
        out = title.substr(0, 3);
    }
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    // Cleaning comes after the cut, so the result may be shorter than three characters: "A/BC" is
    // cut to "A/B" and becomes "AB".
    return ReplayNamePart(out);
}

int32_t ReplayOutcome(const XReplayNameFacts& f) {
    // The stored record goes before the scenario's check. Own 1 against 5 is a win, own 5 against
    // 1 a loss, and 1 against 1 falls through to scenarioVictory. The win is tested first, so 2
    // against 2 counts as won.
    if (f.hasRecord) {
        const int32_t own = f.localSide == 1 ? f.results.side1 : f.results.side2;
        const int32_t other = f.localSide == 1 ? f.results.side2 : f.results.side1;
        if (own == kReplayStateWon || other > kReplayStateWon) return 1;
        if (own > kReplayStateWon || other == kReplayStateWon) return 2;
    }
    return f.scenarioVictory == 1 || f.scenarioVictory == 2 ? f.scenarioVictory : 0;
}

std::string ProposeReplayName(const XReplayNameFacts& f) {
    if (f.scenarioType != kDeathmatchScenario || (f.modeFlags & kNetworkGameFlag) == 0) return {};
    const std::string abbreviation = ReplayMapAbbreviation(f.title);
    const std::string name1 = ReplayNamePart(WStringToString(f.side1Name));
    const std::string name2 = ReplayNamePart(WStringToString(f.side2Name));
    const int32_t turn = std::max(f.endTurnsSide1, f.endTurnsSide2);
    const int32_t outcome = ReplayOutcome(f);
    char buffer[512];
    if (outcome != 0) {
        // Turns the local outcome into one for side 1: a loss (2) seen from side 2 compares false
        // with false, so side 1 gets the "W".
        const bool side1Won = (outcome == 1) == (f.localSide == 1);
        std::snprintf(buffer, sizeof buffer, "%d-%s-%s(%s)-%s(%s)-%d.rep", f.gameId, abbreviation.c_str(),
                      name1.c_str(), side1Won ? "W" : "L", name2.c_str(), side1Won ? "L" : "W", turn);
    } else {
        std::snprintf(buffer, sizeof buffer, "%d-%s-%s-%s-%d.rep", f.gameId, abbreviation.c_str(), name1.c_str(),
                      name2.c_str(), turn);
    }
    return buffer;
}
