#pragma once
// Where the header's middle column stands: the versus line, the turn banner, the chess clock and
// the turn pictures, between the version text at the top left and the minimap at the top right.
#include <cstdint>

struct XHeaderBand {
    int32_t centreX = 0;
    // Twice the narrower of the two free half widths: the banner never reaches the version text
    // nor the minimap.
    int32_t bannerWidth = 0;
    // The quick menu's bottom edge (0 without one).
    int32_t top = 0;
};

XHeaderBand HeaderBand(int32_t screenWidth, int32_t minimapWidth, int32_t versionTextWidth,
                       int32_t quickMenuBottom);

// The top of the turn picture: 5 pixels under what stands above it, 35 when the chess clock is
// shown (it stands in between), and never over the clock itself.
int32_t IndicatorTop(int32_t aboveBottom, bool clockShown, int32_t clockBottom);
