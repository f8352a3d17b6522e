#pragma once
// What the old game leaves on the battlefield and the panels, cleared before a loaded game or a
// replay is shown.
class XSavesLeftovers {
public:
    virtual ~XSavesLeftovers() = default;

    virtual void RemoveHistoryModels() = 0;
    virtual void ClearAllUnitModels() = 0;
    virtual void ClearCountryMarkers() = 0;
    virtual void ClearHoverMarks() = 0;
    virtual void HideNewUnitChooser() = 0;
    // The victory check's result of the old game is forgotten.
    virtual void ForgetVictoryResult() = 0;
    // The scenario events waiting to be shown go.
    virtual void ClearPendingScriptEvents() = 0;
};
