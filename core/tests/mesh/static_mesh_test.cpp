// Static meshes: the three file forms, the "TM00" round trip, parts kept as stored, meshes built
// from arrays, counts checked against the bytes, the skin from the description, and picking.
#include <gtest/gtest.h>

#include "core/gfx/buffers/index_buffer.h"
#include "core/base/streams/memory_stream.h"
#include "core/mesh/static_mesh.h"
#include "core/tests/mesh/mesh_test_support.h"
#include "core/mesh/texture_skin.h"
#include "core/gfx/buffers/vertex_buffer.h"

namespace {

using namespace meshtest;

// Copies the indices out for comparison. The count comes from getIndexCount and each index takes
// two bytes, so this only suits buffers of 16-bit indices.
std::vector<uint16_t> Indices(enIndexBuffer& buffer) {
    uint8_t* p = nullptr;
    buffer.lock(&p);
    std::vector<uint16_t> out(buffer.getIndexCount());
    std::memcpy(out.data(), p, out.size() * 2);
    return out;
}

// Takes desc.size bytes, the size the buffer itself records, so comparing with the source geometry
// fails on a wrong buffer length as well as on wrong content.
std::vector<uint8_t> BufferBytes(enVertexBuffer& buffer) {
    uint8_t* p = nullptr;
    buffer.lock(&p);
    return std::vector<uint8_t>(p, p + buffer.desc.size);
}

TEST_F(MeshTest, Sm02WithoutIndexBlockHasNoIndexBufferAndTheDefaults) {
    enMeshFileGeometry g = Square();
    g.withIndices = false;
    WriteData("plain.smd", WriteStaticMeshFile(g));
    Start();
    enStaticMesh* mesh = Load<enStaticMesh>("plain.smd");
    ASSERT_NE(mesh, nullptr);
    // The absence of an index block shows as a null pointer, not as an empty buffer, so code that
    // uses indexBuffer has to test it first. The intersectSegment call below runs on exactly such
    // a mesh and must return 0.
    EXPECT_EQ(mesh->indexBuffer, nullptr);
    ASSERT_NE(mesh->vertexBuffer, nullptr);
    EXPECT_EQ(mesh->vertexBuffer->vertexCount(), 4u);
    EXPECT_EQ(mesh->material, 1);
    EXPECT_EQ(mesh->vertexShader, 4);
    EXPECT_TRUE(mesh->parts.empty());
    // Without triangles there is nothing to hit.
    gfx::Vec3 hit;
    EXPECT_EQ(mesh->intersectSegment(&hit, {0.5f, 0.2f, -1}, {0.5f, 0.2f, 1}), 0);
    mesh->Release();
}

// Loads the same geometry once without and once with parts. The buffers must come out identical,
// which shows that reading the parts leaves the cursor exactly at the geometry behind them.
TEST_F(MeshTest, Sm02WithIndexBlockAndSm00PartsReadAsStored) {
    const enMeshFileGeometry square = Square();
    WriteData("indexed.smd", WriteStaticMeshFile(square));
    // Part a carries ten entries and a negative value, part b has none. If the reader took the
    // wrong number of entries for a, the values of b would be read from the wrong place and the 11
    // would not come back.
    enMeshPart a, b;
    a.values[0] = 7, a.values[1] = -3;
    a.entries = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    b.values[0] = 11;
    WriteData("parts.smd", WriteStaticMeshFile(square, {a, b}));
    Start();

    for (const char* name : {"indexed.smd", "parts.smd"}) {
        SCOPED_TRACE(name);
        enStaticMesh* mesh = Load<enStaticMesh>(name);
        ASSERT_NE(mesh, nullptr);
        ASSERT_NE(mesh->indexBuffer, nullptr);
        EXPECT_EQ(Indices(*mesh->indexBuffer), square.indices);
        EXPECT_EQ(BufferBytes(*mesh->vertexBuffer), square.vertices);
        EXPECT_EQ(mesh->vertexShader, 4);
        if (std::string(name) == "parts.smd") {
            ASSERT_EQ(mesh->parts.size(), 2u);
            EXPECT_EQ(mesh->parts[0].values[0], 7);
            EXPECT_EQ(mesh->parts[0].values[1], -3);
            EXPECT_EQ(mesh->parts[0].entries, a.entries);
            EXPECT_EQ(mesh->parts[1].values[0], 11);
            EXPECT_EQ(mesh->parts[1].entryCount(), 0u);
        }
        mesh->Release();
    }
}

// Builds a mesh from arrays, writes it to memory and reads the bytes into a second mesh, so writer
// and reader are held to the same layout without a file in between.
TEST_F(MeshTest, Tm00WrittenByTheMeshReadsBackWithItsShaderKindAndData) {
    const enMeshFileGeometry square = Square(0.25f, 4.0f);
    Start();
    enStaticMesh* built = nullptr;
    ASSERT_EQ(CreateStaticMeshResource(*resources, &built, 0, 4, square.vertices.data(), 0, 6,
                                       square.indices.data()),
              0);
    // The value 9 differs from the 4 that the SM files above give, so the copy can only show it if
    // the shader kind really travels through the stream.
    built->vertexShader = 9;
    XMemoryStream stream;
    ASSERT_EQ(built->write(stream), 0);
    // The sum is 1220: 1040 bytes ahead of the geometry, 12 and 4 * 36 = 144 for the vertices,
    // then 12 and 6 * 2 = 12 for the indices. A change to the vertex format or to the fixed part
    // changes this number.
    ASSERT_EQ(stream.Size(), static_cast<int32_t>(1040 + 12 + 4 * 36 + 12 + 6 * 2));
    std::vector<uint8_t> bytes(static_cast<size_t>(stream.Size()));
    // Writing has moved the stream position to the end, so it must go back to the start before the
    // bytes can be read. Seek reports success as 1, while write and read of the mesh report it as
    // 0.
    ASSERT_EQ(stream.Seek(0, 0), 1);
    ASSERT_NE(stream.Read(bytes.data(), stream.Size()), 0);
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 4), "TM00");

    enStaticMesh* copy = new enStaticMesh(*resources);
    const uint8_t* cursor = bytes.data();
    // read takes the cursor by reference and moves it forward. Ending exactly at bytes.size()
    // shows that nothing was left over and nothing beyond the data was consumed.
    ASSERT_EQ(copy->read(cursor, bytes.size()), 0);
    EXPECT_EQ(cursor, bytes.data() + bytes.size());
    EXPECT_EQ(copy->vertexShader, 9);
    EXPECT_TRUE(copy->parts.empty());
    EXPECT_EQ(BufferBytes(*copy->vertexBuffer), square.vertices);
    EXPECT_EQ(Indices(*copy->indexBuffer), square.indices);
    copy->Release();
    built->Release();
}

