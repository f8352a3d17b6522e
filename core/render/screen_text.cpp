/*
 * Turns a string into textured quads, six vertices for each visible glyph, and hands them to the
 * renderer as one render item. The setters record a change in a dirty flag and draw() rebuilds the
 * quads when it is set, so an unchanged line costs no buffer write. The object holds a reference
 * on its font and one on its vertex buffer, and releases both when destroyed. Texts reached by a
 * resource manager's text pass are rebuilt there too, whatever the flag says.
 */
#include "core/render/screen_text.h"

#include <algorithm>
#include <vector>

#include "core/render/bitmap_font.h"
#include "core/render/complex_sprite.h"
#include "core/gfx/device.h"
#include "core/gfx/device_resources.h"
#include "core/base/user_data/log.h"
#include "core/files/resource_kinds.h"
#include "core/files/resource_manager.h"
#include "core/render/renderer.h"
#include "core/gfx/textures/texture.h"
#include "core/gfx/buffers/vertex_buffer.h"

enScreenText::enScreenText() {
    typeCode = kTypeCodeTextObject;
    item.material = kDefaultMaterial;
    item.vertexShader = 2;
    item.primitiveType = plat::gfx::kPtTriangleList;
}

enScreenText::~enScreenText() {
    if (font_) font_->Release();
    if (vertices_) vertices_->Release();
}

void enScreenText::setFont(enFont* font) {
    if (font == font_) return;
    if (font) font->AddRef();
    if (font_) font_->Release();
    font_ = font;
    dirty_ = true;
}

void enScreenText::setText(const std::wstring& text) {
    if (text == text_) return;
    text_ = text;
    dirty_ = true;
}

void enScreenText::setText(const std::string& text) {
    std::wstring wide;
    wide.reserve(text.size());
    // Going through uint8_t keeps bytes above 127 positive where char is signed: 0xE9 becomes
    // character 233, not a sign-extended value that would ask for another glyph.
    for (char c : text) wide.push_back(static_cast<wchar_t>(static_cast<uint8_t>(c)));
    setText(wide);
}

void enScreenText::setPosition(float x, float y, float depth) {
    if (x == x_ && y == y_ && depth == depth_) return;
    x_ = x;
    y_ = y;
    depth_ = depth;
    dirty_ = true;
}

void enScreenText::setColor(float red, float green, float blue, float alpha) {
    const float c[4] = {red, green, blue, alpha};
    if (std::equal(c, c + 4, color_)) return;
    std::copy(c, c + 4, color_);
    dirty_ = true;
}

// Spacing is added once per character, the last one included, so 5 characters at spacing 2 add 10
// to the font's own measure.
float enScreenText::width() const {
    if (!font_) return 0.0f;
    return font_->textWidth(text_) + static_cast<float>(font_->spacing) * static_cast<float>(text_.size());
}

void enScreenText::rebuild() {
    // With the count at zero first, each early return below leaves an item that draw() skips, so
    // no stale quads are submitted.
    dirty_ = false;
    item.primitiveCount = 0;
    if (!font_ || !gDevice) return;
    std::vector<enSpriteVertex> quads;
    quads.reserve(text_.size() * 6);
    const uint32_t c = PackArgb(color_);
    // Text depths run from 0 (front) to 10 (back); the quads carry them in 0..1.
    const float z = std::clamp(depth_ / 10.0f, 0.0f, 1.0f);
    float pen = x_;
    const float spacing = static_cast<float>(font_->spacing);
    for (wchar_t ch : text_) {
        const enGlyph& g = font_->glyph(static_cast<int32_t>(ch));
        if (g.width() <= 0.0f) {
            pen += spacing;
            continue;
        }
        // A glyph 8 pixels wide at pen 10 spans 9.5 to 17.5; the half pixel shift matches texels
        // to pixels where pixel centres lie on whole coordinates.
        const float l = pen - 0.5f, t = y_ - 0.5f, r = pen + g.width() - 0.5f, b = y_ + g.height() - 0.5f;
        const enSpriteVertex tl{l, t, z, 0.5f, c, g.v[0], g.v[1], 0, 0};
        const enSpriteVertex tr{r, t, z, 0.5f, c, g.v[3], g.v[2], 1, 0};
        const enSpriteVertex bl{l, b, z, 0.5f, c, g.v[5], g.v[4], 0, 1};
        const enSpriteVertex br{r, b, z, 0.5f, c, g.v[6], g.v[7], 1, 1};
        for (const enSpriteVertex& v : {tl, tr, bl, bl, tr, br}) quads.push_back(v);
        pen += g.width() + spacing;
    }
    const int32_t glyphs = static_cast<int32_t>(quads.size() / 6);
    if (glyphs == 0) return;
    // The buffer grows but does not shrink, and has room for at least 16 glyphs: 5 glyphs ask for
    // 96 vertices, 20 ask for 120. Pointer and capacity are reset before creation, so after a
    // failure the next rebuild tries again.
    if (glyphs > capacity_) {
        if (vertices_) vertices_->Release();
        vertices_ = nullptr;
        capacity_ = 0;
        const int32_t wanted = std::max(glyphs, 16);
        int32_t result = -1;
        if (enResourceManager* manager = gDevice->resourceManager()) {
            result = CreateVertexBufferResource(*manager, &vertices_, 0, wanted * 6);
        } else {
            vertices_ = new enVertexBuffer(gDevice->buffersManager());
            result = vertices_->create(0, wanted * 6);
        }
        if (result < 0) {
            LogError("Screen text: no vertex buffer for %d glyphs (%d)", glyphs, result);
            if (vertices_) vertices_->Release();
            vertices_ = nullptr;
            return;
        }
        capacity_ = wanted;
    }
    uint8_t* bytes = nullptr;
    if (vertices_->lock(&bytes) < 0 || !bytes) return;
    std::copy(reinterpret_cast<const uint8_t*>(quads.data()),
              reinterpret_cast<const uint8_t*>(quads.data() + quads.size()), bytes);
    vertices_->unlock(true);
    ++rebuilds;
    item.textures[0] = font_->texture;
    item.vertexBuffer = vertices_;
    item.indexBuffer = nullptr;
    item.firstVertex = 0;
    item.vertexCount = static_cast<uint32_t>(quads.size());
    item.primitiveCount = static_cast<uint32_t>(glyphs * 2);
}

void enScreenText::buildGlyphs() {
    rebuild();
}

enScreenText* CreateScreenText() {
    auto* text = new enScreenText();  // owned by its reference count from here
    enResourceManager* manager = gDevice ? gDevice->resourceManager() : nullptr;
    // Without a manager the text is returned as it is and no rebuild pass reaches it. With one, a
    // failed entry gives null, which callers must test for.
    if (!manager) return text;
    enScreenText* entered = nullptr;
    return EnterCreatedResource(*manager, text, 0, &entered) >= 0 ? entered : nullptr;
}

void RegisterScreenTextPass(enResourceManager& manager) {
    manager.registerPass(enResourcePass::kRebuildTexts, [](enResource& r) {
        if (auto* text = dynamic_cast<enScreenText*>(&r)) text->buildGlyphs();
    });
}

void enScreenText::draw() {
    if (dirty_) rebuild();
    if (gRenderer && item.primitiveCount > 0) gRenderer->addToDrawList(&item, true, false);
}
