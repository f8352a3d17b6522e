/*
 * Runs a combat pop-up through one replaceable runner, or through RunModalLoop when that is empty,
 * and holds a reference to the pop-up until the loop returns.
 */
#include "ingame/hud/combat/combat_modal_runner.h"

#include "ui/modal_stack.h"
#include "ui/win.h"

namespace {

XCombatModalRunner& CombatModalRunnerSlot() {
    static XCombatModalRunner runner;
    return runner;
}

}  // namespace

void SetCombatModalRunner(XCombatModalRunner runner) { CombatModalRunnerSlot() = std::move(runner); }

void RunCombatModal(XWin* popup) {
    if (!popup) return;
    XWinRef keep(popup);
    if (const XCombatModalRunner& runner = CombatModalRunnerSlot())
        runner(popup);
    else
        RunModalLoop(popup);
}
