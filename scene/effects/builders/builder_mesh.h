#pragma once
// The step every geometry builder ends with: a static mesh made through the resource manager
// from arrays, with its vertex kind and the texture skin loaded by name.
#include <cstdint>

class enStaticMesh;

// The mesh with the creator's reference, or null (with one log line) when the resource manager
// or the buffers cannot be had. A skin that cannot be loaded leaves the mesh without one (it
// still draws with its material); an empty name asks for none.
enStaticMesh* MakeGeometryMesh(int32_t vertexFormat, int32_t vertexCount, const void* vertices,
                               int32_t indexCount, const uint16_t* indices, int32_t vertexKind,
                               const char* skinName);
