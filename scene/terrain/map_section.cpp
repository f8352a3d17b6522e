/*
 * Turns the bytes of a map's terrain section into patches, height field, textures, lights,
 * placements and shore lines. ParseTerrainSection first checks the whole section and fills a
 * struct whose blobs are spans into the caller's bytes, so those bytes must stay alive until
 * installing is done. loadFromBytes then builds the map from it, and reloadTexturesFromBytes uses
 * the same parse to refresh the textures of a map already loaded. Patch records run column by
 * column, so record k belongs to column k / rows and row k % rows.
 */
#include "scene/terrain/map_section.h"

#include <cmath>
#include <cstring>
#include <utility>

#include "core/base/streams/stream.h"
#include "core/base/user_data/log.h"
#include "core/files/resource_manager.h"
#include "core/gfx/buffers/index_buffer.h"
#include "core/gfx/buffers/vertex_buffer.h"
#include "core/gfx/device_resources.h"
#include "core/gfx/textures/texture.h"
#include "platform/sys/byte_order.h"
#include "scene/terrain/height_field.h"
#include "scene/terrain/map_patch.h"
#include "scene/terrain/terrain_links.h"

namespace gfx = plat::gfx;

namespace {

// The game's grid sections are at most this many hexes a side; the terrain covers the same.
constexpr uint32_t kSectionMaxHexSide = 1024;

// A forward cursor over bytes it does not own. Each read compares its size with left() before
// moving, so pos_ never passes size_ and the unsigned subtraction in left() cannot wrap. A failed
// u32 moves nothing, but a compound read such as floats or material can stop halfway, so a caller
// has to give up after a failure.
class SectionReader {
public:
    SectionReader(const uint8_t* data, size_t size) : data_(data), size_(size) {}

    size_t left() const { return size_ - pos_; }

    bool u32(uint32_t& out) {
        if (left() < 4) return false;
        out = plat::LoadLe32(data_ + pos_);
        pos_ += 4;
        return true;
    }
    // Copies the bit pattern as it is, so NaN and infinity get through; a caller that needs a
    // finite number has to test for it.
    bool f32(float& out) {
        uint32_t bits = 0;
        if (!u32(bits)) return false;
        std::memcpy(&out, &bits, 4);
        return true;
    }
    bool floats(float* out, int n) {
        for (int i = 0; i < n; ++i) {
            if (!f32(out[i])) return false;
        }
        return true;
    }
    // The && chain runs left to right and so fixes the file order of the channels; reordering the
    // terms would change the format read.
    bool colour(gfx::ColorValue& c) { return f32(c.r) && f32(c.g) && f32(c.b) && f32(c.a); }
    // Four colours of 4 floats and the power make 17 floats, 68 bytes, with diffuse stored before
    // ambient.
    bool material(gfx::Material& m) {
        return colour(m.diffuse) && colour(m.ambient) && colour(m.specular) && colour(m.emissive) && f32(m.power);
    }
    // A blob within the limit and the bytes left; the error names it.
    bool blob(enByteSpan& out, const char* what, std::string& error) {
        uint32_t length = 0;
        if (!u32(length)) return fail(error, std::string(what) + ": no length");
        if (length > enTerrainSection::kMaxBlobBytes)
            return fail(error, std::string(what) + ": blob of " + std::to_string(length) + " bytes exceeds the limit");
        // Compared with the bytes left after the length itself was read. A length of 0 passes and
        // gives an empty span, so callers that need content check the size themselves.
        if (length > left())
            return fail(error, std::string(what) + ": blob of " + std::to_string(length) + " bytes but " +
                                   std::to_string(left()) + " left");
        // The span points into the section's bytes; nothing is copied.
        out = {data_ + pos_, length};
        pos_ += length;
        return true;
    }
    bool bytes(uint8_t* out, size_t n) {
        if (left() < n) return false;
        std::memcpy(out, data_ + pos_, n);
        pos_ += n;
        return true;
    }
    // Returns false so that a caller can set the reason and leave in one statement.
    static bool fail(std::string& error, std::string what) {
        error = std::move(what);
        return false;
    }

private:
    const uint8_t* data_;
    size_t size_;
    size_t pos_ = 0;
};

// A whole buffer block: magic, a known format, a count whose elements fit the blob. Index blocks
// need a strip's three indices, each naming a vertex of the patch.
bool CheckSectionBufferBlock(const enByteSpan& blob, bool indexBlock, uint32_t vertexCount, uint32_t* count, std::string& error) {
    const char* magic = indexBlock ? "IB00" : "VB00";
    // The size test comes first and short-circuits, so a blob shorter than a header is refused
    // before its magic and fields are read.
    if (blob.size < kBufferBlockHeaderSize || std::memcmp(blob.data, magic, 4) != 0)
        return SectionReader::fail(error, std::string("patch buffer is no ") + magic + " block");
    const uint32_t n = plat::LoadLe32(blob.data + 4);
    const uint32_t format = plat::LoadLe32(blob.data + 8);
    const uint32_t formats = indexBlock ? static_cast<uint32_t>(enIndexBuffer::kFormatCount)
                                        : static_cast<uint32_t>(kVertexFormatCount);
    // Must precede the stride lookup below, which uses the format as an index into kVertexFormats.
    if (format >= formats) return SectionReader::fail(error, std::string(magic) + " block of unknown format");
    const uint64_t element = indexBlock ? enIndexBuffer::kIndexSize : kVertexFormats[format].stride;
    // The product is taken in 64 bits, since a 32-bit one could wrap and let a huge count through.
    // The subtraction cannot wrap because the header size was checked above. Bytes after the last
    // element are tolerated.
    if (n > 0x7FFFFFFFu || static_cast<uint64_t>(n) * element > blob.size - kBufferBlockHeaderSize)
        return SectionReader::fail(error, std::string(magic) + " block longer than its blob");
    if (!indexBlock && n == 0) return SectionReader::fail(error, "patch without vertices");
    if (indexBlock) {
        if (n < 3) return SectionReader::fail(error, "patch strip of fewer than three indices");
        const uint8_t* p = blob.data + kBufferBlockHeaderSize;
        for (uint32_t i = 0; i < n; ++i) {
            // Indices are two bytes, low byte first: 0x2C, 0x01 gives 44 + 256 = 300. With 300
            // vertices that is refused, as 299 is the last valid index.
            const uint32_t index = static_cast<uint32_t>(p[2 * i] | p[2 * i + 1] << 8);
            if (index >= vertexCount) return SectionReader::fail(error, "patch index beyond its vertices");
        }
    }
    *count = n;
    // The count is written only once the whole block has passed, so a caller must not use it after
    // a failure.
    return true;
}

}  // namespace

