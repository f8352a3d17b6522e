#pragma once
// The resource manager's create operations for static meshes and the loaders of the mesh and
// skin files: ".smd" static meshes, ".fmd" frame-animated meshes, ".rmd" rigid skinned meshes
// and ".txs" unit skins. A mesh takes its skin (and a rigid skinned mesh its animations) from
// its description before its file is read.
#include <cstddef>
#include <cstdint>

class enResourceManager;
class enStaticMesh;

// A static mesh built from arrays (see enStaticMesh::build), in the private cache.
int32_t CreateStaticMeshResource(enResourceManager& manager, enStaticMesh** out, int32_t vertexFormat,
                                 int32_t vertexCount, const void* vertexData, int32_t indexFormat,
                                 int32_t indexCount, const void* indexData);
// A static mesh read from at most available bytes (the frames of a frame-animated mesh), in the
// private cache; advances the cursor past it.
int32_t CreateStaticMeshFromDataResource(enResourceManager& manager, enStaticMesh** out,
                                         const uint8_t*& cursor, size_t available,
                                         bool finalIndexBlockIsShared = false);

void RegisterMeshResources(enResourceManager& manager);
