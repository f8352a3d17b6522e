/*
 * Builds a textured quad in screen space and submits it to the renderer. draw and setRect compare
 * the wanted rectangle with cached_ and rewrite the four vertices when it differs, while drawPart
 * rewrites them on each call. setTexture has to come first, because it creates the buffers that
 * writeQuad fills and that the item's primitive count depends on. Position, colour and texture
 * coordinates sit in the vertices, but textures and material sit in the render item, so a change
 * of the latter shows without a new quad.
 */
#include "core/render/complex_sprite.h"

#include <algorithm>

#include "core/gfx/device.h"
#include "core/gfx/device_resources.h"
#include "core/engine/engine.h"
#include "core/base/engine_time.h"
#include "core/gfx/buffers/index_buffer.h"
#include "core/base/user_data/log.h"
#include "core/render/renderer.h"
#include "core/gfx/textures/texture.h"
#include "core/gfx/buffers/vertex_buffer.h"

namespace {

constexpr float kSetRectDepth = 0.01f;
constexpr float kDrawDepth = 0.7f;
const float kUnitCoords[4] = {0, 0, 1, 1};

enResourceManager* Resources() {
    return gDevice ? gDevice->resourceManager() : nullptr;
}

// Buffers are built through the resource manager when there is one, so that device resets reach
// them; a device without one (tools) keeps them with the sprite alone.
int32_t MakeVertexBuffer(enVertexBuffer** out) {
    // Asks for vertex format 0 and room for four vertices, the corners of one quad.
    if (enResourceManager* manager = Resources()) return CreateVertexBufferResource(*manager, out, 0, 4);
    if (!gDevice) return -1;
    auto* buffer = new enVertexBuffer(gDevice->buffersManager());
    const int32_t result = buffer->create(0, 4);
    // A buffer that failed to create is released here and *out stays untouched, so the caller gets
    // no half-made object.
    if (result < 0) {
        buffer->Release();
        return result;
    }
    *out = buffer;
    return 0;
}

int32_t MakeIndexBuffer(enIndexBuffer** out) {
    if (enResourceManager* manager = Resources()) return CreateIndexBufferResource(*manager, out, 0, 4);
    if (!gDevice) return -1;
    auto* buffer = new enIndexBuffer(gDevice->buffersManager());
    const int32_t result = buffer->create(0, 4);
    if (result < 0) {
        buffer->Release();
        return result;
    }
    *out = buffer;
    return 0;
}

}  // namespace

// The member initialisers have run before this body, so the item starts with material 4, the
// default of the field.
enComplexSprite::enComplexSprite() {
    item.primitiveType = plat::gfx::kPtTriangleStrip;
    item.vertexShader = 2;
    item.material = material;
}

enComplexSprite::~enComplexSprite() {
    if (texture_) texture_->Release();
    if (second_) second_->Release();
    if (vertices_) vertices_->Release();
    if (indices_) indices_->Release();
}

// Clamping comes before the scaling, so no channel can spill into its neighbour. The conversion
// truncates: {1, 0.5, 0, 1} gives 255, 127, 0 and 255, packed as 0xFFFF7F00.
uint32_t PackArgb(const float rgba[4]) {
    const auto channel = [](float value) {
        return static_cast<uint32_t>(std::clamp(value, 0.0f, 1.0f) * 255.0f);
    };
    return (channel(rgba[3]) << 24) | (channel(rgba[0]) << 16) | (channel(rgba[1]) << 8) | channel(rgba[2]);
}

uint32_t enComplexSprite::argb() const {
    return PackArgb(color);
}

// The colour is written into the vertices, so a new one shows with the next quad write; a forced
// draw or invalidatePosition brings that about for an unmoved sprite.
void enComplexSprite::setColor(float red, float green, float blue, float alpha) {
    color[0] = red;
    color[1] = green;
    color[2] = blue;
    color[3] = alpha;
}

void enComplexSprite::setMaterial(int32_t number) {
    material = number;
    item.material = number;
}

