#include "scene/effects/fog/fog_effect.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/base/random.h"
#include "core/base/user_data/log.h"
#include "core/files/resource_manager.h"
#include "core/gfx/buffers/index_buffer.h"
#include "core/gfx/buffers/vertex_buffer.h"
#include "core/gfx/device.h"
#include "core/gfx/textures/texture.h"
#include "core/render/profiler.h"
#include "core/render/renderer.h"
#include "scene/effects/bounding_box.h"
#include "scene/links/scene_view.h"
#include "scene/links/view_camera.h"
#include "scene/terrain/terrain_links.h"

namespace gfx = plat::gfx;

namespace engine {

namespace {

float FogRandom() {
    return static_cast<float>(XRand()) / static_cast<float>(kRandMax);
}

std::shared_ptr<const enStaticInterpolator> FogCurve(const enStaticInterpolatorKeysList& keys) {
    auto curve = std::make_shared<enStaticLinearInterpolator>();
    curve->setKeys(keys, false);
    return curve;
}

// The quad count of a record: trunc(3 x life x rate), none for a rate or life that is not above 0
// (or not a number), and no more than 16-bit indices reach.
int32_t FogQuadCount(const fogCreationParams& p) {
    const float n = 3.0f * p.cloudLifeTime * p.cloudsPerSecond;
    if (!(n >= 1.0f)) return 0;
    if (n > static_cast<float>(enFogEffect::kMaxQuads)) {
        LogWarning("Fog: %.0f clouds asked for, %d kept", n, enFogEffect::kMaxQuads);
        return enFogEffect::kMaxQuads;
    }
    return static_cast<int32_t>(n);
}

}  // namespace

enFogEffect::enFogEffect() {
    typeCode = kClassFog;
}

enFogEffect::~enFogEffect() {
    clouds.clear();
    if (vertexBuffer_) vertexBuffer_->Release();
    if (indexBuffer_) indexBuffer_->Release();
    item.vertexBuffer = nullptr;
    item.indexBuffer = nullptr;
    if (item.textures[0]) {
        item.textures[0]->Release();
        item.textures[0] = nullptr;
    }
}

void enFogEffect::setup(const fogCreationParams& params) {
    parameters = params;
    spawnedTime = 0.0f;
    quadCount_ = FogQuadCount(params);

    vertices_.assign(static_cast<size_t>(quadCount_) * 4 * kStride, 0);
    std::vector<uint16_t> indices(static_cast<size_t>(quadCount_) * 6);
    static const float kCornerUV[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (int32_t q = 0; q < quadCount_; ++q) {
        const auto base = static_cast<uint16_t>(4 * q);
        const uint16_t quad[6] = {base, static_cast<uint16_t>(base + 1), static_cast<uint16_t>(base + 2),
                                  base, static_cast<uint16_t>(base + 2), static_cast<uint16_t>(base + 3)};
        std::copy(quad, quad + 6, indices.begin() + 6 * q);
        for (int c = 0; c < 4; ++c) {
            uint8_t* v = vertices_.data() + (static_cast<size_t>(base) + c) * kStride;
            const float rest[9] = {1, 1, 1, 0, 0, 1, 0, kCornerUV[c][0], kCornerUV[c][1]};
            std::memcpy(v + 12, rest, sizeof rest);
        }
    }

    if (gDevice && quadCount_ > 0) {
        auto* vb = new enVertexBuffer(gDevice->buffersManager());
        auto* ib = new enIndexBuffer(gDevice->buffersManager());
        uint8_t* out = nullptr;
        bool made = vb->create(kVertexFormat, quadCount_ * 4) >= 0 && ib->create(0, quadCount_ * 6) >= 0;
        if (made && vb->lock(&out) >= 0 && out) {
            std::memcpy(out, vertices_.data(), vertices_.size());
            vb->unlock(true);
        } else {
            made = false;
        }
        if (made && ib->lock(&out) >= 0 && out) {
            std::memcpy(out, indices.data(), indices.size() * sizeof(uint16_t));
            ib->unlock(true);
        } else {
            made = false;
        }
        if (made) {
            vertexBuffer_ = vb;
            indexBuffer_ = ib;
            item.vertexBuffer = vb;
            item.indexBuffer = ib;
        } else {
            // Without its mesh the fog draws nothing; its clouds still live.
            LogError("Fog: the quad buffer of %d clouds could not be made", quadCount_);
            vb->Release();
            ib->Release();
        }
    }

    if (enResourceManager* resources = TerrainResourceManager()) {
        enTexture* texture = nullptr;
        if (!params.textureName.empty() &&
            resources->getResourceAs(params.textureName, &texture, 0, true) >= 0)
            item.textures[0] = texture;
    }

    curves.size = FogCurve(params.sizePercentKeys);
    curves.transparency = FogCurve(params.transparencyKeys);
    curves.speed = FogCurve(params.speedPercentKeys);
    curves.angleSpeed = FogCurve(params.angleSpeedPercentKeys);
    setMaterial(params.Material);
    setWorldLayer(2);
}

enFogEffect* enFogEffect::create(const fogCreationParams& params) {
    auto* fog = new enFogEffect();
    fog->setup(params);
    fog->update(kSettleStep);
    gfx::Material material;
    material.ambient = {0, 0, 0, 1};
    material.diffuse = {0, 0, 0, 1};
    material.specular = {0, 0, 0, 1};
    material.emissive = {1, 1, 1, 1};
    fog->setMaterialColors(material);
    if (enSceneView* view = GetSceneView()) view->addTransform(fog);
    return fog;
}

void enFogEffect::setLocalPosition(float x, float y, float z) {
    enGeometryEffect::setLocalPosition(x, y, z);
    update(kSettleStep);
}

uint32_t enFogEffect::update(float dt) {
    if (gProfiler) gProfiler->begin("fog update");
    enGeometryEffect::update(dt);
    for (auto it = clouds.begin(); it != clouds.end();) {
        if ((*it)->update(dt) == fogCloud::kFinished) {
            it = clouds.erase(it);
        } else {
            ++it;
        }
    }
    makeBirths();
    clouds.sort([](const std::unique_ptr<fogCloud>& a, const std::unique_ptr<fogCloud>& b) {
        return a->position.y < b->position.y;
    });
    writeQuads();
    if (gProfiler) gProfiler->end("fog update");
    return 0;
}

void enFogEffect::makeBirths() {
    const float rate = parameters.cloudsPerSecond;
    // No rate, no births (a negative one would count births backwards).
    if (!(rate > 0.0f)) return;
    const float owed = (age - spawnedTime) * rate;
    if (!(owed >= 1.0f)) return;
    // A stalled frame can owe far more births than could ever be alive: only the latest ones, as
    // many as the buffer holds and a margin, are made (the earlier ones would die at birth).
    const float cap = static_cast<float>(quadCount_) + 64.0f;
    const float interval = 1.0f / rate;
    const auto n = static_cast<int32_t>(std::min(owed, 1e7f));
    const gfx::Vec3 p = getWorldPosition();
    // A negative radius would never accept a point: its size is what counts.
    const float radius = std::fabs(parameters.startingPosVariance.x);
    const gfx::Vec3 v{radius, parameters.startingPosVariance.y, std::fabs(parameters.startingPosVariance.z)};
    enSceneView* view = GetSceneView();
    for (int32_t k = 1; k <= n; ++k) {
        const float firstStep = age - (spawnedTime + static_cast<float>(k) * interval);
        if (static_cast<float>(n - k) >= cap) continue;  // due so long ago it would die at birth
        float x = 0, z = 0;
        // The box's depth may be smaller than the disc: draw until inside both (the centre always is).
        for (int tries = 0; tries < 1000; ++tries) {
            x = FogRandom() * 2 * v.x - v.x;
            FogRandom();  // the y draw of the box, kept so sequences match the box's three draws
            z = FogRandom() * 2 * v.z - v.z;
            if (std::sqrt(x * x + z * z) <= radius) break;
            x = z = 0;
        }
        gfx::Vec3 at{p.x + x, 0, p.z + z};
        at.y = (view ? view->surfaceHeight(at.x, at.z) : 0.0f) + 10.0f + FogRandom() * v.y;
        float u = FogRandom() * 2 - 1, w = FogRandom() * 2 - 1;
        const float length = std::sqrt(u * u + w * w);
        if (length > 0) {
            u /= length;
            w /= length;
        } else {
            u = 1;
            w = 0;
        }
        const fogCreationParams& q = parameters;
        const float size = q.initialSizeMin + FogRandom() * (q.initialSizeMax - q.initialSizeMin);
        const float speed = q.initialSpeedMin + FogRandom() * (q.initialSpeedMax - q.initialSpeedMin);
        const float angleSpeed =
            q.initialAngleSpeedMin + FogRandom() * (q.initialAngleSpeedMax - q.initialAngleSpeedMin);
        const float angle = q.initialAngleMin + FogRandom() * (q.initialAngleMax - q.initialAngleMin);
        auto cloud = std::make_unique<fogCloud>();
        cloud->start(curves, size, speed, angleSpeed, angle, firstStep, q.cloudLifeTime, at, {u, 0, w});
        clouds.push_back(std::move(cloud));
    }
    spawnedTime += static_cast<float>(n) * interval;
}

void enFogEffect::writeQuads() {
    gfx::Vec3 lo{1e10f, 1e10f, 1e10f}, hi{-1e10f, -1e10f, -1e10f};
    // Never more clouds than the buffer holds quads: the first N (the lowest) are drawn.
    int32_t written = 0;
    for (const auto& cloud : clouds) {
        if (written >= quadCount_) break;
        uint8_t* quad = vertices_.data() + static_cast<size_t>(written) * 4 * kStride;
        cloud->writeQuad(quad, quad + kAlphaOffset, kStride);
        for (int c = 0; c < 4; ++c) {
            float corner[3];
            std::memcpy(corner, quad + c * kStride, sizeof corner);
            lo = {std::min(lo.x, corner[0]), std::min(lo.y, corner[1]), std::min(lo.z, corner[2])};
            hi = {std::max(hi.x, corner[0]), std::max(hi.y, corner[1]), std::max(hi.z, corner[2])};
        }
        ++written;
    }
    if (vertexBuffer_ && written > 0) {
        uint8_t* out = nullptr;
        if (vertexBuffer_->lock(&out) >= 0 && out) {
            std::memcpy(out, vertices_.data(), static_cast<size_t>(written) * 4 * kStride);
            vertexBuffer_->unlock(true);
        }
    }
    if (written > 0) localBox->setBox(lo, hi);
    item.vertexCount = static_cast<uint32_t>(4 * written);
    item.primitiveCount = static_cast<uint32_t>(2 * written);
}

int32_t enFogEffect::draw() {
    if (!vertexBuffer_ || item.primitiveCount == 0) return 0;
    // The clouds' corners are written in world space, as the terrain's are: the vertex programs
    // read the render matrix from the second transform and the world matrix from the third.
    enViewCamera& camera = MainSceneCamera();
    item.transforms[1] =
        gfx::MatrixTranspose(gfx::MatrixMultiply(camera.viewMatrix(), camera.projectionMatrix()));
    item.transforms[2] = gfx::MatrixIdentity();
    item.position = getWorldPosition();
    if (gRenderer) gRenderer->addToDrawList(&item, true, false);
    return 0;
}

}  // namespace engine
