#pragma once
// enMapPatch: one terrain patch of a map read from its terrain section: a triangle strip in world
// space with its textures, drawn through the world partition. Its grid cell rides in the render
// item's patch column and row, which the renderer reads to bind the patch's shadow texture.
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
