#include "scene/text/text_object.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "core/base/user_data/log.h"
#include "core/engine/engine.h"
#include "core/files/resource_manager.h"
#include "core/gfx/buffers/index_buffer.h"
#include "core/gfx/buffers/vertex_buffer.h"
#include "core/gfx/device_resources.h"
#include "core/render/bitmap_font.h"
#include "core/render/renderer.h"
#include "core/render/text_measure.h"
#include "scene/effects/bounding_box.h"
#include "scene/links/view_camera.h"
#include "scene/terrain/terrain_links.h"

namespace gfx = plat::gfx;

enString* gEditorText = nullptr;

namespace {

constexpr int32_t kTextFailure = static_cast<int32_t>(0x80004005);
int32_t gTextDrawHitpoints = -1;

struct TextVertex {
    float x, y, z;
    float u, v;
};
static_assert(sizeof(TextVertex) == 20, "text vertices are the 20-byte format 10");

gfx::Matrix TextWithoutTranslation(gfx::Matrix m) {
    m.m[3][0] = m.m[3][1] = m.m[3][2] = 0.0f;
    return m;
}

}  // namespace

void SetTextDrawHitpoints(int32_t on) {
    gTextDrawHitpoints = on;
}

bool TextDrawHitpoints() {
    if (gTextDrawHitpoints >= 0) return gTextDrawHitpoints != 0;
    return !gEngine || gEngine->settings.drawHitpoints != 0;
}

enString::enString() {
    typeCode = kClassText;
}

enString::~enString() {
    if (font) std::exchange(font, nullptr)->Release();
    if (vertexBuffer) std::exchange(vertexBuffer, nullptr)->Release();
    if (indexBuffer) std::exchange(indexBuffer, nullptr)->Release();
}

int32_t enString::create(enFont* fontValue, int32_t screen, int32_t material, int32_t alignmentValue) {
    setMaterial(material);
    alignment = alignmentValue;
    setIgnoreCamera(screen);
    if (fontValue) fontValue->AddRef();
    if (font) font->Release();
    font = fontValue;
    spacing = font ? static_cast<float>(font->spacing) : 0.0f;

    enResourceManager* resources = TerrainResourceManager();
    if (!resources) return kTextFailure;
    if (vertexBuffer) std::exchange(vertexBuffer, nullptr)->Release();
    if (indexBuffer) std::exchange(indexBuffer, nullptr)->Release();
    vertexCapacity_ = indexCapacity_ = 0;
    const int32_t vertices = CreateVertexBufferResource(*resources, &vertexBuffer, kVertexFormat, kInitialVertices);
    if (vertices < 0) {
        vertexBuffer = nullptr;
        return vertices;
    }
    vertexCapacity_ = kInitialVertices;
    setColor(kDefaultColor);
    setScreenPosition(0.0f, 0.0f, 10.0f);
    const int32_t indices = CreateIndexBufferResource(*resources, &indexBuffer, 0, kInitialVertices);
    if (indices < 0) {
        indexBuffer = nullptr;
        return indices;
    }
    indexCapacity_ = kInitialVertices;
    uint8_t* bytes = nullptr;
    if (indexBuffer->lock(&bytes) >= 0 && bytes) {
        auto* index = reinterpret_cast<uint16_t*>(bytes);
        for (int32_t i = 0; i < kInitialVertices; ++i) index[i] = static_cast<uint16_t>(i);
        indexBuffer->unlock(true);
    }
    return 0;
}

bool enString::growBuffers(int32_t needed) {
    enResourceManager* resources = TerrainResourceManager();
    if (!resources) return false;
    if (vertexCapacity_ < needed) {
        const int32_t size = std::max(needed, vertexCapacity_ + kGrowth);
        enVertexBuffer* grown = nullptr;
        if (CreateVertexBufferResource(*resources, &grown, kVertexFormat, size) < 0 || !grown) {
            LogError("Text object: no vertex buffer of %d vertices", size);
            return false;
        }
        vertexBuffer->Release();
        vertexBuffer = grown;
        vertexCapacity_ = size;
    }
    if (indexCapacity_ < needed) {
        const int32_t size = std::max(needed, indexCapacity_ + kGrowth);
        enIndexBuffer* grown = nullptr;
        if (CreateIndexBufferResource(*resources, &grown, 0, size) < 0 || !grown) {
            LogError("Text object: no index buffer of %d indices", size);
            return false;
        }
        uint8_t* bytes = nullptr;
        if (grown->lock(&bytes) >= 0 && bytes) {
            auto* index = reinterpret_cast<uint16_t*>(bytes);
            for (int32_t i = 0; i < size; ++i) index[i] = static_cast<uint16_t>(i);
            grown->unlock(true);
        }
        indexBuffer->Release();
        indexBuffer = grown;
        indexCapacity_ = size;
    }
    return true;
}

