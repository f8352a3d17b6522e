// Frame-animated mesh files (".fmd") over hostile bytes: every count is checked against the
// bytes, and a mesh that reads gives frame pairs of its own frames for any time and loop count.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "core/mesh/frame_animated_mesh.h"
#include "core/mesh/static_mesh.h"
#include "core/gfx/buffers/vertex_buffer.h"
#include "fuzz/null_device_engine.h"

namespace gfx = plat::gfx;

using fuzzsupport::NullDeviceEngine;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    NullDeviceEngine& e = fuzzsupport::TheNullDeviceEngine();
    // The mesh is built on e.resources and freed through Release() below, which runs whether or
    // not the read succeeds.
    auto* mesh = new enFrameAnimatedMesh(*e.resources);
    if (mesh->read(data, size) >= 0) {
        if (!mesh->indexBuffer) std::abort();
        const float times[] = {0.0f, 0.3f, 1e9f, -2.0f, NAN, INFINITY};
        // Runs one step past each end of 0..kAnimationCount-1. The animations[a] lookup below is
        // reached only for a number getFramePair accepted.
        for (int32_t a = -1; a <= kAnimationCount; ++a) {
            for (float time : times) {
                for (int32_t loops : {-3, 0, 1, 2}) {
                    enAnimationState state;
                    state.animation = a;
                    state.time = time;
                    state.loops = loops;
                    enVertexBuffer *first = nullptr, *second = nullptr;
                    float factor = 0;
                    if (mesh->getFramePair(state, &first, &second, &factor) < 0) continue;
                    // Both flags start false, so a pair accepted for an animation with no frames
                    // aborts too.
                    bool own = false, ownSecond = false;
                    for (const enStaticMesh* frame : mesh->animations[a].frames) {
                        own |= frame->vertexBuffer == first;
                        ownSecond |= frame->vertexBuffer == second;
                    }
                    // The range test is negated as a whole because a NaN factor fails every
                    // comparison and so aborts; 1.00005 still passes as rounding, 1.001 does not.
                    if (!own || !ownSecond || !(factor >= 0.0f && factor < 1.0001f)) std::abort();
                }
            }
        }
    }
    // The mesh lets go first, while the resources and device it was built on are still untouched.
    mesh->Release();
    e.resources->flush();
    e.device->buffersManager().releaseAll();
    return 0;
}
