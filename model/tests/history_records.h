#pragma once
// Commands recorded into a game's real history as applied ones, the way a history stands once the
// game has applied them, but without running their effects: a test sets up the board it wants and
// then asks what the history's own questions answer about the recorded turns.
#include <cstdint>
#include <memory>

#include "model/commands/turns/disclose_country_cmd.h"
#include "model/commands/turns/end_phase_cmd.h"
#include "model/commands/turns/end_turn_cmd.h"
#include "model/commands/turns/surrender_cmd.h"
#include "model/commands/units/fire_cmd.h"
#include "model/commands/units/setup_cmd.h"
#include "model/history/history.h"

namespace gametest {

// Appends the command and moves the position behind it: it and everything before it count as
// applied.
inline void Record(XHistory& history, XBasicCmdPtr command) {
    history.Append(std::move(command));
    history.MoveToEnd();
}

inline void RecordEndTurns(XHistory& history, int32_t side, int32_t count) {
    for (int32_t i = 0; i < count; ++i) Record(history, std::make_unique<XEndTurnCmd>(side));
}

// Rounds of play: side 1 ends its turn, then side 2.
inline void RecordRounds(XHistory& history, int32_t rounds) {
    for (int32_t i = 0; i < rounds; ++i) {
        RecordEndTurns(history, 1, 1);
        RecordEndTurns(history, 2, 1);
    }
}

inline void RecordSurrender(XHistory& history, int32_t side) {
    Record(history, std::make_unique<XSurrenderCmd>(side));
}

// A purchase of the country that made the unit with the id.
inline void RecordSetup(XHistory& history, int32_t unitType, int32_t country, int32_t unitId) {
    auto setup = std::make_unique<XSetupCmd>(unitType, country);
    setup->SetUnitId(unitId);
    Record(history, std::move(setup));
}

// The unit's shot at the target: with its one weapon (-1) or with the first (0) or second (1) of
// two, as the fire orders record them.
inline void RecordFire(XHistory& history, int32_t attacker, int32_t target, int32_t weapon = -1) {
    if (weapon < 0) {
        Record(history, std::make_unique<XFireCmd>(attacker, target));
    } else {
        Record(history, std::make_unique<XFire2Cmd>(attacker, target, weapon));
    }
}

inline void RecordDisclosure(XHistory& history, int32_t country, int32_t side) {
    Record(history, std::make_unique<XDiscloseCountryCmd>(country, side));
}

inline void RecordPhaseChange(XHistory& history, int32_t phaseLeft, int32_t phaseEntered, int32_t side) {
    Record(history, std::make_unique<XEndPhaseCmd>(phaseLeft, phaseEntered, side));
}

}  // namespace gametest
