#pragma once
// The panels the playback pauses and the header it lays out again.
class XHudPanels;

class XPipelineHud {
public:
    virtual ~XPipelineHud() = default;

    virtual XHudPanels& Panels() = 0;
    virtual void LayoutHeader() = 0;
};