TEST_F(MeshTest, BuildAlwaysMakesTheIndexBufferAndFillsOnlyWhatIsGiven) {
    Start();
    enStaticMesh* mesh = nullptr;
    // Both data pointers are null, so only the sizes are set: 3 vertices of format 5, at 24 bytes
    // each, and 9 indices. The contents are not checked because none were supplied.
    ASSERT_EQ(CreateStaticMeshResource(*resources, &mesh, 5, 3, nullptr, 0, 9, nullptr), 0);
    ASSERT_NE(mesh->indexBuffer, nullptr);
    EXPECT_EQ(mesh->indexBuffer->getIndexCount(), 9u);
    EXPECT_EQ(mesh->vertexBuffer->vertexCount(), 3u);
    EXPECT_EQ(mesh->vertexBuffer->stride(), 24u);
    // A built mesh has no file name to be found by, so it is looked up in the private cache under
    // its own cacheKey.
    EXPECT_NE(resources->findCached(enResourceManager::kPrivateCache, mesh->cacheKey), nullptr);
    mesh->Release();
    // A format outside the table fails and leaves nothing behind.
    const size_t before = resources->cacheSize(enResourceManager::kPrivateCache);
    enStaticMesh* bad = nullptr;
    // On failure the out pointer stays null and the private cache keeps its size, so a caller has
    // nothing to release and no half-built mesh can be found later.
    EXPECT_EQ(CreateStaticMeshResource(*resources, &bad, 13, 3, nullptr, 0, 3, nullptr), E_INVALIDARG);
    EXPECT_EQ(bad, nullptr);
    EXPECT_EQ(resources->cacheSize(enResourceManager::kPrivateCache), before);
}

