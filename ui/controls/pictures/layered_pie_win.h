#pragma once
// XLayeredPieWin: a holder whose children always take its size (layers of one picture).
#include "ui/win.h"

class XLayeredPieWin : public XWin {
public:
    void SetSize(int32_t width, int32_t height) override;
};
