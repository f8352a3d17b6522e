#pragma once
// The toolkit's pictures: every picture a window shows is a 2D sprite made by LoadSprite from a
// texture file through the resource manager. Tests replace the loader to hand out sprites of
// known sizes without a device.
#include <cstdint>
#include <functional>
#include <string>

class enComplexSprite;

// The material of interface pictures, and that of pictures tinted by their colour (greyed or
// coloured pictures, the normal look of tiled items).
constexpr int32_t kInterfaceSpriteMaterial = 12;
constexpr int32_t kTintedSpriteMaterial = 41;
// The material of interface texts: in the draw list of the interface pictures, so that pictures
// and texts draw in the order the windows draw them and a box opened over a page covers the
// page's texts as it covers its pictures.
constexpr int32_t kInterfaceTextMaterial = 3;

// A new sprite of the texture, with one reference the caller owns. Always a sprite: one whose
// texture is missing has size 0 and draws nothing.
enComplexSprite* LoadSprite(const std::string& textureName);

// Replaces the loader (tests); an empty function restores the resource manager's.
using XSpriteLoader = std::function<enComplexSprite*(const std::string& textureName)>;
void SetSpriteLoader(XSpriteLoader loader);

struct XSpriteSize {
    int32_t width = 0;
    int32_t height = 0;
};
// The size in pixels of the texture the sprite draws; a sprite without a texture answers its own
// size (0 unless a test set one). Null gives 0 x 0.
XSpriteSize SpriteTextureSize(const enComplexSprite* sprite);
