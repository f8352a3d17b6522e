#pragma once
// What recording the end of the turn asks of the screen: the automatic save, the selection and
// the chooser closed, the commands applied, the snapshot, the end-phase button and the markers.
#include <cstdint>
#include <string>

#include "model/commands/basic_cmd.h"

class XEndOfTurnRecording {
public:
    virtual ~XEndOfTurnRecording() = default;

    virtual bool WriteSaveGameFile(const std::string& path) = 0;
    virtual void SelectCountry(int32_t countryId, int32_t flag) = 0;
    virtual void ClearSelection() = 0;
    virtual void AddCommand(XBasicCmdPtr cmd) = 0;
    virtual void ApplyPendingCommand() = 0;
    virtual void TakePhaseSnapshot() = 0;
    // The right panel's end-phase button.
    virtual void EnableEndPhase(bool on) = 0;
    virtual void ClearCountryMarkers() = 0;
    virtual void ClearHoverMarks() = 0;
};
