#pragma once
// The quick tools the front end's keys switch on the in-game screen.
class XGameScreenTools {
public:
    virtual void ToggleThreatView() = 0;
    virtual bool IsThreatViewOn() const = 0;

protected:
    ~XGameScreenTools() = default;
};
