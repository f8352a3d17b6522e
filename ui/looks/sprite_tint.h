#pragma once
// Pictures drawn in a colour instead of their own: the tinted material multiplies the texture by
// the sprite's colour, so grey halves a picture and a colour swatch takes its colour.
#include <cstdint>

class enComplexSprite;

// Greyed: the picture at half its brightness.
void GreySprite(enComplexSprite* sprite);
// Tinted with 0xRRGGBB, fully opaque.
void TintSprite(enComplexSprite* sprite, uint32_t rgb);

namespace plat::gfx {
struct Material;
}
// A material's colours on the picture, as the tinted material draws them: the emissive colour
// and its alpha. The quad is rewritten when the colour changed.
void ApplyMaterialColors(enComplexSprite* sprite, const plat::gfx::Material& material);
