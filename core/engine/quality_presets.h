#pragma once
// The three quality presets (LOW, MEDIUM, HIGH) a first start chooses from by measuring the
// machine: physical memory, processor rate and video memory.
#include <cstdint>

#include "core/engine/engine_settings.h"

class enSystemProbe;
namespace plat {
class Clock;
}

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
// "ShowIntro" written and the choice logged. Returns the preset.
enQualityPreset AutoDetectQuality(enEngineSettings& record, enSystemProbe& probe, plat::Clock& clock);
