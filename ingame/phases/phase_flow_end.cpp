// The phase flow's end handlers: the player asks to end a phase; what was left undone is shown
// and confirmed first, then the request for the next phase is issued.
#include <string>
#include <vector>

#include "core/base/texts/string_helpers.h"
#include "core/base/texts/text_format.h"
#include "core/base/texts/text_table.h"
#include "core/base/user_data/log.h"
#include "ingame/network/net_play.h"
#include "ingame/phases/phase_flow_state.h"
#include "ingame/phases/phase_flow_texts.h"
#include "ingame/phases/phase_flow_screen.h"
#include "ingame/phases/phases_room.h"
#include "ingame/ingame_sounds.h"
#include "ingame/view/room/invisible_camera_dialog.h"
#include "ingame/waits/invisible_sound_dialog.h"
#include "model/game_data.h"
#include "ui/controls/dialogs/std_dialog.h"
#include "ui/controls/dialogs/tip_table.h"
#include "ui/win.h"

namespace {

// Each handler looks for things left undone, asks about them, and only as its last step requests
// the next phase, returning 1 after that. The order is guerilla, combat, deployment, disclose, end
// of turn. Questions and camera flights run modally, so Game() is checked again before the work
// goes on. The combat warnings also share two sets in the flow state, which keep a unit from being
// asked about twice.
constexpr int32_t kTipNoFreeGuerillaHex = 48;
constexpr int32_t kTipGuerillaLeft = 2;
constexpr int32_t kAnswerKeepPhase = 1;
constexpr int32_t kTipIdleLast = 5;
constexpr int32_t kTipIdleMore = 6;
constexpr int32_t kAnswerIdleKeep = 2;
constexpr int32_t kAnswerEndAtOnce = 3;
constexpr int32_t kTipForgottenLast = 42;
constexpr int32_t kTipForgottenMore = 43;
constexpr int32_t kTipSpentNothingOne = 3;
constexpr int32_t kTipSpentNothingMany = 4;
constexpr int32_t kAnswerEndNow = 0;
constexpr int32_t kAnswerTourAgain = 4;
constexpr int32_t kTipDropUnspent = 46;
constexpr int32_t kTipDiscloseLeft = 7;
constexpr int32_t kTipDiscloseChosen = 8;
constexpr int32_t kEndPhaseCameraEvent = 184;
// The opponent's chat presence that means offline.
constexpr int32_t kPresenceOffline = 5;
constexpr uint32_t kWaitBoxButtons = 24;
constexpr uint32_t kJoinBoxButtons = 4;
constexpr int32_t kBoxConfirmed = 1;
// Unit types from this one on are objects, not units.
constexpr int32_t kFirstObjectType = 43;

std::vector<std::wstring> NamesOf(const XCountryPtrList& countries) {
    std::vector<std::wstring> names;
    for (const XCountry* c : countries) names.push_back(c->GetName());
    return names;
}

}  // namespace

int XPhasesRoom::EndGuerillaPhase() {
    if (!Game()) return 0;
    XWinRef self(&screen_.Window());
    XCountryPtrList guerilla;
    Game()->CollectGuerillaCountries(guerilla);
    // When the screen plays both sides, neither the free-hex check nor the question about leftover
    // guerillas applies.
    if (!screen_.BothSides()) {
        // Guerillas must stand wherever a hex of the country is free.
        for (const XCountry* country : guerilla) {
            // The first free hex found is enough to keep the phase: the camera goes to its country
            // and the tip is shown. The question below is therefore reached only when every land
            // hex of these countries is occupied.
            for (const XPOS& hex : country->landHexes) {
                if (Game()->GetUnitAt(hex)) continue;
                LogDebug("guerillas wanted: country %d, money %d, free hex %d %d", country->id, country->guerillaMoney,
                         hex.x, hex.y);
                VisitCountry(*country);
                return AskTip(kTipNoFreeGuerillaHex);
            }
        }
        if (!guerilla.empty()) {
            std::wstring text = GetText(guerilla.size() == 1 ? "warning_002a" : "warning_002");
            text += JoinNamesWithCommas(NamesOf(guerilla));
            text += GetText("warning_003");
            // All the countries are visited first, then a single question names them together.
            for (const XCountry* country : guerilla) VisitCountry(*country);
            if (AskTip(kTipGuerillaLeft, text, std::wstring()) == kAnswerKeepPhase) return 0;
            if (!Game()) return 0;
        }
    }
    // Chooser and selection belong to the ending phase, so they are cleared before the request;
    // the deployment and disclose handlers finish the same way.
    screen_.HideNewUnitChooser();
    screen_.SelectCountry(0, 0);
    RequestPhase(kPhaseCombat);
    return 1;
}

