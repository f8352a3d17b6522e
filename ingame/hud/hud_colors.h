#pragma once
// Colours of the HUD panels. The layout tables and the panels name colours as 0x00RRGGBB as often
// as 0xAARRGGBB; a colour whose alpha byte is 0 is shown opaque, as the toolkit's markup does.
#include <cstdint>

// Headings and numbers, and the row labels.
inline constexpr uint32_t kHudHeadingColor = 0x00FF6901u;
inline constexpr uint32_t kHudLabelColor = 0x00FFFFFFu;
// The unit card's texts.
inline constexpr uint32_t kHudCardColor = 0x0067A3D4u;

constexpr uint32_t HudShownColor(uint32_t argb) {
    return (argb >> 24) == 0 ? (argb | 0xFF000000u) : argb;
}