int32_t enComplexSprite::setTexture(enTexture* texture, enTexture* second) {
    // The new references are taken before the old ones are dropped, so passing the texture the
    // sprite already holds can't destroy it in between.
    if (texture) texture->AddRef();
    if (second) second->AddRef();
    if (texture_) texture_->Release();
    if (second_) second_->Release();
    texture_ = texture;
    second_ = second;
    // The buffers are made on the first call and kept for later ones; changing textures replaces
    // just the pointers in the item.
    if (!vertices_) {
        const int32_t result = MakeVertexBuffer(&vertices_);
        if (result < 0) {
            LogError("enComplexSprite::setTexture: no quad vertex buffer (%d)", result);
            vertices_ = nullptr;
            return result;
        }
    }
    if (!indices_) {
        const int32_t result = MakeIndexBuffer(&indices_);
        if (result < 0) {
            LogError("enComplexSprite::setTexture: no quad index buffer (%d)", result);
            indices_ = nullptr;
            return result;
        }
        // The indices are the same for any quad, so they are written once: four 16-bit values, 8
        // bytes, naming the vertices in strip order.
        uint8_t* bytes = nullptr;
        if (indices_->lock(&bytes) >= 0 && bytes) {
            const uint16_t order[4] = {0, 1, 2, 3};
            std::copy(reinterpret_cast<const uint8_t*>(order), reinterpret_cast<const uint8_t*>(order) + 8,
                      bytes);
            indices_->unlock(true);
        }
    }
    // With two textures the second decides the size, as the first then plays as an animation over
    // it. With neither, the former size stays.
    const enTexture* sized = second_ ? second_ : texture_;
    if (sized) {
        width = static_cast<float>(sized->desc.width);
        height = static_cast<float>(sized->desc.height);
    }
    updateRenderItem();
    return 0;
}

void enComplexSprite::replaceTexture(enTexture* texture) {
    // Leaving early keeps the width and height as they are when the picture is the same one.
    if (texture == texture_) return;
    if (texture) texture->AddRef();
    if (texture_) texture_->Release();
    texture_ = texture;
    if (texture_) {
        width = static_cast<float>(texture_->getWidth());
        height = static_cast<float>(texture_->getHeight());
    }
    updateRenderItem();
}

// The repeat count becomes the right and bottom texture coordinate in draw, so the cached position
// is made invalid to force those coordinates into the vertices.
void enComplexSprite::setTextureRepeat(float repeat) {
    textureRepeat = repeat;
    invalidatePosition();
}

void enComplexSprite::updateRenderItem() {
    item.textures[0] = texture_;
    item.textures[1] = second_;
    item.vertexBuffer = vertices_;
    item.indexBuffer = indices_;
    item.primitiveType = plat::gfx::kPtTriangleStrip;
    item.firstVertex = 0;
    item.vertexCount = 4;
    item.firstIndex = 0;
    // Four strip indices make two triangles. Without both buffers the count is 0, which leaves the
    // item with nothing to draw.
    item.primitiveCount = vertices_ && indices_ ? 2 : 0;
    item.vertexShader = 2;
    item.material = material;
}

// Each uv array holds left, top, right, bottom, like the rectangle. The corners go top-left,
// top-right, bottom-left, bottom-right, so the strip's triangles 0-1-2 and 1-2-3 cover the quad.
void enComplexSprite::writeQuad(const enSpriteRect& p, float z, const float uv0[4], const float uv1[4]) {
    if (!vertices_) return;
    uint8_t* bytes = nullptr;
    if (vertices_->lock(&bytes) < 0 || !bytes) return;
    const uint32_t c = argb();
    const enSpriteVertex quad[4] = {
        {p.left, p.top, z, 0.5f, c, uv0[0], uv0[1], uv1[0], uv1[1]},
        {p.right, p.top, z, 0.5f, c, uv0[2], uv0[1], uv1[2], uv1[1]},
        {p.left, p.bottom, z, 0.5f, c, uv0[0], uv0[3], uv1[0], uv1[3]},
        {p.right, p.bottom, z, 0.5f, c, uv0[2], uv0[3], uv1[2], uv1[3]},
    };
    // Copies the whole quad at once: four vertices of 36 bytes, 144 in total, which must agree
    // with the buffer's vertex format.
    std::copy(reinterpret_cast<const uint8_t*>(quad), reinterpret_cast<const uint8_t*>(quad) + sizeof quad,
              bytes);
    vertices_->unlock(true);
    ++quadWrites;
}