int32_t enString::setTextString(const std::wstring& value) {
    if (!vertexBuffer || !indexBuffer) return kTextFailure;
    // 16-bit indices address the glyphs of this many characters.
    constexpr size_t kMaxCharacters = 65536 / 6;
    const std::wstring text = value.size() > kMaxCharacters ? value.substr(0, kMaxCharacters) : value;
    const int32_t needed = static_cast<int32_t>(text.size()) * 6;
    if (!growBuffers(needed)) return kTextFailure;
    text_ = text;
    buildGlyphs();
    item.vertexBuffer = vertexBuffer;
    item.indexBuffer = indexBuffer;
    item.textures[0] = font ? font->texture : nullptr;
    item.primitiveType = gfx::kPtTriangleList;
    item.firstVertex = 0;
    item.firstIndex = 0;
    item.vertexCount = static_cast<uint32_t>(needed);
    item.primitiveCount = static_cast<uint32_t>(text_.size()) * 2;
    item.vertexShader = kVertexKind;
    return 0;
}

void enString::setText(const std::string& text) {
    std::wstring wide;
    wide.reserve(text.size());
    for (char c : text) wide.push_back(static_cast<wchar_t>(static_cast<uint8_t>(c)));
    setTextString(wide);
}

void enString::setTextRepeated(const std::string& text, int32_t n) {
    std::string repeated;
    for (int32_t i = 0; i < n; ++i) repeated += text;
    setText(repeated);
}

void enString::setScreenPosition(float x, float y, float depth) {
    enViewCamera& camera = MainSceneCamera();
    const gfx::Matrix p = camera.projectionMatrix();
    const float w = camera.viewportWidth(), h = camera.viewportHeight();
    const float px = w > 0 && p.m[0][0] != 0 ? ((x + 0.5f) * 2.0f / w - 1.0f) / p.m[0][0] * depth : 0.0f;
    const float py = h > 0 && p.m[1][1] != 0 ? -(((y + 0.5f) * 2.0f / h - 1.0f) / p.m[1][1] * depth) : 0.0f;
    setLocalPosition(px, py, depth);
    buildGlyphs();
}

void enString::setColor(uint32_t argb) {
    color = argb;
    item.d3dMaterial.emissive = {static_cast<float>((argb >> 16) & 0xFF) / 255.0f,
                                 static_cast<float>((argb >> 8) & 0xFF) / 255.0f,
                                 static_cast<float>(argb & 0xFF) / 255.0f,
                                 static_cast<float>((argb >> 24) & 0xFF) / 255.0f};
}

uint32_t enString::getTextWidth() const {
    float advances = 0.0f;
    if (font)
        for (wchar_t c : text_) advances += font->glyph(static_cast<int32_t>(c & 0xFFFF)).width();
    const float width = scale * advances + spacing * scale * static_cast<float>(text_.size());
    return width > 0.0f ? static_cast<uint32_t>(width) : 0u;
}

int32_t enString::measureString(const std::string& text) const {
    float sum = 0.0f;
    if (font)
        for (char c : text) sum += scale * (spacing + font->glyph(static_cast<uint8_t>(c)).width());
    return sum > 0.0f ? static_cast<int32_t>(sum) : 0;
}

int32_t enString::measureWideString(const std::wstring& text) const {
    float sum = 0.0f;
    if (font)
        for (wchar_t c : text) sum += scale * (spacing + font->glyph(static_cast<int32_t>(c & 0xFFFF)).width());
    return sum > 0.0f ? static_cast<int32_t>(sum) : 0;
}