// Files whose counts or blocks do not fit their bytes are refused with a log line.
TEST_F(MeshTest, CountsThatDoNotFitTheBytesAreRefused) {
    // The one empty part gives the file a part record whose fields can be patched. As it has no
    // entries, the geometry starts at a fixed offset, 28.
    const std::vector<uint8_t> good = WriteStaticMeshFile(Square(), {enMeshPart{}});
    // Works on a fresh copy each time, so one case never carries the damage of another.
    auto patched = [&](size_t offset, int32_t value) {
        std::vector<uint8_t> b = good;
        PutMeshInt32(b.data() + offset, value);
        return b;
    };
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    // Offsets used here: 8 is the part count, 20 the entry count of the only part, and 28 + 4 the
    // vertex count inside the geometry. 0x10000000 times 16 is 2^32, which wraps to 0 in 32 bits,
    // so a size check on such counts needs wider arithmetic or a division.
    const std::vector<Case> cases = {
        {"wrong magic",
         [&] {
             std::vector<uint8_t> b = good;
             b[0] = 'X';
             return b;
         }()},
        {"too short for its magic", {'S', 'M'}},
        {"header cut", std::vector<uint8_t>(good.begin(), good.begin() + 10)},
        {"negative part count", patched(8, -1)},
        {"part count past the end", patched(8, 0x10000000)},
        {"entry count past the end", patched(20, 0x7FFFFFFF)},
        {"negative entry count", patched(20, -5)},
        {"vertex count past the end", patched(28 + 4, 1000)},
        {"tm00 without its padding", {'T', 'M', '0', '0', 0, 0, 0, 0, 0, 0, 0, 0, 4, 0, 0, 0, 1, 2}},
        {"index block cut", std::vector<uint8_t>(good.begin(), good.end() - 3)},
    };
    for (size_t i = 0; i < cases.size(); ++i) WriteData("bad" + std::to_string(i) + ".smd", cases[i].bytes);
    WriteData("good.smd", good);
    Start();
    // Loading the undamaged file first proves that the base is valid, so the copies made from it
    // are refused for their change alone.
    enStaticMesh* fine = Load<enStaticMesh>("good.smd");
    ASSERT_NE(fine, nullptr);
    fine->Release();
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].what);
        // The log keeps growing over the loop, so both figures are taken anew before each load. An
        // unchanged "Resource not found" count shows that the file was found and its content
        // refused.
        const int notFound = log.Count("Resource not found");
        const size_t before = log.Lines().size();
        int32_t result = 0;
        enStaticMesh* mesh = Load<enStaticMesh>("bad" + std::to_string(i) + ".smd", &result);
        EXPECT_EQ(mesh, nullptr);
        EXPECT_LT(result, 0);
        EXPECT_GT(log.Lines().size(), before);
        EXPECT_EQ(log.Count("Resource not found"), notFound);
    }
}

