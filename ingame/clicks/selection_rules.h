#pragma once
// Small shared readings of the selection, click, hover and hint handlers: the settings they read
// at the moment of use, the game's developer switch and the pending scenario handlers.
#include <cstdint>

#include "core/base/user_data/settings.h"
#include "model/game_data.h"
#include "script/scenario/scenario_events.h"

// [misc] "ImplicitUndo": a new order of a unit replaces its earlier one of the phase.
inline bool SelImplicitUndoOn() {
    return GetSettingInt("misc", "ImplicitUndo", 0) != 0;
}

inline bool SelGodMode(const XGameData& game) {
    return game.GetGodMode() != 0;
}

inline bool SelScriptPending() {
    return !GetPendingScriptHandlers().empty();
}

// Unit types whose first cargo unit fires from aboard.
inline bool SelIsFiringTransport(int32_t type) {
    return type == 32 || type == 37;
}

inline constexpr int32_t kSelBaseType = 99;
inline constexpr int32_t kSelTypeCount = 43;
inline constexpr int32_t kSelAircraftClass = 4;
