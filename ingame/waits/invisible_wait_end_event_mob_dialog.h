#pragma once
// XInvisibleWaitEndEventMobDialog: waits until no unfinished scenario-script handler of its
// event kind remains (kind 17: no handler at all). Its window name is how IsMobWaitDialogOpen
// knows it.
#include <cstdint>

#include "ui/controls/dialogs/dialog.h"

class XInvisibleWaitEndEventMobDialog : public XDialog {
public:
    static constexpr const char* kName = "XInvisibleWaitEndEventMobDialog";
    static constexpr int32_t kAnyEvent = 17;

    explicit XInvisibleWaitEndEventMobDialog(int32_t eventKind);
    void Tick() override;

    int32_t eventKind;
};
