#pragma once
// enLigtMapEffect: a light-map or shadow-map marker on the terrain. It holds its texture
// ("lightmap.dds" or "shadowmap.dds"), a radius and a packed colour, and stands in the terrain
// map's list of light maps from its making to its end. It draws nothing.
#include <cstdint>

#include "scene/effect.h"

class enTexture;

class enLigtMapEffect : public enEffect {
public:
    static constexpr const char* kLightTexture = "lightmap.dds";
    static constexpr const char* kShadowTexture = "shadowmap.dds";

    // Loads the texture through the terrain's resource manager (kept in cache; none without a
    // manager) and joins the view's terrain map's list.
    enLigtMapEffect(float radius, uint32_t colour, bool shadow);
    // Leaves the list (every entry equal to it), releases the texture.
    ~enLigtMapEffect() override;

    int32_t prepareRender() override { return 0; }
    int32_t draw() override { return 0; }

    uint32_t colour = 0;
    enTexture* texture = nullptr;  // counted
    float radius = 0.0f;

private:
    // The map whose list took the effect (it is left even if the view has moved on to another).
    class enMap* map_ = nullptr;
};
