/*
 * Tick rescans the pending handlers, so a matching one queued during the wait prolongs it.
 */
#include "ingame/waits/invisible_wait_end_event_mob_dialog.h"

#include "script/host/instances/lua_script_instance.h"
#include "script/scenario/scenario_events.h"

XInvisibleWaitEndEventMobDialog::XInvisibleWaitEndEventMobDialog(int32_t kind) : eventKind(kind) {
    SetName(kName);
}

void XInvisibleWaitEndEventMobDialog::Tick() {
    for (const enLuaScriptInstance* instance : GetPendingScriptHandlers()) {
        if (!instance) continue;
        if (eventKind == kAnyEvent || instance->eventNumber == eventKind) return;
    }
    // Reached when the list is empty or holds only nulls and other kinds.
    Close(1);
}
