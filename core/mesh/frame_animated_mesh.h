#pragma once
// enFrameAnimatedMesh (".fmd"): vertex animation by whole frames. Up to 32 animations, each a
// sequence of static meshes (the frames) drawn with one shared index buffer; the scene morphs
// between two frames with the two-stream shader kind.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/mesh/animation_state.h"
#include "core/base/ref_counted.h"

class enIndexBuffer;
class enIniFileParser;
class enResourceManager;
class enStaticMesh;
class enTextureSkin2;
class enVertexBuffer;

// The 24-byte record of an animation: frame count, four values kept as stored, a placeholder.
constexpr size_t kFrameAnimationRecordSize = 24;

struct enFrameAnimation {
    int32_t values[4] = {0, 0, 0, 0};
    std::vector<enStaticMesh*> frames;  // one reference each
    int32_t frameCount() const { return static_cast<int32_t>(frames.size()); }
};

class enFrameAnimatedMesh : public enResource {
public:
    static constexpr int32_t kDefaultMaterial = 1;
    static constexpr int32_t kDefaultVertexShader = 8;

    explicit enFrameAnimatedMesh(enResourceManager& resources);
    ~enFrameAnimatedMesh() override;

    // Reads "FM00", the 32 animations with their frames and the shared "IB00" block.
    int32_t read(const uint8_t* data, size_t size);
    // The two frames to morph between at the state's time and how far towards the second; moves
    // the state's time back by whole loops and counts the loops. E_FAIL for an animation number
    // outside 0..31 or one without frames (the outputs are then left alone).
    int32_t getFramePair(enAnimationState& state, enVertexBuffer** first, enVertexBuffer** second,
                         float* factor);

    int32_t loadParameters(enIniFileParser* description);
    int32_t loadParameters() override { return 0; }

    enResource* clone() override { return nullptr; }
    int32_t deleteDeviceObjects() override { return 0; }
    int32_t createDeviceObjects() override { return 0; }
    int32_t invalidateDeviceObjects() override { return 0; }
    int32_t restoreDeviceObjects() override { return 0; }

    enFrameAnimation animations[kAnimationCount];
    enIndexBuffer* indexBuffer = nullptr;
    enTextureSkin2* skin = nullptr;
    int32_t material = kDefaultMaterial;
    int32_t vertexShader = kDefaultVertexShader;

private:
    void releaseFrames();

    enResourceManager& resources_;
};
