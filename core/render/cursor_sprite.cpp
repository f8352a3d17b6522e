/*
 * Keeps one global sprite for the mouse cursor and draws it at the mouse position.
 * CreateCursorSprite has to run before the others have an effect; without a sprite they do nothing
 * or return null. A new picture goes through replaceTexture, so buffers and material stay.
 */
#include "core/render/cursor_sprite.h"

#include "core/engine/engine.h"
#include "core/files/resource_manager.h"
#include "core/gfx/device.h"
#include "core/gfx/device_install.h"
#include "core/gfx/textures/texture.h"
#include "core/render/complex_sprite.h"

namespace {

enComplexSprite* gCursorSprite = nullptr;

}  // namespace

void CreateCursorSprite() {
    // Drops an earlier sprite first, so calling this twice leaves one sprite and leaks none.
    ReleaseCursorSprite();
    enTexture* texture = nullptr;
    if (gEngine && gEngine->resourceManager)
        gEngine->resourceManager->getResourceAs<enTexture>(kCursorSpriteStartTexture, &texture, 0, true);
    gCursorSprite = new enComplexSprite();  // held by its own count until the engine releases it
    gCursorSprite->setTexture(texture);
    // The sprite took its own reference in setTexture, so the one from the lookup is given back.
    // If no texture was found, the sprite still exists and can receive a picture later.
    if (texture) texture->Release();
    gCursorSprite->setMaterial(kCursorSpriteMaterial);
}

void ReleaseCursorSprite() {
    if (gCursorSprite) gCursorSprite->Release();
    gCursorSprite = nullptr;
}

enComplexSprite* CursorSprite() {
    return gCursorSprite;
}

void SetCursorSpriteTexture(enTexture* texture) {
    if (gCursorSprite) gCursorSprite->replaceTexture(texture);
}

void DrawCursorSprite() {
    const enDevice* device = EngineDevice();
    // Both the device's software cursor and the engine's input are needed: the first decides
    // whether to draw, the second says where.
    if (!gCursorSprite || !device || !device->softwareCursor() || !gEngine || !gEngine->input) return;
    const enMouse& mouse = gEngine->input->mouse;
    gCursorSprite->draw(static_cast<float>(mouse.posX), static_cast<float>(mouse.posY));
}
