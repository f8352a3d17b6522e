#pragma once
// enFogEffect: the drifting fog of the battlefield, a field of flat clouds born around the fog's
// position at a steady rate, each living "cloudLifeTime" seconds. Its mesh is a buffer of N quads
// (N = trunc(3 x life x rate)) made once; each update rewrites the positions and alphas of the
// live clouds (lowest first, so that they blend from the ground up) and draws only those.
//
// Births keep pace with the rate however the frame time varies: the births a long frame owes are
// made at once, each back-dated to when it was due.
#include <cstdint>
#include <list>
#include <memory>

#include "scene/effects/fog/fog_cloud.h"
#include "scene/effects/fog/fog_creation_params.h"
#include "scene/effects/geometry/geometry_effect.h"

class enVertexBuffer;
class enIndexBuffer;

namespace engine {

class enFogEffect : public enGeometryEffect {
public:
    // Vertex layout of code 11: position, colour r g b a, normal, u v.
    static constexpr int32_t kVertexFormat = 11;
    static constexpr uint32_t kStride = 48;
    static constexpr uint32_t kAlphaOffset = 24;
    // 16-bit indices reach 65536 vertices: at most this many quads.
    static constexpr int32_t kMaxQuads = 16384;
    // The step of the update run by setLocalPosition and by createFogEffect.
    static constexpr float kSettleStep = 0.00001f;

    enFogEffect();
    // Destroys the clouds, releases the curves and the buffers.
    ~enFogEffect() override;

    // Copies the record, builds the quad buffer (when a drawing device exists), loads the texture,
    // builds the four curves, sets the material and world layer 2.
    void setup(const fogCreationParams& params);
    // Ages the clouds, makes the births due, sorts, rewrites the quads; always 0.
    uint32_t update(float dt) override;
    // Stores the position and at once runs an update of kSettleStep.
    void setLocalPosition(float x, float y, float z) override;
    // Submits the live quads (nothing without a buffer or a cloud). Stands in for the geometry
    // effect's own drawing of its mesh until that exists.
    int32_t draw() override;

    // createFogEffect: a new fog set up from the record, settled, lit by its own colour (emissive
    // white) and added to the view's world, which then holds it; the creator's reference is
    // returned.
    static enFogEffect* create(const fogCreationParams& params);

    // N, the quads of the buffer.
    int32_t quadCount() const { return quadCount_; }
    // The quad data the last update wrote (for a fog without a device, the fog's own copy).
    const uint8_t* quadData() const { return vertices_.data(); }

    std::list<std::unique_ptr<fogCloud>> clouds;
    fogCreationParams parameters;
    float spawnedTime = 0.0f;
    fogCloud::Curves curves;

private:
    void makeBirths();
    void writeQuads();

    int32_t quadCount_ = 0;
    // The quad buffer as the update writes it; copied into the device buffer when there is one.
    std::vector<uint8_t> vertices_;
    enVertexBuffer* vertexBuffer_ = nullptr;  // counted
    enIndexBuffer* indexBuffer_ = nullptr;    // counted
};

}  // namespace engine
