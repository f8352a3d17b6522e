/*
 * Turns vertex and index arrays into a static mesh for the geometry builders and hands its
 * reference to the caller. The mesh is made first and the skin second, so a skin failure costs
 * only the skin, while a missing resource manager or a failed creation returns null.
 */
#include "scene/effects/builders/builder_mesh.h"

#include "core/base/user_data/log.h"
#include "core/files/resource_manager.h"
#include "core/mesh/mesh_resources.h"
#include "core/mesh/static_mesh.h"
#include "core/mesh/texture_skin.h"
#include "scene/terrain/terrain_links.h"

enStaticMesh* MakeGeometryMesh(int32_t vertexFormat, int32_t vertexCount, const void* vertices,
                               int32_t indexCount, const uint16_t* indices, int32_t vertexKind,
                               const char* skinName) {
    enResourceManager* resources = TerrainResourceManager();
    if (!resources) {
        LogError("geometry builder: no resource manager for a mesh of %d vertices", vertexCount);
        return nullptr;
    }
    enStaticMesh* mesh = nullptr;
    const int32_t result = CreateStaticMeshResource(*resources, &mesh, vertexFormat, vertexCount, vertices, 0,
                                                    indexCount, indices);
    // A success code without a mesh counts as a failure too, since the lines below write through
    // the pointer.
    if (result < 0 || !mesh) {
        LogError("geometry builder: mesh of %d vertices and %d indices not made (0x%08x)", vertexCount,
                 indexCount, static_cast<unsigned>(result));
        return nullptr;
    }
    mesh->vertexShader = vertexKind;
    if (skinName && *skinName) {
        enResource* skin = nullptr;
        if (resources->getResource(skinName, &skin, 0, true) >= 0 && skin) {
            if (auto* loaded = dynamic_cast<enTextureSkin2*>(skin)) {
                // The reference got from getResource passes to the mesh, so only a skin it
                // replaces is released here.
                if (mesh->skin) mesh->skin->Release();
                mesh->skin = loaded;
            } else {
                LogError("geometry builder: \"%s\" is not a texture skin", skinName);
                skin->Release();
            }
        }
    }
    return mesh;
}
