/*
 * Turns script calls for the two special weapons into commands or view events. Strikes, landings
 * and availability markers go through AddScriptCommand, so the event being served decides whether
 * they count. The spaceship's fall and removal go straight to the game view instead, and
 * kSpaceshipObject ties them together as the id of the shown model.
 */
#include "script/mission/super_weapon_functions.h"

#include <cstdint>
#include <limits>
#include <memory>

#include "model/commands/scripted/power_cmd.h"
#include "model/commands/scripted/reinforcement_cmd.h"
#include "model/commands/scripted/super_weapon_cmd.h"
#include "model/game_view.h"
#include "model/unit_desc.h"
#include "model/view_event.h"
#include "script/mission/script_commands.h"
#include "script/presentation/mob_state.h"

namespace {

constexpr int32_t kNoUnit = -1;
constexpr int32_t kPowerGreenDevil = 13;
constexpr int32_t kPowerSpaceship = 14;
constexpr int32_t kStrikeValue = 2;
// A mode switched off: the lowest value, below any amount.
constexpr int32_t kModeOff = std::numeric_limits<int32_t>::min();

constexpr int32_t kSpaceshipObject = 7777;
constexpr int32_t kSpaceshipType = 98;
constexpr int32_t kViewEventSetUpModel = 3;
constexpr int32_t kViewEventRemoveModel = 4;
constexpr int32_t kViewEventHighlight = 128;
constexpr int32_t kFallHeight = 400;

// The kind tells the weapons apart, and the value carries either an amount or a mode.
void Marker(int32_t kind, int32_t value) {
    AddScriptCommand(std::make_unique<XPowerCmd>(kNoUnit, kind, value));
}

}  // namespace

void GreenDevil(int32_t column, int32_t row) {
    AddScriptCommand(std::make_unique<XSuperWeaponCmd>(column, row, kStrikeValue));
}

void SpaceShip(int32_t column, int32_t row) {
    AddScriptCommand(std::make_unique<XReinforcementCmd>(column, row));
}

void SetGreenDevilAmount(int32_t amount) {
    Marker(kPowerGreenDevil, amount);
}

void SetSpaceshipAmount(int32_t amount) {
    Marker(kPowerSpaceship, amount);
}

void SetGreenDevilMode(bool on) {
    // Mode and amount share one kind, so switching on builds the same command as
    // SetGreenDevilAmount(0).
    Marker(kPowerGreenDevil, on ? 0 : kModeOff);
}

void SetSpaceshipMode(bool on) {
    Marker(kPowerSpaceship, on ? 0 : kModeOff);
}

void SpaceShipFall(int32_t column, int32_t row) {
    if (gMobSkip) return;
    XGameView* view = GetGameView();
    if (!view) return;
    // The landing model is the spaceship type's; without the type nothing can be shown.
    if (!GetUnitDesc(kSpaceshipType)) return;
    XViewEvent fall(kViewEventSetUpModel, kSpaceshipObject, 0, column, row, kSpaceshipType, 0, 0, 1.0f);
    fall.values[0] = 1;
    fall.values[1] = kFallHeight;
    // The model is set up first because the highlight that follows addresses it by the same object
    // id.
    view->ShowEvent(fall);
    XViewEvent highlight(kViewEventHighlight, kSpaceshipObject, 0);
    highlight.values[0] = 2;
    view->ShowEvent(highlight);
}

// There is no test of gMobSkip, so a model shown before the skip began still gets removed.
void SpaceShipRemove() {
    XGameView* view = GetGameView();
    if (!view) return;
    view->ShowEvent(XViewEvent(kViewEventRemoveModel, kSpaceshipObject, 0));
}
