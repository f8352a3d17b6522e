/*
 * Formats engine and device counters as short lines of text and draws them through a fixed set of
 * reusable text objects. draw() puts the frame rate in slot 0 and the statistics in the slots
 * after it, then, if statistics were shown, resets the device counters for the next frame.
 * setFont() has to come first, since it creates the text objects; until then lines are recorded in
 * lastDrawn but not drawn. The profiler, when there is one, brackets the work and draws its own
 * output.
 */
#include "core/render/stats_overlay.h"

#include <cstdio>

#include "core/render/bitmap_font.h"
#include "core/render/profiler.h"
#include "core/render/screen_text.h"
#include "core/gfx/state_cache.h"

enEngineCounters gEngineCounters;
bool gShowStats = false;

namespace {

enStatLine StatLineAt(float x, float y, const char* format, int32_t value) {
    char text[128];
    std::snprintf(text, sizeof text, format, value);
    return enStatLine{x, y, text};
}

}  // namespace

enStatsOverlay::~enStatsOverlay() {
    for (enScreenText*& line : lines_) {
        if (line) line->Release();
        line = nullptr;
    }
    if (font_) font_->Release();
}

void enStatsOverlay::setFont(enFont* font) {
    // Taking the new reference first keeps the font alive when the same one is set again. A null
    // font creates no lines but is passed on to those that exist.
    if (font) font->AddRef();
    if (font_) font_->Release();
    font_ = font;
    for (enScreenText*& line : lines_) {
        if (!line && font_) {
            line = CreateScreenText();  // owned by the overlay until it goes
            if (line) line->setColor(0.0f, 1.0f, 0.0f, 1.0f);
        }
        if (line) line->setFont(font_);
    }
}

// Frames are counted over at least one second: 90 frames in 1500 ms give 90 * 1000 / 1500 = 60.
// The unsigned subtraction stays right when the millisecond clock wraps, and the last figure is
// shown until the next period ends.
enStatLine enStatsOverlay::fpsLine(uint32_t nowMs) {
    if (!started_) {
        started_ = true;
        lastMs_ = nowMs;
    }
    const uint32_t elapsed = nowMs - lastMs_;
    if (elapsed >= 1000) {
        fps = static_cast<int32_t>(static_cast<int64_t>(frames_) * 1000 / elapsed);
        lastMs_ = nowMs;
        frames_ = 0;
    }
    ++frames_;
    return StatLineAt(10, 10, "%d", fps);
}

std::vector<enStatLine> enStatsOverlay::statLines(enDeviceStats& s, const enOverlayCounters& c) const {
    std::vector<enStatLine> lines = {
        StatLineAt(10, 20, "Polygons:%d", s.primitives),
        StatLineAt(250, 20, "DPs:%d", s.drawCalls),
        StatLineAt(10, 30, "TexSw:%d", s.textureSwitches),
        StatLineAt(10, 40, "TexSwAtt:%d", s.textureSwitches + s.textureSwitchesAvoided),
        StatLineAt(10, 50, "VB:%d", s.streamChanges),
        StatLineAt(10, 60, "VBAtt:%d", s.streamChanges + s.streamChangesAvoided),
        StatLineAt(10, 70, "TSS:%d", s.stageStateChanges),
        StatLineAt(10, 80, "TSSAtt:%d", s.stageStateChanges + s.stageStateChangesAvoided),
        StatLineAt(10, 90, "RS:%d", s.renderStateChanges),
        StatLineAt(10, 100, "RSAtt:%d", s.renderStateChanges + s.renderStateChangesAvoided),
        StatLineAt(10, 110, "RL[Shared] size:%d", c.sharedCacheSize),
        StatLineAt(10, 120, "RL[Private] size:%d", c.privateCacheSize),
        StatLineAt(10, 130, "Total VBs count:%d", c.vertexBuffers),
        StatLineAt(10, 140, "Total IBs count:%d", c.indexBuffers),
    };
    // The position in this list picks the text object. When this line is left out, later ones move
    // down one slot but keep their y; lines beyond the kLineCount slots are recorded but not
    // drawn.
    if (c.gameScreen) lines.push_back(StatLineAt(10, 150, "Max polys per patch:%d", s.maxPolysPerPatch));
    lines.push_back(StatLineAt(10, 160, "MeshInstances:%d", gEngineCounters.meshInstances));
    lines.push_back(StatLineAt(10, 170, "Updated units count:%d", gEngineCounters.updatedUnits));
    lines.push_back(StatLineAt(10, 180, "Effects count:%d", gEngineCounters.effects));
    lines.push_back(StatLineAt(10, 190, "Updated effects count:%d", gEngineCounters.updatedEffects));
    lines.push_back(StatLineAt(10, 200, "Available tex mem:%d", c.availableTextureMemory));
    lines.push_back(StatLineAt(10, 210, "Updated surfs count:%d", gEngineCounters.updatedSurfaces));
    lines.push_back(StatLineAt(10, 220, "boxes:%d", c.boxes ? 1 : 0));
    lines.push_back(StatLineAt(10, 230, "allocations count:%i", 0));
    lines.push_back(StatLineAt(10, 240, "allocations amount:%i", 0));
    lines.push_back(StatLineAt(10, 250, "unknown pointers deleted:%i", 0));
    return lines;
}

void enStatsOverlay::show(int index, const enStatLine& line) {
    lastDrawn.push_back(line);
    if (!font_ || index < 0 || index >= kLineCount) return;
    if (!lines_[index]) return;
    lines_[index]->setText(line.text);
    lines_[index]->setPosition(line.x, line.y, 10.0f);
    lines_[index]->draw();
}

void enStatsOverlay::draw(bool showFps, enDeviceStats* stats, const enOverlayCounters& counters,
                          uint32_t nowMs) {
    if (gProfiler) gProfiler->begin("Render():DrawStats");
    lastDrawn.clear();
    if (showFps) show(0, fpsLine(nowMs));
    if (gShowStats && stats) {
        const std::vector<enStatLine> lines = statLines(*stats, counters);
        for (size_t i = 0; i < lines.size(); ++i) show(static_cast<int>(i) + 1, lines[i]);
        // The device counters count one frame.
        const int32_t maxPolys = stats->maxPolysPerPatch;
        *stats = enDeviceStats{};
        // The patch maximum is carried over the reset, so it stays until other code changes it,
        // while the other counters return to their defaults.
        stats->maxPolysPerPatch = maxPolys;
    }
    // The last statistics line stands at y 250, so the profiler starts below it at 270.
    if (gProfiler) gProfiler->draw(10.0f, 270.0f);
    if (gProfiler) gProfiler->end("Render():DrawStats");
}
