#pragma once
// Writers of the mesh file formats the engine reads: buffer blocks, static meshes ("SM00" with
// parts, "SM02"), frame-animated meshes ("FM00") and rigid skinned meshes ("RM00"). The mesh
// writer tool builds the sample models with them.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/mesh/animation_state.h"
#include "core/mesh/rigid_skinned_mesh.h"
#include "core/mesh/static_mesh.h"
#include "platform/gfx/gfx_math.h"

void AppendMeshInt32(std::vector<uint8_t>& out, int32_t value);
void AppendMeshFloat(std::vector<uint8_t>& out, float value);
// "VB00", count, format, then count x stride bytes of data (the data must hold them).
void AppendVertexBlock(std::vector<uint8_t>& out, int32_t format, int32_t count, const void* data);
void AppendIndexBlock(std::vector<uint8_t>& out, const std::vector<uint16_t>& indices);

struct enMeshFileGeometry {
    int32_t vertexFormat = 0;
    int32_t vertexCount = 0;
    std::vector<uint8_t> vertices;  // vertexCount x stride bytes
    std::vector<uint16_t> indices;
    bool withIndices = true;
};

// "SM02" (no parts) or, with parts, "SM00".
std::vector<uint8_t> WriteStaticMeshFile(const enMeshFileGeometry& geometry,
                                         const std::vector<enMeshPart>& parts = {});

struct enFrameFileAnimation {
    int32_t values[4] = {0, 0, 0, 0};
    std::vector<enMeshFileGeometry> frames;  // written as "SM02" without index blocks
};
// "FM00", 32 animations (missing ones empty), then the shared index block.
std::vector<uint8_t> WriteFrameAnimatedMeshFile(const std::vector<enFrameFileAnimation>& animations,
                                                const std::vector<uint16_t>& indices);

struct enSkinFileNode {
    int32_t firstChild = -1;  // -1 (or any value not a node) ends a list
    int32_t nextSibling = -1;
    int32_t parent = -1;
    std::string name;  // kept in the record's free bytes, at most 63 characters
    plat::gfx::Matrix offset;
    uint32_t type = 0;
};

struct enSkinFile {
    int32_t secondCount = 0;
    std::vector<enSkinFileNode> nodes;
    // keys[k][j]: node j at key k, the rotation as used (the file inverts w).
    std::vector<std::vector<enSkinKey>> keys;
    std::array<enAnimationRecord, kAnimationCount> animations{};
    enMeshFileGeometry geometry;
};
// Nodes whose links are -1 get the node count (a value of N or more ends a list).
std::vector<uint8_t> WriteRigidSkinnedMeshFile(const enSkinFile& file);
