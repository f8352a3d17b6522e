#pragma once
// XInvisibleAnimationDialog: waits until the 3D view no longer animates (class 24 objects
// excepted). The running scenario scripts are held meanwhile: every unfinished handler keeps its
// state and waits in the delay state, and gets its state back however the wait ends (its tick,
// the cancel key the caller may set, a close from outside or its destruction).
#include <cstdint>
#include <vector>

#include "ui/controls/dialogs/dialog.h"

class enLuaScriptInstance;

class XInvisibleAnimationDialog : public XDialog {
public:
    static constexpr int32_t kExcludedClass = 24;

    XInvisibleAnimationDialog();
    ~XInvisibleAnimationDialog() override;

    void Tick() override;
    int OnChar(uint32_t character) override;
    int32_t DoModal(bool destroyAfter) override;

private:
    // Puts the kept states back once.
    void ReleaseScripts();
    bool holding_ = false;
    std::vector<enLuaScriptInstance*> held_;
};
