#pragma once
// enComplexSprite: the one 2D drawing primitive, a textured, coloured screen-space quad. It does
// not draw at once: it rewrites its quad only when its position changed and hands its render
// item to the renderer's draw list of its material, so sprites draw in submission order within
// their list (usually list 14, drawn last).
#include <cstdint>

#include "core/base/ref_counted.h"
#include "core/gfx/render_item.h"

class enResourceManager;
class enTexture;
class enVertexBuffer;
class enIndexBuffer;

// The quad's vertex (vertex format 0, XYZRHW | DIFFUSE | TEX2).
struct enSpriteVertex {
    float x, y, z, rhw;
    uint32_t color;  // 0xAARRGGBB
    float u0, v0, u1, v1;
};
static_assert(sizeof(enSpriteVertex) == 36);

struct enSpriteRect {
    float left = 0, top = 0, right = 0, bottom = 0;
    bool operator==(const enSpriteRect&) const = default;
};

// Red, green, blue and alpha in 0..1 (clamped) to one A8R8G8B8 vertex colour.
uint32_t PackArgb(const float rgba[4]);

class enComplexSprite : public enResource {
public:
    static constexpr int32_t kClassType = 19;
    static constexpr float kNoPosition = -1.0e20f;

    enComplexSprite();
    ~enComplexSprite() override;

    enResource* clone() override { return nullptr; }
    int32_t deleteDeviceObjects() override { return 0; }
    int32_t createDeviceObjects() override { return 0; }
    int32_t invalidateDeviceObjects() override { return 0; }
    int32_t restoreDeviceObjects() override { return 0; }

    // Takes a reference on each texture, creates the quad buffers and sizes the sprite to the
    // texture (the second one's size when there is one). The failure of a buffer creation, or 0.
    int32_t setTexture(enTexture* texture, enTexture* second = nullptr);
    // A new first texture (the cursor's): sized at the current texture resolution.
    void replaceTexture(enTexture* texture);
    void setTextureRepeat(float repeat);
    // The texture at its own size with its top-left corner at (x, y); always 0.
    int32_t draw(float x, float y, bool force = false);
    // The texture stretched and tiled over the rectangle. The caller's rectangle is shifted by
    // half a pixel when the quad is rewritten, so passing the same object again writes nothing.
    void setRect(enSpriteRect& rect);
    // Part of the texture (source pixels) onto a screen rectangle; always rewrites the quad.
    void drawPart(float sourceX, float sourceY, float sourceWidth, float sourceHeight, float targetX,
                  float targetY, float targetWidth, float targetHeight);
    // The scene's draw of an effect: at (100, 100) while shown.
    void drawEffect();

    void setColor(float red, float green, float blue, float alpha);
    void setMaterial(int32_t material);
    // Forces the next draw to rewrite the quad.
    void invalidatePosition() { cached_.left = kNoPosition; }

    enRenderItem item;
    float color[4] = {1, 1, 1, 1};
    int32_t material = 4;
    float age = 0.0f;
    bool shown = true;
    float width = 0.0f;
    float height = 0.0f;
    float textureRepeat = 1.0f;
    // How many times the quad was written (for the overlay and tests).
    uint32_t quadWrites = 0;

    enTexture* texture() const { return texture_; }
    enTexture* secondTexture() const { return second_; }
    const enSpriteRect& cachedRect() const { return cached_; }

private:
    uint32_t argb() const;
    void writeQuad(const enSpriteRect& position, float z, const float uv0[4], const float uv1[4]);
    void animate();
    void submit();
    void updateRenderItem();

    enTexture* texture_ = nullptr;
    enTexture* second_ = nullptr;
    enVertexBuffer* vertices_ = nullptr;
    enIndexBuffer* indices_ = nullptr;
    enSpriteRect cached_{kNoPosition, 0, 0, 0};
};