// Resets out first and fills it as it reads, so after a failure it holds a partial section that
// must not be installed. Each count is compared with the bytes left before a vector is sized from
// it, which keeps a corrupt count from causing a huge allocation.
bool ParseTerrainSection(const uint8_t* data, size_t size, enTerrainSection& out, std::string& error) {
    out = enTerrainSection{};
    SectionReader r(data, size);
    uint32_t w = 0, h = 0;
    if (!r.u32(out.hexColumns) || !r.u32(out.hexRows) || !r.f32(out.hexSpacing) || !r.f32(out.rowSpacing) ||
        !r.f32(out.waterLevel) || !r.u32(w) || !r.u32(h))
        return SectionReader::fail(error, "header cut short");
    if (out.hexColumns < 1 || out.hexRows < 1 || out.hexColumns > kSectionMaxHexSide || out.hexRows > kSectionMaxHexSide)
        return SectionReader::fail(error, "hex grid " + std::to_string(out.hexColumns) + " x " +
                                              std::to_string(out.hexRows) + " outside 1..1024");
    // Written as a negated "greater than zero" so that NaN, for which every such comparison is
    // false, is refused too. The water level only has to be finite; zero and negative levels pass.
    if (!(out.hexSpacing > 0.0f && std::isfinite(out.hexSpacing) && out.rowSpacing > 0.0f &&
          std::isfinite(out.rowSpacing) && std::isfinite(out.waterLevel)))
        return SectionReader::fail(error, "spacings or water level out of range");
    // The sides are limited while still unsigned, so the casts to int32_t cannot turn a large
    // value negative.
    if (w > static_cast<uint32_t>(kMaxPatchSide) || h > static_cast<uint32_t>(kMaxPatchSide) ||
        !IsPatchGridSide(static_cast<int32_t>(w), static_cast<int32_t>(h)))
        return SectionReader::fail(error, "patch grid " + std::to_string(w) + " x " + std::to_string(h) +
                                              " is not square with a power-of-two side");
    out.patchColumns = static_cast<int32_t>(w);
    out.patchRows = static_cast<int32_t>(h);
    // Each record holds at least two blob lengths and a texture count.
    if (static_cast<uint64_t>(w) * h * 12 > r.left())
        return SectionReader::fail(error, std::to_string(w * h) + " patch records cannot fit the section");
    out.patches.resize(static_cast<size_t>(w) * h);
    for (size_t k = 0; k < out.patches.size(); ++k) {
        enTerrainSection::Patch& patch = out.patches[k];
        // With 4 rows, record 6 is named "patch 1, 2": 6 / 4 = 1 and 6 % 4 = 2.
        const std::string name = "patch " + std::to_string(k / h) + ", " + std::to_string(k % h);
        uint32_t vertexCount = 0, indexCount = 0, textureCount = 0;
        // The vertex block has to be checked first, because its count is the bound for the
        // indices. The || chain stops at the first failure, leaving that step's reason in error.
        if (!r.blob(patch.vertices, (name + " vertices").c_str(), error) ||
            !CheckSectionBufferBlock(patch.vertices, false, 0, &vertexCount, error) ||
            !r.blob(patch.indices, (name + " indices").c_str(), error) ||
            !CheckSectionBufferBlock(patch.indices, true, vertexCount, &indexCount, error)) {
            error = name + ": " + error;
            return false;
        }
        if (!r.u32(textureCount)) return SectionReader::fail(error, name + ": texture count cut short");
        if (textureCount < 1) return SectionReader::fail(error, name + " has no texture");
        // A texture takes at least its 4-byte length, so 1000 textures need 4000 bytes left before
        // the vector is resized.
        if (static_cast<uint64_t>(textureCount) * 4 > r.left())
            return SectionReader::fail(error, name + ": " + std::to_string(textureCount) + " textures cannot fit");
        patch.textures.resize(textureCount);
        for (enByteSpan& t : patch.textures) {
            if (!r.blob(t, (name + " texture").c_str(), error)) return false;
        }
    }
    if (!r.blob(out.heightField, "height field", error)) return false;
    if (out.heightField.size < enHMap::kHeaderBytes) return SectionReader::fail(error, "height field cut short");
    // The field's width and depth are 16-bit values, low byte first, at the start of the blob.
    const uint32_t fw = static_cast<uint32_t>(out.heightField.data[0] | out.heightField.data[1] << 8);
    const uint32_t fd = static_cast<uint32_t>(out.heightField.data[2] | out.heightField.data[3] << 8);
    if (fw < 1 || fd < 1) return SectionReader::fail(error, "height field without samples");
    // Only a blob too short for its samples is refused; a longer one passes.
    if (out.heightField.size < enHMap::BlobBytes(fw, fd))
        return SectionReader::fail(error, "height field of " + std::to_string(fw) + " x " + std::to_string(fd) +
                                              " in " + std::to_string(out.heightField.size) + " bytes");
    for (int i = 0; i < 4; ++i) {
        if (!r.blob(out.environment[i], ("environment texture " + std::to_string(i + 1)).c_str(), error)) return false;
    }
    float position[3];
    // Read in file order: 4 + 3 + 3 x 17 + 4 = 62 floats, or 248 bytes. The values are taken as
    // stored, without a range check.
    if (!r.floats(out.diffuseLight, 4) || !r.floats(position, 3) || !r.material(out.lightMaterial) ||
        !r.material(out.terrainMaterial) || !r.material(out.waterMaterial) || !r.floats(out.backgroundColour, 4))
        return SectionReader::fail(error, "lights and materials cut short");
    out.lightPosition = {position[0], position[1], position[2]};
    uint32_t m = 0;
    if (!r.u32(m)) return SectionReader::fail(error, "placement count cut short");
    if (static_cast<uint64_t>(m) * enMapPlacement::kBytes > r.left())
        return SectionReader::fail(error, std::to_string(m) + " placement records cannot fit");
    out.placements.resize(m);
    for (enMapPlacement& p : out.placements) {
        uint32_t kind = 0;
        float xyz[3];
        // The results of these reads are ignored because the check above already found room for
        // every record. A field added here must also be counted in enMapPlacement::kBytes, or that
        // check no longer covers the reads.
        r.u32(kind);
        r.floats(xyz, 3);
        r.bytes(p.rest.data(), p.rest.size());
        p.kind = static_cast<int32_t>(kind);
        p.position = {xyz[0], xyz[1], xyz[2]};
    }
    uint32_t k = 0;
    if (!r.u32(k)) return SectionReader::fail(error, "shore line count cut short");
    // A shore line takes at least its 4-byte point count, even when it has no points.
    if (static_cast<uint64_t>(k) * 4 > r.left())
        return SectionReader::fail(error, std::to_string(k) + " shore lines cannot fit");
    out.shoreLines.resize(k);
    for (auto& line : out.shoreLines) {
        uint32_t n = 0;
        if (!r.u32(n)) return SectionReader::fail(error, "shore line cut short");
        // A point is three floats, 12 bytes, so once this passes the coordinate reads below cannot
        // run short.
        if (static_cast<uint64_t>(n) * 12 > r.left())
            return SectionReader::fail(error, "shore line of " + std::to_string(n) + " points cannot fit");
        line.resize(n);
        for (gfx::Vec3& p : line) {
            r.f32(p.x);
            r.f32(p.y);
            r.f32(p.z);
        }
    }
    // Bytes left over after the last shore line are ignored.
    return true;
}

