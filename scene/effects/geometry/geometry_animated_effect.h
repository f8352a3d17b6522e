#pragma once
// enAnimatedGeometryEffect: plays a frame-animated mesh by blending two of its frames. Its play
// state is the node's current animation fields (animation, time, repeat count): repeat count 1
// holds the last frame at the end, 0xFFFF loops.
#include <cstdint>

#include "scene/effect.h"

class enFrameAnimatedMesh;

class enAnimatedGeometryEffect : public enEffect {
public:
    static constexpr int32_t kLooping = 0xFFFF;

    enAnimatedGeometryEffect();
    ~enAnimatedGeometryEffect() override;

    // Takes a reference on the mesh, starts animation 0 from time 0 looping, and measures the
    // local box around the first frame.
    void setMeshAndBounds(enFrameAnimatedMesh* newMesh);
    int32_t prepareRender() override { return 0; }
    uint32_t update(float dt) override;
    int32_t draw() override;

    enFrameAnimatedMesh* mesh = nullptr;  // counted

private:
    // The two frames of the play state into the render item.
    void lookUpFrames();
    // The blend the two-frame program reads (its first float).
    float tweenConstants_[4] = {0, 0, 0, 0};
};
