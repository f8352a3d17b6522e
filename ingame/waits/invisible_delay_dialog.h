#pragma once
// XInvisibleDelayDialog: waits at least a number of milliseconds of the injectable clock from its
// construction. Keys are swallowed meanwhile.
#include <cstdint>

#include "ui/controls/dialogs/dialog.h"

class XInvisibleDelayDialog : public XDialog {
public:
    explicit XInvisibleDelayDialog(uint32_t delayMs);
    int OnKeyDown() override { return 1; }
    void Tick() override;

    uint32_t startTime;
    uint32_t delay;
};
