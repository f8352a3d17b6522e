/*
 * Connects the mesh and skin classes to the resource manager in two ways. RegisterMeshResources
 * installs a loader per resource kind, which the manager can call with a file's name and bytes;
 * the two create functions build static meshes directly from arrays or from a position inside a
 * larger file. In both cases the object is allocated first and filled afterwards, and the result
 * code of filling it is handed on to the manager.
 */
#include "core/mesh/mesh_resources.h"

#include <string>

#include "core/gfx/device.h"
#include "core/mesh/frame_animated_mesh.h"
#include "core/files/resource_manager.h"
#include "core/base/result_codes.h"
#include "core/mesh/rigid_skinned_mesh.h"
#include "core/mesh/static_mesh.h"
#include "core/mesh/texture_skin.h"

namespace {

// Name, description (the skin, animations), then the file itself.
template <typename Mesh, typename Read>
enResourceLoader MeshLoader(Read read) {
    // The mesh goes into out before anything can fail, so the manager has the pointer even when
    // the returned code is an error. The reader is captured by value because the loader outlives
    // this call.
    return [read](enResourceManager& m, const std::string& name, const uint8_t* data, size_t size, int32_t,
                  enResource*& out) -> int32_t {
        auto* mesh = new Mesh(m);  // released by the manager when reading fails
        out = mesh;
        SetResourceName(*mesh, name);
        // The description has to come before the file: a rigid skinned mesh sets
        // animationsFromDescription here, and its read then keeps those animations instead of the
        // file's table. A mesh without a description goes straight to reading.
        if (enIniFileParser* description = m.getParameters(name)) {
            mesh->loadParameters(description);
            m.releaseParameters(description);
        }
        return read(*mesh, data, size);
    };
}

}  // namespace

int32_t CreateStaticMeshResource(enResourceManager& manager, enStaticMesh** out, int32_t vertexFormat,
                                 int32_t vertexCount, const void* vertexData, int32_t indexFormat,
                                 int32_t indexCount, const void* indexData) {
    // Checked before the allocation, so this early return leaves no mesh behind and does not touch
    // out.
    if (!gDevice) return CO_E_NOTINITIALIZED;
    auto* mesh = new enStaticMesh(manager);
    // The build runs while the arguments are evaluated, so EnterCreatedResource receives a mesh
    // already filled, or one that failed together with its error code.
    return EnterCreatedResource(
        manager, mesh, mesh->build(vertexFormat, vertexCount, vertexData, indexFormat, indexCount, indexData),
        out);
}

int32_t CreateStaticMeshFromDataResource(enResourceManager& manager, enStaticMesh** out,
                                         const uint8_t*& cursor, size_t available,
                                         bool finalIndexBlockIsShared) {
    if (!gDevice) return CO_E_NOTINITIALIZED;
    auto* mesh = new enStaticMesh(manager);
    // The cursor is passed on by reference, so a caller can read consecutive meshes by calling
    // again with the same variable and a reduced available size.
    return EnterCreatedResource(manager, mesh, mesh->read(cursor, available, finalIndexBlockIsShared), out);
}

void RegisterMeshResources(enResourceManager& manager) {
    manager.registerKind(kResourceStaticMesh,
                         MeshLoader<enStaticMesh>([](enStaticMesh& mesh, const uint8_t* data, size_t size) {
                             // The reader wants a cursor it can move; a whole file holds just one
                             // mesh, so the end position is dropped.
                             const uint8_t* cursor = data;
                             return mesh.read(cursor, size);
                         }));
    manager.registerKind(kResourceFrameAnimatedMesh,
                         MeshLoader<enFrameAnimatedMesh>([](enFrameAnimatedMesh& mesh, const uint8_t* data,
                                                            size_t size) { return mesh.read(data, size); }));
    manager.registerKind(kResourceRigidSkinnedMesh,
                         MeshLoader<enRigidSkinnedMesh>([](enRigidSkinnedMesh& mesh, const uint8_t* data,
                                                           size_t size) { return mesh.read(data, size); }));
    manager.registerKind(kResourceTextureSkin,
                         [](enResourceManager& m, const std::string& name, const uint8_t* data, size_t size,
                            int32_t, enResource*& out) {
                             // Skins do not go through MeshLoader, as no description is looked up
                             // for them; the file alone fills the skin.
                             auto* skin = new enTextureSkin2(m);
                             out = skin;
                             SetResourceName(*skin, name);
                             return skin->read(data, size);
                         });
}