TEST_F(MeshTest, TheDescriptionGivesTheMeshItsSkin) {
    WriteData("boat.smd", WriteStaticMeshFile(Square()));
    WriteText(
        "boat.smd.ini",
        "[skin]\r\n[[Nation0]]\r\nNotDamaged = Boat_Blue.dds\r\n[[Neutral]]\r\nNotDamaged boat_grey.dds\r\n");
    Start();
    enStaticMesh* mesh = Load<enStaticMesh>("boat.smd");
    ASSERT_NE(mesh, nullptr);
    ASSERT_NE(mesh->skin, nullptr);
    // Nation0 fills slot 1 and Neutral slot 0. Names come back in lower case, and the Neutral line
    // shows that a key and its value may also be separated by a space alone.
    EXPECT_EQ(mesh->skin->sideName(1), "boat_blue.dds");
    EXPECT_EQ(mesh->skin->sideName(0), "boat_grey.dds");
    mesh->Release();
}

// One segment with its expected result. point is compared only when hit is 1, so the misses leave
// it empty.
struct PickCase {
    const char* what;
    gfx::Vec3 start, end;
    int32_t hit;
    gfx::Vec3 point;
};

TEST_F(MeshTest, SegmentsPickTheNearestPointOnTheTriangles) {
    // Two squares: z = 0 and z = 1; the segment from below meets z = 0 first.
    enMeshFileGeometry g = Square(0.0f);
    const enMeshFileGeometry upper = Square(1.0f);
    g.vertices.insert(g.vertices.end(), upper.vertices.begin(), upper.vertices.end());
    g.vertexCount = 8;
    // The upper square's vertices were appended behind the four lower ones, so its indices 0 to 3
    // have to become 4 to 7.
    for (uint16_t i : upper.indices) g.indices.push_back(static_cast<uint16_t>(i + 4));
    // With 8 vertices, index 77 is out of range. The file must still load, and picking must get
    // past this triangle without disturbing the other results.
    g.indices.insert(g.indices.end(), {0, 1, 77});  // names a vertex that is not there
    WriteData("two.smd", WriteStaticMeshFile(g));
    Start();
    enStaticMesh* mesh = Load<enStaticMesh>("two.smd");
    ASSERT_NE(mesh, nullptr);
    // Nearest means nearest to the start: from z = 3 downwards the square at z = 1 is met first.
    // The end point belongs to the segment, so stopping at z = 0 is a hit while stopping at z =
    // -0.1 is not.
    const std::vector<PickCase> cases = {
        {"through both, from below", {0.25f, 0.5f, -1}, {0.25f, 0.5f, 2}, 1, {0.25f, 0.5f, 0}},
        {"through both, from above", {0.25f, 0.5f, 3}, {0.25f, 0.5f, -3}, 1, {0.25f, 0.5f, 1}},
        {"exactly through the shared edge", {0.5f, 0.5f, -1}, {0.5f, 0.5f, 0.5f}, 1, {0.5f, 0.5f, 0}},
        {"ends before the plane", {0.5f, 0.2f, -1}, {0.5f, 0.2f, -0.1f}, 0, {}},
        {"beside the squares", {2, 2, -1}, {2, 2, 2}, 0, {}},
        {"parallel to the planes", {-1, 0.5f, 0.5f}, {2, 0.5f, 0.5f}, 0, {}},
        {"ends exactly on the plane", {0.75f, 0.5f, -1}, {0.75f, 0.5f, 0}, 1, {0.75f, 0.5f, 0}},
    };
    for (const PickCase& c : cases) {
        SCOPED_TRACE(c.what);
        // The value -9 lies outside both squares, so finding it again after a miss shows that the
        // output was left untouched.
        gfx::Vec3 hit{-9, -9, -9};
        EXPECT_EQ(mesh->intersectSegment(&hit, c.start, c.end), c.hit);
        if (c.hit) {
            EXPECT_NEAR(hit.x, c.point.x, 1e-5f);
            EXPECT_NEAR(hit.y, c.point.y, 1e-5f);
            EXPECT_NEAR(hit.z, c.point.z, 1e-5f);
        } else {
            EXPECT_EQ(hit.x, -9.0f);
        }
    }
    mesh->Release();
}

}  // namespace
