// Rigid skinned mesh files (".rmd") and their descriptions over hostile bytes. The input is a
// 16-bit length, that many bytes of description text (skin and "animations" section), then the
// mesh file. A mesh that reads is posed for every animation number at several times, into its own
// buffer and into given matrices, searched for nodes from every node and picked.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "core/files/ini_resource.h"
#include "core/mesh/rigid_skinned_mesh.h"
#include "fuzz/null_device_engine.h"

namespace gfx = plat::gfx;

using fuzzsupport::NullDeviceEngine;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    NullDeviceEngine& e = fuzzsupport::TheNullDeviceEngine();
    size_t textSize = static_cast<size_t>(data[0]) | (static_cast<size_t>(data[1]) << 8);
    if (textSize > size - 2) textSize = size - 2;
    const uint8_t* text = data + 2;
    const uint8_t* file = text + textSize;
    const size_t fileSize = size - 2 - textSize;

    auto* mesh = new enRigidSkinnedMesh(*e.resources);
    auto* description = new enIniFileParser(text, textSize);
    mesh->loadParameters(description);
    description->Release();
    if (mesh->read(file, fileSize) >= 0) {
        const size_t n = mesh->nodes.size();
        if (!mesh->vertexBuffer || !mesh->indexBuffer || mesh->secondCount > mesh->nodeCount()) std::abort();
        std::vector<gfx::Matrix> pose(n), bones(n);
        const float times[] = {0.0f, 0.5f, 100.0f, -1.0f, NAN};
        for (int32_t a = -1; a <= kAnimationCount; ++a) {
            float first = 0, last = 0;
            mesh->getAnimationRange(a, &first, &last);
            for (float time : times) {
                enAnimationState state;
                state.animation = a;
                state.time = time;
                state.loops = a & 1;
                mesh->updatePose(state, nullptr);
                mesh->updatePose(state, n ? pose.data() : nullptr);
            }
        }
        std::vector<int32_t> found;
        for (int32_t start = -1; start <= static_cast<int32_t>(n) && start < 64; ++start) {
            if (mesh->findNodes(start, enRigidSkinnedMesh::kAnyNodeType, found) !=
                static_cast<int32_t>(found.size()))
                std::abort();
            if (found.size() >= n && n > 0) std::abort();  // never the start node itself, never twice
        }
        mesh->getBoneMatrices(n ? pose.data() : nullptr, n ? bones.data() : nullptr);
        gfx::Vec3 hit;
        mesh->intersectSegment(&hit, {-1, -1, -1}, {1, 1, 1}, nullptr);
        mesh->intersectSegment(&hit, {-1, -1, -1}, {1, 1, 1}, n ? pose.data() : nullptr);
    }
    mesh->Release();
    e.resources->flush();
    e.device->buffersManager().releaseAll();
    return 0;
}
