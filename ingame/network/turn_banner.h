#pragma once
// The turn banner of the header: whose turn it is, which of its turns and phases, in a replay,
// in the movement display of the opponent's turn, or in the local side's own phases.
#include <cstdint>
#include <string>

class XGameData;

enum class XBannerPlayer : uint8_t { kHuman, kComputer, kPersona };

struct XTurnBannerFacts {
    bool replay = false;
    // The game's phase; 7 is the movement display of the opponent's turn.
    int32_t phase = 0;
    // The player the banner speaks of: in a replay the one whose side the history position
    // belongs to, in phase 7 the opponent.
    XBannerPlayer player = XBannerPlayer::kHuman;
    std::wstring name;
    bool personaGame = false;
    bool lan = false;
    // Phase 7: the opponent has ended its turn in the main history.
    bool opponentFinished = false;
    // That player's ends of turn in both histories, and in the previous-turn history alone (the
    // LAN texts); in phases 1 to 6 the local side's, previous-turn history alone.
    int32_t turns = 0;
    int32_t previousTurns = 0;
    // -1 unknown, 1 her; the first for "game_show_movement", the second for the others.
    int32_t genders[2] = {-1, -1};
    std::wstring phaseTitle;
};

struct XTurnBannerText {
    const char* key = "";
    std::wstring text;
};

XTurnBannerText TurnBannerText(const XTurnBannerFacts& facts);
// The facts of the running game: the local player's and the opponent's gender (-1 unknown) come
// from the online store.
XTurnBannerFacts TurnBannerFactsOf(const XGameData& game, bool personaGame, int32_t localGender,
                                   int32_t opponentGender);