// The tip's voice (the variant its sound list plays now), waited for.
static void PlayPhaseTipVoice(int32_t tip) {
    const XTipRow& row = FindTip(tip);
    // An index outside the list, such as -1, falls back to entry 0. If the chosen entry is the end
    // mark, the tip has no voice and nothing is waited for.
    const int32_t index = row.lastOpen >= 0 && row.lastOpen < kTipListSize ? row.lastOpen : 0;
    const int32_t sound = row.openSounds[index];
    if (sound == kTipSoundsEnd) return;
    XIngameSounds& sounds = GetIngameSounds();
    if (!sounds.HasController()) return;
    sounds.QueueSound(sound);
    (new XInvisibleSoundDialog(sound))->DoModal(true);
}

// kPhaseKept also stands for a game that vanished during the tour, so a caller that gets it must
// not request a phase.
enum class WarningTour { kPhaseKept, kTourDone, kEndNow };

// One warning tour over units: each is selected, the camera flies to it, the tip asks. The
// player keeps the phase, lets the tour go to its end, or ends the phase at once: that answer
// stands for every warning still to come, so one question can end the whole phase.
static WarningTour WarnAboutUnits(XPhaseFlowScreen& screen, XPhaseFlowState& flow, std::vector<int32_t> units,
                                  int32_t lastTip, int32_t moreTip, int32_t keepAnswer) {
    // The last tip's switch governs the whole tour and is read on every round, so turning that tip
    // off midway ends the tour as done.
    while (!units.empty() && IsTipEnabled(lastTip)) {
        const int32_t id = units.front();
        units.erase(units.begin());
        screen.SelectUnit(id, 0);
        // Id 0 clears the selection at most; there is nothing to fly to.
        if (id != 0) {
            screen.ShowEvent(XViewEvent(kEndPhaseCameraEvent, id, 0));
            (new XInvisibleCameraDialog())->DoModal(true);
        }
        if (!screen.Game()) return WarningTour::kPhaseKept;
        // Entered in both sets before the question, whichever tour is running. An idle attacker is
        // thus not asked about again as a forgotten unit, and a player who keeps the phase is not
        // warned of the same unit at the next attempt.
        flow.idleAttackerWarned.insert(id);
        flow.forgottenUnitWarned.insert(id);
        // With three units the tips are more, more, last, because the current unit has already
        // been taken off the list.
        const int32_t tip = units.empty() ? lastTip : moreTip;
        const bool shown = screen.ShowsDialogs();
        const int32_t answer = screen.AskPhaseTip(tip, std::wstring(), std::wstring());
        // Answers count only if dialogs were shown when the question was put; otherwise the tour
        // simply goes on. The keep answer differs between tips: 2 for idle attackers, 1 for
        // forgotten units.
        if (shown && answer == keepAnswer) return WarningTour::kPhaseKept;
        if (shown && answer == kAnswerEndAtOnce) return WarningTour::kEndNow;
        PlayPhaseTipVoice(tip);
    }
    return WarningTour::kTourDone;
}

int XPhasesRoom::OnEndCombat() {
    if (!Game()) return 0;
    XWinRef self(&screen_.Window());
    LogNotice("OnEndCombat");
    // Static, so the grid is reused between calls; it is rebuilt here each time before anything
    // reads it.
    static XByteGrid mask;
    Game()->BuildMoveMask(mask, Game()->GetLocalSide());

    std::vector<int32_t> idle;
    for (const auto& [id, unit] : Game()->GetUnitStore().Units()) {
        // Idle attackers are the side's units, not yet warned about, that may fire in this phase
        // and still have something to attack under the mask.
        if (!unit || Game()->IsEnemyUnit(*unit) || flow_.idleAttackerWarned.count(id)) continue;
        if (!screen_.CanFireThisPhase(*unit, false, true)) continue;
        if (Game()->CanUnitStillAttack(*unit, &mask)) idle.push_back(id);
    }
    const WarningTour idleTour = WarnAboutUnits(screen_, flow_, idle, kTipIdleLast, kTipIdleMore, kAnswerIdleKeep);
    if (idleTour == WarningTour::kPhaseKept || !Game()) return 0;
    // Ending at once skips the forgotten units as well.
    if (idleTour == WarningTour::kEndNow) {
        RequestPhase(kPhaseDeployment);
        return 1;
    }

    std::vector<int32_t> forgotten;
    XUnitPtrList own;
    Game()->CollectLocalUnits(own);
    // Runs after the first tour, so units it has just warned about drop out here. Type 42 is still
    // a unit, 43 is already an object. A unit with a command in the main history is not forgotten.
    for (XUnit* unit : own) {
        if (!unit || unit->GetType() >= kFirstObjectType || flow_.forgottenUnitWarned.count(unit->id))
            continue;
        if (Game()->GetMainHistory().GetUnitCommand(unit->id)) continue;
        if (screen_.CanFireThisPhase(*unit, false, false)) forgotten.push_back(unit->id);
    }
    // Only a kept phase stops here; a finished tour and the answer to end at once both lead to the
    // request.
    if (WarnAboutUnits(screen_, flow_, forgotten, kTipForgottenLast, kTipForgottenMore, kAnswerKeepPhase) ==
            WarningTour::kPhaseKept ||
        !Game())
        return 0;

    RequestPhase(kPhaseDeployment);
    return 1;
}