namespace {

// Takes everything from the stream's current position to its end, so the section must be the last
// thing in it. The length limit also keeps the size within the int32_t that Read is given. An
// empty stream succeeds with no bytes, and the parser then refuses it for its short header.
bool ReadWholeSection(XStream& stream, std::vector<uint8_t>& bytes, std::string& error) {
    const int64_t left = stream.Remaining();
    if (left < 0) return SectionReader::fail(error, "the stream cannot tell its length");
    if (left > enTerrainSection::kMaxSectionBytes)
        return SectionReader::fail(error, "section of " + std::to_string(left) + " bytes is too long");
    bytes.resize(static_cast<size_t>(left));
    if (!bytes.empty() && !stream.Read(bytes.data(), static_cast<int32_t>(bytes.size())))
        return SectionReader::fail(error, "read failed");
    return true;
}

// Gives null when the texture cannot be made. Callers store that null and go on, so one bad
// texture does not stop a map from loading.
enTexture* SectionTextureFromBlob(enResourceManager& resources, const enByteSpan& blob, int32_t textureClass) {
    enTexture* texture = nullptr;
    if (CreateTextureFromDataResource(resources, &texture, textureClass, blob.data, blob.size) < 0) return nullptr;
    return texture;
}

}  // namespace

bool enMap::load(XStream& stream) {
    std::vector<uint8_t> bytes;
    std::string error;
    if (!ReadWholeSection(stream, bytes, error)) {
        LogError("Map terrain section refused: %s", error.c_str());
        return false;
    }
    // The bytes live until this call returns, which covers the whole life of the section's spans
    // into them.
    return loadFromBytes(bytes.data(), bytes.size());
}

