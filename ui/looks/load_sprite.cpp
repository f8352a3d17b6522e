/*
 * Makes sprites for interface pictures by texture name and tells their size. An installed loader
 * is asked first; without one, or when it returns null, the engine's resource manager supplies the
 * texture. If that fails too, the caller still gets a sprite, only without a texture.
 */
#include "ui/looks/load_sprite.h"

#include "core/engine/engine.h"
#include "core/files/resource_manager.h"
#include "core/gfx/textures/texture.h"
#include "core/render/complex_sprite.h"

namespace {

// The textures of interface pictures: loaded unscaled, without a mip chain, and cached.
constexpr int32_t kInterfaceTextureFlags = 6;

// Built on first use, so a loader can be installed even while other files' globals are being set
// up.
XSpriteLoader& Loader() {
    static XSpriteLoader loader;
    return loader;
}

enComplexSprite* LoadFromResources(const std::string& textureName) {
    auto* sprite = new enComplexSprite();
    enTexture* texture = nullptr;
    if (gEngine && gEngine->resourceManager &&
        gEngine->resourceManager->getResourceAs<enTexture>(textureName, &texture, kInterfaceTextureFlags,
                                                           true) >= 0 &&
        texture) {
        sprite->setTexture(texture);
        texture->Release();  // the sprite and the cache hold it
    }
    sprite->setMaterial(kInterfaceSpriteMaterial);
    return sprite;
}

}  // namespace

enComplexSprite* LoadSprite(const std::string& textureName) {
    if (Loader()) {
        enComplexSprite* sprite = Loader()(textureName);
        if (sprite) return sprite;
    }
    return LoadFromResources(textureName);
}

// An empty loader brings back loading from the resources alone.
void SetSpriteLoader(XSpriteLoader loader) {
    Loader() = std::move(loader);
}

XSpriteSize SpriteTextureSize(const enComplexSprite* sprite) {
    if (!sprite) return {};
    if (const enTexture* texture = sprite->texture())
        return {static_cast<int32_t>(texture->desc.width), static_cast<int32_t>(texture->desc.height)};
    // Without a texture the sprite's own size counts, with fractions cut off: 63.9 becomes 63.
    return {static_cast<int32_t>(sprite->width), static_cast<int32_t>(sprite->height)};
}
