/*
 * Builds a flat textured grid in the XZ plane and queues it for drawing at the node's position.
 * init does the lasting work: it fills the vertex and index buffers, attaches the texture, fills
 * the render item and takes the local box from the vertex bounds. draw then refreshes the item's
 * matrices and position and passes it to the renderer, so init has to succeed first. The item
 * points at the same buffers and texture that the members hold as counted references.
 */
#include "scene/effects/sprites/sprite_projected_effect.h"

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

#include "core/base/result_codes.h"
#include "core/files/resource_manager.h"
#include "core/gfx/buffers/index_buffer.h"
#include "core/gfx/buffers/vertex_buffer.h"
#include "core/gfx/device_resources.h"
#include "core/gfx/textures/texture.h"
#include "core/render/renderer.h"
#include "scene/effects/bounding_box.h"
#include "scene/terrain/terrain_links.h"

namespace gfx = plat::gfx;

enProjectedSpriteEffect::enProjectedSpriteEffect() {
    typeCode = kClassGeometry;
}

enProjectedSpriteEffect::~enProjectedSpriteEffect() {
    if (vertexBuffer) std::exchange(vertexBuffer, nullptr)->Release();
    if (indexBuffer) std::exchange(indexBuffer, nullptr)->Release();
    if (texture) std::exchange(texture, nullptr)->Release();
}

int32_t enProjectedSpriteEffect::init(const char* textureName, float w, float h, const gfx::Material& colours) {
    enResourceManager* resources = TerrainResourceManager();
    if (!resources) return E_FAIL;
    // The inner clamp bounds the float before the cast to an integer, the outer one gives 1 to
    // kMaxCells cells. A width of 50 gives 6.25, so 6 cells of about 8.33 units; a width of 3
    // still gives one cell. At 255 by 255 cells there are 256 x 256 = 65536 vertices, whose last
    // index, 65535, just fits 16 bits.
    const int32_t n = std::clamp(static_cast<int32_t>(std::clamp(w / kCellSize, 0.0f, 1e6f)), 1, kMaxCells);
    const int32_t m = std::clamp(static_cast<int32_t>(std::clamp(h / kCellSize, 0.0f, 1e6f)), 1, kMaxCells);
    cellsAcross = n;
    cellsDown = m;
    struct Vertex {  // vertex format 10
        float x, y, z, u, v;
    };
    std::vector<Vertex> vertices;
    vertices.reserve(static_cast<size_t>((n + 1) * (m + 1)));
    for (int32_t i = 0; i <= m; ++i) {
        for (int32_t j = 0; j <= n; ++j) {
            const float fj = static_cast<float>(j) / static_cast<float>(n);
            const float fi = static_cast<float>(i) / static_cast<float>(m);
            // The grid is centred on the node, from -w/2 to w/2 and from -h/2 to h/2, while u and
            // v run from 0 to 1 across the whole of it, so the cells share one copy of the
            // texture.
            vertices.push_back({w * fj - w / 2, 0.0f, h * fi - h / 2, fj, fi});
        }
    }
    std::vector<uint16_t> indices;
    indices.reserve(static_cast<size_t>(n * m * 6));
    for (int32_t i = 0; i < m; ++i) {
        for (int32_t j = 0; j < n; ++j) {
            // A row holds n + 1 vertices, so v + n + 1 is the neighbour of v in the next row. With
            // n = 2, the cell i = 1, j = 0 has v = 3 and gives the triangles 4, 3, 6 and 4, 6, 7.
            const int32_t v = i * (n + 1) + j;
            for (int32_t k : {v + 1, v, v + n + 1, v + 1, v + n + 1, v + n + 2})
                indices.push_back(static_cast<uint16_t>(k));
        }
    }
    // A repeated init gives up the earlier buffers before their pointers are overwritten.
    if (vertexBuffer) std::exchange(vertexBuffer, nullptr)->Release();
    if (indexBuffer) std::exchange(indexBuffer, nullptr)->Release();
    int32_t result =
        CreateVertexBufferResource(*resources, &vertexBuffer, 10, static_cast<int32_t>(vertices.size()));
    if (result < 0) {
        vertexBuffer = nullptr;
        return result;
    }
    uint8_t* bytes = nullptr;
    // A lock that reports success but yields no pointer is turned into E_FAIL, since its own code
    // would read as success.
    if ((result = vertexBuffer->lock(&bytes)) < 0 || !bytes) return result < 0 ? result : E_FAIL;
    std::memcpy(bytes, vertices.data(), vertices.size() * sizeof(Vertex));
    if ((result = vertexBuffer->unlock(true)) < 0) return result;
    result = CreateIndexBufferResource(*resources, &indexBuffer, 0, static_cast<int32_t>(indices.size()));
    if (result < 0) {
        indexBuffer = nullptr;
        return result;
    }
    if ((result = indexBuffer->lock(&bytes)) < 0 || !bytes) return result < 0 ? result : E_FAIL;
    std::memcpy(bytes, indices.data(), indices.size() * sizeof(uint16_t));
    if ((result = indexBuffer->unlock(true)) < 0) return result;

    if (textureName && *textureName) {
        enResource* loaded = nullptr;
        // The texture is optional: a name that does not load leaves the member as it was and init
        // goes on. A loaded resource's reference passes to the member, or is released at once when
        // the resource is not a texture.
        if (resources->getResource(textureName, &loaded, 1, true) >= 0 && loaded) {
            if (auto* t = dynamic_cast<enTexture*>(loaded)) {
                if (texture) texture->Release();
                texture = t;
            } else {
                loaded->Release();
            }
        }
    }
    item.textures[0] = texture;
    item.textures[1] = texture;
    setMaterial(kMaterial);
    item.vertexShader = kVertexKind;
    item.primitiveType = gfx::kPtTriangleList;
    item.vertexBuffer = vertexBuffer;
    item.indexBuffer = indexBuffer;
    item.vertexCount = static_cast<uint32_t>(vertices.size());
    item.primitiveCount = static_cast<uint32_t>(indices.size() / 3);
    // Of the given colours, the emissive one is the part that reaches the item.
    item.d3dMaterial.emissive = colours.emissive;
    gfx::Vec3 low{0, 0, 0}, high{0, 0, 0};
    vertexBuffer->getBounds(&low, &high);
    localBox->setBox(low, high);
    drape = 1;
    return 0;
}

gfx::Matrix enProjectedSpriteEffect::getWorldMatrix() {
    const gfx::Matrix world = enEffect::getWorldMatrix();
    return gfx::MatrixTranslation(world.m[3][0], world.m[3][1], world.m[3][2]);
}

int32_t enProjectedSpriteEffect::draw() {
    const gfx::Matrix world = getWorldMatrix();
    // The item receives its matrices transposed; the position is read from the untransposed one,
    // where the translation is row 3.
    item.transforms[2] = gfx::MatrixTranspose(world);
    item.transforms[1] = gfx::MatrixTranspose(computeRenderMatrix(false, false, 0, 0, false));
    item.position = {world.m[3][0], world.m[3][1], world.m[3][2]};
    if (gRenderer) gRenderer->addToDrawList(&item, true, false);
    return 0;
}
