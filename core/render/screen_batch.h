#pragma once
// Runs of screen items (sprites and text lines: vertices already in screen pixels, vertex shader
// slot 2) that set the same states on the device are drawn as one triangle list from their
// buffers' memory copies, in their order: the same triangles with the same winding, so the
// pixels are those of one draw per item, with one draw where the HUD asked for dozens.
#include <cstddef>
#include <vector>

#include "core/render/complex_sprite.h"

struct enRenderItem;

// The vertex shader slot of screen items: positions in pixels, a colour and two coordinate sets.
constexpr int32_t kScreenItemShader = 2;

class enScreenBatch {
public:
    // Whether the item can be drawn from memory: a screen item of triangles (a list or a strip,
    // indexed or not) whose buffers' memory copies are what the device draws from.
    static bool Batchable(const enRenderItem& item);
    // Whether b sets on the device everything a sets (textures, shaders, material).
    static bool SameStates(const enRenderItem& a, const enRenderItem& b);

    void clear() { vertices_.clear(); }
    // Appends the item's triangles as a list; false (nothing appended) when an index or a vertex
    // lies outside its buffer, or a strip's vertices differ in colour (a list would shade a
    // strip's odd triangles from another vertex where shading is flat).
    bool append(const enRenderItem& item);
    const std::vector<enSpriteVertex>& vertices() const { return vertices_; }
    size_t triangles() const { return vertices_.size() / 3; }

private:
    std::vector<enSpriteVertex> vertices_;
    std::vector<enSpriteVertex> item_;
};
