/*
 * Loads a mesh animated by whole frames and picks the two frames to blend at a given time. read
 * fills the animation table with static meshes and then loads the index buffer they share.
 * getFramePair turns a play state into two vertex buffers and a blend factor, changing the state's
 * time and loop count as loops end. The mesh holds one reference to each frame, to the index
 * buffer and to the skin, and drops them when they are replaced or when it is destroyed.
 */
#include "core/mesh/frame_animated_mesh.h"

#include <cmath>

#include "core/gfx/device_resources.h"
#include "core/gfx/buffers/index_buffer.h"
#include "core/base/user_data/log.h"
#include "core/mesh/mesh_byte_reader.h"
#include "core/mesh/mesh_resources.h"
#include "core/base/result_codes.h"
#include "core/mesh/static_mesh.h"
#include "core/mesh/texture_skin.h"
#include "core/gfx/buffers/vertex_buffer.h"

namespace {

// The smallest static mesh: "SM02" and an empty vertex block.
constexpr uint64_t kSmallestFrameBytes = 4 + kBufferBlockHeaderSize;

}  // namespace

enFrameAnimatedMesh::enFrameAnimatedMesh(enResourceManager& resources) : resources_(resources) {}

enFrameAnimatedMesh::~enFrameAnimatedMesh() {
    releaseFrames();
    if (indexBuffer) indexBuffer->Release();
    indexBuffer = nullptr;
    if (skin) skin->Release();
    skin = nullptr;
}

// Clears the lists after releasing, so a second call, such as read followed by the destructor,
// releases nothing twice.
void enFrameAnimatedMesh::releaseFrames() {
    for (enFrameAnimation& animation : animations) {
        for (enStaticMesh* frame : animation.frames) frame->Release();
        animation.frames.clear();
    }
}

// A bad header leaves the present frames alone. A failure further on keeps the frames read so far,
// which the next read or the destructor releases.
int32_t enFrameAnimatedMesh::read(const uint8_t* data, size_t size) {
    enMeshByteReader in(data, size);
    if (!in.peekMagic("FM00")) {
        LogError("Frame-animated mesh refused: wrong magic");
        return E_FAIL;
    }
    in.skip(4);
    // Steps over a second header word, whose value is not used.
    if (!in.skip(4)) {
        LogError("Frame-animated mesh refused: header cut short");
        return E_FAIL;
    }
    releaseFrames();
    for (int32_t a = 0; a < kAnimationCount; ++a) {
        enFrameAnimation& animation = animations[a];
        int32_t frameCount = 0, placeholder = 0;
        if (!in.readInt32(&frameCount) || !in.readInt32(&animation.values[0]) ||
            !in.readInt32(&animation.values[1]) || !in.readInt32(&animation.values[2]) ||
            !in.readInt32(&animation.values[3]) || !in.readInt32(&placeholder)) {
            LogError("Frame-animated mesh refused: animation %d cut short", static_cast<int>(a));
            return E_FAIL;
        }
        // A negative count is caught first, as the cast would make it huge. The product is formed
        // in 64 bits, so a large count cannot wrap round and pass; without this test a damaged
        // file could ask for an enormous reserve.
        if (frameCount < 0 || !in.has(static_cast<uint64_t>(frameCount) * kSmallestFrameBytes)) {
            LogError("Frame-animated mesh refused: animation %d has %d frames but %zu bytes are left",
                     static_cast<int>(a), static_cast<int>(frameCount), in.remaining());
            return E_FAIL;
        }
        animation.frames.reserve(static_cast<size_t>(frameCount));
        for (int32_t f = 0; f < frameCount; ++f) {
            const uint8_t* cursor = in.current();
            enStaticMesh* frame = nullptr;
            const int32_t result =
                CreateStaticMeshFromDataResource(resources_, &frame, cursor, in.remaining(), true);
            if (result < 0) return result;
            animation.frames.push_back(frame);
            // The loader moves cursor past the frame it read, and the distance from the reader's
            // position is what the frame took up.
            in.skip(static_cast<size_t>(cursor - in.current()));
        }
    }
    if (indexBuffer) indexBuffer->Release();
    indexBuffer = nullptr;
    const uint8_t* cursor = in.current();
    const int32_t result =
        CreateIndexBufferFromDataResource(resources_, &indexBuffer, cursor, in.remaining());
    if (result < 0) {
        // Reset so that the destructor does not release a pointer from a failed load.
        indexBuffer = nullptr;
        return result;
    }
    return 0;
}

// Hands out the frames' own vertex buffers without adding references, so they are good only while
// the mesh keeps its frames. Any of the three outputs may be null.
int32_t enFrameAnimatedMesh::getFramePair(enAnimationState& state, enVertexBuffer** first,
                                          enVertexBuffer** second, float* factor) {
    if (state.animation < 0 || state.animation >= kAnimationCount) return E_FAIL;
    const enFrameAnimation& animation = animations[state.animation];
    const int32_t frames = animation.frameCount();
    if (frames == 0) return E_FAIL;
    // A time that is no number or below 0 starts the loop again rather than index before it.
    if (!(state.time >= 0.0f)) state.time = 0.0f;
    float keyTime = state.time / kAnimationKeySeconds;
    // In the last loop there is no following frame to blend towards, so it ends one key early.
    // With 10 frames, key time 9.3 becomes 9: both outputs are frame 9, the factor is 0 and
    // state.time goes back a full loop, to -0.7 of a key.
    if (state.loops == 1 && keyTime >= static_cast<float>(frames - 1)) {
        state.loops = 0;
        state.time -= static_cast<float>(frames) * kAnimationKeySeconds;
        keyTime = static_cast<float>(frames - 1);
    } else if (keyTime >= static_cast<float>(frames)) {
        --state.loops;
        state.time -= static_cast<float>(frames) * kAnimationKeySeconds;
        keyTime -= static_cast<float>(frames) * std::floor(keyTime / static_cast<float>(frames));
    }
    // Converting an infinite or undefined float to an integer has no defined result, so such a key
    // time takes frame 0. A key time of 5.25 gives index 5 and factor 0.25.
    int32_t index = std::isfinite(keyTime) ? static_cast<int32_t>(keyTime) : 0;
    if (index < 0) index = 0;
    if (index >= frames) index = frames - 1;  // rounding at the end of a loop
    float f = std::isfinite(keyTime) ? keyTime - static_cast<float>(index) : 0.0f;
    f = f < 0.0f ? 0.0f : (f > 1.0f ? 1.0f : f);  // float rounding of very long times
    const int32_t next = state.loops != 0 ? (index + 1) % frames : frames - 1;
    if (first) *first = animation.frames[static_cast<size_t>(index)]->vertexBuffer;
    if (second) *second = animation.frames[static_cast<size_t>(next)]->vertexBuffer;
    if (factor) *factor = f;
    return 0;
}

// Replaces any earlier skin. Without a description the new skin keeps the values it was
// constructed with.
int32_t enFrameAnimatedMesh::loadParameters(enIniFileParser* description) {
    if (skin) skin->Release();
    skin = new enTextureSkin2(resources_);  // owned by its count
    if (description) skin->readDescription(*description);
    return 0;
}
