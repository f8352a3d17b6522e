#pragma once
// XInvisibleCameraDialog: waits until the engine camera runs no flight. Keys are swallowed
// meanwhile.
#include "ui/controls/dialogs/dialog.h"

class XInvisibleCameraDialog : public XDialog {
public:
    int OnKeyDown() override { return 1; }
    void Tick() override;
};