void enString::buildGlyphs() {
    if (!vertexBuffer || !font || text_.empty()) return;
    float unitX = 0.5f, unitY = 0.5f, spacingStep = spacing;
    if (ignoreCamera) {
        enViewCamera& camera = MainSceneCamera();
        const gfx::Matrix p = camera.projectionMatrix();
        const float z = localMatrix.m[3][2];
        const float w = camera.viewportWidth(), h = camera.viewportHeight();
        unitX = w > 0 && p.m[0][0] != 0 ? (z / p.m[0][0]) * 2.0f / w : 0.0f;
        unitY = h > 0 && p.m[1][1] != 0 ? (z / p.m[1][1]) * 2.0f / h : 0.0f;
        spacingStep = spacing * unitX;
    }
    float startX = 0.0f, startY = 0.0f;
    if (alignment == 0) {
        startX = -(static_cast<float>(getTextWidth()) * unitX * 0.5f);
        // The line is centred on the height of a capital W, measured in horizontal units.
        startY = unitX * font->glyph(kCentringGlyph).height() * 0.5f;
    }
    uint8_t* bytes = nullptr;
    if (vertexBuffer->lock(&bytes) < 0 || !bytes) return;
    auto* v = reinterpret_cast<TextVertex*>(bytes);
    float pen = startX;
    for (wchar_t c : text_) {
        const enGlyph& g = font->glyph(static_cast<int32_t>(c & 0xFFFF));
        const float w = g.width() * unitX, h = g.height() * unitY;
        const TextVertex topLeft{pen, startY, 0, g.v[0], g.v[1]};
        const TextVertex topRight{pen + w, startY, 0, g.v[3], g.v[2]};
        const TextVertex bottomLeft{pen, startY - h, 0, g.v[5], g.v[4]};
        const TextVertex bottomRight{pen + w, startY - h, 0, g.v[6], g.v[7]};
        *v++ = topLeft;
        *v++ = topRight;
        *v++ = bottomLeft;
        *v++ = bottomLeft;
        *v++ = topRight;
        *v++ = bottomRight;
        pen += w + spacingStep;
    }
    vertexBuffer->unlock(true);
}

gfx::Matrix enString::getWorldMatrix() {
    const gfx::Matrix placed = enEffect::getWorldMatrix();
    gfx::Matrix out;
    if (!ignoreCamera) gfx::MatrixInverse(TextWithoutTranslation(MainSceneCamera().viewMatrix()), &out);
    out.m[3][0] = placed.m[3][0];
    out.m[3][1] = placed.m[3][1];
    out.m[3][2] = placed.m[3][2];
    return out;
}

void enString::render() {
    if (effectKind == kLifeIndicatorKind && !TextDrawHitpoints()) return;
    if (text_.empty()) return;
    enViewCamera& camera = MainSceneCamera();
    const gfx::Matrix world = getWorldMatrix();
    gfx::Matrix textMatrix;
    if (ignoreCamera) {
        textMatrix = gfx::MatrixMultiply(localMatrix, camera.projectionMatrix());
    } else {
        gfx::Matrix placed = world;
        if (effectKind == kLifeIndicatorKind) {
            gfx::Matrix eye;
            gfx::MatrixInverse(camera.viewMatrix(), &eye);
            const gfx::Vec3 from{eye.m[3][0], eye.m[3][1], eye.m[3][2]};
            const float d = gfx::Vec3Length(gfx::Vec3{world.m[3][0], world.m[3][1], world.m[3][2]} - from);
            // Up close the label shrinks with the distance, so that it keeps its size on screen.
            if (d < kNearLabelDistance) {
                const float s = d / kNearLabelDistance;
                placed = gfx::MatrixMultiply(gfx::MatrixScaling(s, s, s), world);
            }
        }
        textMatrix = gfx::MatrixMultiply(gfx::MatrixMultiply(placed, camera.viewMatrix()), camera.projectionMatrix());
    }
    item.matrix = gfx::MatrixTranspose(world);
    item.position = {world.m[3][0], world.m[3][1], world.m[3][2]};
    item.transforms[2] = item.matrix;
    item.transforms[1] = gfx::MatrixTranspose(textMatrix);
    if (gRenderer) gRenderer->addToDrawList(&item, true, true);
}

int32_t enString::draw() {
    if (owner && owner->localBox) {
        gfx::Vec3 placement;
        owner->localBox->getScreenPlacement(&placement);
        visible = 1;
        if (ignoreCamera) {
            gfx::Vec3 top;
            owner->localBox->getViewPoint(&top, enBoundingBox::kTopCentre, {});
            setScreenPosition(std::trunc(placement.x), std::trunc(placement.y), top.z);
        }
    }
    if (visible) render();
    return 0;
}

void createSystemText() {
    releaseSystemText();
    enResourceManager* resources = TerrainResourceManager();
    enFont* font = nullptr;
    if (resources) resources->getResourceAs<enFont>("systemfont10.fnt", &font, 0, true);
    gEditorText = new enString();  // held by the global until releaseSystemText
    if (gEditorText->create(font, 1, 3, 1) < 0) LogError("System text: not created");
    if (font) font->Release();
}

void releaseSystemText() {
    if (gEditorText) std::exchange(gEditorText, nullptr)->Release();
}
