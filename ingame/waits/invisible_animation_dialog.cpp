#include "ingame/waits/invisible_animation_dialog.h"

#include <algorithm>

#include "ingame/view/battlefield_view.h"
#include "script/host/instances/lua_script_instance.h"
#include "script/scenario/scenario_events.h"

XInvisibleAnimationDialog::XInvisibleAnimationDialog() {
    for (enLuaScriptInstance* instance : GetPendingScriptHandlers()) {
        if (!instance) continue;
        instance->savedState = instance->state;
        instance->state = enLuaScriptInstance::kDelay;
        held_.push_back(instance);
    }
    holding_ = true;
}

XInvisibleAnimationDialog::~XInvisibleAnimationDialog() {
    ReleaseScripts();
}

void XInvisibleAnimationDialog::ReleaseScripts() {
    if (!holding_) return;
    holding_ = false;
    // Only instances this wait held and that are still queued: one that finished meanwhile is
    // gone, and one queued meanwhile was never held.
    for (enLuaScriptInstance* instance : GetPendingScriptHandlers())
        if (instance && std::find(held_.begin(), held_.end(), instance) != held_.end())
            instance->state = instance->savedState;
    held_.clear();
}

void XInvisibleAnimationDialog::Tick() {
    XBattlefieldView* view = GetBattlefieldView();
    if (view && view->IsAnimating(kExcludedClass)) return;
    ReleaseScripts();
    Close(1);
}

int XInvisibleAnimationDialog::OnChar(uint32_t character) {
    const int taken = XDialog::OnChar(character);
    if (result == kDialogCancelled) ReleaseScripts();
    return taken;
}

int32_t XInvisibleAnimationDialog::DoModal(bool destroyAfter) {
    if (inModalLoop) return 0;
    XWinRef self(this);
    const int32_t value = XDialog::DoModal(false);
    // Closed from outside (all modals closed, the game left): the scripts go on all the same.
    ReleaseScripts();
    if (destroyAfter) Destroy();
    return value;
}
