// The header's turn banner: its text by case, and the facts of a game it is written from.
#include "ingame/network/turn_banner.h"

#include "core/base/texts/text_format.h"
#include "core/base/texts/text_table.h"
#include "ingame/network/net_play.h"
#include "ingame/phase_title.h"
#include "model/game_data.h"
#include "model/game_phases.h"
#include "model/history/history.h"
#include "model/player.h"

namespace {

// Only 1 selects the "her" text; unknown (-1) and every other value get the "his" text.
std::wstring Pronoun(int32_t gender) {
    return GetText(gender == 1 ? "her_txt_upper" : "his_txt_upper");
}

// The result keeps the key as a bare pointer, so the key must outlive it; the callers here pass
// string literals.
XTurnBannerText Make(const char* key, std::wstring text) {
    return XTurnBannerText{key, std::move(text)};
}

// Goes by the kind of player alone and does not look at personaGame, so a replay tells a persona
// from a person by name.
XTurnBannerText ShowMovement(const XTurnBannerFacts& f) {
    if (f.player == XBannerPlayer::kComputer)
        return Make("game_show_movement_ai", FormatText(GetText("game_show_movement_ai"), f.turns, f.phaseTitle));
    if (f.player == XBannerPlayer::kPersona)
        return Make("game_mentor_show_movement",
                    FormatText(GetText("game_mentor_show_movement"), f.turns, f.name, f.phaseTitle));
    return Make("game_show_movement", FormatText(GetText("game_show_movement"), f.turns, f.name,
                                                 Pronoun(f.genders[0]), f.phaseTitle));
}

// The computer test comes first, so a computer player's name is not looked at. The name is
// narrowed by keeping the low byte of each character, which leaves ASCII names unchanged.
XBannerPlayer KindOf(const XPlayer& player) {
    if (player.IsComputer()) return XBannerPlayer::kComputer;
    std::string narrow;
    for (wchar_t c : player.GetName()) narrow.push_back(static_cast<char>(c & 0xFF));
    return IsAIOpponentName(narrow) ? XBannerPlayer::kPersona : XBannerPlayer::kHuman;
}

}  // namespace

// The first matching case wins, so the order matters: replay, the local side's own phases,
// computer, persona, LAN, and last an ordinary network opponent. A computer opponent therefore
// gets the computer texts even when lan is set.
XTurnBannerText TurnBannerText(const XTurnBannerFacts& f) {
    if (f.replay) return ShowMovement(f);
    if (f.phase != kPhaseShowMovement)
        return Make("game_turn", FormatText(GetText("game_turn"), f.previousTurns));
    const std::wstring pronoun = Pronoun(f.genders[1]);
    if (f.player == XBannerPlayer::kComputer) {
        if (f.opponentFinished) return ShowMovement(f);
        return Make("game_player_turn_ai", FormatText(GetText("game_player_turn_ai"), f.turns, f.phaseTitle));
    }
    if (f.personaGame) {
        if (f.opponentFinished)
            return Make("game_mentor_show_movement",
                        FormatText(GetText("game_mentor_show_movement"), f.turns, f.name, f.phaseTitle));
        return Make("game_mentor_turn", FormatText(GetText("game_mentor_turn"), f.name, f.turns, f.phaseTitle));
    }
    if (f.lan) {
        // Both LAN texts take the same arguments, so only the key differs; they count
        // previousTurns and carry no name.
        const char* key = f.opponentFinished ? "game_lan_show_movement" : "game_lan_player_turn";
        return Make(key, FormatText(GetText(key), f.previousTurns, pronoun, f.phaseTitle));
    }
    // ShowMovement would choose the persona text for a player of kind kPersona; here personaGame
    // is false, and the text for a person is used whatever the kind.
    if (f.opponentFinished)
        return Make("game_show_movement", FormatText(GetText("game_show_movement"), f.turns, f.name,
                                                     Pronoun(f.genders[0]), f.phaseTitle));
    return Make("game_player_turn", FormatText(GetText("game_player_turn"), f.name, f.turns, pronoun, f.phaseTitle));
}

XTurnBannerFacts TurnBannerFactsOf(const XGameData& game, bool personaGame, int32_t localGender,
                                   int32_t opponentGender) {
    XTurnBannerFacts facts;
    const int32_t flags = game.GetModeFlags();
    facts.replay = (flags & kModeReplay) != 0;
    facts.phase = game.GetPhase();
    facts.personaGame = personaGame;
    facts.lan = (flags & kModesNoComputerCopy) != 0;
    facts.genders[0] = localGender;
    facts.genders[1] = opponentGender;
    const XHistory& main = game.GetMainHistory();
    facts.phaseTitle = GetPhaseTitle(main.GetRecordedPhase(true));

    // The side chosen here decides the player, the name and both counts below, so it must be
    // settled first. It stays the local side except in a replay or in the movement display.
    int32_t side = game.GetLocalSide();
    if (facts.replay) {
        const XHistory& shown = (flags & kModeObserving) ? game.GetPreviousHistory() : main;
        side = shown.GetSideToMove();
    } else if (facts.phase == kPhaseShowMovement) {
        side = game.GetOpponentSide();
        // Set in the movement display only; a replay leaves it false, which does no harm because
        // TurnBannerText answers a replay before reading it.
        facts.opponentFinished = main.CountEndTurns(side, false) > 0;
    }
    const XPlayer& player = game.GetPlayerBySide(side);
    facts.player = KindOf(player);
    facts.name = player.GetName();
    // A replay counts up to its position, a running game its whole histories.
    facts.turns = game.CountEndTurns(side, true, facts.replay);
    // With 4 ends of turn in the previous-turn history and 1 in the main one, turns is 5 and
    // previousTurns is 4.
    facts.previousTurns = game.CountEndTurns(side, false, facts.replay);
    return facts;
}
