#pragma once
// XInvisibleSoundDialog: waits while a one-shot sound of its kind plays or waits in the queue;
// without a sound controller it ends at once.
#include <cstdint>

#include "ui/controls/dialogs/dialog.h"

class XInvisibleSoundDialog : public XDialog {
public:
    explicit XInvisibleSoundDialog(int32_t kind) : soundKind(kind) {}
    void Tick() override;

    int32_t soundKind;
};