// Parse errors and a missing resource manager are found before the first assignment, so those
// refusals leave the map as it was. From then on the old state is being replaced: a patch buffer
// that cannot be made empties the patch grid and ends the load with false. The steps after the
// patches depend on each other's order, as noted at each.
bool enMap::loadFromBytes(const uint8_t* data, size_t size) {
    enTerrainSection section;
    std::string error;
    enResourceManager* resources = TerrainResourceManager();
    if (!ParseTerrainSection(data, size, section, error)) {
        LogError("Map terrain section refused: %s", error.c_str());
        return false;
    }
    if (!resources) {
        LogError("Map terrain section refused: no resource manager");
        return false;
    }
    fullHexes = 0;
    waterEnabled = 1;
    hexColumns = section.hexColumns;
    hexRows = section.hexRows;
    hexSpacing = section.hexSpacing;
    rowSpacing = section.rowSpacing;
    waterLevel = section.waterLevel;
    resizePatchGrid(section.patchColumns, section.patchRows);

    TerrainProgress(20);
    const float started = TerrainClockSeconds();
    const int32_t w = section.patchColumns, h = section.patchRows;
    for (size_t k = 0; k < section.patches.size(); ++k) {
        const enTerrainSection::Patch& record = section.patches[k];
        const int32_t col = static_cast<int32_t>(k) / h, row = static_cast<int32_t>(k) % h;
        enVertexBuffer* vertices = nullptr;
        enIndexBuffer* indices = nullptr;
        const uint8_t* vcursor = record.vertices.data;
        const uint8_t* icursor = record.indices.data;
        if (CreateVertexBufferFromDataResource(*resources, &vertices, vcursor, record.vertices.size) < 0 ||
            CreateIndexBufferFromDataResource(*resources, &indices, icursor, record.indices.size) < 0) {
            // No patch has taken over the vertex buffer yet, so it has to be released here when
            // the index buffer fails.
            if (vertices) vertices->Release();
            resizePatchGrid(0, 0);
            LogError("Map terrain section refused: the buffers of patch %d, %d could not be made", col, row);
            return false;
        }
        std::vector<enTexture*> textures;
        for (const enByteSpan& blob : record.textures) textures.push_back(SectionTextureFromBlob(*resources, blob, 0));
        // The patch takes over the buffer and texture references, so they are not released here.
        // Null textures are kept in the list, which leaves its length equal to the record's
        // texture count; reloading compares the two.
        auto* patch = new enMapPatch(vertices, indices, std::move(textures), col, row, this);
        setPatch(col, row, patch);
        // Drops the reference from creation; the grid's own keeps the patch alive.
        patch->Release();
        // Reported once per column, after its last row. With 4 columns the values are 20, 35, 50
        // and 65.
        if (row == h - 1) TerrainProgress(static_cast<int32_t>(60.0f / static_cast<float>(w) * col + 20.0f));
    }
    LogDebug("Loading Map : %d", static_cast<int>(TerrainClockSeconds() - started) * 1000);

    auto* field = new enHMap();
    field->load(section.heightField.data, section.heightField.size);
    if (heightField) heightField->Release();
    heightField = field;
    // Spreads twice the world width over the field's samples: a world 512 wide with 256 samples
    // gives a scale of 4. The shore lines below ask getHeight, so the field and its scales must be
    // in place before them.
    heightField->xScale = 2.0f * getWorldWidth() / static_cast<float>(heightField->width);
    heightField->zScale = 2.0f * getWorldDepth() / static_cast<float>(heightField->depth);

    releaseEnvironment();
    // The first three textures are made with class 1 and the fourth with 0. The fourth is the one
    // handed to each patch below.
    for (int i = 0; i < 4; ++i) environment[i] = SectionTextureFromBlob(*resources, section.environment[i], i < 3 ? 1 : 0);
    ResetWaterSettings();

    for (int i = 0; i < 4; ++i) diffuseLight[i] = section.diffuseLight[i];
    lightPosition = section.lightPosition;
    lightMaterial = section.lightMaterial;
    terrainMaterial = section.terrainMaterial;
    waterMaterial = section.waterMaterial;
    for (int i = 0; i < 4; ++i) backgroundColour[i] = section.backgroundColour[i];

    // A second pass, because the patches need the terrain material and the fourth environment
    // texture, which were not yet set when they were built. The cast relies on the loop above
    // having put an enMapPatch in each cell.
    for (int32_t col = 0; col < w; ++col) {
        for (int32_t row = 0; row < h; ++row) {
            auto* patch = static_cast<enMapPatch*>(patchAt(col, row));
            ApplyPatchMaterial(*patch, terrainMaterial);
            patch->setTexture(environment[3]);
            bakePatchGround(*patch, section);
        }
    }
    // Moved out of the section, so section.placements must not be read after this.
    placements = std::move(section.placements);
    const float width = getWorldWidth(), depth = getWorldDepth();
    for (auto& line : section.shoreLines) {
        PointLine points;
        points.reserve(line.size());
        for (const gfx::Vec3& p : line) {
            // Stored points are fractions of the world size: x = 0.25 in a world 400 wide becomes
            // 100. The stored y is dropped and the height taken from the terrain, so the line lies
            // on the ground.
            const float x = p.x * width, z = p.z * depth;
            points.push_back({x, getHeight(x, z), z});
        }
        shoreLines.push_back(std::move(points));
    }
    TerrainProgress(90);
    clearBorderCache();
    setSunLight(1, 1, 1);
    setDiffuseLight(0.3f, 0.3f, 0.3f);
    return true;
}

