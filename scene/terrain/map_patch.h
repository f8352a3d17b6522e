#pragma once
// enMapPatch: one terrain patch of a map read from its terrain section: a triangle strip in world
// space with its textures, drawn through the world partition. Its grid cell rides in the render
// item's patch column and row, which the renderer reads to bind the patch's shadow texture.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "scene/effects/geometry/geometry_effect.h"

class enIndexBuffer;
class enMap;
class enTexture;
class enVertexBuffer;

class enMapPatch : public enGeometryEffect {
public:
    // Material and vertex kind with at least three simultaneous textures, and without.
    static constexpr int32_t kMaterialMultiTexture = 38;
    static constexpr int32_t kVertexKindMultiTexture = 19;
    static constexpr int32_t kMaterialFallback = 25;
    static constexpr int32_t kVertexKindFallback = 1;

    // Takes the references given (buffers and textures; textures may be null).
    enMapPatch(enVertexBuffer* vertices, enIndexBuffer* indices, std::vector<enTexture*> textures, int32_t col,
               int32_t row, enMap* map);
    // Releases both buffers, each texture and the stage-2 texture.
    ~enMapPatch() override;

    // The environment texture drawn in stage 2 (a reference taken).
    void setTexture(enTexture* texture);
    // Bakes the patch's ground (ground_bake.h) from the files of its colour texture and of the
    // map's detail texture, the patch spanning width x depth world units, and draws it with the
    // bake from then on; without three texture stages, or when a file cannot be read (one line
    // says why), the patch keeps its stages.
    void bakeGround(const uint8_t* colourFile, size_t colourSize, const uint8_t* detailFile, size_t detailSize,
                    float width, float depth);
    // Counts the patch, puts the camera's view and projection into the item, lists it.
    void render() override;
    int32_t draw() override {
        render();
        return 0;
    }

    enVertexBuffer* vertexBuffer = nullptr;
    enIndexBuffer* indexBuffer = nullptr;
    std::vector<enTexture*> textures;
    enTexture* stageTwo = nullptr;
    // The baked ground drawn in stage 0 in place of the colour texture (one reference; may be null).
    enTexture* ground = nullptr;
    int32_t gridColumn = 0;
    int32_t gridRow = 0;
    enMap* map = nullptr;

private:
    void setupRenderItem();
};

// The terrain material every patch starts with: ambient 0.1, diffuse 1, emissive 0.
plat::gfx::Material DefaultPatchMaterial();
// The terrain material copied into a patch's item and its three extra items when it has them.
void ApplyPatchMaterial(enEffect& patch, const plat::gfx::Material& material);
