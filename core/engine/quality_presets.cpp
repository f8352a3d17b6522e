/*
 * Measures the machine on a first start and turns the figures into one of three ready-made
 * settings records. AutoDetectQuality fills the shared gQualityPresets table, picks an entry by
 * memory, processor rate and video memory, and copies it into the caller's record. Once the
 * renderer's name is known, FitQualityToRenderer may pick again from the same table with the
 * figures stored by the first step, so detection has to run before it. Both also write the
 * settings keys that must agree with the chosen record.
 */
#include "core/engine/quality_presets.h"

#include <algorithm>
#include <cctype>

#include "core/base/log.h"
#include "core/base/settings.h"
#include "core/sound/sound_volumes.h"
#include "core/engine/system_info.h"

enEngineSettings gQualityPresets[3];

namespace {

const char* const kPresetNames[3] = {"LOW", "MEDIUM", "HIGH"};

// What a preset writes beside the record: the tree shadows' key and, at LOW, no intro.
void WritePresetKeys(const enEngineSettings& record, enQualityPreset chosen) {
    SetSettingInt("Graphix", "treesShadows", record.treesShadows ? 1 : 0);
    SetSettingInt("misc", "ShowIntro", chosen == kQualityLow ? 0 : 1);
}

// A substring search that ignores case and word boundaries, so "llvmpipe" is found anywhere inside
// a longer name. The cast to unsigned char is needed because std::tolower is undefined for
// negative char values.
bool ContainsWord(std::string_view text, std::string_view word) {
    const auto lower = [](char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); };
    const auto hit = std::search(text.begin(), text.end(), word.begin(), word.end(),
                                 [&](char a, char b) { return lower(a) == lower(b); });
    return hit != text.end();
}

}  // namespace

void BuildQualityPresets(enEngineSettings (&presets)[3], int32_t desktopWidth, int32_t desktopHeight,
                         int32_t desktopRefreshRate) {
    enEngineSettings base;
    // All zero first, then the values every preset shares.
    base.cpuSharing = -1;
    base.waterShading = 1;
    base.unitsShading = 1;
    base.drawShadows = 0;
    base.shadowsLevel = 0;
    base.threeDHitPoints = 1;
    base.hitPointsByNumbers = 0;
    base.psCap = 0.0f;
    base.texturesResolution = 0;
    base.texturesColorDepth = 0;
    base.softwareCursor = 0;
    base.fullScreen = true;
    base.drawFireArrows = 1;
    base.drawHitpoints = 1;
    base.timeScale = 1.0f;
    base.gamma = 1.0f;
    base.vSync = 0;
    base.colorDepth = 32;
    base.width = desktopWidth;
    base.height = desktopHeight;
    base.refreshRate = desktopRefreshRate;
    base.cameraMinHeight = 100.0f;
    base.cameraMaxHeight = 900.0f;
    base.cameraMinPitch = 0.35f;
    base.cameraMaxPitch = 1.5f;
    base.fixedCamera = 0;
    base.musicVolume = 0.4f;
    base.effectsVolume = 0.4f;
    base.interfaceVolume = 0.5f;
    // The attenuations are derived from the volumes set just above, so these lines must stay below
    // them.
    base.musicAttenuation = VolumeToAttenuation(base.musicVolume);
    base.effectsAttenuation = VolumeToAttenuation(base.effectsVolume);
    base.interfaceAttenuation = VolumeToAttenuation(base.interfaceVolume);
    base.soundQuality = 0;
    base.hardwareSound = false;
    base.fancyCamera = 0;
    base.disableShake = 0;
    base.treesShadows = false;
    base.unitsUnderTrees = true;

    struct Row {
        float psCap;
        int32_t drawShadows, shadowsLevel, texturesResolution;
        bool desktopSize, treesShadows;
    };
    // Indexed by enQualityPreset, so the order of the rows matters. LOW, for example, gets psCap
    // 0.1, shadows off, 4 for both shadowsLevel and texturesResolution, a fixed size and no tree
    // shadows.
    const Row rows[3] = {
        {0.1f, 0, 4, 4, false, false}, {0.5f, 1, 3, 2, true, false}, {1.0f, 1, 1, 1, true, true}};
    for (int i = 0; i < 3; ++i) {
        enEngineSettings& p = presets[i];
        // The whole base is copied first; the lines below then replace some of its values, such as
        // soundQuality 0 by 22050 and unitsUnderTrees true by false.
        p = base;
        p.psCap = rows[i].psCap;
        p.texturesColorDepth = 32;
        p.drawShadows = rows[i].drawShadows;
        p.shadowsLevel = rows[i].shadowsLevel;
        p.texturesResolution = rows[i].texturesResolution;
        p.soundQuality = 22050;
        // Only LOW takes the fixed size, and it still keeps the desktop's refresh rate.
        if (!rows[i].desktopSize) {
            p.width = 1024;
            p.height = 768;
        }
        p.treesShadows = rows[i].treesShadows;
        p.unitsUnderTrees = false;
    }
}

