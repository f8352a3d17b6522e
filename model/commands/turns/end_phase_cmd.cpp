/*
 * Carries out what is due when one phase ends and the next begins. Money for guerillas and income
 * depend on the phase entered, while clearing the dead and dropping disclosure money depend on the
 * phase left. Both phases are checked before anything changes.
 */
#include "model/commands/turns/end_phase_cmd.h"

#include <cstdint>

#include "core/base/log.h"
#include "model/commands/command_screen.h"
#include "model/commands/script_line.h"
#include "model/country_list.h"
#include "model/game_data.h"
#include "model/game_phases.h"
#include "model/player.h"
#include "model/unit_store.h"

namespace {
constexpr int32_t kGuerillaBonusFlag = 0x80;
constexpr int32_t kSpaceshipId = 7777;
}  // namespace

int XEndPhaseCmd::CanBeMade() const {
    return PhaseLeft() >= 0 && PhaseLeft() <= kPhaseShowReplay && IsValidPhase(PhaseEntered()) ? 1 : 0;
}

int XEndPhaseCmd::Apply(bool show) {
    XGameData* game = GetOwner();
    if (!game) return 0;
    if (!CanBeMade()) {
        LogErrorOnScreen("XEndPhaseCmd::Apply: phases %d -> %d out of range", PhaseLeft(), PhaseEntered());
        return 0;
    }
    XCountryList& countries = game->GetCountries();
    // With the bonus flag, each country where this side can raise guerillas gets 2 more; ids start
    // at 1 and table gaps are skipped.
    if (PhaseEntered() == kPhaseGuerilla && (Side() == 1 || Side() == 2) &&
        (game->GetPlayerBySide(Side()).flags & kGuerillaBonusFlag)) {
        for (int32_t id = 1; id <= kMaxCountryId; ++id) {
            XCountry* c = countries.Get(id);
            if (c && c->CanRaiseGuerilla(Side())) c->guerillaMoney += 2;
        }
    }
    if (PhaseLeft() == kPhaseCombat) {
        // The reinforcement spaceship only stays for one combat in these modes.
        XUnit* ship = game->GetUnit(kSpaceshipId);
        const int32_t mode = game->GetModeFlags();
        // The damage is one more than the ship's hit points, 11 for a ship with 10, capped so the
        // sum can't overflow. It comes before RemoveDead so that the same sweep can take the ship
        // away.
        if (ship && (mode == 4 || mode == 0x40))
            ApplyDamage(*ship, ship->hitPoints < INT32_MAX ? ship->hitPoints + 1 : INT32_MAX, show);
        LogDebug("REMOVE DEAD!");
        game->GetUnitStore().RemoveDead(show);
        if (show) {
            if (XCommandScreen* screen = GetCommandScreenFor(game)) screen->RemoveFireMarkers();
        }
    }
    if (PhaseLeft() == kPhaseDisclose) {
        for (int32_t id = 1; id <= kMaxCountryId; ++id) {
            XCountry* c = countries.Get(id);
            // Disclosure money lasts only for its phase: what this side's disclosed allies have
            // left is lost.
            if (c && c->IsDisclosedAllyOf(Side()) && c->disclosureMoney) c->disclosureMoney = 0;
        }
    }
    if (PhaseEntered() == kPhaseDeployment) game->PayIncome(Side());
    LogDebug(" ");
    LogDebug("%s PHASE", GetPhaseName(PhaseEntered()));
    LogDebug(" ");
    return 1;
}

int XEndPhaseCmd::ToScript(XStream& out) const {
    const int result = WriteScriptLine(out, "--%s PHASE\r\n", GetPhaseName(PhaseEntered()));
    // The phase heading is a script comment; only leaving combat adds a real call, matching the
    // removal in Apply.
    if (PhaseLeft() != kPhaseCombat) return result;
    return WriteScriptLine(out, "RemoveDead()\r\n");
}
