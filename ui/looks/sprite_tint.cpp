/*
 * Colours sprites through their own colour value: GreySprite and TintSprite also switch the sprite
 * to the tinted material, while ApplyMaterialColors leaves its material as it is.
 */
#include "ui/looks/sprite_tint.h"

#include "core/render/complex_sprite.h"
#include "platform/gfx/gfx_device.h"
#include "ui/looks/load_sprite.h"

namespace {

void Tint(enComplexSprite* sprite, float red, float green, float blue) {
    if (!sprite) return;
    sprite->setMaterial(kTintedSpriteMaterial);
    sprite->setColor(red, green, blue, 1.0f);
    // The colour lives in the quad, which an unchanged place would not rewrite.
    sprite->invalidatePosition();
}

}  // namespace

void GreySprite(enComplexSprite* sprite) {
    Tint(sprite, 0.5f, 0.5f, 0.5f);
}

void TintSprite(enComplexSprite* sprite, uint32_t rgb) {
    // 0xFF8000 becomes about 1.0, 0.5 and 0.0. Bits above the low 24 are masked off.
    Tint(sprite, static_cast<float>((rgb >> 16) & 0xFF) / 255.0f,
         static_cast<float>((rgb >> 8) & 0xFF) / 255.0f, static_cast<float>(rgb & 0xFF) / 255.0f);
}

void ApplyMaterialColors(enComplexSprite* sprite, const plat::gfx::Material& material) {
    if (!sprite) return;
    const plat::gfx::ColorValue& c = material.emissive;
    // An unchanged colour returns here, so repeated calls do not force the quad to be rewritten.
    if (sprite->color[0] == c.r && sprite->color[1] == c.g && sprite->color[2] == c.b && sprite->color[3] == c.a)
        return;
    sprite->setColor(c.r, c.g, c.b, c.a);
    sprite->invalidatePosition();
}
