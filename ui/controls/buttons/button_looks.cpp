/*
 * Turns one look of a button record into a sprite and releases such sprites; releasing an already
 * cleared holder does nothing.
 */
#include "ui/controls/buttons/button_looks.h"

#include "core/render/complex_sprite.h"
#include "ui/looks/load_sprite.h"

enComplexSprite* LoadButtonLook(const XButtonRecord& record, int look) {
    const char* name = record.Texture(look);
    return name[0] ? LoadSprite(name) : nullptr;
}

void ReleaseLook(enComplexSprite*& sprite) {
    if (sprite) sprite->Release();
    sprite = nullptr;
}
