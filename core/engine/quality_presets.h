#pragma once
// The three quality presets (LOW, MEDIUM, HIGH) a first start chooses from by measuring the
// machine: physical memory, processor rate and video memory.
#include <cstdint>
#include <string_view>

#include "core/engine/engine_settings.h"

class enSystemProbe;
namespace plat {
class Clock;
}

// What a first start measured of the machine, and the preset it chose from that.
struct enQualityDetection {
    uint64_t physicalMemoryBytes = 0;
    float rateMHz = 0.0f;
    uint64_t videoMemoryBytes = 0;
    enQualityPreset preset = kQualityHigh;
};

// The presets last built, in enQualityPreset order.
extern enEngineSettings gQualityPresets[3];

// Fills the three presets from a common base at the desktop's mode.
void BuildQualityPresets(enEngineSettings (&presets)[3], int32_t desktopWidth, int32_t desktopHeight,
                         int32_t desktopRefreshRate);
// LOW below 260 MB memory, 1000 MHz or 40 MB video memory; else MEDIUM below 400 MB, 1500 MHz or
// 70 MB video memory; else HIGH. More than 110 MB of video memory gives HIGH in any case.
enQualityPreset ChooseQualityPreset(uint64_t physicalMemoryBytes, float rateMHz, uint64_t videoMemoryBytes);
// The whole detection: presets built, the machine measured (memory logged as "Physical memory
// amount: %d Mb"), the chosen preset copied into the record, Graphix "treesShadows" and misc
// "ShowIntro" written and the choice logged. Returns the preset; the figures and the choice go to
// *measured when given.
enQualityPreset AutoDetectQuality(enEngineSettings& record, enSystemProbe& probe, plat::Clock& clock,
                                  enQualityDetection* measured = nullptr);

// Whether a drawing device's renderer name (OpenGL's renderer string) is a software rasteriser,
// Mesa's llvmpipe or softpipe: every fragment is then shaded by the processor.
bool IsSoftwareRasterizer(std::string_view renderer);
// The preset a software rasteriser takes. Its frame time is the fragments' shading, which no
// preset changes much: on llvmpipe with 8 threads the battlefield's frame at 1024 x 768 costs about
// the same at LOW and MEDIUM and more at HIGH (the battlefield bench's preset frames), so the
// cheapest is taken; it also leaves the menu's replay off.
constexpr enQualityPreset kSoftwareRasterizerPreset = kQualityLow;
// The preset for the measured machine once its renderer is known. A hardware renderer keeps the
// measured choice. A software rasteriser's video memory is a share of the machine's memory and
// tells nothing of its speed, so there the memory and processor rule alone holds, and the preset
// is at most kSoftwareRasterizerPreset.
enQualityPreset ChooseQualityPresetForRenderer(const enQualityDetection& measured, std::string_view renderer);
// After a detecting start made its drawing device: on a software rasteriser the preset chosen for
// it replaces the record (from the presets last built; the hit-point and fire-arrow flags read from
// the keys stay), gPSCap follows, Graphix "treesShadows" and misc "ShowIntro" are written again
// and the choice is logged with the renderer's name. A hardware renderer changes nothing. Returns
// the preset.
enQualityPreset FitQualityToRenderer(enEngineSettings& record, const enQualityDetection& measured,
                                     std::string_view renderer);
