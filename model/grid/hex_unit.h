#pragma once
// What the hex grid needs to know of a unit standing on a hex. The unit class of the game model
// derives from this; the grid links units but never owns them (the unit store does).
#include <cstdint>

#include "model/grid/xpos.h"

class XHexUnit {
public:
    // Index of the unit's type in the unit-type table.
    virtual int32_t HexUnitType() const = 0;
    virtual int32_t HexUnitHitPoints() const = 0;
    // 1 or 2.
    virtual int32_t HexUnitSide() const = 0;
    // The unit carried in cargo slot 0..7, looked up in the unit's game; none for an empty slot
    // or an id the game does not hold.
    virtual const XHexUnit* HexCarriedUnit(int slot) const = 0;
    // Movement class (the `ability` of the unit's own type copy), move points per turn (its
    // `MP`) and its hex: what the unit wrappers of the searches start from.
    virtual int32_t HexUnitMoveClass() const = 0;
    virtual int32_t HexUnitTurnPoints() const = 0;
    virtual XPOS HexUnitPos() const = 0;

protected:
    ~XHexUnit() = default;
};
