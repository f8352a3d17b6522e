#pragma once
// What the pointer's hover and hints read of the screen beyond its game.
class XClickHover {
public:
    virtual ~XClickHover() = default;

    // [Misc] ShowAI as the screen read it at its start: the hover shows its coordinates.
    virtual bool ShowsDeveloperLabels() const = 0;
    // A camera flight of the playback runs (the hints wait for it).
    virtual bool IsCameraFlightRunning() const = 0;
};
