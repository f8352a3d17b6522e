/*
 * Converts between stored option values and what sliders and lists can show, and picks and names
 * the display modes on offer. Reals pass through SliderFromReal, which bounds them before the
 * integer cast; option lookups fall back to index 0 or a clamped level. For display modes,
 * OfferedDisplayModes filters the list, DisplayModeText and ParseDisplayModeText turn a size into
 * text and back, and CurrentDisplayModeIndex finds the entry to select. The functions keep no
 * state.
 */
#include "frontend/options/option_values.h"

#include <algorithm>
#include <cmath>

#include "core/base/texts/text_format.h"
#include "core/engine/engine_settings.h"

namespace {

constexpr int32_t kOptionSliderMax = 100;
constexpr int32_t kNarrowestMode = 1024;
constexpr int32_t kLowestMode = 720;
constexpr int32_t kLowestClanWarMode = 768;
// Larger than any display: keeps the parsed numbers far from overflow.
constexpr int32_t kLargestModeSide = 100000;

// trunc(x) within 0..100; NaN gives the fallback.
int32_t SliderFromReal(double x, int32_t fallback) {
    // NaN has to be caught first because it fails both comparisons below, and casting it or an
    // out-of-range number to an integer is undefined.
    if (std::isnan(x)) return fallback;
    if (x <= 0.0) return 0;
    if (x >= kOptionSliderMax) return kOptionSliderMax;
    return static_cast<int32_t>(x);
}

}  // namespace

int32_t GammaSliderValue(float gamma) {
    // The scale runs backwards: gamma 1.5 is 0, 1.0 is 50 and 0.5 is 100.
    return SliderFromReal((1.5 - static_cast<double>(gamma)) * 100.0, 50);
}

float GammaOfSliderValue(int32_t value) {
    return 1.5f - static_cast<float>(std::clamp(value, 0, kOptionSliderMax)) / 100.0f;
}

int32_t VolumeSliderValue(float volume) {
    // The 0.001 makes up for floats just under their decimal value: 0.29f times 100 is 28.99999
    // and would truncate to 28, but with the addition it gives 29.
    return SliderFromReal((static_cast<double>(volume) + 0.001) * 100.0, 0);
}

float VolumeOfSliderValue(int32_t value) {
    return static_cast<float>(std::clamp(value, 0, kOptionSliderMax)) / 100.0f;
}

int32_t ParticleCapIndex(float psCap) {
    // Compares with a tolerance because 0.1f is not exactly 10 / 100.0. NaN matches no option and
    // ends at index 0.
    for (int32_t i = 0; i < static_cast<int32_t>(std::size(kParticleCapOptions)); ++i)
        if (std::fabs(static_cast<double>(psCap) - kParticleCapOptions[i] / 100.0) < 0.0005) return i;
    return 0;
}

int32_t TexturesResolutionIndex(int32_t resolution) {
    if (resolution == 2) return 1;
    if (resolution == 4) return 2;
    return 0;
}

int32_t ShadowsLevelIndex(int32_t level) {
    return ClampShadowsLevel(level);
}

int32_t SoundQualityIndex(int32_t quality) {
    return quality == 11025 ? 1 : 0;
}

std::vector<plat::DisplayMode> OfferedDisplayModes(const std::vector<plat::DisplayMode>& modes, bool clanWar) {
    const int32_t lowest = clanWar ? kLowestClanWarMode : kLowestMode;
    std::vector<plat::DisplayMode> offered;
    for (const plat::DisplayMode& m : modes) {
        // The list keeps its incoming order, and the first refresh rate met for a size is the one
        // offered.
        if (m.width < kNarrowestMode || m.height < lowest) continue;
        // The same size at another refresh rate would be a second entry of the same text.
        const bool seen = std::any_of(offered.begin(), offered.end(), [&m](const plat::DisplayMode& o) {
            return o.width == m.width && o.height == m.height;
        });
        if (!seen) offered.push_back(m);
    }
    return offered;
}

std::wstring DisplayModeText(int32_t width, int32_t height) {
    return FormatText(L"%dx%d", width, height);
}

bool ParseDisplayModeText(const std::wstring& text, int32_t* width, int32_t* height) {
    int32_t numbers[2] = {0, 0};
    size_t at = 0;
    for (int n = 0; n < 2; ++n) {
        if (n == 1) {
            if (at >= text.size() || text[at] != L'x') return false;
            ++at;
        }
        const size_t start = at;
        while (at < text.size() && text[at] >= L'0' && text[at] <= L'9') {
            numbers[n] = numbers[n] * 10 + static_cast<int32_t>(text[at] - L'0');
            // Checked after every digit, so the number is at most 100000 before the next
            // multiplication and cannot overflow.
            if (numbers[n] > kLargestModeSide) return false;
            ++at;
        }
        // Rejects a missing number, as in "x768", and a zero size.
        if (at == start || numbers[n] == 0) return false;
    }
    // Trailing characters fail the whole text, and the outputs are written only on success.
    if (at != text.size()) return false;
    *width = numbers[0];
    *height = numbers[1];
    return true;
}

int32_t CurrentDisplayModeIndex(const std::vector<plat::DisplayMode>& offered, const plat::DisplayMode& current) {
    int32_t sizeOnly = -1;
    for (size_t i = 0; i < offered.size(); ++i) {
        const plat::DisplayMode& m = offered[i];
        if (m.width != current.width || m.height != current.height) continue;
        if (m.refreshRate == current.refreshRate) return static_cast<int32_t>(i);
        // Remembers the first entry of the right size but goes on looking for an exact refresh
        // rate. With 1920x1080 offered at 60 and running at 144, the 60 entry is returned.
        if (sizeOnly < 0) sizeOnly = static_cast<int32_t>(i);
    }
    return sizeOnly;
}
