#pragma once
// enGeometryEffect: the effect that draws one static mesh: a model file of the effects bank, or a
// mesh one of the geometry builders made from points (movement highlights, territory markers and
// borders, surf, rivers, rings). It is also the base of the terrain patch, the fog and the trail
// (enDynamicGeometryEffect), which draw by themselves.
//
// Drawing: misc "DrawBorders" 0 hides territory outlines (kind 125) and surf strips (kind 303); a
// hidden effect (bit 0 of its visibility bits clear) still lets its children draw; surf and
// view-shifted kinds scroll their texture; render mode 1 is drawn once more for each neighbouring
// patch area its reach crosses.
#include <cstdint>
#include <vector>

#include "platform/gfx/gfx_math.h"
#include "scene/effect.h"

class enStaticMesh;
class enTexture;

class enGeometryEffect : public enEffect {
public:
    // Effect kinds the border switch hides.
    static constexpr int32_t kKindOutline = 125;
    static constexpr int32_t kKindStrip = 303;
    // Vertex kinds whose texture scrolls in v, and the render mode whose texture scrolls in u.
    static constexpr int32_t kVertexKindScrollA = 21;
    static constexpr int32_t kVertexKindScrollB = 25;
    static constexpr int32_t kRenderModeScrollU = 5;
    // The surf strip's vertex kind: its program reads the shader parameters (see draw).
    static constexpr int32_t kVertexKindSurf = 11;

    enGeometryEffect();
    // Releases the mesh and frees both point lists.
    ~enGeometryEffect() override;

    int32_t prepareRender() override { return 0; }
    // The node's own update: 0, or kFinished when it has finished.
    uint32_t update(float dt) override;
    int32_t draw() override;
    // The shader parameters 1 to 3 of the render item besides the node's fields.
    float* fieldOfSelector(int32_t selector) override;

    // Takes a reference on the mesh (a previous one is released), measures the local box around
    // its vertices and fills the render item from it. Null leaves the effect without a mesh.
    void setGeometry(enStaticMesh* newMesh);
    // Texture (from the mesh's skin), buffers, material, vertex kind and counts from the mesh.
    void refreshRenderItem();
    // Colours a border strip by the two sides' codes (0 grey, 1 red, 2 green, any other code
    // black and clear): quads starting at a multiple of 8 vertices take the first side's colour,
    // the others the second's; a second side of code 0 takes the first side's colour.
    void setSideColors(int32_t first, int32_t second);

    // Square markers at coloured points (builders/point_markers.cpp).
    struct ColouredPoint {
        float r = 1, g = 1, b = 1, a = 1;
        float x = 0, y = 0, z = 0;
    };
    void buildFromPoints(const std::vector<ColouredPoint>& points, float size, const char* textureName,
                         int32_t terrainFlag, float heightOffset);

    int32_t textureSkinIndex = 1;
    std::vector<plat::gfx::Vec3> firstPoints;
    std::vector<plat::gfx::Vec3> secondPoints;
    enStaticMesh* mesh = nullptr;  // counted

protected:
    // The textures the render item binds each frame (borrowed from the mesh's skin).
    enTexture* baseTextures_[2] = {nullptr, nullptr};
    // The surf program's constant block: floats 6 to 9 carry the shader parameters.
    float surfConstants_[10] = {};
};