int XPhasesRoom::EndDeploymentPhase() {
    if (!Game()) return 0;
    XWinRef self(&screen_.Window());
    XCountryPtrList deployment;
    Game()->CollectDeploymentCountries(deployment);
    const bool assault = (Game()->GetModeFlags() & kModeAssault) != 0;
    if (assault && IsTipEnabled(kTipDropUnspent) && !deployment.empty()) {
        // In the drop all money must be spent.
        AskTip(kTipDropUnspent);
        return 0;
    }

    XCountryPtrList spentNothing;
    for (XCountry* country : deployment) {
        // Any spending in this phase takes a country off the list, even if it has money left.
        if (Game()->GetMainHistory().GetSetupSpendingThisPhase(country->id) > 0) {
            LogNotice("Exclude %s from SpentNothingList", WStringToString(country->GetName()).c_str());
            continue;
        }
        spentNothing.push_back(country);
    }
    if (!spentNothing.empty() && IsTipEnabled(kTipSpentNothingOne)) {
        const bool one = spentNothing.size() == 1;
        const std::wstring text = FormatText(GetText(one ? "warning_009" : "warning_008"),
                                             JoinNamesWithCommas(NamesOf(spentNothing)));
        // The text names all the countries each time while the camera moves from one to the next.
        // To start over, i is set to the largest size_t, which ++i wraps to 0: with three
        // countries, answer 4 at i = 2 leads back to the first. Any answer other than keeping the
        // phase or touring again ends the loop at the last country.
        for (size_t i = 0; i < spentNothing.size(); ++i) {
            if (!screen_.ShowsDialogs()) break;
            VisitCountry(*spentNothing[i]);
            const int32_t answer = AskTip(one ? kTipSpentNothingOne : kTipSpentNothingMany, text, std::wstring());
            if (!Game()) return 0;
            if (answer == kAnswerKeepPhase) return 0;
            if (answer == kAnswerEndNow) break;
            // Showing the next country; after the last one the tour starts again.
            if (i + 1 == spentNothing.size() && answer == kAnswerTourAgain) i = static_cast<size_t>(-1);
        }
    }

    screen_.HideNewUnitChooser();
    screen_.SelectCountry(0, 0);
    // Played before the request, which would add another end-of-phase command to the game. Its
    // modal waits are why Game() is checked next.
    if (assault) screen_.ShowAssaultLanding();
    if (!Game()) return 0;
    RequestPhase(kPhaseDisclose);
    return 1;
}

int XPhasesRoom::EndDisclosePhase() {
    if (!Game()) return 0;
    XWinRef self(&screen_.Window());
    // Disclosure money still unspent keeps the phase; the tip depends on whether a country is
    // picked in the chooser.
    if (!screen_.BothSides() && !screen_.DisclosedMoneySpent()) {
        AskTip(screen_.ChooserCountry() != 0 ? kTipDiscloseChosen : kTipDiscloseLeft);
        return 0;
    }

    XNetPlay& net = GetNetPlay();
    const bool boxesShown = screen_.ShowsDialogs();
    if ((Game()->GetModeFlags() & kModeNetwork) && net.HasChat() && boxesShown) {
        const int32_t presence = net.GetPlayerPresence(WStringToString(Game()->GetOpponent().GetName()));
        // Waiting is offered only before the side's first end of turn, with a server session on
        // and fewer than two players online. The presence merely picks the wording.
        if (net.IsServerSessionOn() && screen_.PlayersOnline() < 2 && Game()->CountLocalEndTurns(false) == 0) {
            const char* key = presence == kPresenceOffline ? "wait_to_send_turn_offline" : "wait_to_send_turn";
            const int32_t answer = screen_.AskFlowBox(GetText(key), kWaitBoxButtons);
            if (!Game()) return 0;
            if (answer == kBoxConfirmed) {
                // Counted again because the opponent may have joined while the box was open; then
                // a second box says so and the phase ends normally. Declining to wait also goes on
                // to the end of the phase.
                if (screen_.PlayersOnline() < 2) {
                    // The phase ends when the opponent joins.
                    flow_.waitingForOpponent = 1;
                    return 0;
                }
                screen_.AskFlowBox(GetText("opponent_join"), kJoinBoxButtons);
                if (!Game()) return 0;
            }
        }
    }

    screen_.HideNewUnitChooser();
    screen_.SelectCountry(0, 0);
    RequestPhase(kPhaseEndTurn);
    return 1;
}
