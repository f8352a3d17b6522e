#pragma once
// enStaticMesh (".smd"): one piece of rigid geometry: a vertex buffer, an optional index buffer
// drawn as a triangle list, the material and vertex shader kind to draw it with, optional parts
// kept as stored for the scene, and an optional unit skin. Read from "SM00", "SM02" or "TM00"
// files, built from arrays, and written back as "TM00".
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/base/ref_counted.h"
#include "platform/gfx/gfx_math.h"

class XStream;
class enIniFileParser;
class enIndexBuffer;
class enResourceManager;
class enTextureSkin2;
class enVertexBuffer;

// A part record: its first two values and its entries (five values each), kept as stored.
struct enMeshPart {
    int32_t values[2] = {0, 0};
    std::vector<int32_t> entries;  // 5 per entry
    size_t entryCount() const { return entries.size() / 5; }
};

constexpr size_t kMeshPartRecordSize = 16;
constexpr size_t kMeshPartEntrySize = 20;
constexpr size_t kMeshTm00PaddingSize = 1024;

class enStaticMesh : public enResource {
public:
    static constexpr int32_t kDefaultMaterial = 1;
    static constexpr int32_t kDefaultVertexShader = 4;

    explicit enStaticMesh(enResourceManager& resources);
    ~enStaticMesh() override;

    // Reads a mesh of at most available bytes and advances the cursor past its last block. An
    // "IB00" block after the vertex block is the mesh's own, except, when finalIndexBlockIsShared,
    // one that ends exactly at the end of the bytes: the frames of a frame-animated mesh leave
    // that one to the mesh. Counts that do not fit the bytes left refuse the file with a log line.
    int32_t read(const uint8_t*& cursor, size_t available, bool finalIndexBlockIsShared = false);
    // Builds the buffers (the index buffer always) and fills them from the arrays that are given.
    int32_t build(int32_t vertexFormat, int32_t vertexCount, const void* vertexData, int32_t indexFormat,
                  int32_t indexCount, const void* indexData);
    // "TM00" with no parts, the vertex shader kind, padding, then the blocks.
    int32_t write(XStream& stream);
    // 1 with the hit nearest to start, else 0 (also without an index buffer).
    int32_t intersectSegment(plat::gfx::Vec3* out, const plat::gfx::Vec3& start, const plat::gfx::Vec3& end);

    // Makes a new skin from the description.
    int32_t loadParameters(enIniFileParser* description);
    int32_t loadParameters() override { return 0; }

    enResource* clone() override { return nullptr; }
    int32_t deleteDeviceObjects() override { return 0; }
    int32_t createDeviceObjects() override { return 0; }
    int32_t invalidateDeviceObjects() override { return 0; }
    int32_t restoreDeviceObjects() override { return 0; }

    std::vector<enMeshPart> parts;
    enVertexBuffer* vertexBuffer = nullptr;
    enIndexBuffer* indexBuffer = nullptr;
    enTextureSkin2* skin = nullptr;
    int32_t material = kDefaultMaterial;
    int32_t vertexShader = kDefaultVertexShader;

private:
    void releaseBuffers();

    enResourceManager& resources_;
};

// The positions (first three floats) of every vertex of a buffer's system copy.
std::vector<plat::gfx::Vec3> VertexPositions(enVertexBuffer& buffer);