// Finds the patch's record again from its cell, the reverse of the split used when loading: column
// 1, row 2 with 4 rows is record 1 * 4 + 2 = 6. The section must therefore have the same patch
// grid as the map.
void enMap::bakePatchGround(enMapPatch& patch, const enTerrainSection& section) {
    const size_t k = static_cast<size_t>(patch.gridColumn) * static_cast<size_t>(patchRows) +
                     static_cast<size_t>(patch.gridRow);
    // Tested before the record is touched and before the divisions below, so an empty grid or a
    // record without textures simply skips the bake.
    if (k >= section.patches.size() || section.patches[k].textures.empty() || patchColumns <= 0 || patchRows <= 0)
        return;
    const enByteSpan& colour = section.patches[k].textures[0];
    const enByteSpan& detail = section.environment[3];
    // The bake works from the files' bytes, not from the textures made of them. A patch covers an
    // equal share of the world: 800 units over 4 columns gives 200.
    patch.bakeGround(colour.data, colour.size, detail.data, detail.size,
                     getWorldWidth() / static_cast<float>(patchColumns), getWorldDepth() / static_cast<float>(patchRows));
}

bool enMap::reloadTextures(XStream& stream) {
    std::vector<uint8_t> bytes;
    std::string error;
    if (!ReadWholeSection(stream, bytes, error)) {
        LogError("Map textures not reloaded: %s", error.c_str());
        return false;
    }
    return reloadTexturesFromBytes(bytes.data(), bytes.size());
}