void enComplexSprite::animate() {
    // Only a sprite with a second texture plays its first one as an animation.
    if (!second_ || !texture_) return;
    enSceneMaterial slots;
    // The texture fills a temporary material with the picture and the texture shift for the
    // current age; slot 0 is then carried over into the render item.
    texture_->bindToMaterial(slots, 0, age);
    // If the binding leaves the slot empty, the texture itself is drawn.
    item.textures[0] = slots.textures[0] ? slots.textures[0] : texture_;
    item.textureTransform[0] = slots.scale[0][0];
    item.textureTransform[1] = slots.offset[0][0];
    item.textureTransform[2] = slots.scale[0][1];
    item.textureTransform[3] = slots.offset[0][1];
    float step = gFrameTime * gTimeScale;
    // The scaled frame time is capped by the timer's own frame delta, so the animation advances by
    // the smaller of the two.
    if (gEngine && gEngine->timer) step = std::min(gEngine->timer->getFrameDelta(), step);
    // The age moves on after the binding, so the first animated draw shows age 0.
    age += step;
}

void enComplexSprite::submit() {
    // The material field is public and may be set without setMaterial, so it is copied again at
    // each submission.
    item.material = material;
    // The list receives the item's address, so the sprite must stay alive until the renderer is
    // done with it.
    if (gRenderer) gRenderer->addToDrawList(&item, true, true);
}

int32_t enComplexSprite::draw(float x, float y, bool force) {
    const enSpriteRect wanted{x, y, x + width, y + height};
    // The cache holds the rectangle before the half-pixel shift, so it is compared with the
    // unshifted one. Its initial left edge, kNoPosition, makes the first ordinary draw write the
    // quad.
    if (force || !(wanted == cached_)) {
        // Under the Direct3D 9 rule pixel centres lie on whole coordinates; moving the quad by
        // half a pixel puts texel centres on them and keeps an unscaled picture sharp.
        const enSpriteRect shifted{x - 0.5f, y - 0.5f, wanted.right - 0.5f, wanted.bottom - 0.5f};
        const float repeat[4] = {0, 0, textureRepeat, textureRepeat};
        writeQuad(shifted, kDrawDepth, repeat, kUnitCoords);
        cached_ = wanted;
    }
    animate();
    submit();
    return 0;
}

void enComplexSprite::setRect(enSpriteRect& rect) {
    if (!(rect == cached_)) {
        rect.left -= 0.5f;
        rect.top -= 0.5f;
        rect.right -= 0.5f;
        rect.bottom -= 0.5f;
        // Shifting both edges leaves the difference unchanged, so this is the number of repeats: a
        // rectangle 128 wide over a sprite 64 wide gives u = 2. A sprite without a size gets 0 and
        // no division.
        const float u = width > 0 ? (rect.right - rect.left) / width : 0.0f;
        const float v = height > 0 ? (rect.bottom - rect.top) / height : 0.0f;
        const float coords[4] = {0, 0, u, v};
        writeQuad(rect, kSetRectDepth, coords, coords);
        cached_ = rect;
    }
    submit();
}

void enComplexSprite::drawPart(float sx, float sy, float sw, float sh, float tx, float ty, float tw,
                               float th) {
    // Source pixels refer to the first texture, so its own size is used and not the sprite's
    // width, which may come from the second.
    const float w = texture_ ? static_cast<float>(texture_->desc.width) : 0.0f;
    const float h = texture_ ? static_cast<float>(texture_->desc.height) : 0.0f;
    // Turns source pixels into fractions of the texture: 32 pixels from x = 16 in a texture 64
    // wide run from 0.25 to 0.75.
    const float coords[4] = {w > 0 ? sx / w : 0.0f, h > 0 ? sy / h : 0.0f, w > 0 ? (sx + sw) / w : 0.0f,
                             h > 0 ? (sy + sh) / h : 0.0f};
    const enSpriteRect target{tx, ty, tx + tw, ty + th};
    writeQuad(target, kDrawDepth, coords, kUnitCoords);
    // The quad no longer shows the cached rectangle.
    cached_ = target;
    // With this left edge a following draw at the same place sees a difference and writes its
    // full-texture quad again.
    cached_.left = kNoPosition;
    animate();
    submit();
}

void enComplexSprite::drawEffect() {
    if (shown) draw(100.0f, 100.0f, false);
}