enQualityPreset ChooseQualityPreset(uint64_t memory, float rate, uint64_t video) {
    enQualityPreset chosen = kQualityHigh;
    // One figure under its limit is enough to lower the choice. The comparisons are strict:
    // exactly 260 MB (272629760 bytes) of memory passes here, but then falls under the 400 MB
    // limit and gives MEDIUM.
    if (memory < 272629760u || rate < 1000.0f || video < 41943040u)
        chosen = kQualityLow;
    else if (memory < 419430400u || rate < 1500.0f || video < 73400320u)
        chosen = kQualityMedium;
    // Has to come last because it overrides both tests: 128 MB of memory with 128 MB of video
    // memory gives LOW above and HIGH here.
    if (video > 115343360u) chosen = kQualityHigh;
    return chosen;
}

enQualityPreset AutoDetectQuality(enEngineSettings& record, enSystemProbe& probe, plat::Clock& clock,
                                  enQualityDetection* measured) {
    int32_t width = 1024, height = 768, refresh = 60;
    probe.desktopMode(&width, &height, &refresh);
    // Must precede the copy into the record below; the table also stays filled for
    // FitQualityToRenderer.
    BuildQualityPresets(gQualityPresets, width, height, refresh);
    const float rate = MeasureCpuRate(probe, clock);
    const uint64_t memory = probe.physicalMemoryBytes();
    LogNotice("Physical memory amount: %d Mb", MegabytesRoundedUp(memory));
    const uint64_t video = QueryVideoMemory(probe);
    const enQualityPreset chosen = ChooseQualityPreset(memory, rate, video);
    record = gQualityPresets[chosen];
    WritePresetKeys(record, chosen);
    LogNotice("%s performance profile selected", kPresetNames[chosen]);
    if (measured) *measured = {memory, rate, video, chosen};
    return chosen;
}

bool IsSoftwareRasterizer(std::string_view renderer) {
    return ContainsWord(renderer, "llvmpipe") || ContainsWord(renderer, "softpipe");
}

// The 70 MB passed as video memory is chosen to be neutral: it is not below either video limit,
// and not above the 110 MB that would force HIGH.
enQualityPreset ChooseQualityPresetForRenderer(const enQualityDetection& measured, std::string_view renderer) {
    if (!IsSoftwareRasterizer(renderer)) return measured.preset;
    // Video memory counted as plenty: only the machine's memory and processor can lower the choice.
    const enQualityPreset machine =
        ChooseQualityPreset(measured.physicalMemoryBytes, measured.rateMHz, 73400320u);
    // Relies on the presets' values rising from LOW to HIGH. While the ceiling is LOW, the result
    // is LOW whatever the machine measured.
    return std::min(machine, kSoftwareRasterizerPreset);
}

enQualityPreset FitQualityToRenderer(enEngineSettings& record, const enQualityDetection& measured,
                                     std::string_view renderer) {
    if (!IsSoftwareRasterizer(renderer)) return measured.preset;
    const enQualityPreset chosen = ChooseQualityPresetForRenderer(measured, renderer);
    // Saved because the copy of the whole record below would set both flags back to the preset's
    // 1.
    const int32_t fireArrows = record.drawFireArrows, hitpoints = record.drawHitpoints;
    record = gQualityPresets[chosen];
    record.drawFireArrows = fireArrows;
    record.drawHitpoints = hitpoints;
    // gPSCap is a separate variable, so it would keep the former preset's value without this line.
    gPSCap = record.psCap;
    WritePresetKeys(record, chosen);
    // A string_view need not end in a zero byte, so the length is passed as the precision, cut at
    // 200 characters.
    LogNotice("%s performance profile selected for the software rasterizer \"%.*s\"", kPresetNames[chosen],
              static_cast<int>(std::min<size_t>(renderer.size(), 200)), renderer.data());
    return chosen;
}
