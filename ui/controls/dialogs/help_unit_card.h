#pragma once
// The unit card the help browser shows in place of a chapter. The card itself belongs to the
// in-game screen, which registers its maker; until it does (and in tests) the browser shows this
// plain window, which steps through nothing.
#include <cstdint>
#include <functional>

#include "ui/win.h"

class XHelpUnitCard : public XWin {
public:
    virtual void SetUnitType(int32_t unitType);
    // The card's previous and next unit type (the browser's arrow buttons).
    virtual int ShowPrevUnitType();
    virtual int ShowNextUnitType();
};

// Makes the unit card; empty: the plain card above.
extern std::function<XHelpUnitCard*()> gHelpUnitCardFactory;
XHelpUnitCard* MakeHelpUnitCard();
