#pragma once
// The credits screen's measures, in pixels.
#include <cstdint>

// The text band: lines show from y 40 down to the screen height minus 40.
inline constexpr int32_t kCreditsTopLimit = 40;
inline constexpr int32_t kCreditsBottomMargin = 40;
inline constexpr int32_t kCreditsLineHeight = 30;
// The text rises this many pixels a second.
inline constexpr int32_t kCreditsScrollSpeed = 60;
// The tiled frame around the picture, centred on the screen; on a smaller screen it shrinks to
// the screen, so that its edges stay in sight.
inline constexpr int32_t kCreditsFrameWidth = 1072;
inline constexpr int32_t kCreditsFrameHeight = 816;
// The text band keeps this far inside the frame's top and bottom edges.
inline constexpr int32_t kCreditsFrameMargin = 40;
// Stretched over the whole screen first: nothing of the screens below shows through the text.
inline constexpr const char* kCreditsBackdrop = "8004.dds";
// The picture sits this far below the screen's vertical centre (half of 256).
inline constexpr int32_t kCreditsPictureDrop = 256;
// The eleven pictures "8100.dds" to "810a.dds".
inline constexpr int32_t kCreditsFirstPicture = 0x8100;
inline constexpr int32_t kCreditsPictureCount = 11;
// The text colour under the line's alpha: yellow.
inline constexpr uint32_t kCreditsTextColour = 0xFFFF00;
