#pragma once
// What taking moves back keeps: the busy flags of the unit undo and the whole-phase undo, the
// snapshot of the phase's start, and the partners the undo asks.
#include <cstdint>
#include <memory>

class XMemoryStream;
class XUndoPartners;

struct XUndoState {
    uint8_t undoUnitBusy = 0;
    uint8_t undoPhaseBusy = 0;
    // The countries, units and event regions at the point from which the phase is made again.
    std::unique_ptr<XMemoryStream> phaseSnapshot;
    // Null: the plain partners.
    XUndoPartners* undoPartners = nullptr;
};