// Works in two passes: the first compares every patch with its record and changes nothing, so a
// refusal leaves the map untouched, and the second reloads. Besides textures it takes over the hex
// grid size, the spacings and the water level; patches, height field, lights, placements and shore
// lines stay as they are.
bool enMap::reloadTexturesFromBytes(const uint8_t* data, size_t size) {
    enTerrainSection section;
    std::string error;
    if (!ParseTerrainSection(data, size, section, error)) {
        LogError("Map textures not reloaded: %s", error.c_str());
        return false;
    }
    // Only a section of the same shape can give this map its textures again.
    if (section.patchColumns != patchColumns || section.patchRows != patchRows) {
        LogError("Map textures not reloaded: patch grid %d x %d differs from the map's %d x %d",
                 section.patchColumns, section.patchRows, patchColumns, patchRows);
        return false;
    }
    for (size_t k = 0; k < section.patches.size(); ++k) {
        const int32_t col = static_cast<int32_t>(k) / patchRows, row = static_cast<int32_t>(k) % patchRows;
        // The dynamic_cast turns an empty cell or another kind of object into null. Passing this
        // test is what allows the static_cast and the shared texture index in the second pass.
        auto* patch = dynamic_cast<enMapPatch*>(patchAt(col, row));
        if (!patch || patch->textures.size() != section.patches[k].textures.size()) {
            LogError("Map textures not reloaded: patch %d, %d has another texture count", col, row);
            return false;
        }
    }
    hexColumns = section.hexColumns;
    hexRows = section.hexRows;
    hexSpacing = section.hexSpacing;
    rowSpacing = section.rowSpacing;
    waterLevel = section.waterLevel;
    for (size_t k = 0; k < section.patches.size(); ++k) {
        const int32_t col = static_cast<int32_t>(k) / patchRows, row = static_cast<int32_t>(k) % patchRows;
        auto* patch = static_cast<enMapPatch*>(patchAt(col, row));
        for (size_t i = 0; i < patch->textures.size(); ++i) {
            const enByteSpan& blob = section.patches[k].textures[i];
            // The existing texture object is refilled, so pointers to it in the patch and its
            // render item need no update. A slot that was null after loading stays null.
            if (patch->textures[i]) patch->textures[i]->reloadFromMemory(blob.data, blob.size, 0);
        }
        // Made from the old colour bytes, a bake would hide the reloaded texture in stage 0, so it
        // is made again. Patches drawn without a bake are left that way.
        if (patch->ground) bakePatchGround(*patch, section);
    }
    for (int i = 0; i < 3; ++i) {
        // Class 1 here must match the class loadFromBytes used for these three textures.
        if (environment[i]) environment[i]->reloadFromMemory(section.environment[i].data, section.environment[i].size, 1);
    }
    return true;
}
