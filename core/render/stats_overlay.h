#pragma once
// The statistics overlay over the 3D frame: the frame rate (when the FPS flag is on) and, while
// gShowStats is on, the device's, the resource caches' and the scene's counters of the last frame,
// in green "systemfont10.fnt" lines; then the profiler's sections.
#include <cstdint>
#include <string>
#include <vector>

class enFont;
class enScreenText;
struct enDeviceStats;

// Counters the scene and the 3D view keep for the overlay.
struct enEngineCounters {
    int32_t meshInstances = 0;
    int32_t updatedUnits = 0;
    int32_t effects = 0;
    int32_t updatedEffects = 0;
    int32_t updatedSurfaces = 0;
};
extern enEngineCounters gEngineCounters;
extern bool gShowStats;

// One line of the overlay: where it goes and what it says.
struct enStatLine {
    float x = 0, y = 0;
    std::string text;
};

// What the statistics lines show besides the device counters.
struct enOverlayCounters {
    int32_t sharedCacheSize = 0;
    int32_t privateCacheSize = 0;
    int32_t vertexBuffers = 0;  // the device's plus resources of type 22
    int32_t indexBuffers = 0;   // the device's plus resources of type 23
    bool gameScreen = false;    // "Max polys per patch" only while a game screen exists
    int32_t availableTextureMemory = 0;
    bool boxes = false;
};

class enStatsOverlay {
public:
    static constexpr int kLineCount = 30;

    enStatsOverlay() = default;
    ~enStatsOverlay();
    enStatsOverlay(const enStatsOverlay&) = delete;
    enStatsOverlay& operator=(const enStatsOverlay&) = delete;

    // The font of the lines (a reference is held); the first font makes the lines.
    void setFont(enFont* font);
    // The frame-rate line: recomputed when at least 1000 ms have passed since the last
    // computation (frames x 1000 / elapsed milliseconds); the frame is then counted.
    enStatLine fpsLine(uint32_t nowMs);
    // The statistics lines for the counters; the device counters are then cleared.
    std::vector<enStatLine> statLines(enDeviceStats& stats, const enOverlayCounters& counters) const;
    // The whole overlay of one frame: lines built, placed at depth 10 and drawn, then the profiler.
    void draw(bool showFps, enDeviceStats* stats, const enOverlayCounters& counters, uint32_t nowMs);

    int32_t fps = 0;
    // The text object of a line (null before a font was set).
    enScreenText* line(int index) const { return index >= 0 && index < kLineCount ? lines_[index] : nullptr; }
    // Every line drawn by the last draw, in order.
    std::vector<enStatLine> lastDrawn;

private:
    void show(int index, const enStatLine& line);

    enFont* font_ = nullptr;
    enScreenText* lines_[kLineCount] = {};
    int32_t frames_ = 0;
    uint32_t lastMs_ = 0;
    bool started_ = false;
};
