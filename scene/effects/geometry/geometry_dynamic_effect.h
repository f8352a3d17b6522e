#pragma once
// enDynamicGeometryEffect: the trail a moving node leaves on the terrain (tracks, footprints,
// wakes). Each stamp is a small grid laid on the ground between the trail's anchor and a point
// one StepLength further along the path; it fades by a curve over its age and is removed when its
// age reaches StepLifeTime. Stamps are laid by distance travelled or, for walkers, on given
// animation frames of the model the trail hangs on. The trail's geometry lives in world space.
#include <cstdint>
#include <vector>

#include "platform/gfx/gfx_math.h"
#include "scene/effects/geometry/geometry_effect.h"

// What a trail laid by animation frames asks of the model it hangs on: the current frame
// position and the current animation's first and last frame. The model instances register the
// reader; false when the node tells nothing (no stamps are laid then).
using enTrailAnimationReader = bool (*)(enTransform& model, float* frame, float* start, float* end);
void SetTrailAnimationReader(enTrailAnimationReader reader);

class enDynamicGeometryEffect : public enGeometryEffect {
public:
    struct TransparencyKey {
        float time = 0;
        float alpha = 0;
    };
    struct Stamp {
        float age = 0;
        int32_t curve = 0;
    };
    static constexpr int32_t kMaxKeys = 10;
    static constexpr int32_t kMaxStepFrames = 10;
    static constexpr float kFramesEnd = 1e10f;
    // Grids finer than this many cells a side are not made (the sizes come from templates).
    static constexpr int32_t kMaxCells = 64;

    enDynamicGeometryEffect();
    ~enDynamicGeometryEffect() override;

    // Keeps the parameters (keys and frames copied, at most ten each), makes the placeholder mesh
    // with the named skin, sets the anchor at the node and sizes the stamp grid.
    void init(const char* textureName, float stepLength, float stepDistance, float stepWidth,
              const TransparencyKey* keys, int32_t keyCount, float stepLifeTime, int32_t animationDependent,
              const float* frames, int32_t frameCount, bool centred);
    // Anchor = the node's world position (half a StepLength back in x when centred).
    void resetAnchor();
    uint32_t update(float dt) override;
    int32_t draw() override;

    std::vector<TransparencyKey> keys;
    float stepLifeTime = 0;
    float stepLength = 0;
    float stepDistance = 0;
    float stepWidth = 0;
    int32_t verticesPerStamp = 0;
    int32_t indicesPerStamp = 0;
    int32_t cellsAlong = 0;
    int32_t cellsAcross = 0;
    uint8_t centred = 0;
    std::vector<Stamp> stamps;
    plat::gfx::Vec3 anchor;
    int32_t animationDependent = 0;
    float stepFrames[kMaxStepFrames + 1] = {kFramesEnd};
    int32_t stepFrameCount = 0;
    float lastFrame = 0, lastStart = 0, lastEnd = 0;

private:
    // The model the trail's bone hangs on (the owner's owner, else the owner).
    enTransform* model();
    int32_t countStepFrames(float from, float to, bool includeEnd) const;
    float alphaAt(Stamp& stamp) const;
    bool ensureCapacity(size_t stampCount);
    void writeStamp(uint8_t* vertexBytes, uint8_t* indexBytes, size_t slot, const plat::gfx::Vec3& a, const plat::gfx::Vec3& e,
                    const plat::gfx::Vec3& s, bool joinPrevious, bool endAtNode);
};
