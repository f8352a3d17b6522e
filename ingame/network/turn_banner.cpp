// The header's turn banner: its text by case, and the screen's banner label it is wrapped into.
#include "ingame/network/turn_banner.h"

#include "core/base/texts/text_format.h"
#include "core/base/texts/text_table.h"
#include "ingame/game_main.h"
#include "ingame/network/net_play.h"
#include "ingame/network/network_room.h"
#include "ingame/screen_widgets.h"
#include "model/game_data.h"
#include "model/game_phases.h"
#include "model/history/history.h"
#include "model/player.h"
#include "ui/controls/text/text_ctrl.h"
#include "ui/controls/text/text_ctrl_ex.h"

namespace {

constexpr uint32_t kBannerColour = 0xFFFFFF00;
constexpr int32_t kBannerHeight = 13;
// The chess clock stands this far under the banner text's bottom edge, counted from the versus
// line's top.
constexpr int32_t kClockUnderBanner = 18;

std::wstring Pronoun(int32_t gender) {
    return GetText(gender == 1 ? "her_txt_upper" : "his_txt_upper");
}

XTurnBannerText Make(const char* key, std::wstring text) {
    return XTurnBannerText{key, std::move(text)};
}

XTurnBannerText ShowMovement(const XTurnBannerFacts& f) {
    if (f.player == XBannerPlayer::kComputer)
        return Make("game_show_movement_ai", FormatText(GetText("game_show_movement_ai"), f.turns, f.phaseTitle));
    if (f.player == XBannerPlayer::kPersona)
        return Make("game_mentor_show_movement",
                    FormatText(GetText("game_mentor_show_movement"), f.turns, f.name, f.phaseTitle));
    return Make("game_show_movement", FormatText(GetText("game_show_movement"), f.turns, f.name,
                                                 Pronoun(f.genders[0]), f.phaseTitle));
}

XBannerPlayer KindOf(const XPlayer& player) {
    if (player.IsComputer()) return XBannerPlayer::kComputer;
    std::string narrow;
    for (wchar_t c : player.GetName()) narrow.push_back(static_cast<char>(c & 0xFF));
    return IsAIOpponentName(narrow) ? XBannerPlayer::kPersona : XBannerPlayer::kHuman;
}

}  // namespace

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
        const char* key = f.opponentFinished ? "game_lan_show_movement" : "game_lan_player_turn";
        return Make(key, FormatText(GetText(key), f.previousTurns, pronoun, f.phaseTitle));
    }
    if (f.opponentFinished)
        return Make("game_show_movement", FormatText(GetText("game_show_movement"), f.turns, f.name,
                                                     Pronoun(f.genders[0]), f.phaseTitle));
    return Make("game_player_turn", FormatText(GetText("game_player_turn"), f.name, f.turns, pronoun, f.phaseTitle));
}

void XGameMain::UpdateTurnBanner(int32_t centreX, int32_t width, int32_t y) {
    if (!game || !widgets.turnBanner) return;
    XTurnBannerFacts facts;
    const int32_t flags = game->GetModeFlags();
    facts.replay = (flags & kModeReplay) != 0;
    facts.phase = game->GetPhase();
    facts.personaGame = GetNetPlay().IsPersonaGame();
    facts.lan = (flags & kModesNoComputerCopy) != 0;
    facts.genders[0] = widgets.playerGenders[0];
    facts.genders[1] = widgets.playerGenders[1];
    const XHistory& main = game->GetMainHistory();
    facts.phaseTitle = GetPhaseTitle(main.GetRecordedPhase(true));

    int32_t side = game->GetLocalSide();
    if (facts.replay) {
        const XHistory& shown = (flags & kModeObserving) ? game->GetPreviousHistory() : main;
        side = shown.GetSideToMove();
    } else if (facts.phase == kPhaseShowMovement) {
        side = game->GetOpponentSide();
        facts.opponentFinished = main.CountEndTurns(side, false) > 0;
    }
    const XPlayer& player = game->GetPlayerBySide(side);
    facts.player = KindOf(player);
    facts.name = player.GetName();
    // A replay counts up to its position, a running game its whole histories.
    facts.turns = game->CountEndTurns(side, true, facts.replay);
    facts.previousTurns = game->CountEndTurns(side, false, facts.replay);

    SetTurnBannerText(TurnBannerText(facts).text, width);
    XTextCtrlEx* banner = widgets.turnBanner;
    banner->MoveToInParent(centreX - width / 2, y);

    XTextCtrl* clock = networkRoom.ChessClockLabel();
    if (!clock || clock->parent != this) return;
    const XTextCtrl* versus = widgets.headerTexts[kHeaderVersus];
    const bool versusShown = versus && versus->parent == this && !versus->GetText().empty();
    const int32_t versusTop = versusShown ? versus->rect.top - rect.top : y;
    clock->MoveToInParent(centreX - clock->GetWidth() / 2, versusTop + banner->GetTextHeight(false) + kClockUnderBanner);
}

void XGameMain::SetTurnBannerText(const std::wstring& text, int32_t width) {
    XTextCtrlEx* banner = widgets.turnBanner;
    if (!banner) return;
    // Laid out again only when it changes: a layout makes a label a line.
    if (text == widgets.turnBannerText && width == banner->GetWidth()) return;
    widgets.turnBannerText = text;
    banner->SetSize(width, kBannerHeight);
    banner->WrapText(text, kBannerColour, -1);
}
